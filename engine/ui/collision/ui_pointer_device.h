#pragma once
#include <cstdint>

#include "engine/ui/collision/ui_point.h"

namespace rk::ui {

// The pointing device the UI reads: a mouse, or a touch-like pointer that only has a
// position while it is pressed.
class UIPointerDevice {
public:
    // What the device reports itself as; 0 is a pointer that cannot hover (touch-like).
    [[nodiscard]] virtual uint8_t GetDeviceType() const = 0;
    // Screen pixels; false when the device has no position now.
    virtual bool GetCursorPosition(UIPoint* position) const = 0;
    // The primary button's value: above 0 while it is down.
    [[nodiscard]] virtual float GetPrimaryButton() const = 0;
    virtual void Update(float /*deltaTime*/) {}

protected:
    ~UIPointerDevice() = default;
};

// The input layer's first mouse, when the input devices have one, read in the view's pixels
// (the desktop's while there is no window).
class HidMousePointer final : public UIPointerDevice {
public:
    static constexpr uint8_t kTypeMouse = 1;

    // True when the input layer has a mouse to read.
    [[nodiscard]] static bool IsPresent();

    [[nodiscard]] uint8_t GetDeviceType() const override;
    bool GetCursorPosition(UIPoint* position) const override;
    [[nodiscard]] float GetPrimaryButton() const override;

    // A desktop point (where the system's cursor is) in the view's pixels, through the
    // window's place and its fit of the view; unchanged while there is no window.
    [[nodiscard]] static UIPoint DesktopToView(int32_t x, int32_t y);
};

}  // namespace rk::ui
