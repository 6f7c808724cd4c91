#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/skin_buffer.h"
#include "src/game/state/save_blocks.h"
#include "src/game/state/game_state.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/add_chain_font_task.h"
#include "src/overlay/gumo2p/effect/all_clear_add_chain_eff_task.h"
#include "src/overlay/gumo2p/effect/all_clear_font_big_rush_task.h"
#include "src/overlay/gumo2p/effect/all_clear_font_swap_task.h"
#include "src/overlay/gumo2p/effect/blob_effect_task.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/effect/gumo_zardo_hajike_eff_task.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/effect/score_eff_task.h"
#include "src/overlay/gumo2p/effect/swap_chain_font_task.h"
#include "src/overlay/gumo2p/effect/task_chain_font_task.h"
#include "src/system/random.h"
#include "tests/src/overlay/gumo2p/effect_match_fixture.h"

namespace {

using namespace Gumo::P2P;
using Gumo::Vec2;

constexpr int kChainGrowFrames = 36;
constexpr int32_t kBouncingSkinId = 14;

using Gumo::P2P::effect_fixture::FramesUntil;

// A two-player match of a kind with its displays on, in play; effects are requested from its
// manager and stepped by hand.
class MatchEffectTaskTest : public Gumo::P2P::effect_fixture::EffectMatchFixture {
protected:
    ~MatchEffectTaskTest() override {
        match_.reset();
        SkinBuffer::SetGumoSkin(0);
        // The choice lives in the program's save, which the next tests' matches read too.
        ChooseBlobSkin(chosenBefore_);
    }

    void Start(int32_t gameKind) { StartInPlay(gameKind, 31); }

    // The skin the players chose for the normal kind, which the next match takes.
    static void ChooseBlobSkin(int32_t skin) {
        GetPrimarySaveMain()->selections[GameKindSelectionIndex(Gumo::kKindNormal)].reserved4 =
            static_cast<uint16_t>(skin);
    }

