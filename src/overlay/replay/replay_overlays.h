#pragma once

namespace Gumo::P2P {

struct MatchPartMakers;

// Gives a match the overlays a viewed replay shows over it, and the watching machine's prompt
// to stop watching an online match.
void AddReplayOverlays(MatchPartMakers& makers);

}  // namespace Gumo::P2P
