#pragma once
#include <array>
#include <cstdint>

namespace app::ui {

// The states every out-game screen, object or task, gives a fixed meaning; the others are
// the screens' own.
enum OutgameScreenState : int32_t {
    kStateLeave = 0,
    kStateFadeInToStart = 2,
    kStateFadeInToInput = 3,
    kStateStart = 4,
    kStateInput = 7,
    kStateDecided = 8,
    kStateClose = 11,
    kStateClosed = 13,
    kStateClosedAlt = 14,
};

// The animations a screen plays on its layers, and their names in the layouts.
enum OutgameAnimation : uint32_t {
    kAnimIn,
    kAnimOut,
    kAnimInOn,
    kAnimInOff,
    kAnimOn,
    kAnimOff,
    kAnimLoopOn,
    kAnimLoopOff,
    kAnimPress,
    kAnimOutOn,
    kAnimOutOff,
    kAnimNextOn,
    kAnimNextOff,
    kAnimBackInOn,
    kAnimBackInOff,
    kAnimCount,
};
inline constexpr std::array<const char*, kAnimCount> kOutgameAnimationNames = {
    "in", "out", "in_on", "in_off", "on", "off", "loop_on", "loop_off", "press", "out_on", "out_off",
    "next_on", "next_off", "back_in_on", "back_in_off"};

}  // namespace app::ui
