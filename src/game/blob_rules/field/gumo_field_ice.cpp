#include "src/game/blob_rules/field/gumo_field_ice.h"

#include <algorithm>

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/blob_rules/obj/ice_gumo.h"
#include "src/game/blob_rules/obj/ice_item.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Field {

Ice::Ice(Player::GumoPlayerBase* player, uint32_t width, uint32_t height, int32_t strength)
    : GumoFieldBase(player, width, height, 0), iceStrength_(std::max(strength - 1, 0)) {}

Obj::GumoObjBase* Ice::CreateObject(int32_t column, int32_t row, uint32_t kind) {
    Obj::GumoObjBase* made = nullptr;
    if (kind >= kKindIceFirst && kind <= kKindIceLast) {
        made = Obj::GumoObjBase::Make<Obj::IceGumo>(this, column, row, kind, iceStrength_);
    } else if (kind >= kKindIceItemFirst && kind <= kKindIceItemLast) {
        made = Obj::GumoObjBase::Make<Obj::IceItem>(this, column, row, kind, iceStrength_);
    }
    return made ? made : GumoFieldBase::CreateObject(column, row, kind);
}

void Ice::BeginResolve() {
    iceTurn_ = 1;
    GumoFieldBase::BeginResolve();
}

void Ice::PhaseAllClearCheck() {
    if (iceTurn_) {
        CrackIce();
        return;
    }
    GumoFieldBase::PhaseAllClearCheck();
}

void Ice::PhaseOjamaCheck() {
    IManager* manager = IManager::GetCurrent();
    if (manager && manager->IsRelayActive() && !SyncPoint(23)) return;
    ojamaPlan_.BeginTurnCheck();
    if (player_ && !player_->GetStatusFlag() && player_->GetCurrentGaugeDue() != 0) {
        iceTurn_ = 1;
        DropOjama(static_cast<uint16_t>(ojamaPlan_.GetKind()), ojamaPlan_.GetMaxPerDrop());
        ojamaPlan_.MarkDropped();
    }
    resolution_.SetPhase(9);
}

void Ice::TurnStageStart() {
    if (IsToppedOut() && iceTurn_) {
        EndTurn(false);
        iceHold_ = 1;
        CrackIce();
        return;
    }
    iceHold_ = 0;
    GumoFieldBase::TurnStageStart();
}

void Ice::CrackIce() {
    iceTurn_ = 0;
    for (int32_t row = 3; row <= static_cast<int32_t>(rowCount_) - 2; ++row) {
        for (int32_t column = 1; column <= InnerWidth(); ++column) {
            Cell* cell = GetCell(column, row);
            if (!cell || !cell->object) continue;
            if (cell->kind >= kKindIceFirst && cell->kind <= kKindIceLast) {
                if (auto* ice = dynamic_cast<Obj::IceGumo*>(cell->object)) ice->Crack();
            } else if (cell->kind >= kKindIceItemFirst && cell->kind <= kKindIceItemLast) {
                if (auto* ice = dynamic_cast<Obj::IceItem*>(cell->object)) ice->Crack();
            }
        }
    }
    StartPhaseTimer(4.0f);
    resolution_.SetPhase(kPhaseIce);
}

void Ice::RunPhases() {
    if (resolution_.GetPhase() != kPhaseIce) {
        GumoFieldBase::RunPhases();
        return;
    }
    RunIcePhase();
}

void Ice::RunIcePhase() {
    if (StepPhaseTimer()) return;
    if (HasErasingObject() || HasBusyObject()) return;
    RunChainSimulator();
    resolution_.SetPhase(iceHold_ && predictedChain_ == 0 ? 10 : 2);
}

}  // namespace Gumo::Field
