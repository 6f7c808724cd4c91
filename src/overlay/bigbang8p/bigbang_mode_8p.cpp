#include "src/overlay/bigbang8p/bigbang_mode_8p.h"

namespace BigBang::P8P {

P2P::cTimerDraw* cTimerObj8P::CreateDraw(ResTex* digits) { return new cTimerDraw8P(GetMode(), digits); }

}  // namespace BigBang::P8P
