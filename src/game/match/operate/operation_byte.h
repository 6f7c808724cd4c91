#pragma once
#include <cstdint>

// The operation byte: the one value per player and controlled frame through which the pad,
// a computer player, the online relay and a replay all drive a falling piece.
namespace Gumo::Operate {

constexpr uint16_t kOpLeft = 0x01;
constexpr uint16_t kOpRight = 0x02;
constexpr uint16_t kOpUp = 0x04;           // hard drop where the rules allow it
constexpr uint16_t kOpDown = 0x08;         // soft drop; locks a piece that touches the stack
constexpr uint16_t kOpRotateLeft = 0x10;   // counter-clockwise
constexpr uint16_t kOpRotateRight = 0x20;  // clockwise
constexpr uint16_t kOpHold = 0x40;         // four-block and mixed rules only
constexpr uint16_t kOpSkill = 0x80;        // skill code marker
constexpr uint16_t kOpMoves = kOpLeft | kOpRight;
constexpr uint16_t kOpRotations = kOpRotateLeft | kOpRotateRight;

// The three whole skill codes (skill 0, 1, 2).
constexpr uint8_t kSkillCode0 = 0x80;
constexpr uint8_t kSkillCode1 = 0x90;
constexpr uint8_t kSkillCode2 = 0xA0;

// Never an operation: the relay carries it for a frame on which nothing was operated.
constexpr uint8_t kNoOperationMarker = 240;

// Bits of word 0 of the player's rule block that the piece operation reads.
constexpr uint32_t kRuleWholeRows = 1u << 3;        // moves in whole rows through an accumulator
constexpr uint32_t kRuleQuickTurn = 1u << 7;        // a second blocked turn flips the piece
constexpr uint32_t kRuleHardDrop = 1u << 8;         // the up bit drops and locks
constexpr uint32_t kRuleNoHiddenKick = 1u << 9;     // no upward kick inside the hidden rows
constexpr uint32_t kRuleSideKickUp = 1u << 10;      // a turn blocked at the side may kick up
constexpr uint32_t kRuleNoRotationKeys = 1u << 13;  // rotate keys give no bits

}  // namespace Gumo::Operate
