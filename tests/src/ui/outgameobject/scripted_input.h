#pragma once
#include <cstdint>

#include "src/ui/mainmenu/common_input.h"

namespace app::ui::test {

// Input words a test writes frame by frame: what is held, what went down this frame, what
// repeats, and where the pointer is.
class ScriptedInput final : public CommonInput {
public:
    void ClearAllPlayerStates() override { Release(); }
    void ClearPlayerState(uint32_t /*player*/) override { Release(); }
    [[nodiscard]] int32_t GetPointerX() override { return x; }
    [[nodiscard]] int32_t GetPointerY() override { return y; }
    void GetPointerPosition(float out[2]) override {
        out[0] = static_cast<float>(x);
        out[1] = static_cast<float>(y);
    }
    [[nodiscard]] uint32_t GetHold(uint32_t player) override { return player == 0 ? hold : 0; }
    [[nodiscard]] uint32_t GetRepeat(uint32_t player) override { return player == 0 ? repeat : 0; }
    [[nodiscard]] uint32_t GetTrigger(uint32_t player) override { return player == 0 ? trigger : 0; }
    [[nodiscard]] bool IsMouseActive() override { return mouse; }

    // The button goes down: held, pressed and repeating on this frame.
    void Press(uint32_t mask) {
        hold |= mask;
        trigger |= mask;
        repeat |= mask;
    }
    // The frame after: still held; `pulse` is a key-repeat step.
    void Hold(uint32_t mask, bool pulse) {
        hold |= mask;
        trigger &= ~mask;
        repeat = pulse ? (repeat | mask) : (repeat & ~mask);
    }
    void Release() {
        hold = 0;
        trigger = 0;
        repeat = 0;
    }
    void Point(int32_t px, int32_t py) {
        x = px;
        y = py;
    }

    uint32_t hold = 0;
    uint32_t trigger = 0;
    uint32_t repeat = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool mouse = false;  // the mouse was the last device used
};

}  // namespace app::ui::test
