#include "src/game/gumo/gumo_fire.h"

#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_fire_obj.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Fire {
namespace {

// A projectile lives on the attacker field's second work task.
TaskBase* ProjectileTask(Player::GumoPlayerBase* attacker) {
    Field::GumoFieldBase* field = attacker ? attacker->GetField() : nullptr;
    return field ? field->GetWorkTask(1) : nullptr;
}

Obj* MakeObj(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target, const ChainAttackRecord& record,
             uint32_t startFrame, uint32_t flight, uint8_t gaugeIndex, uint8_t sourceFlag, uint8_t isOffset) {
    if (!attacker || !target || !ProjectileTask(attacker)) return nullptr;
    return new Obj(attacker, target, record, startFrame, flight, gaugeIndex, sourceFlag, isOffset);
}

void ReportFlight(Player::GumoPlayerBase* from, uint32_t seat, const ChainAttackRecord& record, uint32_t flight,
                  bool direct) {
    if (Field::GumoFieldBase* field = from ? from->GetField() : nullptr) {
        field->ReportEraseEffect(seat, record.chain, flight, direct);
    }
}

}  // namespace

Manager::Manager(TaskBase* owner) : WorkClass(owner) {
    if (!MatchContext::Current().blobFireManager) {
        MatchContext::Current().blobFireManager = this;
        IManager::SetCurrent(this);
    }
}

Manager::~Manager() {
    if (MatchContext::Current().blobFireManager == this) {
        MatchContext::Current().blobFireManager = nullptr;
        if (IManager::GetCurrent() == this) IManager::SetCurrent(nullptr);
    }
}

Manager* Manager::GetCurrentManager() { return MatchContext::Current().blobFireManager; }

void Manager::FireAttack(Player::GumoPlayerBase* attacker, uint32_t force, const ChainAttackRecord& record,
                         uint32_t startFrame, uint32_t flight) {
    const GameState::MatchSettings* settings = GetGameState();
    if (!attacker || IsEndlessPlay(settings->gameKind, settings->playContext)) return;
    Gumo::IManager* match = Gumo::IManager::GetCurrent();
    if (!match) return;
    Field::GumoFieldBase* field = attacker->GetField();
    for (uint32_t seat = 0; seat < match->GetPlayerCount(); ++seat) {
        Player::GumoPlayerBase* target = match->GetPlayer(seat, 2);
        if (!target || target->GetTeamIndex() == attacker->GetTeamIndex()) continue;
        if (!target->IsGumoPlayer() && record.finalLevel == 0) continue;
        const uint8_t gauge = field ? field->GetCapturedPlayerState(seat) : 0;
        const uint8_t started = field ? field->GetAttackStartedFlag() : 0;
        CreateObj(attacker, target, record, startFrame, flight, gauge, started);
        ReportFlight(attacker, seat, record, flight, force != 0);
    }
}

void Manager::FireAtTarget(Player::GumoPlayerBase* attacker, const ChainAttackRecord& record, uint32_t startFrame,
                           uint32_t flight) {
    if (!attacker) return;
    CreateObj(attacker, attacker, record, startFrame, flight, attacker->GetCurrentGaugeIndex(), 1);
    ReportFlight(attacker, attacker->GetPlayerIndex(), record, flight, false);
    attacker->OnOffsetHook();
}

void Manager::SendToOwnGauge(Player::GumoPlayerBase* player, const ChainAttackRecord& record, uint32_t startFrame,
                             uint32_t flight) {
    if (!player) return;
    if (Obj* obj = MakeObj(player, player, record, startFrame, flight, player->GetCurrentGaugeIndex(), 0, 0)) {
        obj->Launch();
    }
    ReportFlight(player, player->GetPlayerIndex(), record, flight, false);
}

Obj* Manager::CreateObj(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target,
                        const ChainAttackRecord& record, uint32_t startFrame, uint32_t flight, uint8_t gaugeIndex,
                        uint8_t sourceFlag) {
    Obj* obj = MakeObj(attacker, target, record, startFrame, flight, gaugeIndex, sourceFlag, 1);
    if (obj) obj->Launch();
    return obj;
}

void Manager::ForwardToAttacker(Player::GumoPlayerBase* other, Player::GumoPlayerBase* player,
                                const ChainAttackRecord& record, uint32_t startFrame, uint32_t flight) {
    if (!other || !player) return;
    Obj* obj = MakeObj(player, player, record, startFrame, flight, other->GetCurrentGaugeIndex(), 0, 0);
    if (obj) {
        obj->Launch();
        obj->SetForced();
    }
    ReportFlight(other, player->GetPlayerIndex(), record, flight, true);
}

}  // namespace Gumo::Fire
