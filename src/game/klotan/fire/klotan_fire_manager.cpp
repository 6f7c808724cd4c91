#include "src/game/klotan/fire/klotan_fire_manager.h"

#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/fire/klotan_fire_obj.h"

namespace Klotan::Fire {
namespace {

using Gumo::IsEndlessKind;

void ReportFlight(Gumo::Player::GumoPlayerBase* source, uint32_t target, const Gumo::ChainAttackRecord& record,
                  uint32_t flight, bool direct) {
    if (Gumo::Field::GumoFieldBase* field = source ? source->GetField() : nullptr) {
        field->ReportEraseEffect(target, record.chainsDone, flight, direct);
    }
}

}  // namespace

Manager::Manager(TaskBase* owner) : WorkClass(owner) {
    Gumo::MatchContext::Current().klotanFireManager = this;
    // In a match without blob players the projectiles that pass an attack on find this one.
    if (!Gumo::Fire::IManager::GetCurrent()) Gumo::Fire::IManager::SetCurrent(this);
}

Manager::~Manager() {
    if (Gumo::MatchContext::Current().klotanFireManager == this) Gumo::MatchContext::Current().klotanFireManager = nullptr;
    if (Gumo::Fire::IManager::GetCurrent() == this) Gumo::Fire::IManager::SetCurrent(nullptr);
}

Manager* Manager::GetCurrent() { return Gumo::MatchContext::Current().klotanFireManager; }

void Manager::FireAttack(Gumo::Player::GumoPlayerBase* source, uint32_t withOffset,
                         const Gumo::ChainAttackRecord& record, uint32_t startFrame, uint32_t flight) {
    if (!source || IsEndlessKind(GetGameState()->gameKind)) return;
    Gumo::IManager* match = Gumo::IManager::GetCurrent();
    if (!match) return;
    Gumo::Field::GumoFieldBase* field = source->GetField();
    for (uint32_t seat = 0; seat < match->GetPlayerCount(); ++seat) {
        Gumo::Player::GumoPlayerBase* target = match->GetPlayer(seat, 0);
        if (!target || target->GetTeamIndex() == source->GetTeamIndex()) continue;
        CreateObj(source, target, record, startFrame, flight, field ? field->GetCapturedPlayerState(seat) : 0, 1);
        ReportFlight(source, seat, record, flight, withOffset != 0);
    }
}

void Manager::FireAtTarget(Gumo::Player::GumoPlayerBase* source, const Gumo::ChainAttackRecord& record,
                           uint32_t startFrame, uint32_t flight) {
    if (!source) return;
    CreateObj(source, source, record, startFrame, flight, source->GetCurrentGaugeIndex(), 1);
    ReportFlight(source, source->GetPlayerIndex(), record, flight, false);
    source->OnOffsetHook();
}

void Manager::SendToOwnGauge(Gumo::Player::GumoPlayerBase* source, const Gumo::ChainAttackRecord& record,
                             uint32_t startFrame, uint32_t flight) {
    if (!source || !source->GetField() || !source->GetField()->GetWorkTask(1)) return;
    auto* obj = new Obj(source, source, record, startFrame, flight, source->GetCurrentGaugeIndex(), 0, 0, false);
    if (obj) obj->Launch();
    ReportFlight(source, source->GetPlayerIndex(), record, flight, false);
}

Obj* Manager::CreateObj(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target,
                        const Gumo::ChainAttackRecord& record, uint32_t startFrame, uint32_t flight,
                        uint8_t gaugeChoice, uint8_t flag) {
    if (!source || !target || !source->GetField() || !source->GetField()->GetWorkTask(1)) return nullptr;
    auto* obj = new Obj(source, target, record, startFrame, flight, gaugeChoice, flag, 1, true);
    if (obj) obj->Launch();
    return obj;
}

}  // namespace Klotan::Fire
