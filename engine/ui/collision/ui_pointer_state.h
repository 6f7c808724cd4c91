#pragma once
#include <cstdint>

#include "engine/ui/collision/ui_point.h"

namespace rk::ui {

class UIPointerDevice;

// One pointer as the UI sees it, stepped once a frame: held, went down, released, where it
// was pressed, how far it was dragged and for how long.
class UIPointerState {
public:
    static constexpr uint32_t kFlagHeld = 0x1;
    static constexpr uint32_t kFlagJustPressed = 0x2;
    static constexpr uint32_t kFlagReleased = 0x4;
    // A press this soon after a release is not seen until the delay has run out, so that a
    // bouncing contact does not make a second tap.
    static constexpr float kRepressDelay = 0.15f;
    // A release is a tap while the pointer moved less than this many pixels since the press
    // and was held less than this long.
    static constexpr float kTapDistance = 10.0f;
    static constexpr float kTapTime = 0.5f;

    // Without a device the flags and the device type become 0 and nothing else changes.
    void Update(UIPointerDevice* device, float deltaTime);

    [[nodiscard]] uint8_t GetDeviceType() const { return deviceType_; }
    [[nodiscard]] bool IsHeld() const { return (flags_ & kFlagHeld) != 0; }
    [[nodiscard]] bool IsJustPressed() const { return (flags_ & kFlagJustPressed) != 0; }
    [[nodiscard]] bool IsReleased() const { return (flags_ & kFlagReleased) != 0; }
    // Released this frame, close to where it was pressed, and soon enough.
    [[nodiscard]] bool IsTap() const;

    [[nodiscard]] UIPoint GetPosition() const { return position_; }
    [[nodiscard]] UIPoint GetPressPosition() const { return pressPosition_; }
    [[nodiscard]] UIPoint GetDrag() const { return drag_; }
    // Per-frame movement while held, smoothed.
    [[nodiscard]] UIPoint GetMotion() const { return motion_; }
    [[nodiscard]] float GetPressTime() const { return pressTime_; }

private:
    void Press(UIPoint position);
    void Follow(UIPoint position);

    uint32_t flags_ = 0;
    UIPoint pressPosition_;
    UIPoint position_;
    UIPoint drag_;
    UIPoint motion_;
    float pressTime_ = 0.0f;
    float repressTimer_ = 0.0f;
    uint8_t deviceType_ = 0;
};

}  // namespace rk::ui
