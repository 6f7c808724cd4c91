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
constexpr uint32_t kClubWinsOffset = 0xB2;
constexpr uint32_t kClubGamesOffset = 0xB4;
// The game kind whose club games are not counted.
constexpr int32_t kUncountedClubGameKind = 6;

uint8_t* RatedSaveBytes() { return reinterpret_cast<uint8_t*>(GetPrimarySaveSecond()); }

bool ReadRatedCard(const BaseMatching& matching, int32_t playerNo, uint8_t card[kPlayerCardSize]) {
    UserRecord record{};
    if (playerNo < 0 || !matching.GetMemberData(playerNo, &record)) return false;
    std::memcpy(card, record.bytes + kPlayerCardOffset, kPlayerCardSize);
    return true;
}

int32_t RatedOpponent(int32_t own) { return own ^ 1; }

// A counter of the save rises by one, up to the counters' limit.
void RaiseRatedCounter(uint8_t* save, uint32_t offset) {
    const uint16_t value = wire::GetU16(save + offset);
    if (value < kMaxLeagueCount) wire::PutU16(save + offset, static_cast<uint16_t>(value + 1));
}

void CountClubGame(const RatedMatchEnd& end) {
    if (GetGameState()->gameKind == kUncountedClubGameKind || end.spectator) return;
    uint8_t* save = RatedSaveBytes();
    RaiseRatedCounter(save, kClubGamesOffset);
    if (end.won) RaiseRatedCounter(save, kClubWinsOffset);
}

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
    }
    state.kind = DecideLeagueMatchKind(matching);
    state.begun = true;
}

void MarkRatedMatchStatistic(RatedMatchState& state) {
    state.statIndex = GetMatchLeagueRuleIndex();
    state.statBase = ReadSavedLeagueBlock().records[state.statIndex].Rating();
    (void)PlatformWrapper::SetStat(kFirstLeagueStat + static_cast<uint32_t>(state.statIndex),
                                   kLeagueStatValid | kLeagueStatInMatch | state.statBase);
}

void ClearRatedMatchStatistic(RatedMatchState& state) {
    if (state.statIndex < 0 || state.statIndex >= kLeagueRuleCount) return;
    const uint16_t rating = ReadSavedLeagueBlock().records[state.statIndex].Rating();
    (void)PlatformWrapper::SetStat(kFirstLeagueStat + static_cast<uint32_t>(state.statIndex),
                                   kLeagueStatValid | rating);
    state.statIndex = -1;
}

void FinishRatedMatch(const BaseMatching& matching, RatedMatchState& state, const RatedMatchEnd& end) {
    if (matching.GetClubRoomFlag() != 0) {
        if (end.counted) CountClubGame(end);
        return;
    }
    if (!state.begun) return;
    LeagueBlock block = ReadSavedLeagueBlock();
    LeagueRecord& record = block.records[state.rule];
    FinishLeagueMatch(record, end.keepInMatch, end.lowerCountdown);
    uint8_t* save = RatedSaveBytes();
    const uint32_t rule = static_cast<uint32_t>(state.rule);
    if (end.counted) {
        RaiseRatedCounter(save, kRatedFinishedOffset + kRatedRuleStride * rule);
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
    state.begun = false;
}

}  // namespace app::net
