#include <gtest/gtest.h>

#include <cstdint>

#include "src/game/match/operate/operate_rotation.h"

namespace {

using Gumo::Operate::OperateRotation;

// Frames until a started turn's drawing settles, or -1 if it never does within a turn.
int FramesToSettle(OperateRotation& turn, bool half) {
    for (int frame = 1; frame <= 64; ++frame) {
        if (half) {
            turn.StepHalfAngle();
            turn.EndHalfTurnOnSquare();
        } else {
            turn.StepQuarterAngle();
            turn.EndQuarterTurnOnSquare();
        }
        if (turn.flags == 0) return frame;
    }
    return -1;
}

TEST(OperateRotationTest, TurnsCommitTheIndexAndDrawToTheMatchingAngle) {
    struct Case {
        uint32_t from;
        uint8_t flag;
        bool half;
        uint32_t index;
        uint16_t angle;
    };
    const Case cases[] = {
        {0, OperateRotation::kTurnClockwise, false, 1, 0x4000},
        {3, OperateRotation::kTurnClockwise, false, 0, 0x0000},
        {0, OperateRotation::kTurnCounterClockwise, false, 3, 0xC000},  // the angle wraps below zero
        {2, OperateRotation::kTurnCounterClockwise, false, 1, 0x4000},
        // Half turns start upright only (a blocked turn is counted only there).
        {0, OperateRotation::kQuickClockwise, true, 2, 0x8000},
        {2, OperateRotation::kQuickCounterClockwise, true, 0, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " flag " << int(c.flag));
        OperateRotation turn;
        turn.index = c.from;
        turn.ShowIndexAngle();
        turn.speed = OperateRotation::kTurnSpeed;
        turn.flags = c.flag;
        if (c.half) turn.CommitHalfTurn();
        else turn.CommitQuarterTurn();
        EXPECT_EQ(turn.index, c.index);
        EXPECT_EQ(FramesToSettle(turn, c.half), 8);
        EXPECT_EQ(turn.angle, c.angle);
    }
}

TEST(OperateRotationTest, AKickRemembersItsPivotAndTargetUntilCleared) {
    OperateRotation turn;
    turn.Kick(OperateRotation::kTurnClockwise | OperateRotation::kPushedRight, 4.5f, 2);
    EXPECT_TRUE(turn.IsTurning());
    EXPECT_TRUE(turn.IsAdjustingVertically());
    EXPECT_EQ(turn.kickPivot, 2);
    turn.ResetForPiece();  // the kick of a landed piece stays until the next turn starts
    EXPECT_FALSE(turn.IsAnyTurn());
    EXPECT_EQ(turn.kickTargetY, 4.5f);
    turn.ClearKick();
    EXPECT_EQ(turn.kickPivot, 0);
    EXPECT_EQ(turn.kickTargetY, 0.0f);
}

TEST(OperateRotationTest, PartsDrawAtTheirTableOffsetsOnSquareAngles) {
    for (uint32_t rotation = 0; rotation < 4; ++rotation) {
        const int8_t* offsets = OperateRotation::PartOffsets(rotation);
        for (uint32_t part = 0; part < 4; ++part) {
            const Gumo::Vec2 drawn = OperateRotation::PartDrawOffset(
                static_cast<uint16_t>(rotation * OperateRotation::kQuarterTurn), part);
            EXPECT_EQ(drawn.x, offsets[part * 2]);
            EXPECT_EQ(drawn.y, offsets[part * 2 + 1]);
        }
    }
}

}  // namespace
