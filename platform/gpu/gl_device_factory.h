#pragma once
#include <string>

#include "platform/gpu/gpu_device.h"

namespace platform::gpu {

// Creates a device on a GL 4.5 core context of its own without a window (EGL, surfaceless;
// Mesa's llvmpipe where there is no GPU). The context is current on the calling thread,
// which is the one that uses the device and its immediate context. Fails with a message
// when no context can be made or the device falls short of RequiredDeviceLimits.
[[nodiscard]] int32_t CreateHeadlessGlDevice(Device** device, std::string* error);

// Creates a device on a GL 4.5 core context of a window (an SDL window made with its
// OpenGL flag), which can present frames through a swap chain. The context is current on
// the calling thread. Fails with a message like the headless form.
[[nodiscard]] int32_t CreateWindowGlDevice(void* window, Device** device, std::string* error);

enum class GlDevicePath : uint32_t { kWindow, kHeadless };

// The program's device: on the window's own context when there is a window (the display
// system's window, made with its OpenGL flag) and a context can be made on it, otherwise
// without a window as CreateHeadlessGlDevice does. `path` (may be null) tells which.
[[nodiscard]] int32_t CreateGlDevice(void* window, Device** device, std::string* error, GlDevicePath* path);

// The choice of CreateGlDevice over the two makers given.
using WindowDeviceMaker = int32_t (*)(void* window, Device** device, std::string* error);
using HeadlessDeviceMaker = int32_t (*)(Device** device, std::string* error);
[[nodiscard]] int32_t CreateGlDeviceWith(void* window, WindowDeviceMaker makeWindowDevice,
                                         HeadlessDeviceMaker makeHeadlessDevice, Device** device,
                                         std::string* error, GlDevicePath* path);

}  // namespace platform::gpu