    const int32_t chosenBefore_ =
        GetPrimarySaveMain()->selections[GameKindSelectionIndex(Gumo::kKindNormal)].reserved4;
};

TEST_F(MatchEffectTaskTest, AnAddedChainPopsUpThenFliesToTheFieldsCountPointAndStaysThere) {
    Start(Gumo::kKindNormal);
    const struct {
        uint8_t player;
        float speed;
        float dy;  // the resting point's height from the display's screen point
    } cases[] = {{0, 1.0f, -12.0f}, {1, 1.0f, 12.0f}, {0, 2.0f, -12.0f}};
    for (const auto& c : cases) {
        Effect()->RequestAddChainFont(c.player, {2.0f, 5.0f}, 3);
        auto fonts = Children<AddChainFontTask>(Player(c.player));
        ASSERT_EQ(fonts.size(), 1u) << int(c.player);
        AddChainFontTask& font = *fonts.front();
        const Field2PBase& field = *Field(c.player);
        const Vec2 start = font.GetPoint();
        EXPECT_FLOAT_EQ(start.x, 2.0f * field.GetInnerRect().cellSize.x * field.GetScale().x);
        const int grow = static_cast<int>(kChainGrowFrames / c.speed);
        for (int i = 0; i < grow - 1; ++i) font.StepFlight(c.speed);
        EXPECT_EQ(font.GetPhase(), 0u) << "still popping up";
        font.StepFlight(c.speed);
        EXPECT_EQ(font.GetPoint().x, start.x) << "the flight starts where the count popped up";
        const Vec2 target = font.GetTarget();
        EXPECT_FLOAT_EQ(target.x, field.GetReferencePoint().x - field.GetPosition().x + 12.0f);
        EXPECT_FLOAT_EQ(target.y, field.GetReferencePoint().y - field.GetPosition().y + c.dy);
        float lastDistance = std::fabs(target.x - start.x);
        const int flight = FramesUntil([&] {
            font.StepFlight(c.speed);
            const float distance = std::fabs(target.x - font.GetPoint().x);
            EXPECT_LE(distance, lastDistance) << "it only ever closes in";
            lastDistance = distance;
            return font.GetPoint().x == target.x && font.GetPoint().y == target.y;
        });
        EXPECT_GE(flight, 1);
        EXPECT_LE(flight, static_cast<int>(AddChainFontTask::kFlightFrames / c.speed));
        for (int i = 0; i < 100; ++i) font.StepFlight(c.speed);
        EXPECT_FALSE(font.IsDead()) << "it stays until its player goes";
        EXPECT_EQ(font.GetPoint().x, target.x);
        EXPECT_EQ(font.GetPoint().y, target.y);
        TaskBase::Kill(&font);
    }
}

TEST_F(MatchEffectTaskTest, SwapChainCountsShowOnlyInTheSwapModeOnTheOtherSidesShownField) {
    Start(Gumo::kKindNormal);
    Effect()->RequestSwapChainFont(0, {2.0f, 5.0f}, 4, 0, 0);
    Effect()->RequestSwapChainFont(0, {2.0f, 5.0f}, 4, 1, 0);
    EXPECT_TRUE(Children<SwapChainFontTask>(Player(0)).empty()) << "outside the swap mode";
    EXPECT_TRUE(Playing<ChainFontTask>(Player(0)).empty());

    Start(Gumo::kKindSwap);
    Gumo::GameMode::SwapMode* mode = Gumo::GameMode::SwapMode::GetCurrent();
    ASSERT_NE(mode, nullptr);
    TaskBase* blobSide = mode->GetSidePlayer(0, 0);
    TaskBase* klotanSide = mode->GetSidePlayer(0, 1);
    ASSERT_NE(blobSide, nullptr);
    ASSERT_NE(klotanSide, nullptr);
    // A request naming the four-block side shows on the blob side, whose field is shown.
    Effect()->RequestSwapChainFont(0, {2.0f, 5.0f}, 4, 1, 0);
    auto fonts = Children<SwapChainFontTask>(blobSide);
    ASSERT_EQ(fonts.size(), 1u);
    // The four-block side of a slot has no field shown.
    Effect()->RequestSwapChainFont(0, {2.0f, 5.0f}, 4, 0, 0);
    EXPECT_TRUE(Children<SwapChainFontTask>(klotanSide).empty());
    EXPECT_EQ(Children<SwapChainFontTask>(blobSide).size(), 1u);
    // Sides past the pair's two show nothing.
    Effect()->RequestSwapChainFont(0, {2.0f, 5.0f}, 4, 3, 0);
    EXPECT_EQ(Children<SwapChainFontTask>(blobSide).size(), 1u);

    const struct {
        uint32_t tag;
        int frames;  // a rising count fades in 12 frames, a tagged one squeezes away in 4
    } cases[] = {{0, kChainGrowFrames + 12}, {1, kChainGrowFrames + 4}};
    for (const auto& c : cases) {
        Effect()->RequestSwapChainFont(1, {1.0f, 3.0f}, 2, 1, c.tag);
        auto made = Children<SwapChainFontTask>(mode->GetSidePlayer(1, 0));
        ASSERT_EQ(made.size(), 1u) << c.tag;
        SwapChainFontTask& font = *made.front();
        EXPECT_EQ(FramesUntil([&] {
                      font.Step(1.0f);
                      return font.IsDead();
                  }),
                  c.frames)
            << c.tag;
    }
}

// The rules' chain count takes its label from the blob manager's table of five kinds; past it
// nothing shows. Its tag makes it squeeze away after settling instead of rising, also when a
// parked count of another tag is shown again.
TEST_F(MatchEffectTaskTest, TheRulesChainCountTakesItsLabelByKindAndLeavesByItsTag) {
    Start(Gumo::kKindNormal);
    const auto shownCounts = [&] {
        std::vector<TaskChainFontTask*> shown;
        for (TaskChainFontTask* font : Children<TaskChainFontTask>(Player(0))) {
            if (!font->IsParked()) shown.push_back(font);
        }
        return shown;
    };
    const struct {
        uint32_t kind;
        int32_t variant;  // -1: nothing shown
    } kinds[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, -1}};
    for (const auto& k : kinds) {
        const std::vector<TaskChainFontTask*> before = shownCounts();
        Effect()->RequestTaskChainFont(0, {2.0f, 5.0f}, 3, k.kind, 0);
        const std::vector<TaskChainFontTask*> made = Added(before, shownCounts());
        if (k.variant < 0) {
            EXPECT_TRUE(made.empty()) << k.kind;
            continue;
        }
        ASSERT_EQ(made.size(), 1u) << k.kind;
        EXPECT_EQ(made[0]->GetDraw()->GetVariant(), static_cast<uint32_t>(k.variant)) << k.kind;
    }

