#pragma once
#include <cstdint>

namespace rk::fw {

// An input device as the framework's input services read it. The input subsystem's devices
// implement it; the framework never needs their classes.
class InputSource {
public:
    static constexpr uint32_t kKindGamepad = 1;
    static constexpr uint32_t kKindKeyboard = 2;
    static constexpr uint32_t kKindMouse = 4;

    // The device's kinds (a gamepad adds the kinds of the devices it combines).
    [[nodiscard]] virtual uint32_t GetKindMask() const = 0;
    // The value of one control: 0 to 1 for buttons, -1 to 1 for axes.
    [[nodiscard]] virtual float GetControlValue(uint32_t code) const = 0;
    [[nodiscard]] virtual bool WasUsedThisFrame() const = 0;
    virtual bool GetCursorPosition(int32_t* x, int32_t* y) const {
        *x = 0;
        *y = 0;
        return false;
    }
    virtual void SetCursorPosition(int32_t /*x*/, int32_t /*y*/) {}

protected:
    ~InputSource() = default;
};

}  // namespace rk::fw
