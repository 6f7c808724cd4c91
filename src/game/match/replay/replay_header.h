#pragma once
#include <cstdint>
#include <string>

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

// The version a replay list shows for a replay's league class code, as two texts: the tier
// and the level within it. Code 1 is tier "1" with no level; codes 15 to 19 tier "3" with
// level code - 15; every other code from 2 up tier "2" with level code - 2; code 0 no texts.
// True when a numbered level is shown (code 10 shows its level but answers false).
bool FormatLeagueClass(std::string& tier, std::string& level, uint32_t code);

void SetRegionOrCode(PlayerEntry& entry, uint8_t code);
[[nodiscard]] uint8_t GetRegionOrCode(const PlayerEntry& entry);

}  // namespace Gumo::Replay
