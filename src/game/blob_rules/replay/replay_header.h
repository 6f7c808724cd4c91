#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/rules/replay_header_record.h"

namespace Gumo::Replay {

// The replay header record of a match as raw bytes (its layout is Header's): the player
// count and four per-player summaries (one PlayerEntry each). The panel's paging test reads
// byte 5 (the play context, where 4 is the eight-player table) under the name it has always
// had here.
constexpr size_t kHeaderSize = sizeof(Header);
constexpr size_t kSummaryOffset = offsetof(Header, players);
constexpr size_t kSummarySize = sizeof(PlayerEntry);
constexpr size_t kSummaryCount = kMaxPlayers;
constexpr size_t kGameKindOffset = offsetof(Header, playContext);
constexpr size_t kPlayerCountOffset = offsetof(Header, playerCount);
// The bytes after the summaries that hold per-match values: the mode's rules through the
// first byte after the stage background.
constexpr size_t kExtraBegin = offsetof(Header, modeRuleA);
constexpr size_t kExtraEnd = offsetof(Header, reserved371) + 1;

// One player's rank summary as the information panel reads it.
struct RankSummary {
    uint8_t division = 0;
    uint16_t rate = 0;
    uint8_t grade = 0;
    uint8_t league = 0;
    int32_t worldRank = 0;
};

// Field offsets inside a summary: the rating, the rank, the setup byte the panel shows as
// the league, and the online rating value it shows as the world rank.
constexpr size_t kSummaryRate = offsetof(PlayerEntry, rating);
constexpr size_t kSummaryGrade = offsetof(PlayerEntry, rank);
constexpr size_t kSummaryLeague = offsetof(PlayerEntry, setupByte186);
constexpr size_t kSummaryWorldRank = offsetof(PlayerEntry, networkValue);

// Clears the whole header record.
void ClearHeader(uint8_t* header);
// Clears the four summaries and the network values after them, then the header.
void ClearSummaries(uint8_t* header);
// Reads summary i (0..3) of a header of kHeaderSize bytes, little-endian.
RankSummary ReadSummary(const uint8_t* header, uint32_t i);

}  // namespace Gumo::Replay
