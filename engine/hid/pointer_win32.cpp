#include "engine/hid/pointer_win32.h"

#include "platform/input/input_backend.h"

namespace rk::hid {
namespace {
constexpr uint32_t kLeftButton = 0x1;
constexpr float kMotorScale = 65535.0f;
}  // namespace


PointerWin32::PointerWin32(qel::fnd::IAllocator* allocator) : GamepadFeature(allocator) { points_.reserve(1); }

DeviceVector PointerWin32::GetVector(uint32_t code) const {
    if (code != kPointCode || points_.empty()) return {};
    return {points_.front().x, points_.front().y, 0.0f, 0.0f};
}

bool PointerWin32::Capture(int32_t index) {
    if (index != 0) return false;
    if ((platform::input::GetBackend().GetMouseButtons() & kLeftButton) != 0) points_.push_back(GetCursorPoint());
    return !points_.empty();
}

uint32_t PointerWin32::GetPointCount(int32_t index) const {
    return index == 0 ? static_cast<uint32_t>(points_.size()) : 0;
}

bool PointerWin32::GetPoints(int32_t index, std::vector<DeviceVector>* out) const {
    if (index != 0) return false;
    *out = points_;
    return !points_.empty();
}

DeviceVector PointerWin32::GetCursorPoint() const {
    platform::input::CursorPoint point;
    if (!GameWindowHasFocus() || !platform::input::GetBackend().GetCursorPos(&point)) return {};
    return {static_cast<float>(point.x), static_cast<float>(point.y), 0.0f, 0.0f};
}

bool VibrationXInput::SetTarget(int32_t slot, int32_t index) {
    slot_ = slot;
    index_ = static_cast<uint32_t>(index);
    return true;
}

void VibrationXInput::Send(uint16_t left, uint16_t right) const {
    if (HasTarget()) {
        platform::input::GetBackend().SetPadRumble(index_, left, right);
    } else if (joystick_ != 0) {
        platform::input::GetBackend().SetJoystickForce(joystick_, left, right);
    }
}

void VibrationXInput::SetMotorLevels(const float (&levels)[kLevelCount]) {
    left_ = static_cast<uint16_t>(levels[0] * kMotorScale);
    right_ = static_cast<uint16_t>(levels[1] * kMotorScale);
    Send(left_, right_);
}

void VibrationXInput::SetPaused(bool paused) {
    if (paused) Stop();
    else Send(left_, right_);
}

void VibrationXInput::Stop() { Send(0, 0); }

}  // namespace rk::hid
