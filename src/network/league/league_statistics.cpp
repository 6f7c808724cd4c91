#include "src/network/league/league_statistics.h"

#include <algorithm>

#include "src/network/league/league_rating.h"

namespace app::net {

uint32_t MakeLeagueStat(uint16_t rating, bool inMatch) {
    return kLeagueStatValid | (inMatch ? kLeagueStatInMatch : 0u) | rating;
}

LeagueStatRefresh RefreshLeagueRecords(LeagueBlock& block, const LeagueStats& stats) {
    LeagueStatRefresh refresh;
    for (int rule = 0; rule < kLeagueRuleCount; ++rule) {
        const uint32_t stat = stats[rule];
        if ((stat & kLeagueStatValid) == 0) continue;
        const auto rating = static_cast<uint16_t>(std::min<uint32_t>(stat & 0xFFFF, kMaxLeagueRating));
        const uint8_t inMatch = (stat & kLeagueStatInMatch) != 0 ? 1 : 0;
        LeagueRecord& record = block.records[rule];
        if (record.Rating() != rating || record.bytes[league::kInMatch] != inMatch ||
            record.bytes[league::kValid] != 1) {
            refresh.changed = true;
        }
        record.SetRating(rating);
        record.bytes[league::kInMatch] = inMatch;
        record.bytes[league::kValid] = 1;
        if (inMatch != 0) {
            refresh.rewriteMask |= 1u << rule;
            refresh.rewrites[rule] = MakeLeagueStat(rating, false);
        }
    }
    return refresh;
}

uint32_t SettleInterruptedMatches(LeagueBlock& block, uint32_t missingEntryMask,
                                  std::array<uint8_t, kLeagueRuleCount>& uploadFlags) {
    uint32_t mask = 0;
    for (int rule = 0; rule < kLeagueRuleCount; ++rule) {
        const bool penalised = ApplyInterruptedMatchPenalty(block.records[rule]);
        if (penalised) uploadFlags[rule] = 1;
        if (penalised || (missingEntryMask & (1u << rule)) != 0) mask |= 1u << rule;
    }
    return mask;
}

void BeginLeagueMatch(LeagueRecord& record) { record.bytes[league::kInMatch] = 1; }

void FinishLeagueMatch(LeagueRecord& record, bool keepInMatch, bool lowerCountdown) {
    if (keepInMatch) return;
    record.bytes[league::kInMatch] = 0;
    if (lowerCountdown && record.bytes[league::kCountdown] != 0) --record.bytes[league::kCountdown];
}

}  // namespace app::net
