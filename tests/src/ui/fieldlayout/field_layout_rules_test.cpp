#include "src/ui/fieldlayout/field_layout_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "src/game/character_info.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace app::ui::fieldlayout {
namespace {

struct ChoiceCase {
    uint32_t gameKind;
    uint32_t players;
    const char* className;
};
class FieldLayoutChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FieldLayoutChoiceTest, ChoosesTheClassByKindAndPlayerCount) {
    const ChoiceCase& c = GetParam();
    EXPECT_STREQ(GetFieldLayoutClassName(ChooseFieldLayout(c.gameKind, c.players)), c.className);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldLayoutChoiceTest,
                         ::testing::Values(ChoiceCase{0, 2, "UIFieldLayoutTokoton"}, ChoiceCase{1, 2, "UIFieldLayoutClassic"},
                                           ChoiceCase{1, 3, "UIFieldLayoutClassic4p"},
                                           ChoiceCase{2, 1, "UIFieldLayoutSwap"}, ChoiceCase{3, 4, "UIFieldLayoutBigbang4p"},
                                           ChoiceCase{4, 2, "UIFieldLayoutParty"}, ChoiceCase{5, 2, "UIFieldLayoutAbilityDuel"},
                                           ChoiceCase{6, 2, "UIFieldLayoutAbilityDuel"},
                                           // the skill battles have no four-player layout
                                           ChoiceCase{5, 4, ""}, ChoiceCase{6, 3, ""},
                                           ChoiceCase{9, 4, "UIFieldLayoutMix4p"}, ChoiceCase{11, 2, "UIFieldLayoutTokoton"},
                                           ChoiceCase{14, 4, "UIFieldLayoutTokoton4p"},
                                           // past the kinds there is none
                                           ChoiceCase{15, 2, ""}, ChoiceCase{15, 4, ""}));

TEST(FieldLayoutPackageTest, EndlessKindsShareTheClassicAndPartyPackages) {
    EXPECT_STREQ(GetFieldLayoutPackage(Gumo::kKindNormal, false), "ui/field_layout/classic_2p");
    EXPECT_STREQ(GetFieldLayoutPackage(Gumo::kKindNormal, true), "ui/field_layout/party_4p");
    EXPECT_STREQ(GetFieldLayoutPackage(Gumo::kKindSkillBattle, false), "ui/field_layout/ability_duel_2p");
    EXPECT_EQ(GetFieldLayoutPackage(Gumo::kKindSkillBattle, true), nullptr);
    EXPECT_EQ(GetFieldLayoutPackage(15, false), nullptr);
}

// Numbers without a match: every rule but the manager's positions.
struct NumberCase {
    int32_t context;
    int32_t kind;
    uint8_t localIndex;
    uint32_t player;
    uint8_t expected;
};
class PlayerNumberTest : public ::testing::TestWithParam<NumberCase> {
protected:
    void SetUp() override { GameState::Reset(); }
};

