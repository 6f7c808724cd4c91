#pragma once
#include <cstdint>

#include "src/network/league/league_records.h"

namespace app::net {

// What a time-out report needs of a rated league match: whether one runs, its saved league
// record and the matching object's end of the match. The league matching fills it and hands
// it to the network manager; without one a time-out is only reported.
class LeagueTimeoutLink {
public:
    virtual ~LeagueTimeoutLink() = default;
    [[nodiscard]] virtual bool IsInRatedLeagueMatch() const = 0;
    // The saved league record of the match's rule; null when there is none.
    [[nodiscard]] virtual LeagueRecord* GetSavedLeagueRecord() = 0;
    virtual void FinishMatch(uint8_t first, uint8_t second, uint8_t third) = 0;
};

// The league side of a time-out in a rated match whose record says it is under way: the
// player's setup word (the u16 whose bit 14 marks the winner) keeps the match as won, unless
// this machine hitched (a frame longer than a second just before), which clears the bit; a
// time-out not of this machine's making also raises the record's rating by 32 (at most
// 9,999); then the matching object finishes the match. Answers whether it applied.
bool SettleLeagueTimeout(LeagueTimeoutLink* link, uint16_t* setupWord, bool afterLongFrame);

}  // namespace app::net