    const struct {
        uint32_t tag;
        int frames;  // a rising count fades in 12 frames, a tagged one squeezes away in 4
    } tags[] = {{1, kChainGrowFrames + 4}, {0, kChainGrowFrames + 12}, {7, kChainGrowFrames + 4}};
    for (const auto& t : tags) {
        const std::vector<TaskChainFontTask*> before = shownCounts();
        Effect()->RequestTaskChainFont(0, {2.0f, 5.0f}, 4, 2, t.tag);
        const std::vector<TaskChainFontTask*> made = Added(before, shownCounts());
        ASSERT_EQ(made.size(), 1u) << t.tag;
        TaskChainFontTask& font = *made[0];
        EXPECT_EQ(font.GetTag(), static_cast<uint8_t>(t.tag));
        EXPECT_EQ(FramesUntil([&] {
                      font.Step(1.0f);
                      return font.IsParked() || font.IsDead();
                  }),
                  t.frames)
            << t.tag;
    }
}

TEST_F(MatchEffectTaskTest, AScoreChangeCountsUpAtTheFieldsBottomThenRisesAndFades) {
    Start(Gumo::kKindNormal);
    const struct {
        int32_t delta;
        uint32_t halfway;
        bool gain;
    } cases[] = {{0, 0, true}, {-250, 125, false}, {1000, 500, true}, {INT32_MIN, 1073741824u, false}};
    for (const auto& c : cases) {
        Effect()->RequestScore(1, static_cast<uint32_t>(c.delta));
        auto changes = Children<ScoreEffTask>(Field(1));
        ASSERT_EQ(changes.size(), 1u) << c.delta;
        ScoreEffTask& change = *changes.front();
        const ScoreEffDraw& draw = *change.GetDraw();
        EXPECT_EQ(draw.IsGain(), c.gain) << c.delta;
        const Vec2 bottom = ScoreEffTask::FieldBottomCentre(*Field(1));
        EXPECT_FLOAT_EQ(bottom.y, Field(1)->GetPosition().y + Field(1)->GetInnerRect().origin.y +
                                      Field2PBase::kFieldHeight * Field(1)->GetInnerRect().cellScale.y);
        for (int i = 0; i < 15; ++i) change.Step(1.0f);
        EXPECT_EQ(draw.GetShown(), c.halfway) << c.delta;
        for (int i = 0; i < 15; ++i) change.Step(1.0f);
        EXPECT_EQ(change.GetPhase(), 1u) << c.delta;
        const uint32_t magnitude = c.delta < 0 ? 0u - static_cast<uint32_t>(c.delta) : static_cast<uint32_t>(c.delta);
        EXPECT_EQ(draw.GetShown(), magnitude) << c.delta;
        for (int i = 0; i < 15; ++i) change.Step(1.0f);
        EXPECT_FLOAT_EQ(change.GetRise(), 30.0f);
        EXPECT_FLOAT_EQ(change.GetAlpha(), 15.5f);
        EXPECT_EQ(FramesUntil([&] { return change.Step(1.0f); }), 15) << "over 60 frames after it began";
        TaskBase::Kill(&change);
    }
}

