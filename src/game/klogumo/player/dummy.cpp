#include "src/game/klogumo/player/dummy.h"

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/ojama_gauge/klogumo_ojama_gauge.h"
#include "src/game/state/game_state.h"

namespace KloGumo::Player {
namespace {
constexpr uint32_t kAnySelector = 2;
}  // namespace

Dummy::Dummy(TaskBase* parent, uint8_t playerIndex) : KloGumoPlayerBase(parent, playerIndex, 0, 0) {
    SetField(new Field::KloGumoFieldBase(this, kFieldWidth, kFieldHeight));
    SetOjamaGauge(0, new OjamaGauge::KlogumoOjamaGauge(this));
}

bool Dummy::Step() {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* local = manager ? manager->GetPlayer(GetLocalPlayerIndex(), kAnySelector) : nullptr;
    if (local && local != this) SetFrameCount(local->GetFrameCount());
    if (field_) field_->RunWorkTasks();
    UpdateGauges();
    return false;
}

}  // namespace KloGumo::Player
