#include "src/overlay/swap8p/pinch_fade_8p.h"

namespace Swap::P8P {

void cPinchFadeDraw::Draw(void* /*context*/) { DrawCover(false); }

cPinchFade::cPinchFade(P2P::SwapMode2P* mode) : P2P::cPinchFade(mode, new cPinchFadeDraw(mode)) {}

}  // namespace Swap::P8P
