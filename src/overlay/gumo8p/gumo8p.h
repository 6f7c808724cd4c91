#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/gumo_2p.h"

namespace Gumo::P8P {

// The match scene of three or more players: four smaller fields side by side on a screen.
// Everything but the field displays and when the link level shows is the two-player scene's.
class cGumo8P final : public P2P::cGumo2P {
public:
    using P2P::cGumo2P::cGumo2P;

    void CreateField(uint32_t player, int32_t value) override;
    // Four-field matches show it in room matches too.
    [[nodiscard]] bool ShowsLinkLevel(int32_t link) const override;
};

}  // namespace Gumo::P8P
