#pragma once
#include <cstddef>
#include <cstdint>

namespace Gumo::Replay {

// The replay header record of a match (436 bytes): byte 5 the game kind, byte 7 the player
// count, and from byte 40 four per-player summaries of 64 bytes.
constexpr size_t kHeaderSize = 436;
constexpr size_t kSummaryOffset = 40;
constexpr size_t kSummarySize = 64;
constexpr size_t kSummaryCount = 4;
constexpr size_t kGameKindOffset = 5;
constexpr size_t kPlayerCountOffset = 7;
// The bytes after the summaries that hold per-match values of the network layer.
constexpr size_t kExtraBegin = 296;
constexpr size_t kExtraEnd = 372;

// One player's rank summary as the information panel reads it.
struct RankSummary {
    uint8_t division = 0;
    uint16_t rate = 0;
    uint8_t grade = 0;
    uint8_t league = 0;
    int32_t worldRank = 0;
};

// Field offsets inside a summary.
constexpr size_t kSummaryRate = 40;
constexpr size_t kSummaryGrade = 44;
constexpr size_t kSummaryLeague = 46;
constexpr size_t kSummaryWorldRank = 48;

// Clears the whole header record.
void ClearHeader(uint8_t* header);
// Clears the four summaries and the network values after them, then the header.
void ClearSummaries(uint8_t* header);
// Reads summary i (0..3) of a header of kHeaderSize bytes, little-endian.
RankSummary ReadSummary(const uint8_t* header, uint32_t i);

}  // namespace Gumo::Replay
