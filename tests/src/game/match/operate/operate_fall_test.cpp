#include <gtest/gtest.h>

#include "src/game/match/operate/operate_fall.h"

namespace {

using Gumo::Operate::OperateFall;

TEST(OperateFallTest, LockIsDueAfterTooManyKicksOrALongRest) {
    OperateFall fall;
    for (int i = 0; i < OperateFall::kKickLimit; ++i) fall.CountKick();
    EXPECT_FALSE(fall.IsLockDue(32));
    fall.CountKick();
    EXPECT_TRUE(fall.IsLockDue(32));

    OperateFall resting;
    resting.CountKick();
    resting.groundTimer = 33;
    EXPECT_TRUE(resting.IsLockDue(32));
    resting.CountKick();  // a kick restarts the rest
    EXPECT_EQ(resting.groundTimer, 1);
    EXPECT_FALSE(resting.IsLockDue(32));
}

TEST(OperateFallTest, KicksSaturateInsteadOfWrapping) {
    OperateFall fall;
    for (int i = 0; i < 300; ++i) fall.CountKick();
    EXPECT_EQ(fall.kickCount, 255);
    EXPECT_TRUE(fall.IsLockDue(32));
}

TEST(OperateFallTest, HalfTurnsKeepTheHeightAndLiftOnlyAFewTimes) {
    OperateFall fall;
    fall.accumulator = 0.4f;
    fall.HoldForHalfTurn();
    EXPECT_EQ(fall.accumulator, 0.0f);
    for (int lift = 1; lift <= OperateFall::kQuickTurnLifts; ++lift) {
        fall.accumulator = 0.6f;
        fall.HoldForHalfTurn();
        EXPECT_EQ(fall.accumulator, 1.0f) << "lift " << lift;
    }
    fall.accumulator = 0.6f;
    fall.HoldForHalfTurn();
    EXPECT_EQ(fall.accumulator, 0.6f);
    fall.ResetForPiece();
    EXPECT_EQ(fall.quickTurnLifts, 0);
}

TEST(OperateFallTest, TheFloorHoldsTheAccumulatorJustBelowARow) {
    OperateFall fall;
    fall.accumulator = 1.5f;
    fall.StopAtFloor();
    EXPECT_LT(fall.accumulator, 1.0f);
    fall.accumulator = 0.75f;
    fall.StopAtFloor();
    EXPECT_EQ(fall.accumulator, 0.75f);
}

}  // namespace
