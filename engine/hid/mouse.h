#pragma once
#include <cstdint>
#include <vector>

#include "engine/hid/device.h"

namespace rk::hid {

namespace mouse_code {
inline constexpr uint32_t kCursorX = 0x40000;
inline constexpr uint32_t kCursorY = 0x40001;
inline constexpr uint32_t kButton0 = 0x40002;  // + k for button k
inline constexpr uint32_t kWheel = 0x4000A;
inline constexpr uint32_t kWheelUp = 0x4000B;
inline constexpr uint32_t kWheelDown = 0x4000C;
}  // namespace mouse_code

// The state bit of button k: 1 << k below 3, 1 << (k + 1) from 3 on.
[[nodiscard]] constexpr uint16_t MouseButtonBit(uint32_t button) {
    return static_cast<uint16_t>(button < 3 ? 1u << button : 1u << (button + 1));
}
inline constexpr uint32_t kMouseButtonCount = 8;

struct MouseState {
    uint16_t buttons = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t wheel = 0;
    int16_t wheelUnit = 0;
    uint8_t clientMode = 0;  // 1: x and y are a position, 0: a move
};

// The mouse as named actions read it.
class Mouse : public Device {
public:
    static constexpr uint8_t kFlagHasInput = 0x2;
    static constexpr uint8_t kFlagMoved = 0x4;

    explicit Mouse(qel::fnd::IAllocator* allocator);
    [[nodiscard]] const DeviceClass* GetClass() const override { return GetDeviceClass(); }
    [[nodiscard]] uint32_t GetCapabilities() const override { return kCapabilityMouse; }
    [[nodiscard]] float GetAnalog(uint32_t code) const override;
    void Update(float deltaTime) override;
    [[nodiscard]] bool HasInput() const override { return (flags_ & kFlagHasInput) != 0; }
    virtual bool ReadState(MouseState* state) = 0;
    void SetCursorPosition(int32_t /*x*/, int32_t /*y*/) override {}
    // Screen pixels; the base mouse knows none and answers (0, 0) and false.
    bool GetCursorPosition(int32_t* x, int32_t* y) const override {
        *x = 0;
        *y = 0;
        return false;
    }
    virtual void GetMovement(int32_t* dx, int32_t* dy) const { *dx = 0; *dy = 0; }
    virtual void SetClientMode(bool /*on*/) {}
    [[nodiscard]] virtual bool IsClientMode() const { return false; }

    [[nodiscard]] bool HasMoved() const { return (flags_ & kFlagMoved) != 0; }
    [[nodiscard]] const MouseState& GetState() const { return state_; }
    [[nodiscard]] const std::vector<uint32_t>& GetActiveCodes() const { return activeCodes_; }
    static constexpr DeviceClass kClassRecord{&Device::kClassRecord};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }

private:
    uint8_t flags_ = 0;
    MouseState state_;
    std::vector<uint32_t> activeCodes_;
};

}  // namespace rk::hid
