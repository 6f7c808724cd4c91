#include "src/game/match_setup_presets.h"

#include <gtest/gtest.h>

#include <set>

#include "src/game/state/game_state.h"
#include "src/game/unlock_data_manager.h"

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

}  // namespace
