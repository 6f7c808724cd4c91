#pragma once

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace Klotan::P8P {

// Makes the matches given these makers draw their four-block players with the four-block
// displays, in the four-to-a-screen form on a four-field scene.
void AddKlotanDisplays(Gumo::P2P::MatchPartMakers& makers);

}  // namespace Klotan::P8P
