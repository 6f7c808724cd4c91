#pragma once
#include <array>
#include <cstdint>

#include "src/network/league/league_records.h"

// The league records mirrored in platform statistics 58 to 61: bits 0-15 the rating, bit 16
// the record is valid, bit 17 a rated match started and has not finished.
namespace app::net {

inline constexpr uint32_t kFirstLeagueStat = 58;
inline constexpr uint32_t kLeagueStatValid = 0x10000;
inline constexpr uint32_t kLeagueStatInMatch = 0x20000;

using LeagueStats = std::array<uint32_t, kLeagueRuleCount>;

[[nodiscard]] uint32_t MakeLeagueStat(uint16_t rating, bool inMatch);

struct LeagueStatRefresh {
    bool changed = false;  // a record changed: the save block needs writing
    // Statistics to write back (bit i: rule i): those read with the in-match bit lose it.
    uint32_t rewriteMask = 0;
    LeagueStats rewrites{};
};
// Brings the league records in line with the statistics read at sign-in. A statistic
// without its valid bit leaves its record alone.
[[nodiscard]] LeagueStatRefresh RefreshLeagueRecords(LeagueBlock& block, const LeagueStats& stats);

// Settles every record left in a match; bit i of the result is set for a rule whose score
// needs an upload: it took a penalty (its upload flag is set too) or its board entry is missing.
[[nodiscard]] uint32_t SettleInterruptedMatches(LeagueBlock& block, uint32_t missingEntryMask,
                                                std::array<uint8_t, kLeagueRuleCount>& uploadFlags);

// The record's side of the start and the end of a rated match.
void BeginLeagueMatch(LeagueRecord& record);
void FinishLeagueMatch(LeagueRecord& record, bool keepInMatch, bool lowerCountdown);

}  // namespace app::net
