#include "src/game/mode/swap_fire.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/mode/swap_player.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"

namespace Gumo::GameMode::Swap {
namespace {

uint8_t SwapFireIsBlob(const Player::GumoPlayerBase* player) { return player && player->IsGumoPlayer() ? 1 : 0; }

}  // namespace

Player::GumoPlayerBase* ResolveFirePlayer(uint32_t seat, uint32_t senderSeat, bool senderIsBlob) {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager) return nullptr;
    SwapMode* mode = SwapMode::GetCurrent();
    if (seat == senderSeat && mode) {
        return mode->GetSidePlayer(seat, senderIsBlob ? SwapPlayers::kBlobSide : SwapPlayers::kKlotanSide);
    }
    return manager->GetPlayer(seat, 0);
}

GumoFireObj::GumoFireObj(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target,
                         const ChainAttackRecord& record, uint32_t startFrame, uint32_t flight, uint8_t gaugeIndex,
                         uint8_t sourceFlag)
    : Fire::Obj(attacker, target, record, startFrame, flight, gaugeIndex, sourceFlag, 1),
      sourceIsOwnKind_(SwapFireIsBlob(attacker)),
      targetIsOwnKind_(SwapFireIsBlob(target)) {}

Player::GumoPlayerBase* GumoFireObj::GetPlayer(uint32_t seat) const {
    return ResolveFirePlayer(seat, GetAttackerIndex(), sourceIsOwnKind_ != 0);
}

KlotanFireObj::KlotanFireObj(Player::GumoPlayerBase* source, Player::GumoPlayerBase* target,
                             const ChainAttackRecord& record, uint32_t startFrame, uint32_t flight,
                             uint8_t gaugeIndex, uint8_t flag)
    : ::Klotan::Fire::Obj(source, target, record, startFrame, flight, gaugeIndex, flag, 1, true),
      sourceIsOwnKind_(SwapFireIsBlob(source) ? 0 : 1),
      targetIsOwnKind_(SwapFireIsBlob(target) ? 0 : 1) {}

Player::GumoPlayerBase* KlotanFireObj::GetPlayer(uint32_t seat) const {
    return ResolveFirePlayer(seat, GetAttackerIndex(), sourceIsOwnKind_ == 0);
}

void GumoFireManager::FireAttack(Player::GumoPlayerBase* attacker, uint32_t force, const ChainAttackRecord& record,
                                 uint32_t startFrame, uint32_t flight) {
    if (!attacker) return;
    Gumo::IManager* match = Gumo::IManager::GetCurrent();
    if (!match) return;
    Field::GumoFieldBase* field = attacker->GetField();
    for (uint32_t seat = 0; seat < match->GetPlayerCount(); ++seat) {
        Player::GumoPlayerBase* target = match->GetPlayer(seat, 0);
        if (!target || target->GetTeamIndex() == attacker->GetTeamIndex()) continue;
        const uint8_t gauge = field ? field->GetCapturedPlayerState(seat) : 0;
        const uint8_t started = field ? field->GetAttackStartedFlag() : 0;
        CreateObj(attacker, target, record, startFrame, flight + kExtraFlight, gauge, started);
        if (field) field->ReportEraseEffect(seat, record.chain, flight + kExtraFlight, force != 0);
    }
}

Fire::Obj* GumoFireManager::CreateObj(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target,
                                      const ChainAttackRecord& record, uint32_t startFrame, uint32_t flight,
                                      uint8_t gaugeIndex, uint8_t sourceFlag) {
    Field::GumoFieldBase* field = attacker ? attacker->GetField() : nullptr;
    if (!target || !field || !field->GetWorkTask(1)) return nullptr;
    auto* obj = new GumoFireObj(attacker, target, record, startFrame, flight, gaugeIndex, sourceFlag);
    if (obj) obj->Launch();
    return obj;
}

::Klotan::Fire::Obj* KlotanFireManager::CreateObj(Player::GumoPlayerBase* source, Player::GumoPlayerBase* target,
                                                  const ChainAttackRecord& record, uint32_t startFrame,
                                                  uint32_t flight, uint8_t gaugeChoice, uint8_t flag) {
    Field::GumoFieldBase* field = source ? source->GetField() : nullptr;
    if (!target || !field || !field->GetWorkTask(1)) return nullptr;
    auto* obj = new KlotanFireObj(source, target, record, startFrame, flight, gaugeChoice, flag);
    if (obj) obj->Launch();
    return obj;
}

}  // namespace Gumo::GameMode::Swap
