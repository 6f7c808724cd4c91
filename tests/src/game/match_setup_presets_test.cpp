#include "src/game/match_setup_presets.h"

#include <gtest/gtest.h>

#include <set>

#include "src/game/set_counter.h"
#include "src/game/state/game_state.h"
#include "src/game/unlock_data_manager.h"
#include "src/system/task_manager.h"

namespace {

uint32_t g_state = 1;
uint32_t Lcg(uint32_t n) {
    g_state = g_state * 1'103'515'245u + 12'345u;
    return (g_state >> 16) % n;
}

TEST(MatchSetupPresets, DemoShuffleMovesEveryCharacter) {
    for (uint32_t seed = 1; seed < 50; ++seed) {
        g_state = seed;
        const auto seats = MatchSetupPresets::ShuffleDemoCharacters(&Lcg);
        std::set<uint8_t> distinct(seats.begin(), seats.end());
        EXPECT_EQ(distinct.size(), 4u);
        for (uint8_t seat = 0; seat < 4; ++seat) EXPECT_NE(seats[seat], seat) << "seed " << seed;
    }
}

TEST(MatchSetupPresets, DemoMatchSeatsAreComputers) {
    g_state = 7;
    MatchSetupPresets::SetupDemoMatch(2, &Lcg);
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.playContext, 3);
    EXPECT_EQ(state.matchSettings.gameKind, 9);
    EXPECT_EQ(state.matchSettings.playerCount, 2);
    for (uint32_t seat = 0; seat < 4; ++seat) {
        const GameState::PlayerSetup& setup = state.playerSetups[seat];
        EXPECT_EQ((setup.control >> 3) & 0xF, seat + 1);
        EXPECT_TRUE(setup.control & 2);
        const uint32_t level = (setup.gumoLevel >> 2) & 0xF;
        EXPECT_GE(level, 5u);
        EXPECT_LE(level, 7u);
        EXPECT_GE(setup.klotLevel & 0x3FFF, 5);
        EXPECT_LE(setup.klotLevel & 0x3FFF, 7);
    }
}

constexpr uint16_t kComputerBits = 0xF << 3;

uint32_t ComputerOf(uint32_t seat) { return (GameState::Get().playerSetups[seat].control & kComputerBits) >> 3; }

TEST(MatchSetupPresets, LocalMatchMakesEverySeatAfterTheUserAComputerOfItsNumber) {
    GameState::Reset();
    GetPrimarySaveMain()->options[0] = 12;  // the primary user's favourite character
    MatchSetupPresets::SetLocalMatchSetup(11, 4, nullptr);
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.playContext, 0);
    EXPECT_EQ(state.matchSettings.gameKind, 11);
    EXPECT_EQ(state.matchSettings.playerCount, 4);
    EXPECT_EQ(state.playerSetups[0].characterId, 12);
    EXPECT_EQ(ComputerOf(0), 0u);
    const uint8_t table[4] = {0, 17, 6, 16};
    for (uint32_t seat = 1; seat < 4; ++seat) {
        EXPECT_EQ(ComputerOf(seat), seat);
        EXPECT_EQ(state.playerSetups[seat].characterId, table[seat]);
    }
    GameState::Reset();
}

struct SoloCase {
    uint32_t count;
    uint32_t computers;
    std::array<uint32_t, 4> computerOfSeat;
};
class SoloSetupTest : public ::testing::TestWithParam<SoloCase> {};

TEST_P(SoloSetupTest, OnlyTheLastSeatsAreComputers) {
    GameState::Reset();
    MatchSetupPresets::SeatOptionFlags flags{0, 1, 0, 0};
    MatchSetupPresets::SetMatchSetupKind1(1, GetParam().count, GetParam().computers, &flags);
    EXPECT_EQ(GameState::Get().matchSettings.playContext, 1);
    for (uint32_t seat = 0; seat < 4; ++seat) EXPECT_EQ(ComputerOf(seat), GetParam().computerOfSeat[seat]) << seat;
    EXPECT_NE(GameState::Get().playerSetups[1].klotLevel & 0x4000, 0) << "seat 1's option flag";
    GameState::Reset();
}

INSTANTIATE_TEST_SUITE_P(Table, SoloSetupTest,
                         ::testing::Values(SoloCase{2, 1, {0, 1, 0, 0}}, SoloCase{2, 0, {0, 0, 0, 0}},
                                           SoloCase{4, 2, {0, 0, 2, 3}}, SoloCase{3, 9, {0, 1, 2, 0}}));

TEST(MatchSetupPresets, PresetsClearTheSetCountersMirror) {
    TaskManager::Init();
    GameState::Reset();
    SetCounter::ClearMirrors();
    {
        SetCounter counter(nullptr, 2);
        counter.SetWins(1, 2);
        counter.StoreToMirror();
    }
    MatchSetupPresets::SetMatchSetupKind2(0);
    SetCounter counter(nullptr, 2);
    counter.LoadFromMirror();
    EXPECT_EQ(counter.GetWins(1), 0);
    EXPECT_EQ(GameState::Get().matchSettings.playContext, 2);
    EXPECT_EQ(ComputerOf(1), 1u);
    EXPECT_EQ(GameState::Get().playerSetups[1].characterId, 1);
    EXPECT_NE(GameState::Get().playerSetups[1].control & 0x200, 0) << "the second-seat marker";
    GameState::Reset();
}

}  // namespace
