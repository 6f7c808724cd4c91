#pragma once
#include <cstddef>
#include <cstdint>

namespace Gumo {

// One entry of the replay's action log, as the field fills it (29 bytes on disk).
#pragma pack(push, 1)
struct ActionRecord {
    uint32_t frame;              // the player's frame
    uint32_t controlStartFrame;  // frame at which the control of the current piece began
    uint32_t value;
    uint32_t chainLength;
    uint32_t zero;
    uint8_t playerIndex;
    uint8_t colourBits;          // 1, 2, 4, 8, 16 for colours 1..5
    uint8_t extra[6];            // byte 25 (offset) and bytes 26, 27 for the byte records
    uint8_t kind;
};
#pragma pack(pop)
static_assert(sizeof(ActionRecord) == 29);
static_assert(offsetof(ActionRecord, playerIndex) == 20);
static_assert(offsetof(ActionRecord, kind) == 28);

constexpr uint8_t kActionFirstErase = 2;
constexpr uint8_t kActionChainEnd = 3;
constexpr uint8_t kActionFirstOffset = 4;
constexpr uint8_t kActionFieldEvent1 = 5;
constexpr uint8_t kActionFieldEvent2 = 6;
constexpr uint8_t kActionRushStart = 7;
constexpr uint8_t kActionRushEnd = 8;
constexpr uint8_t kActionAllClear = 9;
constexpr uint8_t kActionRushStartOther = 16;
constexpr uint8_t kActionRushEndOther = 17;
constexpr uint8_t kActionByte = 21;
constexpr uint8_t kActionPair = 22;
constexpr uint8_t kActionRoundValue = 29;
constexpr uint8_t kActionRoundTotal = 30;

}  // namespace Gumo
