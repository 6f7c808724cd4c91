#include "src/game/klogumo/fire/fire_manager.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/fire/fire_obj.h"
#include "src/game/rules/match_context.h"

namespace KloGumo::Fire {
namespace {

// The player lookup the match rules use.
constexpr uint32_t kAnySelector = 2;
// Registered like the blob projectile manager (one match per process today).
}  // namespace

Manager::Manager(TaskBase* owner) : WorkClass(owner) { Gumo::MatchContext::Current().mixedFireManager = this; }

Manager::~Manager() {
    if (Gumo::MatchContext::Current().mixedFireManager == this) Gumo::MatchContext::Current().mixedFireManager = nullptr;
}

Manager* Manager::GetCurrent() { return Gumo::MatchContext::Current().mixedFireManager; }

void Manager::FireAttack(Gumo::Player::GumoPlayerBase* source, uint32_t forward, const Gumo::ChainAttackRecord& record,
                         uint32_t startFrame, uint32_t flightFrames) {
    Gumo::IManager* match = Gumo::IManager::GetCurrent();
    if (!source || !match) return;
    Gumo::Field::GumoFieldBase* field = source->GetField();
    const uint32_t count = match->GetPlayerCount();
    for (uint32_t index = 0; index < count; ++index) {
        Gumo::Player::GumoPlayerBase* target = match->GetPlayer(index, kAnySelector);
        if (!target || target->GetTeamIndex() == source->GetTeamIndex()) continue;
        const uint8_t gauge = field ? field->GetCapturedPlayerState(index) : 0;
        CreateObj(source, target, record, startFrame, flightFrames, gauge);
        if (field) field->ReportEraseEffect(index, record.chain & 0xFF, flightFrames, forward != 0);
    }
}

void Manager::FireAtTarget(Gumo::Player::GumoPlayerBase* player, const Gumo::ChainAttackRecord& record,
                           uint32_t startFrame, uint32_t flightFrames) {
    if (!player) return;
    CreateObj(player, player, record, startFrame, flightFrames, player->GetCurrentGaugeIndex());
    if (Gumo::Field::GumoFieldBase* field = player->GetField()) {
        field->ReportEraseEffect(player->GetPlayerIndex(), record.chain & 0xFF, flightFrames, false);
    }
}

Obj* Manager::CreateObj(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target,
                        const Gumo::ChainAttackRecord& record, uint32_t startFrame, uint32_t flightFrames,
                        uint8_t gaugeIndex) {
    if (!source || !target) return nullptr;
    auto* obj = new Obj(source, target, record, startFrame, flightFrames, gaugeIndex);
    // A projectile that lands at once is gone already: the caller must not see it.
    return obj->Start() ? obj : nullptr;
}

}  // namespace KloGumo::Fire
