#pragma once
#include <array>
#include <cstdint>

#include "src/ui/outgame_context.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/common_input.h"

namespace app::ui {

// One screen's press of the pointer's decide button: the code under the pointer when the
// button went down, and the code under it now.
struct PointerPress {
    int32_t pressCode = 0;
    int32_t releaseCode = 0;
};

// The pointer step of a screen's input state: a new spot is hit-tested (which may move the
// screen's cursor), and a release on the item the press began on is a click, its code in
// `code`; sliding off the item cancels the click. `hitTest(x, y)` answers the code under a
// point in whole pixels of the virtual screen.
template <typename HitTest>
bool StepPointerPress(ScreenPointer& pointer, PointerPress& press, CommonInput& input,
                      HitTest hitTest, int32_t* code) {
    const int32_t x = input.GetPointerX();
    const int32_t y = input.GetPointerY();
    const auto ux = static_cast<uint32_t>(x);
    const auto uy = static_cast<uint32_t>(y);
    if (x != pointer.lastX || y != pointer.lastY) {
        pointer.lastX = x;
        pointer.lastY = y;
        pointer.hoverCode = hitTest(ux, uy);
    }
    if (input.IsPressed(0, Input::button::kMouseDecide)) {
        press.pressCode = hitTest(ux, uy);
        press.releaseCode = press.pressCode;
    }
    if (!input.IsHold(0, Input::button::kMouseDecide)) {
        const bool clicked = press.pressCode != 0 && press.pressCode == press.releaseCode;
        *code = press.releaseCode;
        press = PointerPress{};
        return clicked;
    }
    press.releaseCode = hitTest(ux, uy);
    if (press.releaseCode != press.pressCode) press.pressCode = 0;
    *code = press.releaseCode;
    return false;
}

// The pointer step of a screen's input state, on the pointer values the screens of its kind
// share (the object screens' or the task screens'): while the cool-down after a consumed
// mouse decide runs, one frame of it passes and the pointer is not read; a screen that takes
// no pointer now (`takesPointer` false: its input is locked, its pointer suspended, or it is
// not in its input state) does not read it either; otherwise `StepPointerPress`. `read` tells
// whether the pointer was read this frame. Both screen bases run their pointer through it.
template <typename HitTest>
bool StepScreenPointer(ScreenPointer& pointer, PointerPress& press, CommonInput& input,
                       bool takesPointer, HitTest hitTest, int32_t* code, bool* read) {
    *read = false;
    if (pointer.cooldown >= 1) {
        --pointer.cooldown;
        return false;
    }
    if (!takesPointer) return false;
    *read = true;
    return StepPointerPress(pointer, press, input, hitTest, code);
}

// A navigation item's links in the order up, down, left, right (negative: no link), and
// whether each also follows key repeat.
struct NavigationLinks {
    std::array<int16_t, 4> link{-1, -1, -1, -1};
    std::array<uint8_t, 4> repeat{};
};

// Where the pads send the cursor from an item: the last axis whose link is followed wins
// (-1: nowhere); `repeatOnly` tells that the horizontal axis moved on a repeat pulse alone.
struct NavigationMove {
    int32_t target = -1;
    bool repeatOnly = false;
};
[[nodiscard]] NavigationMove StepNavigationLinks(CommonInput& input, const NavigationLinks& links);

}  // namespace app::ui
