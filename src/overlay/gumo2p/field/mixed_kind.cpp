#include "src/overlay/gumo2p/field/mixed_kind.h"

#include "src/game/rules/game_kind.h"

namespace Gumo::P2P {
bool IsMixedKind(int32_t gameKind) {
    return gameKind == kKindMixed7 || gameKind == kKindMixed8 || gameKind == kKindMixedActive;
}

}  // namespace Gumo::P2P
