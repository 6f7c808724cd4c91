#pragma once
#include <cstdint>

#include "src/game/rules/replay_header_record.h"

namespace Gumo::Replay {

void ClearHeader(Header& header);
// Marks the header as a replay of this format (magic and version).
void StampHeader(Header& header);
[[nodiscard]] bool HasMagic(const Header& header);
// True when both headers describe the same recorded match: the replay store uses it to refuse
// saving one match twice.
[[nodiscard]] bool IsSameHeader(const Header& a, const Header& b);
// The same test over two raw 436-byte headers, in the shape the replay store registers.
[[nodiscard]] bool IsSameHeaderBytes(const void* a, const void* b);
// Turns every multi-byte field of the header into the opposite byte order, for peers that
// exchange headers that way; applying it twice restores the header.
void SwapHeaderByteOrder(Header& header);

void SetRegionOrCode(PlayerEntry& entry, uint8_t code);
[[nodiscard]] uint8_t GetRegionOrCode(const PlayerEntry& entry);

}  // namespace Gumo::Replay
