#pragma once
#include <cstdint>

#include "engine/framework/window/input_event.h"
#include "engine/hid/mouse.h"
#include "platform/input/input_backend.h"

namespace rk::hid {

// The mouse read from the platform: buttons, cursor and moves, and the wheel from the
// window's wheel events.
class MouseWin32 final : public Mouse, public fw::MouseEventHandler {
public:
    static constexpr int8_t kHandlerPriority = -11;
    static constexpr int16_t kWheelUnit = 120;

    explicit MouseWin32(qel::fnd::IAllocator* allocator);
    ~MouseWin32() override;

    [[nodiscard]] const DeviceClass* GetClass() const override { return GetDeviceClass(); }
    void Update(float deltaTime) override;
    bool ReadState(MouseState* state) override;
    void SetCursorPosition(int32_t x, int32_t y) override;
    bool GetCursorPosition(int32_t* x, int32_t* y) const override;
    void GetMovement(int32_t* dx, int32_t* dy) const override;
    void SetClientMode(bool on) override { clientMode_ = on ? 1 : 0; }
    [[nodiscard]] bool IsClientMode() const override { return clientMode_ != 0; }

    bool OnMouseWheel(const fw::MouseEvent& event) override;

    void SetDevice(bool bound);
    [[nodiscard]] bool IsBound() const { return bound_; }
    void SetInstanceGuid(uint64_t instance) { instance_ = instance; }
    [[nodiscard]] uint64_t GetInstanceGuid() const { return instance_; }
    static constexpr DeviceClass kClassRecord{&Mouse::kClassRecord};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }

private:
    int32_t wheelDelta_ = 0;
    uint16_t lastX_ = 0;
    uint16_t lastY_ = 0;
    uint8_t clientMode_ = 0;
    bool bound_ = false;
    bool reset_ = false;
    platform::input::MouseState previous_;
    platform::input::MouseState current_;
    uint64_t instance_ = 0;
    bool registered_ = false;
};

}  // namespace rk::hid
