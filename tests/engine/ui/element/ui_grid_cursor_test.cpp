// Cursor moves on a grid of items with a short last row, with and without wrapping.
#include <gtest/gtest.h>

#include "engine/ui/element/ui_grid_cursor.h"

namespace rk::ui {
namespace {

enum class Move { kRight, kLeft, kDown, kUp, kNext, kSet };

struct GridCase {
    const char* what;
    int32_t columns;
    int32_t step;
    int32_t count;
    int32_t from;
    Move move;
    bool wrap;
    int32_t expected;
};

class GridCursorTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridCursorTest, LandsOnTheExpectedItem) {
    const GridCase& c = GetParam();
    UIGridCursor cursor(c.columns, c.step, c.count);
    cursor.SetIndex(c.from);
    switch (c.move) {
        case Move::kRight: cursor.MoveRight(c.wrap); break;
        case Move::kLeft: cursor.MoveLeft(c.wrap); break;
        case Move::kDown: cursor.MoveDown(1, c.wrap); break;
        case Move::kUp: cursor.MoveUp(1, c.wrap); break;
        case Move::kNext: cursor.Next(); break;
        case Move::kSet: break;
    }
    EXPECT_EQ(cursor.GetIndex(), c.expected) << c.what;
}

// Ten items in four columns:  0 1 2 3 / 4 5 6 7 / 8 9
INSTANTIATE_TEST_SUITE_P(
    TenInFour, GridCursorTest,
    ::testing::Values(GridCase{"index past the end", 4, 1, 10, 12, Move::kSet, false, 9},
                      GridCase{"negative index", 4, 1, 10, -3, Move::kSet, false, 0},
                      GridCase{"down into a short row without the column", 4, 1, 10, 7, Move::kDown, false, 7},
                      GridCase{"down into a short row, wrapping", 4, 1, 10, 7, Move::kDown, true, 3},
                      GridCase{"down into the short row's column", 4, 1, 10, 5, Move::kDown, false, 9},
                      GridCase{"down from the last row", 4, 1, 10, 8, Move::kDown, false, 8},
                      GridCase{"down from the last row, wrapping", 4, 1, 10, 9, Move::kDown, true, 1},
                      GridCase{"right at the end of the short row", 4, 1, 10, 9, Move::kRight, false, 9},
                      GridCase{"right at the end of the short row, wrapping", 4, 1, 10, 9, Move::kRight, true, 8},
                      GridCase{"right inside a row", 4, 1, 10, 1, Move::kRight, false, 2},
                      GridCase{"left at the row start", 4, 1, 10, 4, Move::kLeft, false, 4},
                      GridCase{"left at the short row's start, wrapping", 4, 1, 10, 8, Move::kLeft, true, 9},
                      GridCase{"up inside the grid", 4, 1, 10, 9, Move::kUp, false, 5},
                      GridCase{"up from the top", 4, 1, 10, 1, Move::kUp, false, 1},
                      GridCase{"up from the top, wrapping onto the short row", 4, 1, 10, 1, Move::kUp, true, 9},
                      GridCase{"up from the top, wrapping past the short row", 4, 1, 10, 3, Move::kUp, true, 7},
                      GridCase{"next across a row end", 4, 1, 10, 3, Move::kNext, false, 4},
                      GridCase{"next at the last item", 4, 1, 10, 9, Move::kNext, false, 9}));

// One column: left and right move by the step.
INSTANTIATE_TEST_SUITE_P(
    OneColumn, GridCursorTest,
    ::testing::Values(GridCase{"right moves down by the step", 1, 3, 10, 2, Move::kRight, false, 5},
                      GridCase{"right near the end stops on the last item", 1, 3, 10, 8, Move::kRight, false, 9},
                      GridCase{"left near the top stops on the first item", 1, 3, 10, 1, Move::kLeft, false, 0},
                      GridCase{"unbounded down", 1, 1, 0, 41, Move::kDown, false, 42}));

}  // namespace
}  // namespace rk::ui
