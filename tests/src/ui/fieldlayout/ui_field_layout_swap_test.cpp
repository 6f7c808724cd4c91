#include "src/ui/fieldlayout/ui_field_layout_swap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "src/game/gumo/ingame_messages.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"

namespace app::ui::fieldlayout {
namespace {

// What a swap layout did to its layers: shown or not, the animations played and patterns
// taken in order, the casts shown, written, placed and scaled, and each sprite's draw priority.
class SwapRecordingView final : public FieldLayoutView {
public:
    struct Layer {
        bool visible = false;
        std::vector<std::string> log;
        std::map<std::string, std::string> texts;
        std::map<std::string, bool> castShown;
        std::map<std::string, FollowPosition> castAt;
        std::map<std::string, std::pair<float, float>> castScale;
        bool followed = false;
    };

    bool HasLayer(uint32_t, uint32_t) const override { return true; }
    void SetVisible(uint32_t s, uint32_t id, bool visible) override { layers[{s, id}].visible = visible; }
    bool IsVisible(uint32_t s, uint32_t id) const override {
        const auto it = layers.find({s, id});
        return it != layers.end() && it->second.visible;
    }
    void Play(uint32_t s, uint32_t id, std::string_view a) override { layers[{s, id}].log.emplace_back(a); }
    void ApplyPattern(uint32_t s, uint32_t id, std::string_view a) override {
        layers[{s, id}].log.push_back("=" + std::string(a));
    }
    void SetCastVisible(uint32_t s, uint32_t id, std::string_view c, bool v) override {
        layers[{s, id}].castShown[std::string(c)] = v;
    }
    void SetCastText(uint32_t s, uint32_t id, std::string_view c, std::string_view t) override {
        layers[{s, id}].texts[std::string(c)] = std::string(t);
    }
    void SetCastCrop(uint32_t, uint32_t, std::string_view, int32_t) override {}
    // Every cast stands at a place of its own, so that a rest position tells where it came from.
    FollowPosition GetCastPosition(uint32_t s, uint32_t id, std::string_view c) const override {
        return {static_cast<float>(100 * s + id), static_cast<float>(c.size()), 0.0f, 1.0f};
    }
    void SetFollowPosition(uint32_t s, uint32_t id, const FollowPosition* p) override {
        if (p != nullptr) layers[{s, id}].followed = true;
    }
    void SetCastPosition(uint32_t s, uint32_t id, std::string_view c, const FollowPosition& p) override {
        layers[{s, id}].castAt[std::string(c)] = p;
    }
    void SetCastTurn(uint32_t, uint32_t, std::string_view, float, float) override {}
    void SetCastScale(uint32_t s, uint32_t id, std::string_view c, float x, float y) override {
        layers[{s, id}].castScale[std::string(c)] = {x, y};
    }
    void SetDrawPriority(uint32_t sprite, uint8_t priority) override { priorities[sprite] = priority; }

    Layer& At(uint32_t sprite, uint32_t id) { return layers[{sprite, id}]; }
    bool Shown(uint32_t sprite, uint32_t id) const { return IsVisible(sprite, id); }

