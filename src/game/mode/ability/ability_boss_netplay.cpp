#include "src/game/mode/ability/ability_boss_netplay.h"

#include <algorithm>
#include <cmath>

namespace app::ability {

namespace {

constexpr std::array<std::string_view, 11> kBossEventNames = {
    "DAMAGE_TO_BOSS", "STATUS_CHANGED", "WIN",       "LOSE",
    "CHANCE_TIME_START", "CHANCE_TIME_END", "USE_SKILL", "REVIVAL_TIME",
    "START_PARAMETER", "CHANGE_GAME_STATE", "REVIVE",
};

constexpr uint8_t kSkillHealLow = 22;
constexpr uint8_t kSkillHealHigh = 24;
constexpr uint8_t kSkillStatusRecovery = 31;
constexpr int kLocalPlayer = 0;
constexpr int kBossPlayer = 1;
constexpr int kDamageKindGarbage = 0;
constexpr int32_t kMaxChanceValue = 0xFFFF;

int32_t Bound(int32_t value, int32_t low, int32_t high) { return std::clamp(value, low, high); }

}  // namespace

std::string_view BossRelayEventName(uint32_t type) {
    return type < kBossEventNames.size() ? kBossEventNames[type] : std::string_view("UNKNOWN");
}

AbilityBossNetplay::AbilityBossNetplay(BossRelayLink& link, int memberCount)
    : link_(link), memberCount_(std::clamp(memberCount, 0, kMaxPlayers)) {
    for (BossRelayPlayer& player : players_) player.events.reserve(kReservedEvents);
    ResetPlayers(false);
}

void AbilityBossNetplay::Setup(int localIndex) {
    localIndex_ = (localIndex >= 0 && localIndex < kMaxPlayers) ? localIndex : 0;
    ResetPlayers(true);
}

void AbilityBossNetplay::ClearBattleState() {
    std::lock_guard guard(lock_);
    battleState_ = kBossRelayPlaying;
}

void AbilityBossNetplay::ResetPlayers(bool keep) {
    std::lock_guard guard(lock_);
    int32_t nextVoice = 2;
    for (int i = 0; i < kMaxPlayers; ++i) {
        BossRelayPlayer& player = players_[static_cast<size_t>(i)];
        player.state = kBossRelayPlaying;
        player.chanceActive = 0;
        player.chanceValue = 0;
        if (!keep) {
            player.hp = 0;
            player.mp = 0;
        }
        player.events.clear();
        player.voiceSlot = (i == localIndex_) ? -1 : (localIndex_ < 0 ? -1 : nextVoice++);
    }
    battleState_ = kBossRelayPlaying;
}

void AbilityBossNetplay::SetHpMp(int player, int32_t hp, int32_t mp) {
    if (!IsIndex(player)) return;
    players_[static_cast<size_t>(player)].hp = hp;
    players_[static_cast<size_t>(player)].mp = mp;
}

void AbilityBossNetplay::Send(uint32_t type, int32_t value1, int32_t value2) {
    if (!link_.IsOnline()) return;
    if (!link_.SendDataEvent(localIndex_, BossRelayEvent{type, value1, value2})) link_.NotifyTimeout();
}

void AbilityBossNetplay::ReportUseSkill(uint8_t skillId, int32_t value) { Send(kBossEventUseSkill, skillId, value); }

void AbilityBossNetplay::ReportStatus() {
    BossRelayPlayer& local = Local();
    local.hp = link_.GetHp(kLocalPlayer);
    local.mp = link_.GetMp(kLocalPlayer);
    Send(kBossEventStatusChanged, local.hp, local.mp);
}

void AbilityBossNetplay::OnFinishChanceTime() {
    Local().chanceActive = 0;
    Send(kBossEventChanceTimeEnd);
}

void AbilityBossNetplay::OnStartChanceTime(uint16_t value) {
    Local().chanceValue = value;
    Local().chanceActive = 1;
    Send(kBossEventChanceTimeStart, value);
}

void AbilityBossNetplay::OnRevivalTime(int player, int32_t seconds) {
    if (player == localIndex_) Send(kBossEventRevivalTime, seconds);
}

void AbilityBossNetplay::OnRevive(int player) {
    if (player != kLocalPlayer) return;
    Send(kBossEventRevive);
    if (Local().state != kBossRelayWon) Local().state = kBossRelayPlaying;
}

void AbilityBossNetplay::OnHpOrMpChanged(int player) {
    if (player == kLocalPlayer) ReportStatus();
}

void AbilityBossNetplay::OnDamage(int player, int32_t damage, uint8_t source) {
    if (player == kBossPlayer) {
        if (link_.GetHp(kBossPlayer) < 1) {
            Local().state = kBossRelayWon;
            Send(kBossEventWin);
        }
        // Damage the relay applied for a peer carries that peer's index and is not echoed.
        if (source == kNoDamageSource) Send(kBossEventDamageToBoss, damage);
    } else if (player == kLocalPlayer) {
        ReportStatus();
        if (Local().hp <= 0 && Local().state != kBossRelayWon) {
            Local().state = kBossRelayLost;
            Send(kBossEventLose);
        }
    }
}

bool AbilityBossNetplay::Sanitize(int player, BossRelayEvent& event) const {
    switch (event.type) {
    case kBossEventDamageToBoss:
        return event.value1 <= kMaxPeerDamage;
    case kBossEventStatusChanged:
        event.value1 = Bound(event.value1, 0, kMaxPeerStat);
        event.value2 = Bound(event.value2, 0, kMaxPeerStat);
        return true;
    case kBossEventChanceTimeStart:
        return event.value1 >= 0 && event.value1 <= kMaxChanceValue;
    case kBossEventUseSkill:
        event.value2 = Bound(event.value2, 0, kMaxPeerStat);
        return true;
    case kBossEventRevivalTime:
        event.value1 = Bound(event.value1, 0, kMaxPeerSeconds);
        return true;
    case kBossEventChangeGameState:
        // Only the machine that decides the battle may announce its end.
        return player == link_.HostIndex() &&
               (event.value1 == kBossRelayWon || event.value1 == kBossRelayLost);
    case kBossEventWin:
    case kBossEventLose:
    case kBossEventChanceTimeEnd:
    case kBossEventRevive:
        return true;
    default:
        return false;
    }
}

bool AbilityBossNetplay::ReceiveEvent(int player, const BossRelayEvent& event) {
    std::lock_guard guard(lock_);
    if (!IsRemote(player)) return false;
    BossRelayEvent bounded = event;
    if (!Sanitize(player, bounded)) return false;
    std::vector<BossRelayEvent>& queue = players_[static_cast<size_t>(player)].events;
    if (queue.size() >= kMaxQueuedEvents) return false;
    queue.push_back(bounded);
    return true;
}

void AbilityBossNetplay::ApplyRemoteSkill(const BossRelayEvent& event) {
    if (Local().state == kBossRelayWon || Local().state == kBossRelayLost) return;
    const auto skillId = static_cast<uint8_t>(event.value1 & 0xFF);
    if (skillId >= kSkillHealLow && skillId <= kSkillHealHigh) {
        const double healed = std::trunc(static_cast<double>(event.value2) * link_.HealOtherPlayerReductionRate());
        link_.Heal(kLocalPlayer, static_cast<int32_t>(healed));
    } else if (skillId == kSkillStatusRecovery) {
        link_.ResetStatusDisplay(kLocalPlayer);
        link_.ResetBossTimers(kBossPlayer);
    }
    link_.PlaySkillSe(skillId);
}

void AbilityBossNetplay::Apply(int player, const BossRelayEvent& event) {
    BossRelayPlayer& record = players_[static_cast<size_t>(player)];
    switch (event.type) {
    case kBossEventDamageToBoss:
        if (event.value1 >= 1) link_.ApplyDamage(kBossPlayer, event.value1, kDamageKindGarbage, player);
        break;
    case kBossEventStatusChanged:
        record.hp = event.value1;
        record.mp = event.value2;
        link_.ChangeStatus(player, static_cast<uint32_t>(record.hp), static_cast<uint32_t>(record.mp));
        break;
    case kBossEventWin: record.state = kBossRelayWon; break;
    case kBossEventLose: record.state = kBossRelayLost; break;
    case kBossEventChanceTimeStart:
        record.chanceActive = 1;
        record.chanceValue = static_cast<uint16_t>(event.value1);
        break;
    case kBossEventChanceTimeEnd: record.chanceActive = 0; break;
    case kBossEventUseSkill: ApplyRemoteSkill(event); break;
    case kBossEventRevivalTime: link_.PlayerRevivalTime(player, event.value1); break;
    case kBossEventChangeGameState: battleState_ = static_cast<uint32_t>(event.value1); break;
    case kBossEventRevive:
        if (record.voiceSlot >= 0) link_.PlayRevivalVoice(player, record.voiceSlot);
        if (record.state != kBossRelayWon) record.state = kBossRelayPlaying;
        break;
    default: break;
    }
}

void AbilityBossNetplay::Update() {
    std::lock_guard guard(lock_);
    for (int p = 0; p < memberCount_; ++p) {
        if (p == localIndex_) continue;
        std::vector<BossRelayEvent>& queue = players_[static_cast<size_t>(p)].events;
        for (const BossRelayEvent& event : queue) Apply(p, event);
        queue.clear();
    }
    Decide();
}

void AbilityBossNetplay::Decide() {
    if (battleState_ != kBossRelayPlaying) return;
    if (link_.HasMatching()) {
        const bool host = link_.IsHost();
        if (!link_.IsLobbyOwnerKnown()) link_.NotifyTimeout();
        if (!host) return;
    }
    bool everyoneLost = true;
    for (int p = 0; p < memberCount_; ++p) {
        const uint32_t state = players_[static_cast<size_t>(p)].state;
        if (state == kBossRelayWon) {
            battleState_ = kBossRelayWon;
            break;
        }
        if (state != kBossRelayLost) everyoneLost = false;
    }
    if (battleState_ == kBossRelayPlaying) {
        if (!everyoneLost) return;
        battleState_ = kBossRelayLost;
    }
    Send(kBossEventChangeGameState, static_cast<int32_t>(battleState_));
}

uint32_t AbilityBossNetplay::GetPlayerState(int player) const {
    return IsIndex(player) ? players_[static_cast<size_t>(player)].state : kBossRelayPlaying;
}
bool AbilityBossNetplay::IsChanceActive(int player) const {
    return IsIndex(player) && players_[static_cast<size_t>(player)].chanceActive != 0;
}
uint16_t AbilityBossNetplay::GetChanceValue(int player) const {
    return IsIndex(player) ? players_[static_cast<size_t>(player)].chanceValue : 0;
}
int32_t AbilityBossNetplay::GetHp(int player) const { return IsIndex(player) ? players_[static_cast<size_t>(player)].hp : 0; }
int32_t AbilityBossNetplay::GetMp(int player) const { return IsIndex(player) ? players_[static_cast<size_t>(player)].mp : 0; }
size_t AbilityBossNetplay::QueuedEvents(int player) const {
    std::lock_guard guard(lock_);
    return IsIndex(player) ? players_[static_cast<size_t>(player)].events.size() : 0;
}

}  // namespace app::ability
