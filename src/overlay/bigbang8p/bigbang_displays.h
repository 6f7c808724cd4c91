#pragma once

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace BigBang::P2P {

// Gives a drawn big-bang match its mode with the displays.
void AddBigBangDisplays(Gumo::P2P::MatchPartMakers& makers);

}  // namespace BigBang::P2P
