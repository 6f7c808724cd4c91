#pragma once
#include <memory>

#include "engine/hid/default_input_devices.h"
#include "engine/hid/device_manager_win32.h"
#include "platform/input/virtual_input_backend.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace test {

// A device manager over virtual devices, with the default devices created and the game
// window counted as focused unless a test says otherwise.
class HidFixture {
public:
    HidFixture() {
        platform::input::SetBackend(&backend);
        rk::hid::SetFocusQuery(&Focus);
        focused = true;
        manager = new (&allocator) rk::hid::DeviceManagerWin32(&allocator);
        rk::hid::ResetDefaultInputDevicesForTest();
        rk::hid::RegisterDefaultInputDevices();
    }
    ~HidFixture() {
        delete manager;
        rk::hid::SetFocusQuery(nullptr);
        platform::input::SetBackend(nullptr);
    }
    HidFixture(const HidFixture&) = delete;
    HidFixture& operator=(const HidFixture&) = delete;

    // One frame of the device manager (the first one opens the devices).
    void Frame(float deltaTime = 1.0f / 60.0f) { manager->Update(deltaTime); }

    static bool Focus() { return focused; }
    static inline bool focused = true;

    CountingAllocator allocator;
    platform::input::VirtualInputBackend backend;
    rk::hid::DeviceManagerWin32* manager = nullptr;
};

}  // namespace test
