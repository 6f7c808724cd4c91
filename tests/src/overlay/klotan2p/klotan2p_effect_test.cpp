#include "src/overlay/klotan2p/klotan2p_effect.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/overlay/klotan2p/klotan2p_field_bg.h"
#include "src/overlay/klotan2p/klotan2p_hint.h"
#include "src/overlay/klotan2p/klotan2p_line_erase.h"
#include "src/overlay/klotan2p/klotan2p_spot.h"

namespace Klotan::P2P {
namespace {

struct SpinCase {
    bool mini;
    uint32_t lines;
    uint32_t fields;
    const char* scene;
};

class SpinNoticeTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinNoticeTest, NamesItsScene) {
    const SpinCase& c = GetParam();
    EXPECT_EQ(NoticeNames::SceneName(NoticeNames::SpinName(c.mini, c.lines), c.fields), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Table, SpinNoticeTest,
                         ::testing::Values(SpinCase{false, 0, 2, "Tspin_2p"}, SpinCase{false, 1, 2, "Tspinsingle_2p"},
                                           SpinCase{false, 2, 4, "Tspindouble_4p"}, SpinCase{false, 3, 2, "Tspintriple_2p"},
                                           SpinCase{false, 4, 2, "Tspin_2p"}, SpinCase{true, 1, 2, "Tspinminisingle_2p"},
                                           // a mini spin shows at most two lines
                                           SpinCase{true, 3, 2, "Tspinminidouble_2p"}));

struct LayoutCase {
    int32_t kind;
    uint32_t players;
    uint32_t player;
    bool spinOrBackToBack;
    const char* scene;
    const char* layer;
};

class NoticeLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(NoticeLayoutTest, PlacesByGameKindAndScreen) {
    const LayoutCase& c = GetParam();
    const uint32_t fields = NoticeNames::FieldsOnScreen(c.players);
    const uint32_t slot = NoticeNames::SlotOf(c.player, fields);
    EXPECT_EQ(NoticeNames::LayoutScene(c.kind, fields, c.spinOrBackToBack), c.scene);
    EXPECT_EQ(NoticeNames::LayoutLayer(c.kind, fields, slot, c.spinOrBackToBack), c.layer);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoticeLayoutTest,
    ::testing::Values(LayoutCase{Gumo::kKindGumoVersusKlotan, 2, 1, true, "Layout_classic_2p", "classic_2p_2p"},
                      LayoutCase{Gumo::kKindParty, 2, 0, true, "Layout_party_2p", "party_2p_1p"},
                      LayoutCase{Gumo::kKindSwap, 4, 3, false, "Layout_swap_4p", "swap_4p_4p"},
                      LayoutCase{Gumo::kKindSkillBattleBoss, 2, 0, false, "Layout_ability_duel_2p", "ability_duel_2p_1p"},
                      LayoutCase{Gumo::kKindMixedActive, 2, 0, true, "Layout_mix_2p", "mix_2p_1p"},
                      LayoutCase{Gumo::kKindMixedActive, 2, 0, false, "Layout_classic_2p", "classic_2p_1p"},
                      LayoutCase{Gumo::kKindNormal, 3, 2, false, "Layout_classic_4p", "classic_4p_3p"}));

struct RenCase {
    uint32_t count;
    uint32_t shown;
    uint32_t fields;
    const char* scene;
    const char* cast;
};

class RenNoticeTest : public ::testing::TestWithParam<RenCase> {};

TEST_P(RenNoticeTest, ShowsTheCountUpToItsCapInTheCastOfItsScreen) {
    const RenCase& c = GetParam();
    EXPECT_EQ(NoticeNames::RenShown(c.count), c.shown);
    EXPECT_EQ(NoticeNames::SceneName("ren", c.fields), c.scene);
    EXPECT_STREQ(NoticeNames::RenCountCast(c.fields), c.cast);
}

INSTANTIATE_TEST_SUITE_P(Table, RenNoticeTest,
                         ::testing::Values(RenCase{0, 0, 2, "ren_2p", "grfont_01"}, RenCase{7, 7, 2, "ren_2p", "grfont_01"},
                                           RenCase{99, 99, 4, "ren_4p", "grfont_04"},
                                           RenCase{150, 99, 4, "ren_4p", "grfont_04"},
                                           RenCase{0xFFFFFFFFu, 99, 2, "ren_2p", "grfont_01"}));

TEST(LineEraseLightTest, ChoosesItsLayersByTheLinesCleared) {
    using T = KloLineEraseEffTaskLight;
    using Tables = std::vector<T::Table>;
    const auto tablesOf = [](uint32_t mode) {
        const std::span<const T::Table> tables = T::TablesOf(mode);
        return Tables(tables.begin(), tables.end());
    };
    EXPECT_EQ(tablesOf(T::ModeOf(1)), (Tables{T::kTableG, T::kTableF, T::kTableE, T::kTableA}));
    EXPECT_EQ(tablesOf(T::ModeOf(2)), (Tables{T::kTableC, T::kTableG, T::kTableF, T::kTableE, T::kTableA}));
    EXPECT_EQ(T::TablesOf(T::ModeOf(3)).size(), 7u);
    EXPECT_EQ(T::TablesOf(T::ModeOf(4)).front(), T::kTableI);
    EXPECT_EQ(T::ModeOf(9), 4u);
    // Four lines already glow, from the ordinary texture; five or more use the large one.
    EXPECT_FALSE(T::HasGlow(T::ModeOf(3)));
    EXPECT_TRUE(T::HasGlow(T::ModeOf(4)));
    EXPECT_FALSE(T::UsesLargeTexture(4));
    EXPECT_TRUE(T::UsesLargeTexture(5));
}

TEST(LineEraseLightTest, LastsNinetyOneTicksOfMatchSpeed) {
    // Seen while the tick is at most 90, killed on the frame that finds it past.
    EXPECT_EQ(KloLineEraseEffTaskLight::FramesAtSpeed(1.0f), 92u);
    EXPECT_EQ(KloLineEraseEffTaskLight::FramesAtSpeed(0.5f), 182u);
    EXPECT_EQ(KloLineEraseEffTaskLight::FramesAtSpeed(2.0f), 47u);
}

TEST(LineEraseLightTest, TheFlashWidensThenFlattensToNothing) {
    using T = KloLineEraseEffTaskLight;
    EXPECT_FLOAT_EQ(T::FlashScale(15.0f).x, 1.0f);
    EXPECT_FLOAT_EQ(T::FlashScale(15.5f).x, 1.5f);
    EXPECT_FLOAT_EQ(T::FlashScale(15.5f).y, 0.5f);
    EXPECT_NEAR(T::FlashScale(23.0f).x, 0.5f, 1e-6f);
    EXPECT_NEAR(T::FlashScale(23.0f).y, 0.0f, 1e-6f);
    EXPECT_EQ(T::FlashAlpha(17.0f), 31);
    EXPECT_EQ(T::FlashAlpha(20.0f), 18);
}

TEST(LineEraseLightTest, InterpolationsHoldTheirEndsOutsideTheirSpan) {
    using T = KloLineEraseEffTaskLight;
    EXPECT_FLOAT_EQ(T::Linear(0.0f, 5.0f, 15.0f, 2.0f, 4.0f), 2.0f);
    EXPECT_FLOAT_EQ(T::Linear(10.0f, 5.0f, 15.0f, 2.0f, 4.0f), 3.0f);
    EXPECT_FLOAT_EQ(T::Linear(20.0f, 5.0f, 15.0f, 2.0f, 4.0f), 4.0f);
    // Rising eases out, falling eases in; both meet their ends.
    EXPECT_FLOAT_EQ(T::Eased(10.0f, 0.0f, 10.0f, 0.0f, 8.0f), 8.0f);
    EXPECT_FLOAT_EQ(T::Eased(5.0f, 0.0f, 10.0f, 0.0f, 8.0f), 6.0f);
    EXPECT_FLOAT_EQ(T::Eased(5.0f, 0.0f, 10.0f, 8.0f, 0.0f), 6.0f);
    EXPECT_FLOAT_EQ(T::Eased(12.0f, 0.0f, 10.0f, 8.0f, 0.0f), 0.0f);
}

struct GaugeCase {
    uint32_t count;
    uint32_t cell;
    uint32_t level2P;
    uint32_t level8P;
};

class MixGaugeTest : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(MixGaugeTest, FillsFromTheBottomAndBrightensAboveTwenty) {
    const GaugeCase& c = GetParam();
    EXPECT_EQ(FieldBg2P_Mix::GaugeCellLevel(c.count, c.cell), c.level2P);
    EXPECT_EQ(FieldBg2P_Mix::GaugeCellLevel8P(c.count, c.cell), c.level8P);
}

INSTANTIATE_TEST_SUITE_P(Table, MixGaugeTest,
                         ::testing::Values(GaugeCase{0, 0, 0, 0}, GaugeCase{0, 19, 0, 0}, GaugeCase{1, 0, 1, 1},
                                           GaugeCase{25, 0, 2, 2}, GaugeCase{25, 4, 2, 2}, GaugeCase{25, 5, 1, 2},
                                           GaugeCase{25, 6, 1, 1}, GaugeCase{25, 19, 1, 1}, GaugeCase{60, 0, 3, 3},
                                           GaugeCase{60, 19, 3, 3}, GaugeCase{1000, 19, 3, 3}, GaugeCase{20, 0, 1, 2}));

// The plate shows the 360 x 720 middle of the field picture at one texel a pixel; a mirrored
// or flipped plate runs the same texels backwards from the far edge.
TEST(FourBlockPlateTest, ThePlateIsCutFromTheMiddleOfThePicture) {
    const struct {
        bool flipX;
        bool flipY;
        float u, v, width, height;
    } cases[] = {{false, false, 20.0f, 2.5f, 360.0f, 720.0f},
                 {true, false, 380.0f, 2.5f, -360.0f, 720.0f},
                 {false, true, 20.0f, 722.5f, 360.0f, -720.0f},
                 {true, true, 380.0f, 722.5f, -360.0f, -720.0f}};
    for (const auto& c : cases) {
        const FieldBg2P::PlateTexels t = FieldBg2P::PlateTexelsFor(c.flipX, c.flipY);
        EXPECT_FLOAT_EQ(t.u, c.u) << c.flipX << c.flipY;
        EXPECT_FLOAT_EQ(t.v, c.v) << c.flipX << c.flipY;
        EXPECT_FLOAT_EQ(t.width, c.width) << c.flipX << c.flipY;
        EXPECT_FLOAT_EQ(t.height, c.height) << c.flipX << c.flipY;
    }
}

TEST(SpotListTest, ASpotShowsThirteenFramesAndShrinksOverTwelve) {
    SpotList spots;
    spots.AddSpot({10.0f, 20.0f}, {2.0f, 2.0f}, nullptr);
    for (int i = 0; i < 13; ++i) spots.UpdateSpots();
    EXPECT_EQ(spots.Get(0).state, SpotList::SpotRecord::kFading);
    EXPECT_FLOAT_EQ(spots.Get(0).scale, 1.0f);
    spots.UpdateSpots();
    EXPECT_FLOAT_EQ(spots.Get(0).scale, 11.0f / 12.0f);
    for (int i = 0; i < 11; ++i) spots.UpdateSpots();
    EXPECT_EQ(spots.Count(), 0u);
}

TEST(SpotListTest, AnOwnerIsLitOnceAndTheListIsBounded) {
    SpotList spots;
    const int item = 0;
    spots.AddSpot({}, {2.0f, 2.0f}, &item);
    spots.AddSpot({}, {2.0f, 2.0f}, &item);
    EXPECT_EQ(spots.Count(), 1u);
    for (uint32_t i = 0; i < SpotList::kSpots + 5; ++i) spots.AddSpot({}, {1.0f, 1.0f}, nullptr);
    EXPECT_EQ(spots.Count(), SpotList::kSpots);
}

TEST(ChainHintTest, ReadsItsCellsAndLevel) {
    EXPECT_EQ(ChainHintKlotan::LevelOf(0), 0);
    EXPECT_EQ(ChainHintKlotan::LevelOf(1), 0);
    EXPECT_EQ(ChainHintKlotan::LevelOf(3), 2);
    EXPECT_EQ(ChainHintKlotan::LevelOf(200), 2);
    const Vec2 cell = ChainHintKlotan::CellOf(47, 10);
    EXPECT_FLOAT_EQ(cell.x, 7.0f);
    EXPECT_FLOAT_EQ(cell.y, 4.0f);
    EXPECT_FLOAT_EQ(ChainHintKlotan::CellOf(5, 0).x, 0.0f);  // no playfield: no division
    // The text bobs by 4 pixels over 128 frames.
    EXPECT_FLOAT_EQ(ChainHintKlotan::TextBob(0), 0.0f);
    EXPECT_NEAR(ChainHintKlotan::TextBob(32), 4.0f, 0.01f);
    EXPECT_NEAR(ChainHintKlotan::TextBob(128), 0.0f, 0.01f);
}

}  // namespace
}  // namespace Klotan::P2P
