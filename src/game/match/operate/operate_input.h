#pragma once
#include <cstdint>

#include "src/game/rules/operation_input.h"
#include "src/game/match/operate/operation_byte.h"

namespace Gumo::Operate {

// The input side of a blob player's piece operation. A rotate or move press is kept for a
// few frames, so a press made just before the piece could act still counts; the held
// buttons are remembered to settle left and right held together; bits injected by modes
// and tools go into the next operation.
class OperateInput {
public:
    static constexpr int8_t kBufferFrames = 8;

    // Once per frame while the piece waits: the kept presses age and new ones are kept.
    void Tick(const Klotan::Operate::OperationWords& words, bool rotationLocked);
    // The operation of this frame from the pad's words. `hardDropOnPress` takes the up
    // button on its press only; allowsHold(op, up) answers whether the hold bit may go in.
    template <typename AllowsHold>
    uint16_t Decode(const Klotan::Operate::OperationWords& words, bool hardDropOnPress, AllowsHold allowsHold) {
        const uint16_t previousMemory = heldMemory_;
        heldMemory_ = words.held;
        uint16_t op = TakeInjected();
        if (words.pressed & kOpSkill) {
            return (words.pressed & kOpRotateLeft) ? kSkillCode1 : (words.pressed & kOpRotateRight) ? kSkillCode2 : kSkillCode0;
        }
        op |= words.repeat & kOpMoves;
        if ((words.held & kOpMoves) == kOpMoves) {
            const bool newLeft = (words.pressed & kOpLeft) != 0;
            const bool newRight = (words.pressed & kOpRight) != 0;
            const bool leftStays = (newLeft || newRight) ? (newLeft && !newRight) : (previousMemory & kOpLeft) != 0;
            const uint16_t dropped = leftStays ? kOpRight : kOpLeft;
            op &= static_cast<uint16_t>(~dropped);
            heldMemory_ &= static_cast<uint16_t>(~dropped);
        }
        op |= words.held & kOpDown;
        const bool up = (hardDropOnPress ? words.pressed : words.held) & kOpUp;
        if (up) op |= kOpUp;
        if ((words.held & (kOpUp | kOpDown)) == (kOpUp | kOpDown) && up) op &= static_cast<uint16_t>(~kOpDown);
        const uint16_t turns = words.pressed & kOpRotations;
        if (turns != kOpRotations) op |= turns;
        if (allowsHold(op, up) && (words.pressed & kOpHold)) op |= kOpHold;
        if (!(op & kOpRotations)) {
            if (rotationBuffer_ > 0) op |= kOpRotateRight;
            else if (rotationBuffer_ < 0) op |= kOpRotateLeft;
        }
        rotationBuffer_ = 0;
        if (!(op & kOpMoves) && moveBuffer_ != 0) op |= moveBuffer_ < 0 ? kOpLeft : kOpRight;
        moveBuffer_ = 0;
        return op;
    }
    // The kept presses are dropped (a skill code was read).
    void ClearBuffers() {
        rotationBuffer_ = 0;
        moveBuffer_ = 0;
    }
    void Inject(uint16_t bits) { injected_ |= bits; }
    // The injected bits, which are then gone.
    uint16_t TakeInjected() {
        const uint16_t bits = injected_;
        injected_ = 0;
        return bits;
    }

    [[nodiscard]] int8_t GetRotationBuffer() const { return rotationBuffer_; }
    [[nodiscard]] int8_t GetMoveBuffer() const { return moveBuffer_; }

private:
    int8_t rotationBuffer_ = 0;
    int8_t moveBuffer_ = 0;
    uint16_t injected_ = 0;
    uint16_t heldMemory_ = 0;
};

}  // namespace Gumo::Operate
