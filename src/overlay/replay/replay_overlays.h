#pragma once

namespace Gumo::P2P {

struct MatchPartMakers;

// Gives a match the overlays a viewed replay shows over it.
void AddReplayOverlays(MatchPartMakers& makers);

}  // namespace Gumo::P2P
