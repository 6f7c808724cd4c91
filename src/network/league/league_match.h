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
};

// The kind of the coming match from this machine's card and its opponent's (the other player
// number of the pair); normal when either card is missing.
[[nodiscard]] LeagueMatchKind DecideLeagueMatchKind(const BaseMatching& matching);

// The start of a rated match (nothing in a club room): with `save` the record of the match's
// rule is marked in match, the save written and the rule's statistic marked in match; the
// match kind is decided.
void BeginRatedMatch(const BaseMatching& matching, bool save, RatedMatchState& state);

struct RatedMatchEnd {
    bool counted = false;       // the result counts (the match was played out)
    bool won = false;           // this machine's setup has the winner bit
    bool keepInMatch = false;
    bool lowerCountdown = false;
    uint16_t ownK = 1;
    uint16_t opponentK = 1;
    bool movesStyleLevel = false;
    bool playedFourBlock = false;
};
// The end of a rated match: the in-match byte cleared, the result update run when counted,
// the counters of the network save block moved, the save written and the statistic set back.
void FinishRatedMatch(const BaseMatching& matching, RatedMatchState& state, const RatedMatchEnd& end);

}  // namespace app::net
