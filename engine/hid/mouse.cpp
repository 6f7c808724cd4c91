#include "engine/hid/mouse.h"

namespace rk::hid {
namespace {
constexpr size_t kActiveReserve = 13;
}  // namespace


Mouse::Mouse(qel::fnd::IAllocator* allocator) : Device(allocator) { activeCodes_.reserve(kActiveReserve); }

float Mouse::GetAnalog(uint32_t code) const {
    if (code == mouse_code::kCursorX) return state_.x;
    if (code == mouse_code::kCursorY) return state_.y;
    if (code >= mouse_code::kButton0 && code < mouse_code::kButton0 + kMouseButtonCount) {
        return (state_.buttons & MouseButtonBit(code - mouse_code::kButton0)) != 0 ? 1.0f : 0.0f;
    }
    const float wheel = state_.wheel != 0 && state_.wheelUnit != 0
                            ? static_cast<float>(state_.wheel) / static_cast<float>(state_.wheelUnit)
                            : 0.0f;
    if (code == mouse_code::kWheel) return wheel;
    if (code == mouse_code::kWheelUp) return wheel > 0.0f ? wheel : 0.0f;
    if (code == mouse_code::kWheelDown) return wheel < 0.0f ? -wheel : 0.0f;
    return 0.0f;
}

void Mouse::Update(float /*deltaTime*/) {
    const int16_t lastX = state_.x;
    const int16_t lastY = state_.y;
    if (!ReadState(&state_)) state_ = MouseState{0, 0, 0, 0, 0, state_.clientMode};
    activeCodes_.clear();
    for (uint32_t k = 0; k < kMouseButtonCount; ++k) {
        if ((state_.buttons & MouseButtonBit(k)) != 0) activeCodes_.push_back(mouse_code::kButton0 + k);
    }
    const bool moved = state_.clientMode != 0 ? (state_.x != lastX || state_.y != lastY)
                                              : (state_.x != 0 || state_.y != 0);
    const bool focus = GameWindowHasFocus();
    flags_ = 0;
    if (focus && (state_.buttons != 0 || moved || state_.wheel != 0)) flags_ |= kFlagHasInput;
    if (focus && moved) flags_ |= kFlagMoved;
}

}  // namespace rk::hid
