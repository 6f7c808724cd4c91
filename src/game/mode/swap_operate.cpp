#include "src/game/mode/swap_operate.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/mode/swap_field.h"
#include "src/game/mode/swap_mode.h"

namespace Gumo::GameMode::Swap {

bool IsSideInFront(const Player::GumoPlayerBase* sidePlayer) {
    if (!sidePlayer) return false;
    const SwapMode* mode = SwapMode::GetCurrent();
    if (!mode) return true;
    const uint32_t index = sidePlayer->GetPlayerIndex();
    return sidePlayer->IsGumoPlayer() ? mode->IsFirstSideActive(index) : mode->IsSecondSideActive(index);
}

void GumoCom::FetchOperation() {
    if (!IsSideInFront(owner_)) {
        operation_ = 0;
        return;
    }
    Com::FetchOperation();
}

void KlotanCom::FetchOperation() {
    if (!IsSideInFront(player_)) {
        word_ = 0;
        return;
    }
    Com::FetchOperation();
}

}  // namespace Gumo::GameMode::Swap
