#pragma once

namespace Gumo::P2P {

// The match's speed factor of this frame (1 outside a match): every display and effect clock
// runs on it.
[[nodiscard]] float MatchSpeed();

}  // namespace Gumo::P2P
