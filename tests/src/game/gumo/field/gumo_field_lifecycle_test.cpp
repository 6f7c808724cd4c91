#include <gtest/gtest.h>

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/system/random.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;
using Gumo::Field::GumoFieldBase;
namespace FS = Gumo::Field;

TEST(GumoLifecycleTest, StateOperationsOnlyActInTheirStates) {
    Match match;
    GumoFieldBase* field = match[0].field;
    ASSERT_EQ(field->GetState(), FS::kStateInPlay);
    field->Stop();
    EXPECT_EQ(field->GetState(), FS::kStateInPlay);
    field->SetState(FS::kStateCollapse);
    field->RequestEnd();
    EXPECT_EQ(field->GetState(), FS::kStateCollapse);
    field->Hold();
    EXPECT_EQ(field->GetState(), FS::kStateCollapse);
    field->SetState(FS::kStateInPlay);
    field->Hold();
    EXPECT_EQ(field->GetState(), FS::kStateHeld);
}

TEST(GumoLifecycleTest, WinWhenStoppedStillTellsTheListeners) {
    struct Listener : FS::GumoFieldListener {
        int wins = 0;
        void OnWin() override { ++wins; }
    } listener;
    Match match;
    GumoFieldBase* field = match[0].field;
    field->AddListener(&listener);
    field->SetState(FS::kStateStopped);
    field->Win();
    EXPECT_EQ(field->GetState(), FS::kStateStopped);
    EXPECT_EQ(listener.wins, 1);
    field->RemoveListener(&listener);
}

TEST(GumoLifecycleTest, EndSequenceDealsTheCollapseDelays) {
    for (uint32_t width : {1u, 6u}) {
        Match match(1, width, 12);
        GumoFieldBase* field = match[0].field;
        field->StartEndSequence();
        EXPECT_EQ(field->GetState(), FS::kStateCollapse);
        // Every column waits a distinct multiple of 12 / width steps before it falls.
        std::vector<float> waits;
        for (uint32_t i = 0; i < width; ++i) waits.push_back(-field->GetCollapseSpeed(static_cast<int32_t>(i + 1)));
        std::sort(waits.begin(), waits.end());
        for (uint32_t i = 0; i < width; ++i) EXPECT_FLOAT_EQ(waits[i], 12.0f / static_cast<float>(width) * i);
        uint32_t ticks = 0;
        while (!field->IsFinished() && ticks < 400) {
            match.Tick();
            ++ticks;
        }
        EXPECT_TRUE(field->IsFinished());
        EXPECT_FALSE(field->IsVisible());
        bool loseEnd = false;
        for (const auto& [layer, message] : match.manager.messages) {
            loseEnd = loseEnd || (message.id == app::game::MsgIngameStateLoseEnd::kId && layer == 3);
        }
        EXPECT_TRUE(loseEnd);
        // Over states ignore further end requests.
        field->StartEndSequence();
        field->RestartOrEnd();
        EXPECT_EQ(field->GetState(), FS::kStateFinished);
    }
}

TEST(GumoLifecycleTest, LoseWhileOthersPlayWaitsThenEnds) {
    Match match(2);
    match.manager.canEndNow = false;
    GumoFieldBase* field = match[0].field;
    field->Lose();
    EXPECT_EQ(field->GetState(), FS::kStateLostWaiting);
    EXPECT_TRUE(field->IsLostWaiting());
    match.manager.canEndNow = true;
    match[1].field->SetState(FS::kStateCollapse);
    match.Tick();
    EXPECT_EQ(field->GetState(), FS::kStateCollapse);
}

// A loser waits while another field still plays; a field that has won or stopped plays no
// more, so waiting for it to be over would never end.
TEST(GumoLifecycleTest, ALoserWaitsForFieldsInPlayButNotForAWonOrStoppedOne) {
    struct Case {
        uint32_t otherState;
        bool waits;
    };
    for (const Case& c : {Case{FS::kStateInPlay, true}, Case{FS::kStateWon, false}, Case{FS::kStateStopped, false}}) {
        Match match(2);
        match.manager.canEndNow = false;
        GumoFieldBase* field = match[0].field;
        field->Lose();
        ASSERT_EQ(field->GetState(), FS::kStateLostWaiting);
        match.manager.canEndNow = true;
        match[1].field->SetState(c.otherState);
        match.Tick();
        EXPECT_EQ(field->IsLostWaiting(), c.waits) << "other field in state " << c.otherState;
    }
}