TEST_F(MatchEffectTaskTest, AScoreChangeCentresItsDigitsOnTheFieldsBottomCentre) {
    Start(Gumo::kKindNormal);
    const struct {
        int32_t delta;
        float firstDigitShift;
    } cases[] = {{0, 0.0f}, {7, 0.0f}, {-250, -76.0f}, {10000, -152.0f}};
    for (const auto& c : cases) {
        Effect()->RequestScore(0, static_cast<uint32_t>(c.delta));
        auto changes = Children<ScoreEffTask>(Field(0));
        ASSERT_EQ(changes.size(), 1u);
        ScoreEffTask& change = *changes.front();
        for (int i = 0; i < 30; ++i) change.Step(1.0f);
        EXPECT_FLOAT_EQ(change.GetDraw()->FirstDigitX(),
                        ScoreEffTask::FieldBottomCentre(*Field(0)).x + c.firstDigitShift)
            << c.delta;
        TaskBase::Kill(&change);
    }
}

TEST_F(MatchEffectTaskTest, TheBigRushAllClearFiresItsBonusAsItSettlesThenFadesInTwelveFrames) {
    Start(Gumo::kKindNormal);
    constexpr uint32_t kFlight = 20;
    Effect()->RequestAllClearFontBigRush(0, kFlight);
    auto notices = Children<AllClearFontBigRushTask>(Player(0));
    ASSERT_EQ(notices.size(), 1u);
    AllClearFontBigRushTask& notice = *notices.front();
    for (int i = 0; i < 10 + 8 + 8 - 1; ++i) notice.Step(1.0f);
    EXPECT_TRUE(Children<AllClearAddChainEffTask>(Player(0)).empty());
    notice.Step(1.0f);
    auto bonuses = Children<AllClearAddChainEffTask>(Player(0));
    ASSERT_EQ(bonuses.size(), 1u) << "the bonus leaves as the lettering settles";
    EXPECT_EQ(notice.GetScale().x, 1.0f);
    EXPECT_EQ(FramesUntil([&] { return notice.Step(1.0f); }), 12) << "255 faded by 21.25 a frame";

    // The bonus flies the value's frames and 16 more to the added-chain point, flashes there as
    // its head lands and is over once its four trail points have landed too.
    AllClearAddChainEffTask& bonus = *bonuses.front();
    const Vec2 target = bonus.GetTarget();
    const Vec2 point = AddedChainPoint(*Field(0));
    EXPECT_EQ(target.x, point.x);
    EXPECT_EQ(target.y, point.y);
    const int flight = static_cast<int>(kFlight + AllClearAddChainEffTask::kExtraFlight);
    for (int i = 0; i < flight; ++i) bonus.Step(1.0f);
    EXPECT_FALSE(bonus.HasHit());
    EXPECT_TRUE(Children<AllClearAddChainHitEffTask1>(Player(0)).empty());
    bonus.Step(1.0f);
    EXPECT_TRUE(bonus.HasHit());
    EXPECT_EQ(Children<AllClearAddChainHitEffTask1>(Player(0)).size(), 1u);
    EXPECT_EQ(Children<AllClearAddChainHitEffTask2>(Player(0)).size(), AllClearAddChainEffTask::kSparks);
    bonus.Step(1.0f);
    EXPECT_EQ(Children<AllClearAddChainHitEffTask1>(Player(0)).size(), 1u) << "it hits once";
    EXPECT_EQ(flight + 2 + FramesUntil([&] { return bonus.Step(1.0f); }), flight + 4);
}

