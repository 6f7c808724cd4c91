#pragma once
#include <cstdint>

namespace Gumo::P2P {

// The keys and pads of the people at the screen, as a drawn match reads them for its pause
// presses, its menus and its waits (out-of-game button masks). The program fills it from
// its input layer; a match without one reads no pads and answers its menus itself.
class ScreenInput {
public:
    virtual ~ScreenInput() = default;
    [[nodiscard]] virtual uint32_t GetPadHold(uint32_t pad) const = 0;
    [[nodiscard]] virtual bool IsPadRepeat(uint32_t pad, uint32_t mask) const = 0;
    // A key (by its keyboard number) went down this frame.
    [[nodiscard]] virtual bool IsKeyPressed(uint32_t key) const = 0;
    // A key is down now, however long it has been.
    [[nodiscard]] virtual bool IsKeyHeld(uint32_t /*key*/) const { return false; }
    // The device a pad's player plays with: the keyboard, or else the pad.
    [[nodiscard]] virtual bool UsesKeyboard(uint32_t /*pad*/) const { return true; }
    // 1 while a game is played (the keys play the match), 0 in the menus.
    virtual void SetInputMode(uint32_t /*mode*/) {}
};

}  // namespace Gumo::P2P
