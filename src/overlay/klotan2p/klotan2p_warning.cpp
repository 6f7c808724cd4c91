#include "src/overlay/klotan2p/klotan2p_warning.h"

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/klotan2p/klotan2p_field.h"

namespace Klotan::P2P {

WarningOjama2P::WarningOjama2P(Field2P* display, int32_t gaugeIndex, float scale)
    : Gumo::P2P::WarningOjama2P(display, gaugeIndex, scale), display_(display), gauge_(gaugeIndex) {}

bool WarningOjama2P::UsesBlockIcons() const {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager != nullptr && manager->GetGameKind() == Gumo::kKindBigBang) return true;
    if (GetGameState()->playContext == Gumo::kContextSpecialRules && display_->GetPlayerIndex() == 1) {
        return PlaysKlotan(0);
    }
    return !AnyBlobPlayer();
}

Gumo::OjamaGauge::GumoOjamaGaugeBase* WarningOjama2P::GetOjamaGauge() const {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player =
        manager != nullptr ? manager->GetPlayer(display_->GetPlayerIndex(), kSelectorRules) : nullptr;
    return player != nullptr ? player->GetOjamaGauge(gauge_) : nullptr;
}

}  // namespace Klotan::P2P
