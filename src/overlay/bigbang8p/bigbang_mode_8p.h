#pragma once

#include "src/overlay/bigbang2p/bigbang_mode_2p.h"

namespace BigBang::P8P {

// The four-field countdown's number: higher over the fields and smaller.
class cTimerDraw8P final : public P2P::cTimerDraw {
public:
    static constexpr P2P::Vec2 kPlace{960.0f, 85.0f};
    static constexpr float kScale = 0.8f;

    cTimerDraw8P(P2P::BigBangMode2P* mode, ResTex* digits) : cTimerDraw(mode, digits, kPlace, kScale) {}
};

// The four-field countdown: its own ring scene, which waits for its first frame and runs
// whatever the match's phase, and the four-field number.
class cTimerObj8P final : public P2P::cTimerObj {
public:
    explicit cTimerObj8P(P2P::BigBangMode2P* mode) : cTimerObj(mode, true) {}

protected:
    [[nodiscard]] P2P::cTimerDraw* CreateDraw(ResTex* digits) override;
};

// The big-bang mode of a drawn match of three or four players: the displays of the two-player
// form sized and placed for the four smaller fields (the countdown higher and smaller, the
// bursts shrinking by a fixed step under the field frames, the attacks flying from the fields'
// unscaled centres with a narrower spread).
class BigBangMode8P final : public P2P::BigBangMode2P {
public:
    explicit BigBangMode8P(TaskBase* scene) : BigBangMode2P(scene, true) {}

protected:
    [[nodiscard]] P2P::cTimerObj* CreateTimer() override { return new cTimerObj8P(this); }
};

}  // namespace BigBang::P8P
