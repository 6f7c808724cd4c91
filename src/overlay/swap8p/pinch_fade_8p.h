#pragma once

#include "src/overlay/swap2p/swap_mode_2p.h"

namespace Swap::P8P {

// The cover of a four-field pinch fade: the two-field one, drawn in the frame the draw list
// hands it rather than from the identity.
class cPinchFadeDraw final : public P2P::cPinchFadeDraw {
public:
    using P2P::cPinchFadeDraw::cPinchFadeDraw;
    void Draw(void* context) override;
};

// A four-field slot's pinch fade.
class cPinchFade final : public P2P::cPinchFade {
public:
    explicit cPinchFade(P2P::SwapMode2P* mode);
};

}  // namespace Swap::P8P
