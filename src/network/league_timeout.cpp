#include "src/network/league_timeout.h"

#include <algorithm>

namespace app::net {
namespace {

constexpr uint16_t kTimeoutWinnerBit = 1u << 14;
constexpr uint16_t kTimeoutRatingBonus = 32;
constexpr uint16_t kTimeoutRatingCeiling = 9999;
constexpr uint8_t kTimeoutFinishThird = 1;

}  // namespace

bool SettleLeagueTimeout(LeagueTimeoutLink* link, uint16_t* setupWord, bool afterLongFrame) {
    if (link == nullptr || !link->IsInRatedLeagueMatch()) return false;
    LeagueRecord* record = link->GetSavedLeagueRecord();
    if (record == nullptr || record->bytes[league::kInMatch] == 0) return false;
    if (setupWord != nullptr) {
        *setupWord = afterLongFrame ? static_cast<uint16_t>(*setupWord & ~kTimeoutWinnerBit)
                                    : static_cast<uint16_t>(*setupWord | kTimeoutWinnerBit);
    }
    if (!afterLongFrame) {
        const uint32_t raised = static_cast<uint32_t>(record->Rating()) + kTimeoutRatingBonus;
        record->SetRating(static_cast<uint16_t>(std::min<uint32_t>(raised, kTimeoutRatingCeiling)));
    }
    link->FinishMatch(0, 0, kTimeoutFinishThird);
    return true;
}

}  // namespace app::net
