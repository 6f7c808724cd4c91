#pragma once

#include "src/overlay/gumo2p/match_part_makers.h"

namespace app {

// Registers what the program's matches share beyond the rules: the computer brains and the
// character-select scene that leads to a match, and the match scenes the menus' matches play
// on (registered with the scene sequence). Every path that starts a match (the computer
// match, the screen tour) calls it first.
void RegisterMatchParts();

// What a drawn match of the program is made of beyond the rules: the pause and result menu,
// the result dialogue, the field layouts, the four-block and the mixed displays. Every path
// that starts a match hands these to it.
[[nodiscard]] Gumo::P2P::MatchPartMakers MatchPartMakers();

}  // namespace app
