#include "engine/ui/collision/ui_pointer_state.h"

#include "engine/ui/collision/ui_pointer_device.h"

namespace rk::ui {
namespace {

// Weight of this frame's movement in the smoothed motion.
constexpr float kMotionWeight = 0.25f;

}  // namespace

void UIPointerState::Update(UIPointerDevice* device, float deltaTime) {
    if (device == nullptr) {
        flags_ = 0;
        deviceType_ = 0;
        return;
    }
    deviceType_ = device->GetDeviceType();
    UIPoint cursor = position_;
    if (deviceType_ != 0 && device->GetCursorPosition(&cursor)) position_ = cursor;
    device->Update(deltaTime);
    const bool down = device->GetPrimaryButton() > 0.0f;
    UIPoint current = position_;
    if (down) (void)device->GetCursorPosition(&current);

    repressTimer_ -= deltaTime;
    flags_ &= ~(kFlagJustPressed | kFlagReleased);
    if (down) {
        if (IsHeld()) {
            pressTime_ += deltaTime;
            Follow(current);
        } else if (repressTimer_ <= 0.0f) {
            Press(current);
        } else {
            position_ = current;
        }
    } else if (IsHeld()) {
        flags_ = (flags_ & ~kFlagHeld) | kFlagReleased;
        drag_ = position_ - pressPosition_;
        repressTimer_ = kRepressDelay;
    }
}

bool UIPointerState::IsTap() const {
    return IsReleased() && LengthSquared(drag_) < kTapDistance * kTapDistance && pressTime_ < kTapTime;
}

void UIPointerState::Press(UIPoint position) {
    flags_ |= kFlagHeld | kFlagJustPressed;
    pressTime_ = 0.0f;
    pressPosition_ = position;
    motion_ = {};
    position_ = position;
}

void UIPointerState::Follow(UIPoint position) {
    motion_ = kMotionWeight * (position - position_) + (1.0f - kMotionWeight) * motion_;
    position_ = position;
}

}  // namespace rk::ui
