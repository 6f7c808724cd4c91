#include "src/ui/outgameobject/outgame_input_steps.h"

namespace app::ui {

NavigationMove StepNavigationLinks(CommonInput& input, const NavigationLinks& links) {
    struct Axis {
        uint32_t firstBit, secondBit;
        uint32_t firstIndex, secondIndex;
    };
    constexpr Axis kAxes[2] = {
        {Input::button::kUp, Input::button::kDown, 0, 1},
        {Input::button::kLeft, Input::button::kRight, 2, 3},
    };
    NavigationMove move;
    for (const Axis& axis : kAxes) {
        // The first direction of an axis shadows the second; a link is followed on a fresh
        // press, or on a repeat pulse when its repeat byte allows.
        const bool firstPressed = input.IsPressed(0, axis.firstBit);
        const bool firstActive = firstPressed || input.IsRepeated(0, axis.firstBit);
        const bool secondPressed = input.IsPressed(0, axis.secondBit);
        const bool secondActive = !firstActive && (secondPressed || input.IsRepeated(0, axis.secondBit));
        if (!firstActive && !secondActive) {
            move.repeatOnly = false;
            continue;
        }
        const bool pressed = firstActive ? firstPressed : secondPressed;
        const uint32_t index = firstActive ? axis.firstIndex : axis.secondIndex;
        move.repeatOnly = !pressed;
        if (links.link[index] >= 0 && (pressed || links.repeat[index] != 0)) move.target = links.link[index];
    }
    return move;
}

}  // namespace app::ui
