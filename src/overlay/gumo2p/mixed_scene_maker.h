#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/field/mixed_kind.h"

namespace Gumo::P2P {

class cGumo2P;

// The match scene of the mixed kinds comes from the mixed displays' layer through a match's
// part makers; without one a mixed match runs on the blob scene, which still plays it by the
// mixed rules but shows it with the blob scene's effects.
using MixedSceneMaker = cGumo2P* (*)(uint8_t playerCount);

}  // namespace Gumo::P2P
