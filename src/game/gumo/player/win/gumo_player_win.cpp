#include "src/game/gumo/player/win/gumo_player_win.h"

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"

namespace Gumo::Player {

Dummy::Dummy(TaskBase* parent, uint8_t seat) : GumoPlayer(parent, seat, seat, kNoCharacter) {
    SetField(new Field::GumoFieldBase(this, 6, 12, 0));
    SetOjamaGauge(0, new OjamaGauge::GumoOjamaGaugeBase(this));
}

bool Dummy::Step() {
    IManager* manager = IManager::GetCurrent();
    const uint32_t local = GetGameState()->localPlayerIndex;
    GumoPlayerBase* localPlayer = manager ? manager->GetPlayer(local, 2) : nullptr;
    if (localPlayer && localPlayer != this) frameCount_ = localPlayer->GetFrameCount();
    // The landing projectiles live in the field's work tasks.
    if (field_) field_->RunWorkTasks();
    UpdateGauges();
    return false;
}

}  // namespace Gumo::Player
