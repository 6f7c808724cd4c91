#include "engine/ui/collision/ui_pointer_device.h"

#include "engine/framework/window/window.h"
#include "engine/hid/device_manager.h"
#include "engine/hid/mouse.h"

namespace rk::ui {
namespace {

rk::hid::Mouse* FirstMouse() {
    rk::hid::DeviceManager* devices = rk::hid::DeviceManager::GetGlobal();
    return devices != nullptr ? devices->GetMouse(0) : nullptr;
}

}  // namespace

bool HidMousePointer::IsPresent() { return FirstMouse() != nullptr; }

uint8_t HidMousePointer::GetDeviceType() const { return FirstMouse() != nullptr ? kTypeMouse : 0; }

bool HidMousePointer::GetCursorPosition(UIPoint* position) const {
    rk::hid::Mouse* mouse = FirstMouse();
    int32_t x = 0;
    int32_t y = 0;
    if (mouse == nullptr || !mouse->GetCursorPosition(&x, &y)) return false;
    *position = DesktopToView(x, y);
    return true;
}

UIPoint HidMousePointer::DesktopToView(int32_t x, int32_t y) {
    // The shapes are where the window shows the view, wherever the window is on the desktop.
    if (const rk::fw::Window* window = rk::fw::Window::GetInstance()) window->DesktopToRenderPoint(&x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

float HidMousePointer::GetPrimaryButton() const {
    rk::hid::Mouse* mouse = FirstMouse();
    return mouse != nullptr ? mouse->GetAnalog(rk::hid::mouse_code::kButton0) : 0.0f;
}

}  // namespace rk::ui
