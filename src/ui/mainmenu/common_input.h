#pragma once
#include <cstdint>

namespace app::ui {

// How an out-game screen asks about buttons and the pointer. Every test goes through one
// adapter so that a screen can be driven by another input source (a script, a test) by
// handing it a different adapter. Masks are the out-game button bits of `Input::button`.
class CommonInput {
public:
    virtual ~CommonInput() = default;
    virtual void ClearAllPlayerStates();
    virtual void ClearPlayerState(uint32_t player);
    // The button is down.
    [[nodiscard]] virtual bool IsHold(uint32_t player, uint32_t mask);
    // The button went down this frame: true once per press.
    [[nodiscard]] virtual bool IsPressed(uint32_t player, uint32_t mask);
    // The press frame, then every key-repeat step while held.
    [[nodiscard]] virtual bool IsRepeated(uint32_t player, uint32_t mask);
    // Whole pixels of the 1920 x 1080 virtual screen.
    [[nodiscard]] virtual int32_t GetPointerX();
    [[nodiscard]] virtual int32_t GetPointerY();
    virtual void GetPointerPosition(float out[2]);
    [[nodiscard]] virtual uint32_t GetHold(uint32_t player);
    [[nodiscard]] virtual uint32_t GetRepeat(uint32_t player);
    [[nodiscard]] virtual uint32_t GetTrigger(uint32_t player);
    // The mouse was the last device used.
    [[nodiscard]] virtual bool IsMouseActive();
    // The keyboard key of that scan code went down this frame.
    [[nodiscard]] virtual bool IsKeyPressed(uint32_t key);
    // How many of the four directions the player holds.
    [[nodiscard]] uint32_t GetArrowPressCount(uint32_t player);
};

}  // namespace app::ui