// A loser whose opponent's last chain was longer than one spins back in. Once no other field
// plays on (the opponent has won) its game is decided and the spin ends the field's game;
// only while another field still plays does it go back into play.
TEST(GumoLifecycleTest, AFieldThatSpinsBackInFinishesOnceTheGameIsDecided) {
    struct Case {
        uint32_t opponentState;
        uint32_t after;
    };
    for (const Case& c : {Case{FS::kStateWon, FS::kStateFinished}, Case{FS::kStateInPlay, FS::kStateInPlay}}) {
        Match match(2);
        GumoFieldBase* field = match[0].field;
        GumoFieldBase* opponent = match[1].field;
        opponent->RecordChainLength(3);
        opponent->BeginChain();
        ASSERT_EQ(opponent->GetLastChainLength(), 3);
        match.manager.canEndNow = false;
        field->Lose();
        ASSERT_EQ(field->GetState(), FS::kStateLostWaiting);
        opponent->SetState(c.opponentState);
        field->RestartOrEnd();
        ASSERT_TRUE(field->IsReentering()) << "opponent in state " << c.opponentState;
        for (int i = 0; i < 200 && field->IsReentering(); ++i) match.Tick();
        EXPECT_EQ(field->GetState(), c.after) << "opponent in state " << c.opponentState;
    }
}

TEST(GumoLifecycleTest, AbandonedStepKeepsTheFrame) {
    Match match;
    match.Ticks(3);
    GumoFieldBase* field = match[0].field;
    const uint32_t fieldFrame = field->GetFrame();
    const uint32_t playerFrame = match[0].player->GetFrameCount();
    match.manager.online = true;
    match.manager.synced = false;
    field->SetSyncPending(true);
    match.Tick();
    EXPECT_EQ(field->GetFrame(), fieldFrame);
    EXPECT_EQ(match[0].player->GetFrameCount(), playerFrame);
    EXPECT_TRUE(match[0].player->IsIdle());
    match.manager.synced = true;
    match.Tick();
    EXPECT_EQ(field->GetFrame(), fieldFrame + 1);
}

TEST(GumoLifecycleTest, EntryFliesTheBlobsOffAndReturnsToPlay) {
    Match match;
    match.LoadRows(0, {"RGBY.."});
    match.RunUntilTurnEnd(0);
    GumoFieldBase* field = match[0].field;
    field->StartEntry();
    EXPECT_TRUE(field->IsEntering());
    EXPECT_EQ(field->GetPhase(), 10u);
    match.Tick();
    EXPECT_EQ(field->GetState(), FS::kStateInPlay);  // speed 0 at angle 0 ends at once
    for (int i = 0; i < 200; ++i) match.Tick();
    EXPECT_EQ(field->GetBlobCount(), 0);
}

TEST(GumoLifecycleTest, ToppedOutFieldLosesAtTheTurnStart) {
    Match match;
    GumoFieldBase* field = match[0].field;
    match.LoadRows(0, {"R.R...", "G.G...", "R.R...", "G.G...", "R.R...", "G.G...", "R.R...", "G.G...",
                       "R.R...", "G.G...", "R.R...", "G.G..."});
    match.RunUntilTurnEnd(0, 400);
    EXPECT_TRUE(field->IsToppedOut());
    for (int i = 0; i < 10; ++i) match.Tick();
    EXPECT_TRUE(field->HasToppedOut());
    EXPECT_TRUE(field->IsOver());
}

// The base's empty step hooks are passed over after their first call; a rule set's own hooks
// still run on every step.
TEST(GumoLifecycleTest, OwnStepHooksRunEveryStep) {
    class HookedField : public GumoFieldBase {
    public:
        explicit HookedField(Gumo::Player::GumoPlayerBase* player) : GumoFieldBase(player, 6, 12, 0) {}
        void OnStepBeforePhases() override { ++beforePhases; }
        void OnStepAfterTurns() override { ++afterTurns; }
        int beforePhases = 0;
        int afterTurns = 0;
    };
    Match match;
    auto* field = new HookedField(match[0].player);
    constexpr int kSteps = 3;
    for (int i = 0; i < kSteps; ++i) field->Step();
    EXPECT_EQ(field->beforePhases, kSteps);
    EXPECT_EQ(field->afterTurns, kSteps);
}

}  // namespace
