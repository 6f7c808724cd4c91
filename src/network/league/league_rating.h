#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "src/network/league/league_records.h"

// League classes, match kinds and the rating update of rated one-on-one matches.
namespace app::net {

enum class LeagueMatchKind : int32_t { Normal = 0, ClassUp = 1, ClassDown = 2 };

inline constexpr uint8_t kTopLeagueClass = 15;
inline constexpr uint16_t kMaxLeagueRating = 9999;
inline constexpr uint16_t kMaxLeagueCount = 9999;
inline constexpr uint8_t kMaxLossStreak = 250;
inline constexpr int32_t kMaxRatingGapToJoin = 500;

// One row of the class table, read with class - 1. A zero entry switches its test off.
struct LeagueClassRule {
    uint16_t minWins;         // wins needed before a class-up match
    uint16_t ratingMargin;    // the opponent must be this much higher for a class-up match
    uint16_t sureWins;        // wins that always give a class-up match
    uint16_t dangerLosses;    // losses that start the danger zone
    uint16_t lossesInARow;    // losses in a row in the danger zone that give a class-down match
};
[[nodiscard]] const LeagueClassRule& GetLeagueClassRule(uint8_t leagueClass);

[[nodiscard]] bool IsInDangerZone(const LeagueRecord& record);
// The next match's kind as this machine's record alone sees it, when the coming match is
// `won` (1) or lost (0).
[[nodiscard]] LeagueMatchKind GetNextMatchKind(const LeagueRecord& record, int won);
// The kind of the match between two published player cards.
[[nodiscard]] LeagueMatchKind GetMatchKind(const uint8_t* ownCard, const uint8_t* opponentCard);

// Counters of the network save block that a rated result moves besides the record.
struct LeagueCounters {
    uint16_t ruleWins[kLeagueRuleCount] = {};
    uint16_t winningStreak = 0;
};

struct LeagueMatchOutcome {
    bool won = false;
    uint16_t opponentRating = 0;
    bool opponentKnown = false;  // the opponent's member data was present
    uint16_t ownK = 1;
    uint16_t opponentK = 1;
    LeagueMatchKind kind = LeagueMatchKind::Normal;
    bool movesStyleLevel = false;  // game kinds that move the style level
    bool playedFourBlock = false;
};

[[nodiscard]] uint16_t ComputeNewRating(uint16_t own, uint16_t opponent, double score);
// The result update of a finished rated match for league rule `rule` of the block.
void ApplyLeagueResult(LeagueBlock& block, int rule, const LeagueMatchOutcome& outcome,
                       LeagueCounters& counters);
[[nodiscard]] uint8_t GetTopClassTier(uint16_t rating);

// The league rule index a search mask asks for (bits 13 to 16) and the rule mask that decides
// which found rooms are acceptable.
struct LeagueSearch {
    int32_t ruleIndex = 0;
    uint32_t ruleMask = 0;
};
[[nodiscard]] LeagueSearch MakeLeagueSearch(uint32_t mask);

struct FoundLeagueRoom {
    std::string_view leagueRate;  // lobby data "LeagueRate"
    std::string_view rule;        // lobby data "rule"
    uint64_t hostId = 0;
};
// Index of the found room to join: the closest in rating within 500 whose rule fits and whose
// host never sent this machine away; -1 when none fits.
[[nodiscard]] int32_t ChooseLeagueRoom(std::span<const FoundLeagueRoom> rooms, uint16_t ownRating,
                                       const LeagueSearch& search,
                                       std::span<const uint64_t> refusingHosts);
// The rule of a league room this machine creates, starting the search at `start` (0..4).
[[nodiscard]] uint8_t PickNewLeagueRoomRule(const LeagueSearch& search, uint32_t start);

}  // namespace app::net
