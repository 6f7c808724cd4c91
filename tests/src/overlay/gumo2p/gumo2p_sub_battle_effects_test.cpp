#include "src/overlay/gumo2p/gumo2p_sub_battle_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "src/overlay/gumo2p/gumo2p_sub_battle.h"
#include "src/system/task_manager.h"

namespace Gumo::P2P {
namespace gumo2p_sub_battle_effects_test {

using CutIn = SubCutIn2P_New;

class EffectsMatch final : public SubBattleMatch {
public:
    bool IsCutInHidden(uint32_t) const override { return false; }
    uint32_t GetSide(uint32_t player) const override { return player; }
    uint32_t GetStage(uint32_t player) const override { return stage[player]; }
    void ClearStage(uint32_t player) override {
        if (stage[player] < CutIn::kLost) stage[player] = 0;
    }
    float GetSpeed() const override { return 1.0f; }
    int32_t GetChainCount(uint32_t player) const override { return chain[player]; }
    int32_t GetPredictedChain(uint32_t player) const override { return predicted[player]; }
    uint32_t GetExpressionLevel(uint32_t player) const override { return level[player]; }
    bool HasPlayer(uint32_t) const override { return true; }
    bool IsFinished(uint32_t) const override { return false; }
    bool AreEndSequencesDone() const override { return false; }

    uint32_t stage[2] = {};
    int32_t chain[2] = {};
    int32_t predicted[2] = {};
    uint32_t level[2] = {};
};

// The live tasks of one kind under a task.
template <class T>
int LiveChildren(const TaskBase* parent) {
    int count = 0;
    for (TaskBase* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (!child->IsDead() && dynamic_cast<T*>(child) != nullptr) ++count;
    }
    return count;
}

template <class T>
T* FirstChild(const TaskBase* parent) {
    for (TaskBase* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (auto* found = dynamic_cast<T*>(child); found != nullptr && !child->IsDead()) return found;
    }
    return nullptr;
}

class SubBattleEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scope_ = std::make_unique<TaskManager::TreeScope>(&tree_);
        TaskManager::Init();
        display_ = new SubBattle2P(nullptr, &match_);
        display_->CreateCutIn(0);
        display_->CreateCutIn(1);
        Frames(40);
    }
    void TearDown() override {
        TaskManager::KillAll();
        scope_.reset();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) TaskManager::Execute();
    }
    CutIn* Left() const { return display_->GetCutIn(0); }
    CutIn* Right() const { return display_->GetCutIn(1); }

    TaskManager::Tree tree_;
    std::unique_ptr<TaskManager::TreeScope> scope_;
    EffectsMatch match_;
    SubBattle2P* display_ = nullptr;
};

TEST_F(SubBattleEffectsTest, AStrikeThrowsAFlashFourSparksAndAGlowBetweenTheCutInsThatAllEnd) {
    match_.chain[0] = 2;
    match_.predicted[0] = 4;
    Left()->SetState(CutIn::kAttack);
    Frames(2);
    ASSERT_EQ(Left()->GetStrikes(), 1u);
    EXPECT_EQ(LiveChildren<HitEffTask2>(Left()), 1);
    EXPECT_EQ(LiveChildren<HitEffTask1>(Left()), 4);
    const SubBgBlurTask* glow = FirstChild<SubBgBlurTask>(Left());
    ASSERT_NE(glow, nullptr);
    // Between the two cut-ins, a little above them.
    const SubBattlePoint spark = FirstChild<HitEffTask1>(Left())->GetPosition();
    const float middle = (Left()->GetDrawnPoint()[0] + Right()->GetDrawnPoint()[0]) * 0.5f;
    EXPECT_NEAR(spark[0], middle, 30.0f);
    EXPECT_LT(spark[1], Left()->GetDrawnPoint()[1]);
    EXPECT_EQ(LiveChildren<HitEffTask2>(Right()), 0) << "the striker throws them";

    Frames(120);
    EXPECT_EQ(LiveChildren<HitEffTask2>(Left()), 0);
    EXPECT_EQ(LiveChildren<HitEffTask1>(Left()), 0);
    EXPECT_EQ(LiveChildren<SubBgBlurTask>(Left()), 0);
}

