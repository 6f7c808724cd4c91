#pragma once

namespace Gumo::P2P {

struct MatchPartMakers;

// Gives a match the overlays a viewed replay shows over it, and the objects of a watched online
// match: the watching banner, the prompt to stop watching and the spectator list's guide.
void AddReplayOverlays(MatchPartMakers& makers);

}  // namespace Gumo::P2P
