#include "src/game/gumo/gumo_manager_interface.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/match_context.h"

namespace Gumo {

void IManager::SetCurrent(IManager* manager) { MatchContext::Current().manager = manager; }

bool IManager::AnySeatPlays(bool blob) {
    // Looking at the seats changes none of them: the count is read once.
    const uint32_t seats = GetPlayerCount();
    for (uint32_t seat = 0; seat < seats; ++seat) {
        const Player::GumoPlayerBase* player = GetPlayer(seat, 2);
        if (player && player->IsGumoPlayer() == blob) return true;
    }
    return false;
}

}  // namespace Gumo
