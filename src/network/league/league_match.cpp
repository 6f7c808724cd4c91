#include "src/network/league/league_match.h"

#include <cstring>

#include "src/game/state/game_state.h"
#include "src/network/league/league_save.h"
#include "src/network/league/league_statistics.h"
#include "src/network/matching/base_matching.h"
#include "src/network/wire.h"
#include "src/system/platform_wrapper.h"

namespace app::net {

namespace {

constexpr uint32_t kRatedRuleWinsOffset = 0xA2;
constexpr uint32_t kRatedFinishedOffset = 0xA4;
constexpr uint32_t kRatedRuleStride = 4;
constexpr uint32_t kRatedStreakOffset = 0xBE;
constexpr uint32_t kRatedCardRating = 16;

uint8_t* RatedSaveBytes() { return reinterpret_cast<uint8_t*>(GetPrimarySaveSecond()); }

bool ReadRatedCard(const BaseMatching& matching, int32_t playerNo, uint8_t card[kPlayerCardSize]) {
    UserRecord record{};
    if (playerNo < 0 || !matching.GetMemberData(playerNo, &record)) return false;
    std::memcpy(card, record.bytes + kPlayerCardOffset, kPlayerCardSize);
    return true;
}

int32_t RatedOpponent(int32_t own) { return own ^ 1; }

}  // namespace

void FillPlayerCard(uint8_t card[kPlayerCardSize], int32_t rule) {
    std::memset(card, 0, kPlayerCardSize);
    const LeagueBlock block = ReadSavedLeagueBlock();
    const LeagueRecord& record = block.records[rule >= 0 && rule < kLeagueRuleCount ? rule : 0];
    const auto* main = reinterpret_cast<const uint8_t*>(GetPrimarySaveMain());
    const uint32_t kind = rule >= 1 && rule <= 3 ? static_cast<uint32_t>(rule) : 0;
    card[0] = main[72];
    card[2] = record.bytes[league::kLeagueByte];
    card[4] = IsValidRegionCode(static_cast<int8_t>(block.regionCode)) ? block.regionCode : 0;
    card[5] = record.bytes[league::kClass];
    wire::PutU32(card + 8, GetNetworkSettingValue2(kind));
    wire::PutU32(card + 12, GetNetworkSettingValue(kind));
    wire::PutU16(card + kRatedCardRating, record.Rating());
    wire::PutU16(card + 18, record.U16(league::kGamesPlayed));
    wire::PutU16(card + 20, record.U16(league::kClassWins));
    wire::PutU16(card + 22, record.U16(league::kClassLosses));
    wire::PutU16(card + 24, record.bytes[league::kLossStreak]);
    card[26] = record.bytes[league::kTopClass];
    card[27] = IsValidRegionCode(static_cast<int8_t>(block.regionCode)) ? 0 : block.countryCode;
    card[28] = record.bytes[league::kBestTier];
    wire::PutU32(card + 36, GetSpectatorCount());
    card[40] = static_cast<uint8_t>(GetZeroSpectatorMatches());
}

LeagueMatchKind DecideLeagueMatchKind(const BaseMatching& matching) {
    const int32_t own = matching.GetOwnPlayerNo();
    uint8_t ownCard[kPlayerCardSize];
    uint8_t opponentCard[kPlayerCardSize];
    if (!ReadRatedCard(matching, own, ownCard) || !ReadRatedCard(matching, RatedOpponent(own), opponentCard)) {
        return LeagueMatchKind::Normal;
    }
    return GetMatchKind(ownCard, opponentCard);
}

void BeginRatedMatch(const BaseMatching& matching, bool save, RatedMatchState& state) {
    if (matching.GetClubRoomFlag() != 0) return;
    state.rule = GetMatchLeagueRuleIndex();
    LeagueBlock block = ReadSavedLeagueBlock();
    LeagueRecord& record = block.records[state.rule];
    if (save) {
        BeginLeagueMatch(record);
        StoreLeagueBlock(block);
        (void)WriteNetworkSave();
        (void)PlatformWrapper::SetStat(kFirstLeagueStat + static_cast<uint32_t>(state.rule),
                                       kLeagueStatValid | kLeagueStatInMatch | record.Rating());
    }
    state.kind = DecideLeagueMatchKind(matching);
    state.begun = true;
}

void FinishRatedMatch(const BaseMatching& matching, RatedMatchState& state, const RatedMatchEnd& end) {
    if (matching.GetClubRoomFlag() != 0 || !state.begun) return;
    LeagueBlock block = ReadSavedLeagueBlock();
    LeagueRecord& record = block.records[state.rule];
    FinishLeagueMatch(record, end.keepInMatch, end.lowerCountdown);
    uint8_t* save = RatedSaveBytes();
    const uint32_t rule = static_cast<uint32_t>(state.rule);
    if (end.counted) {
        const uint32_t finishedAt = kRatedFinishedOffset + kRatedRuleStride * rule;
        wire::PutU16(save + finishedAt, static_cast<uint16_t>(RaiseCapped(wire::GetU16(save + finishedAt), kMaxLeagueCount)));
        LeagueCounters counters;
        for (uint32_t r = 0; r < kLeagueRuleCount; ++r) {
            counters.ruleWins[r] = wire::GetU16(save + kRatedRuleWinsOffset + kRatedRuleStride * r);
        }
        counters.winningStreak = wire::GetU16(save + kRatedStreakOffset);
        LeagueMatchOutcome outcome;
        outcome.won = end.won;
        outcome.ownK = end.ownK;
        outcome.opponentK = end.opponentK;
        outcome.kind = state.kind;
        outcome.movesStyleLevel = end.movesStyleLevel;
        outcome.playedFourBlock = end.playedFourBlock;
        uint8_t card[kPlayerCardSize];
        if (ReadRatedCard(matching, RatedOpponent(matching.GetOwnPlayerNo()), card)) {
            outcome.opponentKnown = true;
            outcome.opponentRating = wire::GetU16(card + kRatedCardRating);
        }
        ApplyLeagueResult(block, state.rule, outcome, counters);
        for (uint32_t r = 0; r < kLeagueRuleCount; ++r) {
            wire::PutU16(save + kRatedRuleWinsOffset + kRatedRuleStride * r, counters.ruleWins[r]);
        }
        wire::PutU16(save + kRatedStreakOffset, counters.winningStreak);
    }
    StoreLeagueBlock(block);
    (void)WriteNetworkSave();
    (void)PlatformWrapper::SetStat(kFirstLeagueStat + rule, kLeagueStatValid | block.records[state.rule].Rating());
    state.begun = false;
}

}  // namespace app::net
