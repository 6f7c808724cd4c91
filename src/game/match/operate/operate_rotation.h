#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"

namespace Gumo::Operate {

// How the falling blob piece is turned: the rotation index the field sees, the drawn angle
// that follows it a step per frame, the turn under way, and the push or kick that moved the
// piece so that the turn fits. The operate object decides which turn fits (it asks the
// field); this keeps what was decided and draws it out.
struct OperateRotation {
    // Turn flags.
    static constexpr uint8_t kTurnClockwise = 0x01;
    static constexpr uint8_t kTurnCounterClockwise = 0x02;
    static constexpr uint8_t kQuickClockwise = 0x04;
    static constexpr uint8_t kQuickCounterClockwise = 0x08;
    static constexpr uint8_t kPushedRight = 0x10;
    static constexpr uint8_t kPushedLeft = 0x20;
    static constexpr uint8_t kVerticalAdjust = 0x40;
    static constexpr uint8_t kTurning = kTurnClockwise | kTurnCounterClockwise;
    static constexpr uint8_t kQuickTurning = kQuickClockwise | kQuickCounterClockwise;

    static constexpr uint16_t kQuarterTurn = 0x4000;
    static constexpr uint16_t kHalfTurnMask = 0x7FFF;
    static constexpr uint16_t kTurnSpeed = 0x800;

    uint16_t angle = 0;
    uint32_t index = 0;
    uint8_t flags = 0;
    uint8_t kickPivot = 0;
    float kickTargetY = 0.0f;
    // Presses in a row that found no room; two arm a quick (half) turn.
    uint8_t blockedTurns = 0;
    uint16_t speed = 0;

    // A new piece starts unturned. The kick of the last piece stays until the next turn.
    void ResetForPiece() {
        angle = 0;
        index = 0;
        flags = 0;
        blockedTurns = 0;
        speed = 0;
    }
    [[nodiscard]] bool IsTurning() const { return (flags & kTurning) != 0; }
    [[nodiscard]] bool IsQuickTurning() const { return (flags & kQuickTurning) != 0; }
    [[nodiscard]] bool IsAnyTurn() const { return (flags & (kTurning | kQuickTurning)) != 0; }
    [[nodiscard]] bool IsAdjustingVertically() const { return (flags & kVerticalAdjust) != 0; }

    // A press while the last quarter turn still shows: the drawing jumps to the index, and
    // once the parts are placed there the turn is over.
    void ShowIndexAngle() { angle = static_cast<uint16_t>(index * kQuarterTurn); }
    void EndTurn() {
        flags = 0;
        blockedTurns = 0;
    }
    void ClearKick() {
        kickPivot = 0;
        kickTargetY = 0.0f;
    }
    // The turn fits once the piece moves a column; `pivot` is the part that leads.
    void Push(uint8_t flag, uint8_t pivot) {
        flags |= flag;
        kickPivot = pivot;
    }
    // The turn fits once the piece moves a row; the drawing eases the pivot to `targetY`.
    void Kick(uint8_t flag, float targetY, uint8_t pivot) {
        kickTargetY = targetY;
        kickPivot = pivot;
        flags |= static_cast<uint8_t>(flag | kVerticalAdjust);
    }
    // The index follows the quarter turn that was decided.
    void CommitQuarterTurn() {
        if (flags & kTurnClockwise) index = (index + 1) & 3;
        else if (flags & kTurnCounterClockwise) index = (index + 3) & 3;
    }
    void CommitHalfTurn() { index = (index + 2) & 3; }

    // One frame of a quarter turn's drawing; false when no quarter turn runs.
    bool StepQuarterAngle() {
        if (!IsTurning()) return false;
        blockedTurns = 0;
        angle = (flags & kTurnClockwise) ? static_cast<uint16_t>(angle + speed) : static_cast<uint16_t>(angle - speed);
        return true;
    }
    void EndQuarterTurnOnSquare() {
        if ((angle & (kQuarterTurn - 1)) == 0) flags = 0;
    }
    // One frame of a half turn's drawing, at twice the speed.
    void StepHalfAngle() {
        const uint16_t step = static_cast<uint16_t>(speed * 2);
        angle = (flags & kQuickClockwise) ? static_cast<uint16_t>(angle + step) : static_cast<uint16_t>(angle - step);
    }
    [[nodiscard]] bool IsOnHalfTurn() const { return (angle & kHalfTurnMask) == 0; }
    void EndHalfTurnOnSquare() {
        if (IsOnHalfTurn()) flags = 0;
    }

    // dx, dy per part by rotation index; the second part is above, right of, below and left
    // of the pivot as the index rises clockwise.
    static constexpr int8_t kPartOffsets[4][8] = {
        {0, 0, 0, -1, 1, 0, 1, -1},
        {0, 0, 1, 0, 0, 1, 1, 1},
        {0, 0, 0, 1, -1, 0, -1, 1},
        {0, 0, -1, 0, 0, -1, -1, -1},
    };
    // The order in which parts go into the field, lowest parts first (1-based).
    static constexpr uint8_t kPartOrder[4][4] = {{1, 3, 2, 4}, {3, 4, 1, 2}, {4, 2, 3, 1}, {2, 1, 4, 3}};

    // The part offsets (dx, dy per part) and the 1-based order in which parts go into the
    // field at a rotation index, and a part's drawn offset from the pivot at an angle.
    // Inline: the operation asks for them for every part several times a frame.
    [[nodiscard]] static const int8_t* PartOffsets(uint32_t rotation) { return kPartOffsets[rotation & 3]; }
    [[nodiscard]] static const uint8_t* PartOrder(uint32_t rotation) { return kPartOrder[rotation & 3]; }
    [[nodiscard]] static Vec2 PartDrawOffset(uint16_t angle, uint32_t part) {
        part &= 3;
        if ((angle & (kQuarterTurn - 1)) != 0) return TurningPartDrawOffset(angle, part);
        const int8_t* offsets = kPartOffsets[angle / kQuarterTurn];
        return {static_cast<float>(offsets[part * 2]), static_cast<float>(offsets[part * 2 + 1])};
    }

private:
    // A part's drawn offset while the piece shows between two rotation indexes.
    [[nodiscard]] static Vec2 TurningPartDrawOffset(uint16_t angle, uint32_t part);
};

}  // namespace Gumo::Operate