TEST_P(PlayerNumberTest, NumbersThePlayer) {
    const NumberCase& c = GetParam();
    ASSERT_EQ(Gumo::Manager::GetCurrent(), nullptr);
    GameState::MatchSettings* settings = GetGameState();
    settings->playContext = c.context;
    settings->gameKind = c.kind;
    settings->localPlayerIndex = c.localIndex;
    GetGameSetting8P()->playerBytes[0] = 6;
    GetGameSetting8P()->playerBytes[1] = 4;
    EXPECT_EQ(GetPlayerNumber(c.player), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerNumberTest,
    ::testing::Values(NumberCase{0, 11, 0, 0, 1}, NumberCase{0, 11, 0, 1, 2},
                      // the boss battle: the boss is 8, the player takes the local index
                      NumberCase{0, 6, 1, 1, 8}, NumberCase{0, 6, 1, 0, 2},
                      // the story's skill battle numbers the opponent 8 and the player by index
                      NumberCase{8, 5, 0, 1, 8}, NumberCase{8, 5, 0, 0, 1}, NumberCase{0, 5, 0, 1, 2},
                      // a tournament numbers by the eight-player seats
                      NumberCase{4, 1, 0, 0, 7}, NumberCase{4, 1, 0, 1, 5}));

TEST(PlayerNumberMatchTest, TheManagersPositionsNumberALiveMatch) {
    GameState::Reset();
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindNormal;
    Gumo::P2P::HeadlessMatch match(setup);
    for (int i = 0; i < 5; ++i) match.Step();
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    ASSERT_NE(manager, nullptr);
    for (uint32_t p = 0; p < 2; ++p) EXPECT_EQ(GetPlayerNumber(p), manager->GetDisplayPosition(p) + 1u) << p;
}

struct StyleCase {
    uint32_t count;
    bool every;
    bool klotan;
    uint32_t kind;
    uint8_t style;
};
class PlayerStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(PlayerStyleTest, StylesThePlayer) {
    const StyleCase& c = GetParam();
    EXPECT_EQ(PlayerStyleOf(c.count, c.every, c.klotan, c.kind), c.style);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerStyleTest,
                         ::testing::Values(StyleCase{0, false, false, 1, kStyleKlotan},
                                           StyleCase{2, true, true, 1, kStyleKlotan},
                                           StyleCase{2, false, false, 1, kStyleBlob},
                                           // a four-block player against blobs: the gauge frame, but for
                                           // the swap, big-bang and active mixed kinds
                                           StyleCase{2, false, true, 1, kStyleKlotanGauge},
                                           StyleCase{2, false, true, 2, kStyleKlotan},
                                           StyleCase{2, false, true, 3, kStyleKlotan},
                                           StyleCase{2, false, true, 9, kStyleKlotan},
                                           StyleCase{2, false, true, 8, kStyleKlotanGauge}));

TEST(PlayerStyleMatchTest, AFourBlockSeatAgainstABlobSeatGetsTheGaugeFrame) {
    GameState::Reset();
    uint32_t seat = 1;
    GetPlayerSetup(&seat)->klotLevel = 0x4000;
    GetGameState()->gameKind = Gumo::kKindGumoVersusKlotan;
    GetGameState()->playerCount = 2;
    EXPECT_EQ(GetPlayerStyle(0), kStyleBlob);
    EXPECT_EQ(GetPlayerStyle(1), kStyleKlotanGauge);
    seat = 0;
    GetPlayerSetup(&seat)->klotLevel = 0x4000;
    EXPECT_EQ(GetPlayerStyle(1), kStyleKlotan);
}

// The cells a counter lights: tier by how far the counter passes each cell.
TEST(GaugeCellTest, CountersLightTheCellsInTiers) {
    struct Case {
        int32_t counter;
        int32_t crops[kGaugeCells];
    };
    const Case cases[] = {
        {0, {}},
        {-5, {}},
        {25, {2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {59, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2}},
        {60, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {500, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {3, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        for (int32_t cell = 1; cell <= kGaugeCells; ++cell) {
            EXPECT_EQ(GaugeCellCrop(c.counter, cell), c.crops[cell - 1]) << "counter " << c.counter << " cell " << cell;
        }
    }
}

TEST(FrameFollowTest, AnUnturnedDisplayMovesTheFrameByItsOffsetsWithYUpward) {
    FollowDisplay display;
    display.offset[0] = 10.0f;
    display.offset[1] = 4.0f;
    display.innerRect[0] = 2.0f;
    display.innerRect[1] = 3.0f;
    display.outerRect[0] = 1.0f;
    display.outerRect[1] = 1.0f;
    display.anchor[1] = 700.0f;
    const FollowPosition current = FollowFieldDisplay({100.0f, 200.0f, 7.0f, 9.0f}, display, 0.0f);
    EXPECT_FLOAT_EQ(current[0], 113.0f);
    EXPECT_FLOAT_EQ(current[1], 192.0f);
    EXPECT_FLOAT_EQ(current[2], 7.0f);
    EXPECT_FLOAT_EQ(current[3], 9.0f);
}

TEST(FrameFollowTest, AHalfTurnSwingsThePointBelowTheAnchorAcross) {
    FollowDisplay display;
    display.anchor[1] = 462.5f;  // 100 above the field's middle
    const FollowPosition current = FollowFieldDisplay({0.0f, 0.0f, 0.0f, 0.0f}, display, FrameRotationOf(32768));
    EXPECT_NEAR(current[0], 0.0f, 0.001f);
    EXPECT_NEAR(current[1], -200.0f, 0.001f);
}

TEST(FrameFollowTest, AFlippedFieldMirrorsTheFrameAndAnUnflippedOneKeepsOneExactly) {
    EXPECT_FLOAT_EQ(FrameFlipScaleOf(32768), -1.0f);
    EXPECT_EQ(FrameFlipScaleOf(0), 1.0f);
    EXPECT_NEAR(FrameFlipScaleOf(16384), 0.0f, 1e-6f);
}

TEST(ClassicSchemeTest, KindsAndSidesMakeTheSixteenIds) {
    // Every id of the scheme is made once, and names the layer of its kind on its side.
    bool seen[kClassicLayerKinds] = {};
    const struct {
        uint32_t kind;
        uint32_t position;
        const char* name;
    } layers[] = {{0, 0, "gumo_l_next"}, {1, 1, "gumo_r"},       {2, 1, "gumo_r_score"},  {6, 0, "klot_l_next"},
                  {8, 1, "klot_r_gauge"}, {9, 1, "klot_r_score"}, {14, 0, "common_l"}, {14, 1, "common_r"}};
    for (const auto& l : layers) EXPECT_STREQ(ClassicLayerName(ClassicLayerId(l.kind, l.position)), l.name);
    for (uint32_t kind : {0u, 1u, 2u, 6u, 7u, 8u, 9u, 14u}) {
        for (uint32_t position = 0; position < 2; ++position) {
            const uint32_t id = ClassicLayerId(kind, position);
            ASSERT_LT(id, kClassicLayerKinds);
            EXPECT_FALSE(seen[id]) << id;
            seen[id] = true;
        }
    }
    EXPECT_EQ(ClassicLayerName(kClassicLayerKinds), nullptr);
    EXPECT_EQ(ClassicLayerSprite(ClassicLayerId(0, 1)), 1u);
    EXPECT_EQ(ClassicLayerSprite(ClassicLayerId(14, 1)), 2u);
    EXPECT_EQ(ClassicFrameKind(kStyleKlotanGauge), 8u);
    EXPECT_EQ(ClassicNextKind(kStyleKlotanGauge), 6u);
    EXPECT_EQ(ClassicScoreKind(kStyleBlob), 2u);
}

TEST(BigbangSchemeTest, KindsAndSidesMakeTheEighteenIds) {
    // Every id of the scheme is made once, and names the layer of its kind on its side.
    bool seen[kBigbangLayerKinds] = {};
    const struct {
        uint32_t kind;
        uint32_t position;
        const char* name;
        uint32_t sprite;
    } layers[] = {{0, 0, "gumo_l_next", 1}, {1, 1, "gumo_r", 0},        {2, 0, "gumo_l_hp", 0},
                  {3, 1, "gumo_r_score", 2}, {8, 1, "klot_r_next", 1},  {9, 0, "klot_l", 0},
                  {10, 1, "klot_r_hp", 0},   {11, 0, "klot_l_score", 2}, {16, 0, "common_l", 2},
                  {16, 1, "common_r", 2}};
    for (const auto& l : layers) {
        EXPECT_STREQ(BigbangLayerName(BigbangLayerId(l.kind, l.position)), l.name);
        EXPECT_EQ(BigbangLayerSprite(BigbangLayerId(l.kind, l.position)), l.sprite) << l.name;
    }
    for (uint32_t kind : {0u, 1u, 2u, 3u, 8u, 9u, 10u, 11u, 16u}) {
        for (uint32_t position = 0; position < 2; ++position) {
            const uint32_t id = BigbangLayerId(kind, position);
            ASSERT_LT(id, kBigbangLayerKinds);
            EXPECT_FALSE(seen[id]) << id;
            seen[id] = true;
        }
    }
    EXPECT_EQ(BigbangLayerName(kBigbangLayerKinds), nullptr);
}

// Every part of every character's default icon has a texture on the plates, but a picture past
// the 156 the icons have; a value nobody's icon uses has none.
TEST(PlayerIconTest, EveryDefaultIconPartHasItsTexture) {
    constexpr uint32_t kPictureCount = 156;
    for (uint32_t id = 0; id < CharacterInfo::kCharacterCount; ++id) {
        const CharacterInfo::PlayerIcon icon = CharacterInfo::GetCharacterProfileValue(id);
        const uint32_t picture = icon.pictureAndBackground % 256;
        const uint32_t background = icon.pictureAndBackground / 256;
        EXPECT_EQ(PlayerIconCrop(PlayerIconPart::kCharacter, picture) >= 0, picture < kPictureCount) << id;
        EXPECT_GE(PlayerIconCrop(PlayerIconPart::kBackground, background), 0) << id;
        EXPECT_GE(PlayerIconCrop(PlayerIconPart::kFrame, icon.frame), 0) << id;
    }
    EXPECT_GE(PlayerIconCrop(PlayerIconPart::kCharacter, 76), 0) << "the alternate picture";
    EXPECT_EQ(PlayerIconCrop(PlayerIconPart::kCharacter, 0), 0);
    EXPECT_EQ(PlayerIconCrop(PlayerIconPart::kBackground, 24), 4);
    EXPECT_EQ(PlayerIconCrop(PlayerIconPart::kFrame, 7), -1);
    EXPECT_EQ(PlayerIconCrop(PlayerIconPart::kCharacter, 20), -1);
}

TEST(ScoreTextTest, ScoresArePaddedToEightDigitsAndFormulasToTheirColumns) {
    EXPECT_STREQ(FormatScoreText(0).data(), "00000000");
    EXPECT_STREQ(FormatScoreText(123456).data(), "00123456");
    EXPECT_STREQ(FormatFormulaText(40, 3).data(), "  40\u00d7  3");
    EXPECT_STREQ(TeamIconAnimation(2), "PRM_heart");
    EXPECT_EQ(TeamIconAnimation(0), nullptr);
    EXPECT_EQ(TeamIconAnimation(5), nullptr);
}

struct FormulaCase {
    uint32_t base;
    uint32_t magnification;
    const char* text;
};
class FormulaTextTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaTextTest, EachNumberFillsItsColumnOrIsWrittenWhole) {
    EXPECT_STREQ(FormatFormulaText(GetParam().base, GetParam().magnification).data(), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Table, FormulaTextTest, ::testing::Values(
    FormulaCase{0, 0, "   0\u00d7  0"},
    FormulaCase{9999, 999, "9999\u00d7999"},
    FormulaCase{12345, 1000, "12345\u00d71000"},
    FormulaCase{4294967295u, 4294967295u, "4294967295\u00d74294967295"}));

TEST(ScoreTextTest, ScoresWiderThanEightDigitsAreWrittenWhole) {
    EXPECT_STREQ(FormatScoreText(99999999).data(), "99999999");
    EXPECT_STREQ(FormatScoreText(123456789).data(), "123456789");
    EXPECT_STREQ(FormatScoreText(4294967295u).data(), "4294967295");
}

struct NumberedNameCase {
    const char* prefix;
    uint32_t number;
    const char* name;
};
class PlayerNumberedNameTest : public ::testing::TestWithParam<NumberedNameCase> {};

// The names must match the layouts' casts and animations byte for byte; a long one is cut to
// the array with its end kept, never written past it.
TEST_P(PlayerNumberedNameTest, NamesThePrefixNumberAndSideLetterCutToFit) {
    EXPECT_STREQ(PlayerNumberedName(GetParam().prefix, GetParam().number).data(), GetParam().name);
}
INSTANTIATE_TEST_SUITE_P(Table, PlayerNumberedNameTest, ::testing::Values(
    NumberedNameCase{"score_", 1, "score_1p"},
    NumberedNameCase{"typ_", 4, "typ_4p"},
    NumberedNameCase{"score_", 0, "score_0p"},
    NumberedNameCase{"", 12, "12p"},
    NumberedNameCase{"score_", 4294967295u, "score_429496729"},
    NumberedNameCase{"a_prefix_past_the_array_", 1, "a_prefix_past_t"}));

}  // namespace
}  // namespace app::ui::fieldlayout
