#pragma once

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace KloGumo::P8P {

// Makes the matches of a mixed kind given these makers play on the mixed scene (its four-field
// form for three or more players) and draw their players with the mixed displays.
void AddKloGumoDisplays(Gumo::P2P::MatchPartMakers& makers);

}  // namespace KloGumo::P8P
