#pragma once
#include <cstdint>

namespace Gumo::P2P {

class cGumo2P;

// The match scene of the mixed kinds comes from the mixed displays' layer through a match's
// part makers; without one a mixed match runs on the blob scene, which still plays it by the
// mixed rules but shows it with the blob scene's effects.
using MixedSceneMaker = cGumo2P* (*)(uint8_t playerCount);

// Game kinds 7 to 9: four-block pieces and blobs in one field.
[[nodiscard]] bool IsMixedKind(int32_t gameKind);

}  // namespace Gumo::P2P
