#pragma once
#include <cstdint>

namespace Gumo::P2P {

// Game kinds 7 to 9: four-block pieces and blobs in one field.
[[nodiscard]] bool IsMixedKind(int32_t gameKind);

}  // namespace Gumo::P2P
