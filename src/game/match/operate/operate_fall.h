#pragma once
#include <algorithm>
#include <cstdint>

namespace Gumo::Operate {

// How the falling blob piece comes down and when it locks: the part of a row it has fallen,
// the frames it has rested on the ground, and the kicks that count against its resting time.
struct OperateFall {
    // More kicks than this lock the piece at once.
    static constexpr uint8_t kKickLimit = 8;
    // A whole-row accumulator that has reached the floor stays just below a full row.
    static constexpr float kAccumulatorCeiling = 0.99975586f;
    // Half turns that may lift the piece to a whole row, per piece.
    static constexpr uint8_t kQuickTurnLifts = 7;

    float accumulator = 0.0f;
    // This frame's fall, for the landing effects.
    float amount = 0.0f;
    uint16_t groundTimer = 0;
    uint8_t kickCount = 0;
    // Whether a soft drop scores a point per row.
    uint8_t softDropScore = 1;
    uint8_t quickTurnLifts = 0;

    void ResetForPiece() {
        kickCount = 0;
        groundTimer = 0;
        quickTurnLifts = 0;
        accumulator = 0.0f;
    }
    // A kick, a blocked move or a new touch of the ground restarts the resting time.
    void CountKick() {
        kickCount = static_cast<uint8_t>(std::min(kickCount + 1, 255));
        groundTimer = 1;
    }
    [[nodiscard]] bool IsLockDue(uint32_t restFrames) const { return kickCount > kKickLimit || groundTimer > restFrames; }
    // At each half of a quick turn the piece keeps its height: less than half a row fallen
    // is given back, more is rounded up to a row (a few times a piece).
    void HoldForHalfTurn() {
        if (accumulator < 0.5f) {
            accumulator = 0.0f;
            return;
        }
        ++quickTurnLifts;
        if (quickTurnLifts <= kQuickTurnLifts) accumulator = 1.0f;
    }
    void StopAtFloor() {
        if (accumulator >= 1.0f) accumulator = kAccumulatorCeiling;
    }
};

}  // namespace Gumo::Operate
