#include "src/game/set_counter.h"

#include <gtest/gtest.h>

#include "src/game/rules/match_context.h"
#include "src/system/task_manager.h"

namespace {

class SetCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        SetCounter::ClearMirrors();
    }
    void TearDown() override {
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        SetCounter::ClearMirrors();
    }
};

TEST_F(SetCounterTest, CountsAreCappedAndOnlyForFourPlayers) {
    SetCounter counter(nullptr, 3);
    EXPECT_EQ(SetCounter::GetCurrent(), &counter);
    counter.SetWins(0, 250);
    counter.SetWins(1, 2);
    counter.SetWins(4, 9);
    EXPECT_EQ(counter.GetWins(0), SetCounter::kMaxWins);
    EXPECT_EQ(counter.GetWins(1), 2);
    for (uint32_t player = 4; player < 8; ++player) {
        EXPECT_EQ(counter.GetWins(player), 0) << player;
        EXPECT_EQ(counter.GetPreviousWins(player), 0) << player;
    }
    EXPECT_EQ(counter.GetPreviousWins(1), 0);
    counter.SaveWins();
    EXPECT_EQ(counter.GetPreviousWins(1), 2);
}

TEST_F(SetCounterTest, ARebuiltCounterTakesTheCountsBackFromTheMirror) {
    {
        SetCounter first(nullptr, 2);
        first.SetWins(2, 1);
        first.SetWins(3, 4);
        first.StoreToMirror();
    }
    EXPECT_EQ(SetCounter::GetCurrent(), nullptr);
    SetCounter second(nullptr, 2);
    second.LoadFromMirror();
    EXPECT_EQ(second.GetWins(2), 1);
    EXPECT_EQ(second.GetWins(3), 4);
    EXPECT_EQ(second.GetPreviousWins(3), 4);
}

TEST_F(SetCounterTest, ResetClearsTheMirrorsToo) {
    SetCounter counter(nullptr, 2);
    counter.SetWins(0, 3);
    counter.StoreToMirror();
    counter.Reset();
    counter.LoadFromMirror();
    for (uint32_t player = 0; player < SetCounter::kPlayerCount; ++player) EXPECT_EQ(counter.GetWins(player), 0);
}

// A second match in the process keeps a counter and counts of its own.
TEST_F(SetCounterTest, AnotherMatchContextSeesNeitherTheCounterNorItsMirror) {
    SetCounter counter(nullptr, 2);
    counter.SetWins(1, 3);
    counter.StoreToMirror();
    {
        Gumo::MatchContext other;
        Gumo::MatchContextScope scope(&other, Gumo::MatchContextScope::Tasks::kLeave);
        EXPECT_EQ(SetCounter::GetCurrent(), nullptr);
        SetCounter second(nullptr, 2);
        second.LoadFromMirror();
        EXPECT_EQ(second.GetWins(1), 0);
    }
    EXPECT_EQ(SetCounter::GetCurrent(), &counter);
}

}  // namespace
