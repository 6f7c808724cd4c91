#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/mode/big_bang_field.h"
#include "src/game/mode/big_bang_player.h"
#include "src/game/mode/big_bang_rush_field.h"
#include "src/game/mode/tutorial.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/system/task_manager.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::GameMode::BigBang::NextSeedLength;
using Gumo::GameMode::BigBang::SeedLengthStep;

struct SeedCase {
    const char* name;
    int32_t seedLength;
    int32_t lastChain;
    bool extraChain;
    bool fourBlock;
    bool patternCleared;
    int32_t next;
    uint32_t voice;
    int32_t shown;
};

class BigBangSeedLengthTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(BigBangSeedLengthTest, ThePatternGrowsAfterASuccessAndShrinksAfterAMiss) {
    const SeedCase& c = GetParam();
    const SeedLengthStep step = NextSeedLength(c.seedLength, c.lastChain, c.extraChain, c.fourBlock, c.patternCleared);
    EXPECT_EQ(step.seedLength, c.next);
    EXPECT_EQ(step.voice, c.voice);
    EXPECT_EQ(step.shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BigBangSeedLengthTest,
    ::testing::Values(SeedCase{"FiredWholeGrowsByOne", 6, 6, false, false, false, 7, 18, 1},
                      SeedCase{"MissedWithTwo", 6, 2, false, false, false, 5, 19, 0},
                      SeedCase{"ShortestBeaten", 3, 3, false, false, false, 4, 18, 1},
                      SeedCase{"LostShortestBlob", 3, 0, false, false, false, 3, 19, 0},
                      SeedCase{"FourBlockHeldQuietly", 3, 2, false, true, false, 3, 0, -1},
                      SeedCase{"FourBlockClearedCountsAsBeaten", 6, 0, false, true, true, 5, 18, 1},
                      SeedCase{"ExtraChainBeatsWithoutShowing", 6, 5, true, false, false, 7, 18, -1},
                      SeedCase{"CappedAtFifteen", 15, 19, false, false, false, 15, 18, 1},
                      SeedCase{"FiredShortKeepsItsLength", 6, 5, false, false, false, 6, 19, 0}),
    [](const ::testing::TestParamInfo<SeedCase>& info) { return std::string(info.param.name); });

// --- The display pan of a new pattern ----------------------------------------------------------

using Gumo::GameMode::BigBang::PatternPan;
using Gumo::GameMode::BigBang::PatternPanEase;

TEST(BigBangPatternPanTest, TheEaseIsAQuarterSineOverTheEightFramesOfTheClock) {
    EXPECT_FLOAT_EQ(PatternPanEase(PatternPan::kEaseFrames), 1.0f);
    EXPECT_FLOAT_EQ(PatternPanEase(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(PatternPanEase(-0.5f), 0.0f) << "a clock run past zero stays at the target";
    EXPECT_FLOAT_EQ(PatternPanEase(20.0f), 1.0f) << "the table ends at its last step";
    EXPECT_NEAR(PatternPanEase(4.0f), std::sin(std::numbers::pi_v<float> / 4.0f), 1e-5f);
    // The index moves in steps of two table entries (eight thousandths of the clock).
    EXPECT_FLOAT_EQ(PatternPanEase(4.0f), PatternPanEase(4.0f + 0.007f));
    EXPECT_LT(PatternPanEase(4.0f), PatternPanEase(4.0f + 0.008f));
}

TEST(BigBangPatternPanTest, TheFieldEasesToTheChainHoldsThereAndDriftsBackToRest) {
    PatternPan pan;
    pan.Start({2.0f, -1.0f});
    pan.Step(1.0f);
    const float firstStep = pan.GetOffset().x;
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_LT(firstStep, 2.0f);
    for (int i = 1; i < 8; ++i) pan.Step(1.0f);
    EXPECT_FLOAT_EQ(pan.GetOffset().x, 2.0f);
    EXPECT_FLOAT_EQ(pan.GetOffset().y, -1.0f);
    for (int i = 8; i < 60; ++i) pan.Step(1.0f);
    EXPECT_FALSE(pan.IsHolding());
    EXPECT_FLOAT_EQ(pan.GetOffset().x, 2.0f) << "held for the whole pan";
    pan.Step(1.0f);
    EXPECT_FLOAT_EQ(pan.GetOffset().x, 2.0f * 0.98f);
    pan.Step(1.0f);
    EXPECT_FLOAT_EQ(pan.GetOffset().y, -1.0f * 0.98f * 0.98f);
    for (int i = 0; i < 2000; ++i) pan.Step(1.0f);
    EXPECT_EQ(pan.GetOffset().x, 0.0f);
    EXPECT_EQ(pan.GetOffset().y, 0.0f);

    // A new pattern while the field is away pans from where it stands.
    pan.Start({1.0f, 0.0f});
    pan.Step(1.0f);
    pan.Start({-1.0f, 0.0f});
    const float from = pan.GetOffset().x;
    pan.Step(0.5f);
    EXPECT_LT(pan.GetOffset().x, from);
    EXPECT_GT(pan.GetOffset().x, -1.0f);
}

// --- A big-bang field and player on the stand-ins of the match ---------------------------------

class BigBangTestScript : public Gumo::TutorialScriptOwner {
public:
    void RunPhaseFrom(uint32_t phase, uint8_t value) override { runs.emplace_back(phase, value); }
    std::vector<std::pair<uint32_t, uint8_t>> runs;
};

// Records where the chain steps' projectiles go.
class BigBangTestFire final : public Gumo::Fire::Manager {
public:
    using Manager::Manager;
    void FireAttack(Gumo::Player::GumoPlayerBase*, uint32_t, const Gumo::ChainAttackRecord&, uint32_t,
                    uint32_t) override {
        ++attacks;
    }
    void FireAtTarget(Gumo::Player::GumoPlayerBase*, const Gumo::ChainAttackRecord&, uint32_t, uint32_t) override {
        ++attacks;
    }
    void SendToOwnGauge(Gumo::Player::GumoPlayerBase* player, const Gumo::ChainAttackRecord& record, uint32_t frame,
                        uint32_t flight) override {
        own.push_back({player, record.chain, frame, flight});
    }
    struct Sent {
        Gumo::Player::GumoPlayerBase* player;
        uint32_t chain;
        uint32_t frame;
        uint32_t flight;
    };
    std::vector<Sent> own;
    uint32_t attacks = 0;
};

using BigBangBlobPlayer = Gumo::GameMode::BigBang::BigBangPlayer<Gumo::Player::GumoPlayer>;
using Gumo::GameMode::BigBang::BigBangBlobField;

class BigBangSeatTest : public ::testing::Test {
protected:
    BigBangSeatTest() {
        GameState::Reset();
        GetGameState()->gameKind = Gumo::kKindBigBang;
        GetGameState()->playerCount = 2;
        root = new TaskBase(2, nullptr);
        effect = new GumoTest::RecordingEffect(root);
        fire = new BigBangTestFire(root);
        for (uint8_t i = 0; i < 2; ++i) {
            players[i] = new BigBangBlobPlayer(root, i, 0, 0);
            fields[i] = new BigBangBlobField(players[i], 6, 12);
            players[i]->SetField(fields[i]);
            manager.players.push_back(players[i]);
        }
    }
    ~BigBangSeatTest() override {
        TaskBase::Kill(root);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        manager.players.clear();
        GameState::Reset();
    }

    GumoTest::TestManager manager;
    GumoTest::TestMode mode;
    TaskBase* root = nullptr;
    GumoTest::RecordingEffect* effect = nullptr;
    BigBangTestFire* fire = nullptr;
    BigBangBlobPlayer* players[2] = {};
    BigBangBlobField* fields[2] = {};
};

TEST_F(BigBangSeatTest, DangerComesFromLowHitPointsAndNeverFromGarbageInTheRush) {
    BigBangBlobPlayer& player = *players[0];
    // A fresh field is full of nothing but free cells it has not counted: the garbage test of
    // the base calls that danger, and keeps its mark.
    EXPECT_TRUE(player.UpdateFillDanger());
    EXPECT_EQ(player.GetDanger(), 1);
    player.SetRushFlag(true);
    EXPECT_FALSE(player.UpdateFillDanger());
    EXPECT_EQ(player.GetDanger(), 0) << "the rush clears the garbage mark";
    EXPECT_FALSE(player.UpdateFillDanger2());
    player.SetRushFlag(false);

    // A new pattern opening is never dangerous, and clears the mark too.
    ASSERT_TRUE(player.UpdateFillDanger());
    ASSERT_EQ(fields[0]->GetPhase(), Gumo::GameMode::BigBang::IBigBangField::kPhaseRushOpen);
    EXPECT_FALSE(player.UpdateDanger());
    EXPECT_EQ(player.GetDanger(), 0);

    // In play the hit points decide: none set yet reads as empty.
    fields[0]->SetPhase(0);
    EXPECT_TRUE(player.UpdateDanger());
    fields[0]->ResetHp();
    ASSERT_EQ(fields[0]->GetHp(), 2800);
    EXPECT_FALSE(player.UpdateDanger());
}

TEST_F(BigBangSeatTest, TheRushCalmsTheCharactersFace) {
    BigBangBlobPlayer& player = *players[0];
    EXPECT_EQ(Gumo::GameMode::BigBang::RushDisplayState(3), 2u);
    for (uint32_t state : {0u, 1u, 2u}) EXPECT_EQ(Gumo::GameMode::BigBang::RushDisplayState(state), 1u) << state;

    fields[0]->SetPhase(0);  // in play, no hit points: a troubled face
    player.UpdateMood();
    EXPECT_EQ(player.GetMood(), 3u);
    player.SetRushFlag(true);
    player.UpdateMood();
    EXPECT_EQ(player.GetMood(), 2u);
    player.SetRushFlag(false);
    fields[0]->SetPhase(Gumo::GameMode::BigBang::IBigBangField::kPhaseRushOpen);
    player.UpdateMood();
    EXPECT_EQ(player.GetMood(), 1u);
    manager.playing = false;
    player.UpdateMood();
    EXPECT_EQ(player.GetMood(), 0u) << "outside play the base's state stands";
}

TEST_F(BigBangSeatTest, InReplayViewingAFinishedPlayerCountsAsIdle) {
    BigBangBlobPlayer& player = *players[0];
    GetGameState()->link = Gumo::kLinkReplayViewing;
    player.SetState(3);
    EXPECT_TRUE(player.IsFieldIdle());
    player.SetState(1);
    EXPECT_FALSE(player.IsFieldIdle());
}

TEST_F(BigBangSeatTest, AChainStepsAttackGoesToTheOwnGaugeOnly) {
    players[0]->SetFrameCount(321);
    Gumo::ChainAttackRecord record;
    record.chain = 4;
    fields[0]->AddChainEffect(record, 24);
    ASSERT_EQ(fire->own.size(), 1u);
    EXPECT_EQ(fire->own[0].player, players[0]);
    EXPECT_EQ(fire->own[0].chain, 4u);
    EXPECT_EQ(fire->own[0].frame, 321u);
    EXPECT_EQ(fire->own[0].flight, 24u);
    EXPECT_EQ(fire->attacks, 0u) << "the opponents are hit only by the attack sequence";
}

TEST_F(BigBangSeatTest, AnAllClearInTheRushShowsAndCountsWithoutAPattern) {
    players[0]->SetRushFlag(true);
    fields[0]->OnAllClear();
    EXPECT_EQ(effect->Count("AllClearFont"), 1u);
    EXPECT_EQ(fields[0]->GetAllClears(), 1u);
    EXPECT_TRUE(mode.voices.empty()) << "no all-clear voice in the rush";
    players[0]->SetRushFlag(false);
    fields[0]->OnAllClear();
    EXPECT_EQ(effect->Count("AllClearFont"), 2u);
    EXPECT_EQ(fields[0]->GetAllClears(), 2u);
    EXPECT_FALSE(mode.voices.empty()) << "outside the rush the field's own all-clear";
}

uint32_t CountWorks(const TaskBase* task) {
    uint32_t count = 0;
    for (const TaskBase::Work* work = task->GetFirstWork(); work; work = work->GetNextWork()) ++count;
    return count;
}

// Every all-clear, in the rush or not, leaves a work in the field's list for 16 frames.
TEST_F(BigBangSeatTest, AnAllClearStaysQueuedForSixteenFrames) {
    TaskBase* works = fields[0]->GetWorkTask(0);
    ASSERT_NE(works, nullptr);
    ASSERT_TRUE(players[0]->QueuesAllClearTask());
    const uint32_t before = CountWorks(works);
    players[0]->SetFrameCount(100);
    fields[0]->OnAllClear();
    players[0]->SetRushFlag(true);
    fields[0]->OnAllClear();
    EXPECT_EQ(CountWorks(works), before + 2);
    players[0]->SetFrameCount(115);
    TaskBase::ExecWorks(works);
    EXPECT_EQ(CountWorks(works), before + 2);
    players[0]->SetFrameCount(116);
    TaskBase::ExecWorks(works);
    EXPECT_EQ(CountWorks(works), before);
}

TEST_F(BigBangSeatTest, ChainsReportToTheLessonScriptByWhetherTheRushRuns) {
    BigBangTestScript script;
    auto* tutorial = new Gumo::Tutorial(root);
    tutorial->SetOwner(&script);
    fields[1]->NotifyChainStartTutorial();
    fields[1]->NotifyChainEndTutorial();
    players[1]->SetRushFlag(true);
    fields[1]->NotifyChainStartTutorial();
    fields[1]->NotifyChainEndTutorial();
    const std::vector<std::pair<uint32_t, uint8_t>> expected = {{5, 1}, {6, 1}, {9, 1}, {10, 1}};
    EXPECT_EQ(script.runs, expected);
    EXPECT_TRUE(manager.tutorialEvents.empty()) << "reported once, through the tutorial bridge";
}

TEST_F(BigBangSeatTest, ANewPatternPansTheDisplayTowardsTheLastChain) {
    fields[0]->NextRushPattern();
    for (int i = 0; i < 8; ++i) fields[0]->UpdateRushTimer();
    // No chain went off yet: the place is the field's corner, half the six playable columns
    // and half the twelve visible rows away from the middle.
    EXPECT_FLOAT_EQ(fields[0]->GetPanOffset().x, -3.0f);
    EXPECT_FLOAT_EQ(fields[0]->GetPanOffset().y, -6.0f);
    EXPECT_FLOAT_EQ(fields[1]->GetPanOffset().x, 0.0f) << "each field pans by itself";
}

TEST_F(BigBangSeatTest, OnlineAFieldOutOfStepAbandonsItsStep) {
    EXPECT_TRUE(fields[0]->IsInStep(0)) << "offline always in step";
    EXPECT_TRUE(fields[0]->SyncPoint(0));
    manager.online = true;
    EXPECT_TRUE(fields[0]->IsInStep(0));
    manager.synced = false;
    EXPECT_FALSE(fields[0]->IsInStep(0));
    EXPECT_FALSE(fields[0]->SyncPoint(0));
}

}  // namespace