TEST_F(SubBattleEffectsTest, TheGlowGrowsWithTheChainAndTheStrongOneIsTheLargest) {
    const struct {
        bool strong;
        int32_t chain;
        float radius;
        float hold;
        float fade;
    } cases[] = {{false, 1, 64, 20, 4}, {false, 3, 80, 20, 8}, {false, 9, 128, 20, 16}, {false, 0, 64, 20, 4}, {true, 1, 180, 8, 20}};
    for (const auto& c : cases) {
        const SubBgBlurTask::Shape shape = SubBgBlurTask::ShapeOf(c.strong, c.chain);
        EXPECT_FLOAT_EQ(shape.radius, c.radius) << c.strong << "/" << c.chain;
        EXPECT_FLOAT_EQ(shape.holdFrames, c.hold) << c.strong << "/" << c.chain;
        EXPECT_FLOAT_EQ(shape.fadeFrames, c.fade) << c.strong << "/" << c.chain;
    }
}

// The strong glow: up in four frames, held eight, faded over twenty; the disc's inner ring
// carries the strength, its outer ring lies at the radius.
TEST_F(SubBattleEffectsTest, TheGlowRisesHoldsAndFadesOut) {
    auto* glow = new SubBgBlurTask(Left(), {960.0f, 500.0f}, true, 1);
    Frames(4);
    EXPECT_FLOAT_EQ(glow->GetStrength(), 1.0f);
    EXPECT_FLOAT_EQ(glow->GetDraw()->GetInnerWeight(), 1.0f);
    const SubBattlePoint outer = glow->GetDraw()->RingPoint(false, 0);
    EXPECT_NEAR(outer[0], 960.0f + 180.0f, 0.5f);
    const SubBattlePoint inner = glow->GetDraw()->RingPoint(true, 3);
    EXPECT_NEAR(inner[1], 500.0f - 36.0f, 0.5f) << "a quarter turn is up the screen";
    Frames(8);
    EXPECT_FLOAT_EQ(glow->GetStrength(), 1.0f) << "held";
    Frames(10);
    EXPECT_NEAR(glow->GetStrength(), 0.5f, 0.06f);
    Frames(12);
    EXPECT_EQ(LiveChildren<SubBgBlurTask>(Left()), 0);
}

TEST_F(SubBattleEffectsTest, ASparkFliesOutSlowingBlinksAndEnds) {
    auto* spark = new HitEffTask1(Left(), nullptr, {960.0f, 500.0f}, 16384, 600.0f);
    Frames(5);
    EXPECT_NEAR(spark->GetPosition()[0], 960.0f, 0.5f);
    EXPECT_LT(spark->GetPosition()[1], 480.0f) << "straight up";
    // 600 x 0.95^t stays at 101 or more for 35 frames.
    Frames(29);
    EXPECT_EQ(LiveChildren<HitEffTask1>(Left()), 1);
    Frames(3);
    EXPECT_EQ(LiveChildren<HitEffTask1>(Left()), 0);
}

TEST_F(SubBattleEffectsTest, AnAheadCutInBlinksItsMarkUntilItsFaceChanges) {
    match_.level[0] = 1;
    Frames(8);
    ASSERT_EQ(Left()->GetShownFace(), 1u);
    const auto* mark = dynamic_cast<const GoodMarkTask*>(Left()->GetMark());
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->IsShown()) << "hidden at first";
    Frames(16);
    EXPECT_TRUE(mark->IsShown());
    Frames(16);
    EXPECT_FALSE(mark->IsShown());
    EXPECT_EQ(Right()->GetMark(), nullptr) << "the other player is calm";

    match_.level[0] = 0;
    Frames(12);
    EXPECT_EQ(Left()->GetShownFace(), 0u);
    EXPECT_EQ(LiveChildren<GoodMarkTask>(Left()), 0);
}

TEST_F(SubBattleEffectsTest, ACutInInTroubleSweatsUntilItsFaceChanges) {
    match_.level[1] = 2;
    Frames(60);
    ASSERT_EQ(Right()->GetShownFace(), 2u);
    const auto* emitter = dynamic_cast<const SwetEffCreateTask*>(Right()->GetSweatEmitter());
    ASSERT_NE(emitter, nullptr);
    EXPECT_GE(emitter->GetDropsMade(), 4u);
    EXPECT_LE(emitter->GetDropsMade(), 9u) << "one drop every 8 to 11 frames";
    // The right cut-in throws its drops to its right.
    const SwetEffTask* drop = FirstChild<SwetEffTask>(Right());
    ASSERT_NE(drop, nullptr);
    EXPECT_GT(drop->GetPosition()[0], Right()->GetDrawnPoint()[0]);
    match_.level[1] = 0;
    Frames(12);
    EXPECT_EQ(LiveChildren<SwetEffCreateTask>(Right()), 0);
    Frames(120);
    EXPECT_EQ(LiveChildren<SwetEffTask>(Right()), 0) << "the drops fall and fade";
}

