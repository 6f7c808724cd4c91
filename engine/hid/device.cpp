#include "engine/hid/device.h"

#include "engine/framework/app/application.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/window/window.h"

namespace rk::hid {
namespace {


constexpr DeviceType kGamepad{"Gamepad", nullptr};
constexpr DeviceType kPointing{"Pointing", nullptr};
constexpr DeviceType kMotionSensor{"MotionSensor", nullptr};
constexpr DeviceType kVibration{"Vibration", nullptr};
constexpr DeviceType kDevpad{"Devpad", nullptr};
constexpr DeviceType kKeyboard{"Keyboard", nullptr};
constexpr DeviceType kMouse{"Mouse", nullptr};
constexpr const DeviceType* kAllTypes[] = {&kGamepad, &kPointing, &kMotionSensor, &kVibration,
                                           &kDevpad,  &kKeyboard, &kMouse,        nullptr};

FocusQuery g_focusQuery = nullptr;

bool AskFrameworkWindow() {
    const fw::Application* application = fw::Application::GetInstance();
    const fw::FrameworkContext* context = application != nullptr ? application->GetContext() : nullptr;
    const fw::Window* window = context != nullptr ? context->GetWindow() : nullptr;
    return window == nullptr || window->HasFocus();
}

}  // namespace

namespace device_types {
const DeviceType* Gamepad() { return &kGamepad; }
const DeviceType* Pointing() { return &kPointing; }
const DeviceType* MotionSensor() { return &kMotionSensor; }
const DeviceType* Vibration() { return &kVibration; }
const DeviceType* Devpad() { return &kDevpad; }
const DeviceType* Keyboard() { return &kKeyboard; }
const DeviceType* Mouse() { return &kMouse; }
const DeviceType* const* All() { return kAllTypes; }
}  // namespace device_types


bool IsKindOf(const Device* device, const DeviceClass* record) {
    if (device == nullptr) return false;
    for (const DeviceClass* node = device->GetClass(); node != nullptr; node = node->parent) {
        if (node == record) return true;
    }
    return false;
}

void SetFocusQuery(FocusQuery query) { g_focusQuery = query; }

bool GameWindowHasFocus() { return g_focusQuery != nullptr ? g_focusQuery() : AskFrameworkWindow(); }

}  // namespace rk::hid
