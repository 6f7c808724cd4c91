#include "src/overlay/replay/battle_history_cursor.h"

#include <gtest/gtest.h>

namespace Gumo::P2P {
namespace battle_history_cursor_test {

using C = BattleHistoryCursor;

TEST(BattleHistoryCursor, AtTheLastColumnAPressStopsAndAPressAfterLettingGoWraps) {
    C cursor;
    cursor.Open(3, 5);
    C::Move move = cursor.Step(C::kRight, C::kRight, false);
    EXPECT_TRUE(move.moved);
    EXPECT_TRUE(move.animate);
    EXPECT_EQ(cursor.GetCursor(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(cursor.Step(C::kRight, C::kRight, false).moved) << "held at the end it stays";
    }
    EXPECT_FALSE(cursor.Step(0, 0, false).moved);  // let go
    move = cursor.Step(C::kRight, C::kRight, false);
    EXPECT_TRUE(move.moved);
    EXPECT_EQ(move.column, 0);
    EXPECT_FALSE(move.animate) << "a wrap jumps";
    move = cursor.Step(C::kLeft, C::kLeft, false);
    EXPECT_FALSE(move.moved) << "the first column stops too";
    cursor.Step(0, 0, false);
    EXPECT_EQ(cursor.Step(C::kLeft, C::kLeft, false).column, 4);
}

TEST(BattleHistoryCursor, ShouldersMoveByTenAndClampOrWrapLikeSingleSteps) {
    C cursor;
    cursor.Open(2, 30);
    EXPECT_EQ(cursor.Step(C::kShoulderRight, C::kShoulderRight, false).column, 12);
    EXPECT_EQ(cursor.Step(C::kShoulderLeft, C::kShoulderLeft, false).column, 2);
    EXPECT_EQ(cursor.Step(C::kShoulderLeft, C::kShoulderLeft, false).column, 0) << "clamped at the first column";
    cursor.Step(0, 0, false);
    EXPECT_EQ(cursor.Step(C::kShoulderLeft, C::kShoulderLeft, false).column, 29) << "then wrapped";
    EXPECT_FALSE(cursor.Step(C::kShoulderRight, C::kShoulders, false).moved) << "both shoulders held";
    EXPECT_FALSE(cursor.Step(C::kRight, C::kRight | C::kLeft, false).moved) << "both directions held";
}

TEST(BattleHistoryCursor, RepeatsJumpAndASingleColumnNeverMoves) {
    C cursor;
    cursor.Open(0, 5);
    const C::Move repeat = cursor.Step(C::kRight, C::kRight, true);
    EXPECT_TRUE(repeat.moved);
    EXPECT_FALSE(repeat.animate);
    C single;
    single.Open(0, 1);
    EXPECT_FALSE(single.Step(C::kRight, C::kRight, false).moved);
    C none;
    none.Open(-1, 0);
    EXPECT_FALSE(none.Step(C::kLeft, C::kLeft, false).moved);
}

}  // namespace battle_history_cursor_test
}  // namespace Gumo::P2P
