// The skill-battle player's own answers beside its rule set's: the online stall watchdog, the
// idle test of a pending game or a watched replay, and the comeback flags of a winner.
#include <gtest/gtest.h>

#include <cstdint>

#include "src/game/gumo/player/gumo_player.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/ability/ability_player.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/system/task_manager.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using AbilityBlobSeat = Ability::GameMode::AbilityPlayer<Gumo::Player::GumoPlayer>;

constexpr int32_t kAbilitySeatDuelKind = 5;
constexpr uint32_t kAbilitySeatStallFrames = 600;

// A match online or not, in a chosen network mode, counting the time-outs it is told of.
class AbilitySeatManager final : public GumoTest::TestManager {
public:
    bool IsNetworkActive() const override { return networkActive; }
    uint32_t GetNetworkMode() const override { return networkMode; }
    void NotifyNetworkTimeout() override { ++timeouts; }

    bool networkActive = false;
    uint32_t networkMode = 0;
    uint32_t timeouts = 0;
};

class AbilitySeatTest : public ::testing::Test {
protected:
    AbilitySeatTest() {
        GameState::Reset();
        GetGameState()->gameKind = kAbilitySeatDuelKind;
        GetGameState()->playerCount = 2;
        root = new TaskBase(2, nullptr);
        for (uint8_t i = 0; i < 2; ++i) {
            seats[i] = new AbilityBlobSeat(root, i, 0, 0, nullptr);
            manager.players.push_back(seats[i]);
        }
    }
    ~AbilitySeatTest() override {
        TaskBase::Kill(root);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        manager.players.clear();
        GameState::Reset();
    }

    // Runs frames of the manager's end-of-step pass for seat 0: the stall flag, then the watch.
    void RunFrames(uint32_t frames, bool stalled) {
        for (uint32_t f = 0; f < frames; ++f) {
            seats[0]->SetIdle(stalled);
            seats[0]->CheckIdleDisconnect();
        }
    }

    AbilitySeatManager manager;
    GumoTest::TestMode mode;
    TaskBase* root = nullptr;
    AbilityBlobSeat* seats[2] = {};
};

TEST_F(AbilitySeatTest, AStalledPeerTimesOutAfterTenSecondsInEveryNetworkMode) {
    RunFrames(2 * kAbilitySeatStallFrames, true);
    EXPECT_EQ(manager.timeouts, 0u) << "offline nothing is watched";

    manager.networkActive = true;
    for (uint32_t networkMode : {1u, 2u}) {
        manager.networkMode = networkMode;
        manager.timeouts = 0;
        RunFrames(kAbilitySeatStallFrames - 1, true);
        RunFrames(1, false);
        RunFrames(kAbilitySeatStallFrames - 1, true);
        EXPECT_EQ(manager.timeouts, 0u) << "a delivered frame starts the count again, mode " << networkMode;
        RunFrames(1, true);
        EXPECT_EQ(manager.timeouts, 1u) << "mode " << networkMode;
        RunFrames(1, true);
        EXPECT_EQ(manager.timeouts, 1u) << "the session is timed out once, mode " << networkMode;
        RunFrames(1, false);
    }
}

TEST_F(AbilitySeatTest, AFieldIsIdleWhileAGameIsPendingAndInAWatchedReplayOnceFinished) {
    AbilityBlobSeat& seat = *seats[0];
    seat.SetState(1);
    EXPECT_FALSE(seat.IsFieldIdle()) << "in play without a field the base's answer stands";

    GetGameState()->link = Gumo::kLinkReplayViewing;
    EXPECT_FALSE(seat.IsFieldIdle());
    seat.SetState(3);
    EXPECT_TRUE(seat.IsFieldIdle());

    GetGameState()->link = 0;
    seat.SetState(1);
    auto* main = new Gumo::Main::Base(root, nullptr);
    EXPECT_FALSE(seat.IsFieldIdle());
    main->SetSkipPlay(true);
    EXPECT_TRUE(seat.IsFieldIdle()) << "a pending game idles every field at once";
    main->SetSkipPlay(false);
    EXPECT_FALSE(seat.IsFieldIdle());
}

TEST_F(AbilitySeatTest, AWinnerRecordsHowFarBehindItWasInTheEndFlags) {
    struct Case {
        float deficit;
        bool half;
        bool fourFifths;
    };
    const Case cases[] = {{0.85f, true, true}, {0.6f, true, false}, {0.3f, false, false}};
    for (const Case& c : cases) {
        auto* battle = new Gumo::GameMode::AbilityMode(root, kAbilitySeatDuelKind);
        Ability::GameMode::AbilityManager& hp = *battle->GetMember();
        hp.ApplyDamageRatio(0, c.deficit);
        hp.TrackHpDeficit();
        hp.Heal(0, 100000);  // the worst moment counts, not the end
        hp.TrackHpDeficit();
        seats[0]->StartWin();
        EXPECT_EQ(seats[0]->IsComebackHalf(), c.half) << c.deficit;
        EXPECT_EQ(seats[0]->IsComebackFourFifths(), c.fourFifths) << c.deficit;
        // The replay's summary reads the base's two end flags.
        EXPECT_EQ(seats[0]->GetReached30() != 0, c.half) << c.deficit;
        EXPECT_EQ(seats[0]->GetReached42() != 0, c.fourFifths) << c.deficit;
        TaskBase::Kill(battle);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
}

}  // namespace
