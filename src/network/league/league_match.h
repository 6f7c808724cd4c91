#pragma once
#include <cstdint>

#include "src/network/league/league_rating.h"

namespace app::net {

class BaseMatching;

// Where a member's player card sits in its published user record.
inline constexpr uint32_t kPlayerCardOffset = 36;

// The 44-byte player card of this machine for league rule `rule`, from the saved league block.
void FillPlayerCard(uint8_t card[kPlayerCardSize], int32_t rule);

// What a rated match keeps between its begin and its end.
struct RatedMatchState {
    LeagueMatchKind kind = LeagueMatchKind::Normal;
    int32_t rule = 0;
    bool begun = false;
    // The league statistic marked in match at the begin (-1: none) and the rating it held.
    int32_t statIndex = -1;
    uint16_t statBase = 0;
};

// The kind of the coming match from this machine's card and its opponent's (the other player
// number of the pair); normal when either card is missing.
[[nodiscard]] LeagueMatchKind DecideLeagueMatchKind(const BaseMatching& matching);

// The start of a rated match (nothing in a club room): with `save` the record of the match's
// rule is marked in match; the match kind is decided.
void BeginRatedMatch(const BaseMatching& matching, bool save, RatedMatchState& state);
// Marks the statistic of the match's rule in match with the record's rating, so that a match
// that never finishes is still seen at the next sign-in, and notes which one it was.
void MarkRatedMatchStatistic(RatedMatchState& state);
// Sets the noted statistic back to the record's (new) rating, no longer in match, and forgets it.
void ClearRatedMatchStatistic(RatedMatchState& state);

struct RatedMatchEnd {
    bool counted = false;       // the result counts (the match was played out)
    bool won = false;           // this machine's setup has the winner bit
    bool keepInMatch = false;
    bool lowerCountdown = false;
    uint16_t ownK = 1;
    uint16_t opponentK = 1;
    bool movesStyleLevel = false;
    bool playedFourBlock = false;
    bool spectator = false;     // this machine watched the match
};
// The end of a match in the league's books: in a rated match the in-match byte is cleared and,
// when counted, the result update run and the rule's counters moved; a counted club-room game
// moves the club counters instead. The block is stored; writing the save is the caller's.
void FinishRatedMatch(const BaseMatching& matching, RatedMatchState& state, const RatedMatchEnd& end);

}  // namespace app::net
