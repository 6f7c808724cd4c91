#include "src/game/blob_rules/replay/replay_header.h"

#include <cstring>

namespace Gumo::Replay {

void ClearHeader(uint8_t* header) {
    // The match layer owns the header's layout and will give the record its own reset;
    // until then a cleared header is all zero.
    if (header) std::memset(header, 0, kHeaderSize);
}

void ClearSummaries(uint8_t* header) {
    if (!header) return;
    std::memset(header + kSummaryOffset, 0, kSummarySize * kSummaryCount);
    std::memset(header + kExtraBegin, 0, kExtraEnd - kExtraBegin);
    ClearHeader(header);
}

RankSummary ReadSummary(const uint8_t* header, uint32_t i) {
    RankSummary summary;
    if (!header || i >= kSummaryCount) return summary;
    const uint8_t* s = header + kSummaryOffset + kSummarySize * i;
    summary.division = s[0];
    summary.rate = static_cast<uint16_t>(s[kSummaryRate] | (s[kSummaryRate + 1] << 8));
    summary.grade = s[kSummaryGrade];
    summary.league = s[kSummaryLeague];
    const uint32_t rank = static_cast<uint32_t>(s[kSummaryWorldRank]) | (static_cast<uint32_t>(s[kSummaryWorldRank + 1]) << 8) |
                          (static_cast<uint32_t>(s[kSummaryWorldRank + 2]) << 16) |
                          (static_cast<uint32_t>(s[kSummaryWorldRank + 3]) << 24);
    summary.worldRank = static_cast<int32_t>(rank);
    return summary;
}

}  // namespace Gumo::Replay
