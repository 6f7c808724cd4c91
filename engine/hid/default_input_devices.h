#pragma once
#include <cstdint>

#include "engine/hid/device_registry.h"

namespace rk::hid {

// The device creators the engine puts into a manager's registry at start-up, and the
// start-up itself: register them once and create the devices.
void RegisterDefaultInputDevices();

void RegisterGamepadXInputFactory(DeviceRegistry& registry);
void RegisterPointerWin32Factory(DeviceRegistry& registry);
void RegisterMotionSensorFactory(DeviceRegistry& registry);
void RegisterVibrationXInputFactory(DeviceRegistry& registry);
void RegisterMouseWin32Factory(DeviceRegistry& registry);
void RegisterKeyboardWin32Factory(DeviceRegistry& registry);

Device* CreateGamepadXInput(uint32_t index, qel::fnd::IAllocator* allocator);
Device* CreatePointerWin32(uint32_t index, qel::fnd::IAllocator* allocator);
Device* CreateVibrationXInput(uint32_t index, qel::fnd::IAllocator* allocator);
Device* CreateMouseWin32(uint32_t index, qel::fnd::IAllocator* allocator);
Device* CreateKeyboardWin32(uint32_t index, qel::fnd::IAllocator* allocator);

// Lets the start-up run again (tests make and drop managers).
void ResetDefaultInputDevicesForTest();

}  // namespace rk::hid
