#include "src/overlay/bigbang2p/bigbang_displays.h"

#include "src/overlay/bigbang2p/bigbang_mode_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"

namespace BigBang::P2P {
namespace {

Gumo::GameMode::Base* MakeBigBangMode(TaskBase* scene) { return new BigBangMode2P(scene); }

}  // namespace

void AddBigBangDisplays(Gumo::P2P::MatchPartMakers& makers) { makers.bigBangMode = &MakeBigBangMode; }

}  // namespace BigBang::P2P
