#include "src/overlay/gumo2p/field/match_speed.h"

#include "src/game/match/manager/gumo_manager.h"

namespace Gumo::P2P {

float MatchSpeed() {
    const Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetSpeed() : 1.0f;
}

}  // namespace Gumo::P2P
