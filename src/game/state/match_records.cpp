#include "src/game/state/match_records.h"

#include "src/system/rich_presence.h"
#include "src/system/stats.h"
#include "src/system/trophy_system.h"

namespace {

constexpr uint16_t kHandicapMask = 0x7;
constexpr uint16_t kComputerIdentityMask = 0x78;
constexpr uint16_t kOneUserOpponent = 0x200;
constexpr uint16_t kWinnerBit = 0x4000;
constexpr int32_t kRoomLink = 1;
constexpr int32_t kLeagueLink = 2;
// The categories the games-played counters feed, and those of online wins.
constexpr uint32_t kPlayedCategories[] = {1, 3, 4};
constexpr uint32_t kOnlineWinCategories[] = {7, 8};
// The rule variant whose online games count no wins.
constexpr int32_t kBossBattleKind = 6;

// The seat of the primary user: the local seat online, the first pad's seat otherwise.
uint32_t PrimarySeat(const GameState::MatchSettings& settings) {
    const bool online = settings.link == kRoomLink || settings.link == kLeagueLink;
    return online ? settings.localPlayerIndex : 0;
}

uint32_t SeatCount(const GameState::MatchSettings& settings) {
    return settings.playerCount < GameState::kPlayerCount ? settings.playerCount : GameState::kPlayerCount;
}

}  // namespace

bool SaveMatchRecorder::IsHumanSeat(const GameState::PlayerSetup& setup) {
    return (setup.control & (kComputerIdentityMask | kOneUserOpponent)) == 0;
}

StatsMatchStart SaveMatchRecorder::MakeStatsMatchStart(const GameState& state) {
    const GameState::MatchSettings& settings = state.matchSettings;
    StatsMatchStart match;
    match.playContext = static_cast<uint32_t>(settings.playContext);
    match.link = static_cast<uint32_t>(settings.link);
    match.gameKind = static_cast<uint32_t>(settings.gameKind);
    match.playerCount = SeatCount(settings);
    for (uint32_t seat = 0; seat < match.playerCount; ++seat) {
        const uint16_t control = state.playerSetups[seat].control;
        match.players[seat].person = (control & kComputerIdentityMask) == 0;
        match.players[seat].handicap = control & kHandicapMask;
    }
    match.localPlayer = settings.localPlayerIndex;
    match.onlineSessionFlag = settings.onlineSessionFlag != 0;
    return match;
}

uint32_t SaveMatchRecorder::WinnerMask(const GameState& state) {
    uint32_t mask = 0;
    for (uint32_t seat = 0; seat < SeatCount(state.matchSettings); ++seat) {
        if ((state.playerSetups[seat].control & kWinnerBit) != 0) mask |= 1u << seat;
    }
    return mask;
}

void SaveMatchRecorder::OnMatchStart(const GameState& state) {
    if (stats_ != nullptr) stats_->Update(MakeStatsMatchStart(state));
}

void SaveMatchRecorder::OnSessionsBegin() {
    if (stats_ != nullptr) stats_->BeginSessions();
}

void SaveMatchRecorder::OnSessionsEnd() {
    if (stats_ != nullptr) stats_->EndSessions();
}

void SaveMatchRecorder::OnMatchFlush() {
    if (stats_ != nullptr) stats_->Flush();
}

void SaveMatchRecorder::OnMatchResult(const GameState& state, bool aborted, const Totals& totals) {
    if (stats_ != nullptr) stats_->ReportUser(aborted, WinnerMask(state));
    if (!aborted) RecordTrophies(state, totals);
}

void SaveMatchRecorder::OnPublishPresence() { RichPresence::GetInstance().Publish(); }

void SaveMatchRecorder::RecordTrophies(const GameState& state, const Totals& totals) {
    TrophySystem* trophies = TrophySystem::GetInstance();
    if (trophies == nullptr) return;
    const GameState::MatchSettings& settings = state.matchSettings;
    const bool replay = settings.link == kReplayLink;

    // Online, a win of the local seat counts as a league win, or a club win in a session that
    // says so.
    if (settings.link == kLeagueLink && settings.gameKind != kBossBattleKind) {
        const uint32_t local = settings.localPlayerIndex;
        if (local < SeatCount(settings) && (state.playerSetups[local].control & kWinnerBit) != 0) {
            TrophySystem::CountOnlineWin(settings.onlineSessionFlag == 0);
        }
        for (uint32_t category : kOnlineWinCategories) trophies->CheckTrophies(category);
    }

    // The play counters live in the primary user's save only, so only that user's seat adds
    // its totals (two local players would otherwise count twice into one record).
    const uint32_t primary = PrimarySeat(settings);
    if (!replay && primary < SeatCount(settings) && IsHumanSeat(state.playerSetups[primary]) &&
        totals.seats[primary] != nullptr) {
        TrophySystem::AddMatchTotals(totals.seats[primary]);
        for (uint32_t category = kFirstTotalsCategory; category <= kLastTotalsCategory; ++category) {
            trophies->CheckTrophies(category);
        }
    }

    bool anyHuman = false;
    for (uint32_t seat = 0; seat < SeatCount(settings); ++seat) {
        anyHuman = anyHuman || IsHumanSeat(state.playerSetups[seat]);
    }
    if (anyHuman && !replay && settings.playContext != kDemoContext) {
        TrophySystem::CountPlayedGame(settings.gameKind);
    }
    for (uint32_t category : kPlayedCategories) trophies->CheckTrophies(category);
}
