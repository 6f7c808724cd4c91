#pragma once
#include <cstdint>

#include "src/system/input.h"

namespace app::ui {

// The input adapter every out-game screen asks about buttons and the pointer: each test
// forwards to the application's input layer for one local player. A screen may be handed
// another adapter (a script, a test) in its place.
class CommonInput {
public:
    virtual ~CommonInput() = default;
    // Without an input layer (a tool, a test) no button is down and the pointer is at 0, 0.
    [[nodiscard]] virtual bool IsHold(uint32_t player, uint32_t mask) {
        return Input::IsInitialized() && Input::IsHold(player, mask);
    }
    // Once per press: the buttons that went down this frame.
    [[nodiscard]] virtual bool IsPressed(uint32_t player, uint32_t mask) {
        return Input::IsInitialized() && Input::IsTrigger(player, mask);
    }
    // The press frame, then every key-repeat pulse while held.
    [[nodiscard]] virtual bool IsRepeated(uint32_t player, uint32_t mask) {
        return Input::IsInitialized() && Input::IsRepeat(player, mask);
    }
    // Whole pixels of the 1920 x 1080 virtual screen.
    [[nodiscard]] virtual int32_t GetPointerX() { return Input::IsInitialized() ? Input::GetPointerX() : 0; }
    [[nodiscard]] virtual int32_t GetPointerY() { return Input::IsInitialized() ? Input::GetPointerY() : 0; }
};

}  // namespace app::ui
