#pragma once

#include "src/overlay/bigbang2p/bigbang_mode_2p.h"

namespace BigBang::P8P {

// The big-bang mode of a drawn match of three or four players: the displays of the two-player
// form sized and placed for the four smaller fields (the countdown higher and smaller, the
// bursts shrinking by a fixed step under the field frames, the attacks flying from the fields'
// unscaled centres with a narrower spread).
class BigBangMode8P final : public P2P::BigBangMode2P {
public:
    explicit BigBangMode8P(TaskBase* scene) : BigBangMode2P(scene, true) {}
};

}  // namespace BigBang::P8P
