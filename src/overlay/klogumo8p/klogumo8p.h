#pragma once

#include "src/overlay/klogumo2p/klogumo2p.h"

namespace KloGumo::P8P {

// The mixed match scene of three or more players: four smaller mixed fields to a screen.
// Everything but the field placement is the two-player mixed scene's.
class cKloGumo8P final : public P2P::cKloGumo2P {
public:
    using P2P::cKloGumo2P::cKloGumo2P;

    // A scene for a mixed match of the given player count: the four-field form for three or
    // more players, the two-player mixed scene else. Null when allocation fails.
    [[nodiscard]] static Gumo::P2P::cGumo2P* Create(uint8_t playerCount);

protected:
    [[nodiscard]] bool HasFourFields() const override { return true; }
    // The four-field next displays take the base scene's mask, which follows the player count.
    void LoadNextMask() override { Gumo::P2P::cGumo2P::LoadNextMask(); }
};

}  // namespace KloGumo::P8P
