#pragma once
#include <cstdint>

#include "src/ui/mainmenu/common_input.h"

namespace app::ui::test {

// Player 0's button words and the pointer, set by a test frame by frame; other players hold
// nothing.
class ScriptInput final : public CommonInput {
public:
    uint32_t GetHold(uint32_t player) override { return player == 0 ? hold : 0u; }
    uint32_t GetRepeat(uint32_t player) override { return player == 0 ? repeat : 0u; }
    uint32_t GetTrigger(uint32_t player) override { return player == 0 ? trigger : 0u; }
    int32_t GetPointerX() override { return pointerX; }
    int32_t GetPointerY() override { return pointerY; }

    // A fresh press: down, pressed and repeating this frame.
    void Press(uint32_t mask) { hold = repeat = trigger = mask; }
    // Still held on a key-repeat step: repeating, but not a new press.
    void RepeatStep(uint32_t mask) {
        hold = repeat = mask;
        trigger = 0;
    }
    void Release() { hold = repeat = trigger = 0; }

    uint32_t hold = 0;
    uint32_t repeat = 0;
    uint32_t trigger = 0;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
};

}  // namespace app::ui::test
