#pragma once
#include <cstdint>

namespace rk::fw {

// A key going down or up, or a character typed. Key codes are keyboard usages (1 to 255 of
// the keyboard page: letters 4 to 29, digits 30 to 39, ...); 0 is a key the engine does not
// name. For a character the code is the character byte.
struct KeyEvent {
    uint16_t code = 0;
    uint8_t alt = 0;
    uint8_t shift = 0;
    uint8_t control = 0;
    uint8_t enter = 0;
    uint8_t windows = 0;
};

// A mouse move, button or wheel turn at a position in render-target coordinates.
struct MouseEvent {
    static constexpr uint8_t kNoButton = 0;
    static constexpr uint8_t kLeft = 1;
    static constexpr uint8_t kMiddle = 2;
    static constexpr uint8_t kRight = 3;
    static constexpr uint8_t kExtra1 = 4;  // extra buttons 1 to 5 are 4 to 8

    uint8_t button = kNoButton;
    int16_t x = 0;
    int16_t y = 0;
    int32_t wheelDelta = 0;
    int32_t wheelStep = 1;  // 120 for wheel events
};

// Kinds of the key callback and of the mouse callback.
enum class KeyEventKind : uint8_t { kUp = 0, kDown = 1 };
enum class MouseEventKind : uint8_t { kMove = 0, kDown = 1, kUp = 2, kWheel = 3 };

// Each operation answers true when it consumed the event; an exclusive handler ends the walk
// of the handlers after it whatever it answered.
class KeyEventHandler {
public:
    virtual ~KeyEventHandler() = default;
    virtual bool OnKeyDown(const KeyEvent& event) { (void)event; return false; }
    virtual bool OnKeyUp(const KeyEvent& event) { (void)event; return false; }
    virtual bool OnChar(const KeyEvent& event) { (void)event; return false; }
    [[nodiscard]] virtual bool IsExclusive() const { return false; }
};

class MouseEventHandler {
public:
    virtual ~MouseEventHandler() = default;
    virtual bool OnMouseMove(const MouseEvent& event) { (void)event; return false; }
    virtual bool OnMouseDown(const MouseEvent& event) { (void)event; return false; }
    virtual bool OnMouseUp(const MouseEvent& event) { (void)event; return false; }
    virtual bool OnMouseWheel(const MouseEvent& event) { (void)event; return false; }
    [[nodiscard]] virtual bool IsExclusive() const { return false; }
};

}  // namespace rk::fw
