#include "src/app/computer_match.h"

#include <gtest/gtest.h>

#include <string>

#include "src/game/state/game_state.h"

namespace {

// The label reads what a seat's setup holds, as a viewed replay's seats hold it: the rules
// and level the match was played with, not the ones a command line asks for.
TEST(SeatLabelOfSetupTest, NamesTheRulesAndLevelTheSetupHolds) {
    GameState::Reset();
    struct Case {
        int32_t level;
        bool fourBlock;
        bool mixedGame;
        const char* label;
    };
    const Case cases[] = {
        {3, true, false, "four-block level 3"},
        {2, false, false, "blob level 2"},
        {9, false, false, "blob level 9"},
        {0, true, false, "four-block level 0"},
        {7, false, true, "mixed level 7"},
    };
    for (const Case& c : cases) {
        GameState::PlayerSetup setup{};
        app::SetComputerSeat(&setup, 1, c.level, c.fourBlock);
        EXPECT_EQ(app::SeatLabelOfSetup(setup, c.mixedGame), c.label);
    }
    GameState::PlayerSetup person{};
    EXPECT_EQ(app::SeatLabelOfSetup(person, false), "blob player");
}

}  // namespace
