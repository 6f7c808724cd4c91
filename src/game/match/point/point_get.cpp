#include "src/game/match/point/point_get.h"

#include <algorithm>

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/state/game_state.h"

namespace Gumo::PointGet {
namespace {

constexpr int32_t kLinkLeague = 2;
constexpr int32_t kContextVersusVariant = 5;
constexpr int32_t kContextOnlineVersus = 2;
constexpr int32_t kContextRoom = 1;
constexpr int32_t kContextLocal = 0;
constexpr int32_t kContextStory = 8;
constexpr uint32_t kCategoryCap = 100;
constexpr uint32_t kTeamShift = 10;
constexpr uint32_t kTeamMask = 0xF;
constexpr uint32_t kMaxTeamId = 4;

bool IsSoloKind(int32_t kind) { return kind == 0 || (kind >= 10 && kind <= 14); }

uint32_t BestChainPoints(const PointInputs& in) {
    uint32_t best = 0;
    for (uint32_t p = 0; p < in.playerCount && p < in.maxChain.size(); ++p) {
        if (in.maxChain[p] > 1) best = std::max<uint32_t>(best, (in.maxChain[p] - 1u) * 5u);
    }
    return best;
}

uint32_t FoundationPoints(const PointInputs& in, bool consolation) {
    if (consolation) return in.link == kLinkLeague ? 5 : 1;
    if (in.link == kLinkLeague) return 20;
    if (IsSoloKind(in.gameKind) || in.playContext == kContextLocal || in.playContext == kContextRoom) return 10;
    if (in.playContext == kContextOnlineVersus) return std::min(in.count * 10u, kCategoryCap);
    if (in.playContext == kContextStory) return in.stagePoints;
    return 0;
}

}  // namespace

DisplayType ChooseDisplayType(int32_t playContext, int32_t link, bool leagueExempt) {
    if (playContext == kContextVersusVariant) return kTypeNormalVariant;
    if (link != kLinkLeague) return kTypeNormal;
    return leagueExempt ? kTypeNormal : kTypeLeague;
}

std::array<uint32_t, 4> ComputePoints(const PointInputs& in) {
    std::array<uint32_t, 4> points{};
    const bool solo = IsSoloKind(in.gameKind);
    const bool localMulti = in.playContext == kContextRoom && !in.internetSession;
    const bool consolation = !in.won && !solo && in.playContext != kContextOnlineVersus;
    points[kFoundations] = FoundationPoints(in, consolation);
    if (localMulti) {
        points[kChain] = BestChainPoints(in);
    } else if (!consolation && in.localPlayer < in.maxChain.size()) {
        const uint8_t chain = in.maxChain[in.localPlayer];
        points[kChain] = chain > 1 ? std::min((chain - 1u) * 5u, kCategoryCap) : 0;
    }
    if (!consolation) {
        uint32_t sum = 0;
        if (in.playContext == kContextRoom) {
            for (uint32_t p = 0; p < in.playerCount && p < in.allClearSum.size(); ++p) sum += in.allClearSum[p];
        } else if (in.localPlayer < in.allClearSum.size()) {
            sum = in.allClearSum[in.localPlayer];
        }
        points[kAllClear] = std::min(sum * 10u, kCategoryCap);
    }
    points[kTotal] = points[kFoundations] + points[kChain] + points[kAllClear];
    return points;
}

PointInputs CollectPointInputs(bool won, uint32_t count, bool* haveManager) {
    PointInputs in;
    const GameState::MatchSettings* settings = GetGameState();
    in.playContext = settings->playContext;
    in.link = settings->link;
    in.gameKind = settings->gameKind;
    in.won = won;
    in.count = count;
    in.localPlayer = settings->localPlayerIndex;
    const NetPlay* relay = NetPlay::GetCurrent();
    in.internetSession = relay != nullptr && relay->GetPort() != nullptr && relay->GetPort()->IsInternetSession();
    const Manager* manager = Manager::GetCurrent();
    if (haveManager) *haveManager = manager != nullptr;
    if (manager == nullptr) return in;
    in.playerCount = std::min<uint32_t>(manager->GetPlayerCount(), 4);
    for (uint32_t p = 0; p < in.playerCount; ++p) {
        in.maxChain[p] = manager->GetMaxChain(p);
        in.allClearSum[p] = manager->GetAllClearSum(p);
    }
    return in;
}

uint16_t AddToSavedPointTotal(uint32_t points) {
    uint8_t* block = GetUnlockFlags();
    if (block == nullptr) return 0;
    const uint32_t old = static_cast<uint32_t>(block[0]) | (static_cast<uint32_t>(block[1]) << 8);
    const uint16_t total = static_cast<uint16_t>(std::min(old + points, kMaxPointTotal));
    block[0] = static_cast<uint8_t>(total);
    block[1] = static_cast<uint8_t>(total >> 8);
    return total;
}

SetTeams BuildTeams(const uint16_t* setupWords, uint32_t playerCount) {
    SetTeams teams;
    uint32_t idsInUse = 0;
    for (uint32_t p = 0; p < playerCount; ++p) {
        const uint32_t team = (setupWords[p] >> kTeamShift) & kTeamMask;
        if (team >= 1 && team <= kMaxTeamId) idsInUse |= 1u << team;
    }
    uint32_t count = 0;
    for (uint32_t bits = idsInUse; bits != 0; bits &= bits - 1) ++count;
    teams.teamCount = static_cast<int32_t>(std::max(count, 2u));
    for (uint32_t p = 0; p < playerCount; ++p) {
        const int32_t team = static_cast<int32_t>((setupWords[p] >> kTeamShift) & kTeamMask);
        for (int32_t e = 0; e < teams.teamCount; ++e) {
            SetTeam& entry = teams.entries[static_cast<size_t>(e)];
            const bool free = entry.teamId == -1;
            const bool same = team != 0 && entry.teamId == team;
            if (!free && !same) continue;
            if (free) entry.teamId = team;
            if (entry.memberCount < entry.members.size()) entry.members[entry.memberCount++] = static_cast<int32_t>(p);
            break;
        }
    }
    return teams;
}

std::string WindowLayoutName(const SetTeams& teams) {
    std::string name = "PRM";
    for (int32_t e = 0; e < teams.teamCount && e < 4; ++e) {
        name += '_';
        name.append(teams.entries[static_cast<size_t>(e)].memberCount, '1');
    }
    return name;
}

uint32_t DigitCount(uint32_t reference) { return reference >= 100 ? 3 : reference >= 10 ? 2 : 1; }

uint32_t ClassFlagIndex(uint32_t leagueClass) {
    if (leagueClass >= 4 && leagueClass <= 6) return 2;
    if (leagueClass >= 7 && leagueClass <= 9) return 3;
    if (leagueClass >= 10 && leagueClass <= 12) return 4;
    if (leagueClass == 13) return 5;
    if (leagueClass == 14) return 6;
    if (leagueClass == 15) return 7;
    return 1;
}

uint32_t LeagueSound(uint32_t resultKind, bool won) {
    constexpr uint32_t kRankUp = 88;
    constexpr uint32_t kRankKeep = 89;
    constexpr uint32_t kRankDown = 90;
    if (resultKind == 1) return won ? kRankUp : kRankDown;
    if (resultKind == 2) return won ? kRankDown : kRankKeep;
    return 0;
}

bool WindowState::OnDecide() {
    if (state_ < 2) {
        state_ = 2;
        return true;
    }
    if (state_ < ReadyState()) {
        // The first frames of the shown window take no decide at all.
        if (inputDelay_ > 0) return false;
        state_ = ReadyState();
        return true;
    }
    return true;
}

bool WindowState::Update() {
    if (kind_ == kSetMatch && state_ == 2) {
        if (++countUpFrames_ > kCountUpDelay) {
            state_ = 3;
            return true;
        }
        return false;
    }
    if (state_ != DelayState()) return false;
    if (kind_ == kNormal && severalSets_) {
        state_ = ReadyState();
        return false;
    }
    if (inputDelay_ > 0) --inputDelay_;
    if (kind_ == kLeague) {
        if (++frameCounter_ > kLeagueWait) {
            state_ = ReadyState();
            frameCounter_ = 0;
        }
        return false;
    }
    if (!waitForInput_ && ++frameCounter_ > kNormalWait) state_ = ReadyState();
    return false;
}

}  // namespace Gumo::PointGet
