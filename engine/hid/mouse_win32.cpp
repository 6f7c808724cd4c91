#include "engine/hid/mouse_win32.h"

#include "engine/framework/app/application.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/window/event_dispatcher.h"

namespace rk::hid {
namespace {


fw::EventDispatcher* FindDispatcher() {
    const fw::Application* application = fw::Application::GetInstance();
    const fw::FrameworkContext* context = application != nullptr ? application->GetContext() : nullptr;
    return context != nullptr ? context->GetEventDispatcher() : nullptr;
}

// The platform's buttons (bit k for button k) as mouse state bits.
uint16_t ToStateBits(uint32_t buttons) {
    uint16_t bits = 0;
    for (uint32_t k = 0; k < kMouseButtonCount; ++k) {
        if ((buttons & (1u << k)) != 0) bits |= MouseButtonBit(k);
    }
    return bits;
}

}  // namespace


MouseWin32::MouseWin32(qel::fnd::IAllocator* allocator) : Mouse(allocator) {
    if (fw::EventDispatcher* dispatcher = FindDispatcher()) {
        registered_ = dispatcher->AddMouseHandler(this, kHandlerPriority);
    }
}

MouseWin32::~MouseWin32() {
    if (!registered_) return;
    if (fw::EventDispatcher* dispatcher = FindDispatcher()) dispatcher->RemoveMouseHandler(this);
}

bool MouseWin32::OnMouseWheel(const fw::MouseEvent& event) {
    wheelDelta_ = event.wheelDelta;
    return false;
}

void MouseWin32::SetDevice(bool bound) {
    bound_ = bound;
    reset_ = bound;
    previous_ = {};
    current_ = {};
}

void MouseWin32::SetCursorPosition(int32_t x, int32_t y) {
    platform::input::GetBackend().SetCursorPos(x, y);
    lastX_ = static_cast<uint16_t>(x);
    lastY_ = static_cast<uint16_t>(y);
}

bool MouseWin32::GetCursorPosition(int32_t* x, int32_t* y) const {
    platform::input::CursorPoint point;
    const bool read = GameWindowHasFocus() && platform::input::GetBackend().GetCursorPos(&point);
    if (!read) point = {};
    *x = point.x;
    *y = point.y;
    return read;
}

void MouseWin32::GetMovement(int32_t* dx, int32_t* dy) const {
    if (!GameWindowHasFocus() || !bound_) {
        *dx = 0;
        *dy = 0;
        return;
    }
    *dx = current_.moveX;
    *dy = current_.moveY;
}

bool MouseWin32::ReadState(MouseState* state) {
    if (!GameWindowHasFocus()) return false;
    platform::input::CursorPoint point;
    if (!platform::input::GetBackend().GetCursorPos(&point)) return false;
    if (clientMode_ != 0) {
        state->x = static_cast<int16_t>(point.x);
        state->y = static_cast<int16_t>(point.y);
        state->clientMode = 1;
    } else {
        state->x = static_cast<int16_t>(static_cast<uint16_t>(point.x) - lastX_);
        state->y = static_cast<int16_t>(static_cast<uint16_t>(point.y) - lastY_);
        state->clientMode = 0;
    }
    state->wheel = static_cast<int16_t>(wheelDelta_);
    state->wheelUnit = kWheelUnit;
    lastX_ = static_cast<uint16_t>(point.x);
    lastY_ = static_cast<uint16_t>(point.y);
    state->buttons = bound_ ? ToStateBits(current_.buttons) : 0;
    return true;
}

void MouseWin32::Update(float deltaTime) {
    if (bound_) {
        previous_ = current_;
        if (!platform::input::GetBackend().ReadMouse(&current_)) current_ = {};
        if (reset_) {
            reset_ = false;
            previous_ = current_;
        }
    }
    Mouse::Update(deltaTime);
    wheelDelta_ = 0;
}

}  // namespace rk::hid
