#include "src/ui/cutin/match_offset_watch.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kRulesPlayer = 2;

Player::GumoPlayerBase* RulesPlayer(uint32_t player) {
    IManager* manager = IManager::GetCurrent();
    return manager != nullptr && player < manager->GetPlayerCount() ? manager->GetPlayer(player, kRulesPlayer) : nullptr;
}

const Field::GumoFieldBase* RulesField(uint32_t player) {
    const Player::GumoPlayerBase* rules = RulesPlayer(player);
    return rules != nullptr ? rules->GetField() : nullptr;
}

// The incoming garbage list from its last entry to its first.
template <typename Visit>
void ScanGarbageList(const Player::GumoPlayerBase& rules, Visit visit) {
    for (uint32_t i = MatchOffsetWatch::kGarbageListEntries; i-- > 0;) {
        if (!visit(rules.GetAttackLog(i))) return;
    }
}

}  // namespace

uint32_t MatchOffsetWatch::GetPendingGarbage(uint32_t player) const {
    const Player::GumoPlayerBase* rules = RulesPlayer(player);
    return rules != nullptr ? rules->GetOjamaTotal() : 0;
}

bool MatchOffsetWatch::IsFieldOver(uint32_t player) const {
    const Field::GumoFieldBase* field = RulesField(player);
    return field != nullptr && field->IsOver();
}

uint32_t MatchOffsetWatch::GetChainAttack(uint32_t player) const {
    const Field::GumoFieldBase* field = RulesField(player);
    return field != nullptr ? field->GetSentThisChain() : 0;
}

bool MatchOffsetWatch::IsFeverRunning(uint32_t player) const {
    const Field::GumoFieldBase* field = RulesField(player);
    return field != nullptr && field->IsRushActive();
}

bool MatchOffsetWatch::IsGarbageFromBlocks(uint32_t player) const {
    const Player::GumoPlayerBase* rules = RulesPlayer(player);
    if (rules == nullptr) return false;
    bool fromBlocks = false;
    int32_t previous = -1;
    ScanGarbageList(*rules, [&](const Player::AttackLogRecord& entry) {
        if (entry.attacker < 0) return true;
        const Player::GumoPlayerBase* attacker = RulesPlayer(static_cast<uint32_t>(entry.attacker));
        fromBlocks = (attacker != nullptr && !attacker->IsGumoPlayer()) || (previous >= 0 && entry.attacker != previous);
        previous = entry.attacker;
        return !fromBlocks;
    });
    return fromBlocks;
}

float MatchOffsetWatch::GetSpeed() const {
    const IManager* manager = IManager::GetCurrent();
    return manager != nullptr ? manager->GetSpeed() : 1.0f;
}

bool MatchOffsetWatch::HasLiveAttacker(uint32_t player) const {
    const Player::GumoPlayerBase* rules = RulesPlayer(player);
    if (rules == nullptr) return false;
    bool live = false;
    ScanGarbageList(*rules, [&](const Player::AttackLogRecord& entry) {
        if (entry.attacker < 0) return true;
        const Field::GumoFieldBase* field = RulesField(static_cast<uint32_t>(entry.attacker));
        live = field != nullptr && !field->IsActive() && !field->IsOver();
        return !live;
    });
    return live;
}

}  // namespace Gumo::P2P