TEST_F(MatchEffectTaskTest, TheBonusFlashWidensToItsCapAndTheSparksFormAnEvenRingAndShrinkAway) {
    Start(Gumo::kKindNormal);
    auto* flash = new AllClearAddChainHitEffTask1(Player(0), {500.0f, 300.0f});
    flash->Step(1.0f);
    EXPECT_EQ(flash->GetScale().x, 4.0f) << "3 x 1.5 is held at 4";
    EXPECT_EQ(1 + FramesUntil([&] { return flash->Step(1.0f); }), 16) << "0.9 ^ 16 is the first below 0.2";

    std::vector<AllClearAddChainHitEffTask2*> sparks;
    for (uint32_t k = 0; k < AllClearAddChainEffTask::kSparks; ++k) {
        sparks.push_back(new AllClearAddChainHitEffTask2(Player(0), {500.0f, 300.0f}, k, 0x0800));
    }
    Vec2 sum{};
    for (AllClearAddChainHitEffTask2* spark : sparks) {
        const Vec2 v = spark->GetVelocity();
        const float speed = std::hypot(v.x, v.y);
        EXPECT_GE(speed, 3.99f);
        EXPECT_LE(speed, 7.91f);
        sum.x += v.x / speed;
        sum.y += v.y / speed;
    }
    EXPECT_NEAR(sum.x, 0.0f, 0.02f) << "twelve directions a twelfth of a turn apart";
    EXPECT_NEAR(sum.y, 0.0f, 0.02f);
    for (AllClearAddChainHitEffTask2* spark : sparks) {
        const float startScale = spark->GetScale();
        const int frames = FramesUntil([&] { return spark->Step(1.0f); });
        EXPECT_EQ(frames, startScale == 1.0f ? 32 : 45) << startScale;
        TaskBase::Kill(spark);
    }
    TaskBase::Kill(flash);
}

TEST_F(MatchEffectTaskTest, TheSwapAllClearShowsOnlyInTheSwapModeAndFollowsItsFieldUntilItFlips) {
    Start(Gumo::kKindNormal);
    Effect()->RequestAllClearFontSwap(0);
    EXPECT_TRUE(Playing<AllClearFontClassicTask>(Player(0)).empty()) << "outside the swap mode";

    Start(Gumo::kKindSwap);
    Gumo::GameMode::SwapMode* mode = Gumo::GameMode::SwapMode::GetCurrent();
    ASSERT_NE(mode, nullptr);
    Effect()->RequestAllClearFontSwap(1);
    auto notices = Children<AllClearFontSwapTask>(mode->GetSidePlayer(1, 0));
    ASSERT_EQ(notices.size(), 1u);
    AllClearFontSwapTask& notice = *notices.front();
    Field2PBase& field = *Field(1);
    notice.Step(1.0f);
    const Vec2 before = notice.GetPosition();
    const Vec2 fieldBefore = field.GetPosition();
    field.MoveTo({fieldBefore.x - 40.0f, fieldBefore.y + 25.0f});
    notice.Step(1.0f);
    ASSERT_LE(notice.GetPhase(), 1u);
    // It follows its field as the pair's fields turn about.
    EXPECT_FLOAT_EQ(notice.GetPosition().x - before.x, field.GetPosition().x - fieldBefore.x);
    EXPECT_FLOAT_EQ(notice.GetPosition().y - before.y, field.GetPosition().y - fieldBefore.y);
    EXPECT_FLOAT_EQ(notice.GetSprite()->GetPosition()[0], notice.GetPosition().x);
    const int frames = FramesUntil([&] { return notice.Step(1.0f); }, 2000);
    EXPECT_LE(frames, 2000) << "it flips away off the top of the screen";
}

