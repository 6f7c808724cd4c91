#include "src/overlay/adventure/primary_adventure_book.h"

#include <gtest/gtest.h>

#include <cstring>

#include "src/game/state/game_state.h"

namespace app::adventure {
namespace {

TEST(PrimaryAdventureBookTest, TheSessionIsReadAndWrittenBackInTheGameStatesLayout) {
    GameState::AdventureSession* state = GetAdventureSession();
    ASSERT_NE(state, nullptr);
    std::memset(state->bytes, 0, sizeof(state->bytes));
    state->bytes[sizeof(AdventureSessionHead)] = 0x5A;  // past the head: never touched
    {
        PrimaryAdventureBook primary;
        SetCurrentStage(primary.Book(), 3, 2, 5);
        EXPECT_EQ(primary.Book().progress, GetAdventureProgress());
    }
    // The stage code at byte 0 and the type at byte 4, as the settings screen reads them.
    EXPECT_EQ(state->bytes[0] | (state->bytes[1] << 8), 21);
    EXPECT_EQ(state->bytes[4], 5);
    EXPECT_EQ(state->bytes[11], 3);  // the loaded chapter
    EXPECT_EQ(state->bytes[sizeof(AdventureSessionHead)], 0x5A);
    PrimaryAdventureBook again;
    const StageNumbers numbers = GetCurrentStageNumbers(again.Book());
    EXPECT_EQ(numbers.chapter, 3);
    EXPECT_EQ(numbers.stageNo, 2);
    EXPECT_EQ(numbers.stageType, 5);
}

}  // namespace
}  // namespace app::adventure
