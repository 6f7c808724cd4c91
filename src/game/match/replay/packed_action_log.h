#pragma once
#include <cstdint>

#include "src/game/gumo/action_record.h"

namespace Gumo::Replay {

// One packed action-log entry: two 32-bit words, the low word first in memory.
struct PackedActionLog {
    uint32_t low = 0;
    uint32_t high = 0;
};

// Packs an event for the log. sincePrevious is the number of frames since the seat's previous
// entry. Values wider than their fields are capped, never wrapped.
[[nodiscard]] PackedActionLog PackActionLog(const ActionRecord& event, uint32_t sincePrevious);
// The fields an entry keeps, back in an event record; frameOffset receives the frames since
// the seat's previous entry.
void UnpackActionLog(const PackedActionLog& entry, ActionRecord* event, uint32_t* frameOffset);

void StoreActionLog(const PackedActionLog& entry, uint8_t* at);
[[nodiscard]] PackedActionLog LoadActionLog(const uint8_t* at);

}  // namespace Gumo::Replay
