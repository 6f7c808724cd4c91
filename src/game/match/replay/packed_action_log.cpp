#include "src/game/match/replay/packed_action_log.h"

#include <algorithm>

namespace Gumo::Replay {
namespace {

// The event record's byte values by name.
struct EventBytes {
    uint8_t v3, v4, v5, v6, v7, v8, v9;
};

EventBytes BytesOf(const ActionRecord& e) {
    return {e.colourBits, e.extra[1], e.extra[2], e.extra[4], e.extra[5], e.extra[3], e.extra[0]};
}

uint32_t Cap(uint32_t value, uint32_t limit) { return std::min(value, limit); }

bool IsOffsetKind(uint8_t kind) { return kind >= 10 && kind <= 18; }
bool IsRoundKind(uint8_t kind) { return kind >= 23 && kind <= 28; }

constexpr uint8_t kPairKind = 22;
constexpr uint8_t kByteKind = 21;

}  // namespace

PackedActionLog PackActionLog(const ActionRecord& e, uint32_t sincePrevious) {
    const EventBytes b = BytesOf(e);
    const uint8_t kind = e.kind;
    PackedActionLog out;
    const uint32_t value1 = kind == kPairKind ? b.v6 : e.value;
    out.low = Cap(sincePrevious, 8191) | (Cap(value1, 16383) << 13) |
              (Cap(e.playerIndex, 3) << 30);

    uint32_t middle = b.v3;
    if (IsOffsetKind(kind)) middle = b.v5;
    if (IsRoundKind(kind)) middle = (kind == 23 || kind == 25) ? b.v3 : b.v5;
    uint32_t age = e.frame >= e.controlStartFrame ? (e.frame - e.controlStartFrame) / 8 : 0;
    if (kind == kPairKind) age = b.v7;
    const uint32_t value4 = kind == kByteKind ? b.v8 : b.v4;
    const uint32_t top = IsRoundKind(kind) ? e.zero : b.v9;
    out.high = Cap(e.chainLength, 127) | (Cap(middle, 31) << 7) | (Cap(age, 63) << 12) |
               (Cap(kind, 31) << 18) | (Cap(value4, 15) << 23) | (Cap(top, 31) << 27);
    return out;
}

void UnpackActionLog(const PackedActionLog& entry, ActionRecord* e, uint32_t* frameOffset) {
    *e = ActionRecord{};
    const uint8_t kind = static_cast<uint8_t>((entry.high >> 18) & 31);
    const uint32_t value1 = (entry.low >> 13) & 16383;
    const auto middle = static_cast<uint8_t>((entry.high >> 7) & 31);
    const auto age = static_cast<uint8_t>((entry.high >> 12) & 63);
    const auto value4 = static_cast<uint8_t>((entry.high >> 23) & 15);
    const uint32_t top = (entry.high >> 27) & 31;
    *frameOffset = entry.low & 8191;
    e->kind = kind;
    e->playerIndex = static_cast<uint8_t>(entry.low >> 30);
    e->chainLength = entry.high & 127;
    if (kind == kPairKind) {
        e->extra[4] = static_cast<uint8_t>(value1);
        e->extra[5] = age;
    } else {
        e->value = value1;
        e->controlStartFrame = 0;
        e->frame = uint32_t{age} * 8;
    }
    const bool middleIsV5 = IsOffsetKind(kind) || (IsRoundKind(kind) && kind != 23 && kind != 25);
    if (middleIsV5) e->extra[2] = middle; else e->colourBits = middle;
    if (kind == kByteKind) e->extra[3] = value4; else e->extra[1] = value4;
    if (IsRoundKind(kind)) e->zero = top; else e->extra[0] = static_cast<uint8_t>(top);
}

void StoreActionLog(const PackedActionLog& entry, uint8_t* at) {
    for (uint32_t i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(entry.low >> (8 * i));
        at[4 + i] = static_cast<uint8_t>(entry.high >> (8 * i));
    }
}

PackedActionLog LoadActionLog(const uint8_t* at) {
    PackedActionLog entry;
    for (uint32_t i = 0; i < 4; ++i) {
        entry.low |= uint32_t{at[i]} << (8 * i);
        entry.high |= uint32_t{at[4 + i]} << (8 * i);
    }
    return entry;
}

}  // namespace Gumo::Replay