TEST_F(MatchEffectTaskTest, UnderTheBouncingSkinABurstThrowsFourBouncingPiecesThatBlinkAway) {
    ChooseBlobSkin(kBouncingSkinId);
    Start(Gumo::kKindNormal);
    ASSERT_EQ(Scene()->GetSkinState().GetSkin(), kBouncingSkinId);
    Effect()->RequestPopEffect(0, {2.0f, 5.0f}, 1);
    auto pieces = Children<GumoZardoHajikeEffTask>(Field(0));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_TRUE(Playing<GumoHajikeEffTask>(Field(0)).empty());
    EXPECT_EQ(Effect()->GetRecord(0).pops, 4u);
    Effect()->RequestPopEffect2(0, {2.0f, 5.0f}, 6);
    EXPECT_EQ(Children<GumoZardoHajikeEffTask>(Field(0)).size(), 8u) << "garbage bounces too";

    // The pieces of each pair leap apart; the second pass waits two frames.
    int leftward = 0;
    for (GumoZardoHajikeEffTask* piece : pieces) leftward += piece->GetVelocity().x < 0.0f ? 1 : 0;
    EXPECT_EQ(leftward, 2);
    std::multiset<int> lives;
    for (GumoZardoHajikeEffTask* piece : pieces) lives.insert(FramesUntil([&] { return piece->Step(1.0f); }));
    EXPECT_EQ(lives, (std::multiset<int>{54, 54, 56, 56}));
    for (GumoZardoHajikeEffTask* piece : pieces) TaskBase::Kill(piece);
}

TEST_F(MatchEffectTaskTest, ABouncingPieceLosesThirtyPercentOfItsBounceAtEveryFloorHit) {
    ChooseBlobSkin(kBouncingSkinId);
    Start(Gumo::kKindNormal);
    auto* piece = new GumoZardoHajikeEffTask(Field(0), 0, {2.0f, 11.0f}, nullptr, 0.0f, false);
    std::vector<float> bounces{piece->GetBounceSpeed()};
    std::vector<uint32_t> frames;
    const int life = FramesUntil([&] {
        const bool over = piece->Step(1.0f);
        if (!over && piece->GetBounceSpeed() != bounces.back()) {
            EXPECT_EQ(piece->GetPosition().y, piece->GetFloor()) << "it bounces off the floor";
            bounces.push_back(piece->GetBounceSpeed());
        }
        if (!over) frames.push_back(piece->GetFrame());
        EXPECT_LE(piece->GetPosition().y, piece->GetFloor());
        return over;
    });
    EXPECT_EQ(life, 54);
    ASSERT_GE(bounces.size(), 2u);
    for (size_t i = 1; i < bounces.size(); ++i) EXPECT_FLOAT_EQ(bounces[i], bounces[i - 1] * 0.7f);
    for (uint32_t frame : frames) EXPECT_LT(frame, GumoZardoHajikeEffTask::kPieceCells);
    EXPECT_EQ(frames[1], 0u);
    EXPECT_EQ(frames[2], 1u) << "a new cell every three frames";
    TaskBase::Kill(piece);
}

TEST_F(MatchEffectTaskTest, TheseEffectsNeverStepTheMatchsGenerator) {
    ChooseBlobSkin(kBouncingSkinId);
    Start(Gumo::kKindNormal);
    const uint32_t before = GetGlobalRandomState();
    Effect()->RequestAddChainFont(0, {1.0f, 2.0f}, 2);
    Effect()->RequestSwapChainFont(0, {1.0f, 2.0f}, 2, 1, 0);
    Effect()->RequestScore(1, 500);
    Effect()->RequestAllClearFontBigRush(0, 4);
    Effect()->RequestPopEffect(1, {3.0f, 4.0f}, 2);
    for (AllClearFontBigRushTask* notice : Children<AllClearFontBigRushTask>(Player(0))) {
        for (int i = 0; i < 40; ++i) notice->Step(1.0f);
    }
    for (AllClearAddChainEffTask* bonus : Children<AllClearAddChainEffTask>(Player(0))) {
        for (int i = 0; i < 30; ++i) bonus->Step(1.0f);
    }
    EXPECT_FALSE(Children<AllClearAddChainHitEffTask2>(Player(0)).empty());
    EXPECT_EQ(GetGlobalRandomState(), before);
}

}  // namespace