TEST_F(SubBattleEffectsTest, ASweatDropSwellsWhileRisingShrinksFallingAndFades) {
    auto* drop = new SwetEffTask(Left(), nullptr, {900.0f, 500.0f}, {-3.0f, -2.0f});
    Frames(2);
    EXPECT_FLOAT_EQ(drop->GetScale(), 1.0f);
    Frames(6);
    EXPECT_FLOAT_EQ(drop->GetScale(), 1.2f) << "at its largest while it still rises";
    EXPECT_LT(drop->GetPosition()[0], 900.0f);
    Frames(16);
    EXPECT_LT(drop->GetScale(), 1.2f) << "shrinking as it falls";
    EXPECT_EQ(drop->GetAlpha(), 255);
    Frames(1);
    EXPECT_EQ(drop->GetAlpha(), 255 - 16) << "fading from its 24th frame";
    Frames(20);
    EXPECT_EQ(LiveChildren<SwetEffTask>(Left()), 0) << "gone before it would fade below 16";
}

// The tilt is kept in 16-bit angle units: the idle sway of a player ahead swings by 0.6
// degrees, a knocked-out cut-in spins by 1.5 degrees a frame.
TEST_F(SubBattleEffectsTest, TheTiltIsKeptInAngleUnits) {
    match_.level[0] = 1;
    float widest = 0.0f;
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        widest = std::max(widest, std::fabs(Left()->GetTilt()));
    }
    EXPECT_NEAR(widest, 0.6f * 65536.0f / 360.0f, 2.0f);

    match_.chain[0] = 5;
    match_.predicted[0] = 5;
    Right()->SetState(CutIn::kLost);
    Left()->SetState(CutIn::kAttack);
    Frames(2);
    ASSERT_EQ(Right()->GetPhase(), CutIn::kKnockedOut);
    // Past the turn to the losing face, which sets the tilt back.
    Frames(6);
    const float before = Right()->GetTilt();
    Frames(1);
    EXPECT_NEAR(Right()->GetTilt() - before, 1.5f * 65536.0f / 360.0f, 0.01f);
}

TEST_F(SubBattleEffectsTest, APlateSlidesInWithItsCutInAndFallsAwayWhenItDropsOut) {
    SubBattlePlate* left = display_->GetPlate(0);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetState(), SubBattlePlate::kResting);
    EXPECT_FLOAT_EQ(left->GetOffset()[0], 0.0f);

    // The left player loses: the cut-in drops out and its plate falls away once it has dropped.
    match_.stage[0] = CutIn::kLost;
    Frames(2);
    match_.stage[0] = CutIn::kDropOut;
    for (int i = 0; i < 200 && left->GetState() != SubBattlePlate::kFalling; ++i) Frames(1);
    EXPECT_EQ(left->GetState(), SubBattlePlate::kFalling);
    EXPECT_GT(Left()->GetY(), -360.0f + 60.0f);
}

TEST_F(SubBattleEffectsTest, AKnockedOutCutInsPlateFliesOffAndGoesWithIt) {
    SubBattlePlate* right = display_->GetPlate(1);
    ASSERT_NE(right, nullptr);
    match_.chain[0] = 5;
    match_.predicted[0] = 5;
    Right()->SetState(CutIn::kLost);
    Left()->SetState(CutIn::kAttack);
    Frames(2);
    ASSERT_EQ(Right()->GetPhase(), CutIn::kKnockedOut);
    Frames(3);
    EXPECT_EQ(right->GetState(), SubBattlePlate::kFlying);
    EXPECT_GT(right->GetOffset()[0], 0.0f);

    display_->ReleaseCutIn(1);
    EXPECT_EQ(display_->GetPlate(1), nullptr) << "the plate goes with its cut-in";
}

}  // namespace gumo2p_sub_battle_effects_test
}  // namespace Gumo::P2P