    std::map<std::pair<uint32_t, uint32_t>, Layer> layers;
    std::map<uint32_t, uint8_t> priorities;
};

using Swap2 = UIFieldLayoutSwap;
using Swap4 = UIFieldLayoutSwap4p;

Gumo::MatchMessage SwapMessage(uint8_t player, int32_t action) {
    return MsgFieldLayoutSwapSwapLayout{player, action}.Pack();
}

class SwapLayoutTest : public ::testing::Test {
protected:
    SwapLayoutTest() {
        GameState::Reset();
        GetGameState()->gameKind = Gumo::kKindSwap;
    }
};

// The large and small looks of both sides of a two-player side position q.
struct SideLooks {
    bool blobFrame, blobMini, blobNext, blobScore;
    bool klotanFrame, klotanMini, klotanNext, klotanScore;
};

SideLooks LooksAt(const SwapRecordingView& view, uint32_t q) {
    return {view.Shown(Swap2::kSpriteBlob, q),
            view.Shown(Swap2::kSpriteBlob, q + Swap2::kMiniIdOffset),
            view.Shown(Swap2::kSpriteBlobNext, q),
            view.Shown(Swap2::kSpriteUser, q + Swap2::kBlobScoreIdOffset),
            view.Shown(Swap2::kSpriteKlotan, q),
            view.Shown(Swap2::kSpriteKlotan, q + Swap2::kMiniIdOffset),
            view.Shown(Swap2::kSpriteKlotanNext, q),
            view.Shown(Swap2::kSpriteUser, q + Swap2::kKlotanScoreIdOffset)};
}

void ExpectLooks(const SideLooks& got, const SideLooks& want, const char* when) {
    EXPECT_EQ(got.blobFrame, want.blobFrame) << when;
    EXPECT_EQ(got.blobMini, want.blobMini) << when;
    EXPECT_EQ(got.blobNext, want.blobNext) << when;
    EXPECT_EQ(got.blobScore, want.blobScore) << when;
    EXPECT_EQ(got.klotanFrame, want.klotanFrame) << when;
    EXPECT_EQ(got.klotanMini, want.klotanMini) << when;
    EXPECT_EQ(got.klotanNext, want.klotanNext) << when;
    EXPECT_EQ(got.klotanScore, want.klotanScore) << when;
}

// A game starts on the blob side: its frame, next area and score large, the four-block side
// small; both score lines read 0; each frame rests where its "pos" cast was authored.
TEST_F(SwapLayoutTest, TwoPlayersStartSettledOnTheBlobSide) {
    GetGameState()->playerCount = 2;
    SwapRecordingView view;
    Swap2 layout(&view, 2);
    layout.OnAddedToWorld();
    for (uint32_t q = 0; q < 2; ++q) {
        ExpectLooks(LooksAt(view, q), {true, false, true, true, false, true, false, false}, "start");
        const auto score = PlayerNumberedName("score_", GetPlayerNumber(q));
        EXPECT_EQ(view.At(Swap2::kSpriteUser, q + Swap2::kBlobScoreIdOffset).texts[score.data()], "00000000");
        EXPECT_EQ(view.At(Swap2::kSpriteUser, q + Swap2::kKlotanScoreIdOffset).texts[score.data()], "00000000");
        EXPECT_FALSE(view.At(Swap2::kSpriteKlotan, q).castShown["HoldDisable"]);
        EXPECT_FALSE(view.At(Swap2::kSpriteUser, q).castShown["voice_chat_icon"]);
        EXPECT_FALSE(layout.IsExchanging(q));
    }
    EXPECT_EQ(view.At(Swap2::kSpriteBlob, 1).log.front(), "typ_2p");
    EXPECT_EQ(view.At(Swap2::kSpriteKlotan, 3).log.front(), "typ_2p") << "the right-hand mini";
    EXPECT_EQ(view.At(Swap2::kSpriteUser, 5).log.front(), "typ_2p");
    const FieldFrameFollow* klotan = layout.GetFollow(1, 1);
    ASSERT_NE(klotan, nullptr);
    EXPECT_EQ(klotan->base[0], 100.0f * Swap2::kSpriteKlotan + 1);
    EXPECT_EQ(klotan->next.sprite, Swap2::kSpriteKlotanNext);
    EXPECT_EQ(layout.GetFollow(2, 0), nullptr);

    // Both sides count into one score: the hidden line carries it too, ready for an exchange.
    layout.OnUpdateScore(0, 1234);
    EXPECT_EQ(view.At(Swap2::kSpriteUser, Swap2::kBlobScoreIdOffset).texts["score_1p"], "00001234");
    EXPECT_EQ(view.At(Swap2::kSpriteUser, Swap2::kKlotanScoreIdOffset).texts["score_1p"], "00001234");
    layout.OnUpdateFormula(1, 40, 3);
    EXPECT_EQ(view.At(Swap2::kSpriteUser, 1 + Swap2::kKlotanScoreIdOffset).texts["score_2p"], "  40\u00d7  3");
    EXPECT_EQ(view.At(Swap2::kSpriteUser, 1 + Swap2::kBlobScoreIdOffset).texts["score_2p"], "  40\u00d7  3");
    layout.OnUpdateHold(false, 1);
    EXPECT_TRUE(view.At(Swap2::kSpriteKlotan, 1).castShown["HoldDisable"]);
    EXPECT_FALSE(view.At(Swap2::kSpriteKlotan, 0).castShown["HoldDisable"]);
}

// An exchange from the blob side sends 0 then 2: while it runs the four-block side is drawn in
// front, the blob next area and the four-block score show and no mini does; settled, only the
// four-block side is large and the blob mini shows. The way back mirrors it.
TEST_F(SwapLayoutTest, AnExchangeDrawsTheSideTurnedToInFrontAndSettlesOnIt) {
    GetGameState()->playerCount = 2;
    SwapRecordingView view;
    Swap2 layout(&view, 2);
    layout.OnAddedToWorld();
    layout.OnMessage(SwapMessage(0, 0));
    ExpectLooks(LooksAt(view, 0), {true, false, true, false, true, false, false, true}, "turning to four-block");
    EXPECT_EQ(view.priorities[Swap2::kSpriteKlotan], Swap2::kFrontPriority);
    EXPECT_EQ(view.priorities[Swap2::kSpriteBlob], Swap2::kBackPriority);
    EXPECT_TRUE(layout.IsExchanging(0));
    EXPECT_FALSE(layout.IsExchanging(1));
    ExpectLooks(LooksAt(view, 1), {true, false, true, true, false, true, false, false}, "the other player stays");
    layout.OnMessage(SwapMessage(0, 2));
    ExpectLooks(LooksAt(view, 0), {false, true, false, false, true, false, true, true}, "on four-block");
    EXPECT_FALSE(layout.IsExchanging(0));
    layout.OnMessage(SwapMessage(0, 3));
    ExpectLooks(LooksAt(view, 0), {true, false, false, true, true, false, true, false}, "turning to blob");
    EXPECT_EQ(view.priorities[Swap2::kSpriteBlob], Swap2::kFrontPriority);
    EXPECT_EQ(view.priorities[Swap2::kSpriteKlotan], Swap2::kBackPriority);
    layout.OnMessage(SwapMessage(0, 5));
    ExpectLooks(LooksAt(view, 0), {true, false, true, true, false, true, false, false}, "on blob");
    // The looks without an exchange change only the next areas.
    layout.OnMessage(SwapMessage(1, 1));
    ExpectLooks(LooksAt(view, 1), {true, false, false, true, false, true, true, false}, "four-block look");
    layout.OnMessage(SwapMessage(1, 4));
    ExpectLooks(LooksAt(view, 1), {true, false, true, true, false, true, false, false}, "blob look");
}

// Actions outside 0 to 5 and players past the layout's change nothing.
TEST_F(SwapLayoutTest, UnknownActionsAndPlayersChangeNothing) {
    GetGameState()->playerCount = 2;
    SwapRecordingView view;
    Swap2 layout(&view, 2);
    layout.OnAddedToWorld();
    const auto before = view.layers;
    const auto priorities = view.priorities;
    for (const auto& [player, action] : std::vector<std::pair<uint8_t, int32_t>>{{0, 6}, {0, -1}, {1, 0x7FFFFFFF}, {2, 0}, {255, 3}}) {
        layout.OnMessage(SwapMessage(player, action));
        EXPECT_FALSE(layout.IsExchanging(0)) << int{player} << " " << action;
    }
    for (const auto& [key, layer] : before) {
        EXPECT_EQ(view.layers[key].visible, layer.visible) << key.first << "/" << key.second;
    }
    EXPECT_EQ(view.priorities, priorities);

    SwapRecordingView view4;
    GetGameState()->playerCount = 3;
    Swap4 layout4(&view4, 3);
    layout4.OnAddedToWorld();
    const auto before4 = view4.layers;
    for (const auto& [player, action] : std::vector<std::pair<uint8_t, int32_t>>{{0, 6}, {1, -7}, {3, 0}, {9, 2}}) {
        layout4.OnMessage(SwapMessage(player, action));
    }
    layout4.OnMessage(app::game::MsgIngameStateLoseEnd{7}.Pack());
    for (const auto& [key, layer] : before4) {
        EXPECT_EQ(view4.layers[key].visible, layer.visible) << key.first << "/" << key.second;
        EXPECT_EQ(view4.layers[key].log, layer.log) << key.first << "/" << key.second;
    }
}

// Four players: each grid copy shows only its side's cells, every seated player starts settled
// on the blob side with both copies at the settled priority, and empty seats are blank.
TEST_F(SwapLayoutTest, FourPlayersStartOnTheBlobLookAndBlankTheEmptySeats) {
    GetGameState()->playerCount = 3;
    SwapRecordingView view;
    Swap4 layout(&view, 3);
    layout.OnAddedToWorld();
    for (uint32_t seat = 0; seat < Swap4::kSeats; ++seat) {
        EXPECT_FALSE(view.At(Swap4::kSpriteBlobGrid, seat).castShown["pos_klot"]) << seat;
        EXPECT_FALSE(view.At(Swap4::kSpriteKlotanGrid, seat).castShown["pos_gumo"]) << seat;
    }
    EXPECT_EQ(view.priorities[Swap4::kSpriteBlobGrid], Swap4::kSettledPriority);
    EXPECT_EQ(view.priorities[Swap4::kSpriteKlotanGrid], Swap4::kSettledPriority);
    for (uint32_t p = 0; p < 3; ++p) {
        EXPECT_EQ(view.At(Swap4::kSpriteBlobGrid, p).log.back(), "=PRM_gumo") << p;
        EXPECT_EQ(view.At(Swap4::kSpriteKlotanGrid, p).log.back(), "=PRM_gumo") << "settled on blob: " << p;
        EXPECT_EQ(view.At(Swap4::kSpriteFrames, p).log, (std::vector<std::string>{"loop", "=PRM_gumo"}));
        EXPECT_EQ(view.At(Swap4::kSpriteUser, p).texts["score_4p"], "00000000");
        EXPECT_FALSE(view.At(Swap4::kSpriteFrames, p).castShown["HoldDisable"]);
        // The four-block record rests where its copy's cell stands under the four-block look.
        const FieldFrameFollow* klotan = layout.GetFollow(p, 1);
        ASSERT_NE(klotan, nullptr);
        EXPECT_EQ(klotan->base[0], 100.0f * Swap4::kSpriteKlotanGrid + p);
        EXPECT_FALSE(klotan->grid);
    }
    for (uint32_t sprite = 0; sprite < Swap4::kSprites; ++sprite) {
        EXPECT_EQ(view.At(sprite, 3).log, (std::vector<std::string>{"=PRM_blank", "loop"})) << sprite;
    }

    layout.OnMessage(SwapMessage(1, 0));
    EXPECT_EQ(view.priorities[Swap4::kSpriteKlotanGrid], Swap4::kFrontPriority);
    EXPECT_EQ(view.priorities[Swap4::kSpriteBlobGrid], Swap4::kBackPriority);
    EXPECT_EQ(view.At(Swap4::kSpriteKlotanGrid, 1).log.back(), "=PRM_klot") << "each copy its own look";
    EXPECT_TRUE(layout.GetFollow(1, 0)->grid);
    layout.OnMessage(SwapMessage(1, 2));
    EXPECT_EQ(view.At(Swap4::kSpriteBlobGrid, 1).log.back(), "=PRM_klot");
    EXPECT_EQ(view.At(Swap4::kSpriteKlotanGrid, 1).log.back(), "=PRM_klot");
    EXPECT_FALSE(layout.GetFollow(1, 1)->grid);
    EXPECT_EQ(view.priorities[Swap4::kSpriteBlobGrid], Swap4::kSettledPriority);
    layout.OnMessage(SwapMessage(2, 1));
    EXPECT_EQ(view.At(Swap4::kSpriteFrames, 2).log.back(), "=PRM_klot");
    layout.OnUpdateFormula(2, 40, 3);
    EXPECT_EQ(view.At(Swap4::kSpriteUser, 2).texts["score_4p"], "  40\u00d7  3");
}

// The four-field score line is the plate's "score_4p" cast, whichever layer is named.
TEST(FourFieldScoreLineTest, TheLineTakesTheScoreOrItsFormulaOnTheNamedLayer) {
    SwapRecordingView view;
    SetScoreText4P(view, LayerKey{3, 2, true}, 1234);
    EXPECT_EQ(view.At(3, 2).texts["score_4p"], "00001234");
    SetFormulaText4P(view, LayerKey{3, 2, true}, 70, 12);
    EXPECT_EQ(view.At(3, 2).texts["score_4p"], "  70\u00d7 12");
    EXPECT_TRUE(view.At(3, 1).texts.empty());
}

// When a player's lose sequence ends both its grid cells go; its frame and plate stay.
TEST_F(SwapLayoutTest, AFourPlayerLoserLosesBothCellsButKeepsItsFrameAndPlate) {
    GetGameState()->playerCount = 4;
    SwapRecordingView view;
    Swap4 layout(&view, 4);
    layout.OnAddedToWorld();
    layout.OnMessage(app::game::MsgIngameStateLoseEnd{2}.Pack());
    for (uint32_t seat = 0; seat < Swap4::kSeats; ++seat) {
        const bool lost = seat == 2;
        EXPECT_EQ(view.Shown(Swap4::kSpriteBlobGrid, seat), !lost) << seat;
        EXPECT_EQ(view.Shown(Swap4::kSpriteKlotanGrid, seat), !lost) << seat;
        EXPECT_TRUE(view.Shown(Swap4::kSpriteFrames, seat)) << seat;
        EXPECT_TRUE(view.Shown(Swap4::kSpriteUser, seat)) << seat;
    }
}

// A side's frame follows its display: at its own size in its own place it rests; scaled about
// the field's top-left corner the centre moves by half the size lost; moved, it moves (layout y
// upward); turned, the anchor's swing carries it.
TEST(SwapFollowTest, TheFrameCentreFollowsTheDisplaysPlaceSizeAndTurn) {
    struct Case {
        const char* what;
        SwapSideDisplay display;
        float x, y;
    };
    const FollowPosition base = {300.0f, -500.0f, 7.0f, 1.0f};
    SwapSideDisplay resting;
    resting.anchor[0] = 200.0f;
    resting.anchor[1] = 362.5f;
    SwapSideDisplay small = resting;
    small.scale[0] = small.scale[1] = 0.5f;
    SwapSideDisplay moved = resting;
    moved.innerRect[0] = 398.0f;
    moved.innerRect[1] = 290.0f;
    moved.offset[0] = 4.0f;
    moved.offset[1] = -6.0f;
    SwapSideDisplay turned = resting;
    turned.anchor[1] = 725.0f;  // the bottom middle: half a field below the centre
    turned.rotation = 0x4000;   // a quarter turn
    const Case cases[] = {
        {"resting", resting, 300.0f, -500.0f},
        {"half size", small, 300.0f - 100.0f, -500.0f + 181.25f},
        {"moved", moved, 300.0f + 402.0f, -500.0f - 284.0f},
        {"a quarter turn", turned, 300.0f + 362.5f, -500.0f - 362.5f},
    };
    for (const Case& c : cases) {
        const FollowPosition at = SwapFrameFollow(base, c.display);
        EXPECT_NEAR(at[0], c.x, 0.01f) << c.what;
        EXPECT_NEAR(at[1], c.y, 0.01f) << c.what;
        EXPECT_EQ(at[2], 7.0f) << c.what;
        EXPECT_EQ(at[3], 1.0f) << c.what;
    }
}

// A four-player cell while its fields cross: at the large size (0.83) it stands at its rest
// place moved by the display's inner origin; smaller, its centre moves by the size it loses.
TEST(SwapFollowTest, AGridCellCrossingTakesItsDisplaysPlaceAtTheGridsScale) {
    const FollowPosition base = {200.0f, -400.0f, 0.0f, 1.0f};
    SwapSideDisplay large;
    large.scale[0] = large.scale[1] = 0.83f;
    large.innerRect[0] = 10.0f;
    large.innerRect[1] = 20.0f;
    FollowPosition at = SwapGridCellPosition(base, large);
    EXPECT_NEAR(at[0], 210.0f, 0.01f);
    EXPECT_NEAR(at[1], -420.0f, 0.01f);
    EXPECT_NEAR(SwapGridCellScale(0.83f), 1.0f, 1e-6f);
    SwapSideDisplay small = large;
    small.scale[0] = small.scale[1] = 0.415f;  // half the grid's size
    at = SwapGridCellPosition(base, small);
    EXPECT_NEAR(at[0], 210.0f - 0.25f * 400.0f * 0.83f, 0.01f);
    EXPECT_NEAR(at[1], -420.0f + 0.25f * 725.0f * 0.83f, 0.01f);
    EXPECT_NEAR(SwapGridCellScale(0.415f), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace app::ui::fieldlayout
