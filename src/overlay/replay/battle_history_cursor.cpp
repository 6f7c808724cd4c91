#include "src/overlay/replay/battle_history_cursor.h"

namespace Gumo::P2P {

void BattleHistoryCursor::Open(int32_t selected, int32_t columnCount) {
    cursor_ = selected;
    minimum_ = 0;
    maximum_ = columnCount - 1;
    count_ = columnCount;
    atMinimumLatch_ = true;
    atMaximumLatch_ = true;
}

int32_t BattleHistoryCursor::StepOf(uint32_t pressed, uint32_t held) const {
    if ((held & kShoulders) != 0) {
        if ((pressed & kShoulders) == 0 || (held & kShoulders) == kShoulders) return 0;
        return (pressed & kShoulderRight) != 0 ? kShoulderStep : -kShoulderStep;
    }
    if ((held & (kRight | kLeft)) == (kRight | kLeft)) return 0;
    if ((pressed & kRight) != 0) return 1;
    return (pressed & kLeft) != 0 ? -1 : 0;
}

BattleHistoryCursor::Move BattleHistoryCursor::Step(uint32_t pressed, uint32_t held, bool jump) {
    Move move;
    if ((pressed & kMoveBits) == 0) {
        // Letting go at an end arms the wrap of the next press.
        if (cursor_ == minimum_ && (held & (kLeft | kShoulderLeft)) == 0) {
            atMinimumLatch_ = false;
        } else if (cursor_ == maximum_ && (held & (kRight | kShoulderRight)) == 0) {
            atMaximumLatch_ = false;
        }
        return move;
    }
    const int32_t step = StepOf(pressed, held);
    if (count_ < 2 || step == 0) return move;
    int32_t next = cursor_ + step;
    if (step > 0) {
        if (next > maximum_) {
            next = atMaximumLatch_ ? maximum_ : minimum_;
            atMaximumLatch_ = true;
        }
        atMinimumLatch_ = true;
    } else {
        if (next < minimum_) {
            next = atMinimumLatch_ ? minimum_ : maximum_;
            atMinimumLatch_ = true;
        }
        atMaximumLatch_ = true;
    }
    if (next == cursor_) return move;
    move.moved = true;
    move.animate = !jump && ((next > cursor_) == (step > 0));
    move.column = next;
    cursor_ = next;
    return move;
}

}  // namespace Gumo::P2P
