#include "engine/hid/default_input_devices.h"

#include "engine/hid/device_manager.h"
#include "engine/hid/gamepad_xinput.h"
#include "engine/hid/keyboard_win32.h"
#include "engine/hid/mouse_win32.h"
#include "engine/hid/pointer_win32.h"

namespace rk::hid {
namespace {

bool g_done = false;

Device* CreateNothing(uint32_t /*index*/, qel::fnd::IAllocator* /*allocator*/) { return nullptr; }

}  // namespace

Device* CreateGamepadXInput(uint32_t index, qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) GamepadXInput(allocator, index) : nullptr;
}
Device* CreatePointerWin32(uint32_t /*index*/, qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) PointerWin32(allocator) : nullptr;
}
Device* CreateVibrationXInput(uint32_t /*index*/, qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) VibrationXInput(allocator) : nullptr;
}
Device* CreateMouseWin32(uint32_t /*index*/, qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) MouseWin32(allocator) : nullptr;
}
Device* CreateKeyboardWin32(uint32_t /*index*/, qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) KeyboardWin32(allocator) : nullptr;
}

void RegisterGamepadXInputFactory(DeviceRegistry& registry) { registry.Register("Gamepad", &CreateGamepadXInput); }
void RegisterPointerWin32Factory(DeviceRegistry& registry) { registry.Register("Pointing", &CreatePointerWin32); }
void RegisterMotionSensorFactory(DeviceRegistry& registry) { registry.Register("MotionSensor", &CreateNothing); }
void RegisterVibrationXInputFactory(DeviceRegistry& registry) {
    registry.Register("Vibration", &CreateVibrationXInput);
}
void RegisterMouseWin32Factory(DeviceRegistry& registry) { registry.Register("Mouse", &CreateMouseWin32); }
void RegisterKeyboardWin32Factory(DeviceRegistry& registry) { registry.Register("Keyboard", &CreateKeyboardWin32); }

void RegisterDefaultInputDevices() {
    if (g_done) return;
    DeviceManager* manager = DeviceManager::GetGlobal();
    if (manager == nullptr) return;
    DeviceRegistry& registry = manager->GetRegistry();
    RegisterGamepadXInputFactory(registry);
    RegisterPointerWin32Factory(registry);
    RegisterMotionSensorFactory(registry);
    RegisterVibrationXInputFactory(registry);
    RegisterMouseWin32Factory(registry);
    RegisterKeyboardWin32Factory(registry);
    manager->CreateDevices(-1);
    g_done = true;
}

void ResetDefaultInputDevicesForTest() { g_done = false; }

}  // namespace rk::hid
