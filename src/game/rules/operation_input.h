#pragma once
#include <cstdint>

namespace Klotan::Operate {

// Operation bits of the four-block piece operation.
constexpr uint16_t kOpLeft = 0x01;
constexpr uint16_t kOpRight = 0x02;
constexpr uint16_t kOpHardDrop = 0x04;
constexpr uint16_t kOpSoftDrop = 0x08;
constexpr uint16_t kOpRotateLeft = 0x10;
constexpr uint16_t kOpRotateRight = 0x20;
constexpr uint16_t kOpHold = 0x40;
constexpr uint16_t kOpSkill = 0x80;

// The three words of a player's input object in operation bits: held this frame, the
// key-repeat pulses, and newly pressed.
struct OperationWords {
    uint16_t held = 0;
    uint16_t repeat = 0;
    uint16_t pressed = 0;
};

// What the piece operation reads of the player's input object.
class IOperationInput {
public:
    virtual ~IOperationInput() = default;
    virtual OperationWords GetOperationWords() const = 0;
};

// What the computer operation asks of a player's brain.
class IOperationBrain {
public:
    virtual ~IOperationBrain() = default;
    // This frame's operation byte.
    virtual uint8_t GetOperation() = 0;
    // True when the brain wants fast soft dropping.
    virtual bool WantsFastDrop() const = 0;
    // The brain's own record (the skill-battle rules read it), or null.
    virtual const void* GetThinkRecord() const { return nullptr; }
    // Whether the live playfield holds a ready four-row clear for a vertical long piece.
    virtual bool IsQuadReady() const { return false; }
    // Whether the live playfield holds a slot a T piece can be spun into.
    virtual bool HasSpinSlot() const { return false; }
};

}  // namespace Klotan::Operate
