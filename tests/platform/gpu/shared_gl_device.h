#pragma once
#include <cstdio>
#include <string>

#include "platform/gpu/gl_device_factory.h"
#include "platform/gpu/gpu_device.h"

namespace gpu_test {

// One GL device per process: making a context costs about a second, so every case of a
// test program (or every benchmark of a program) shares this one. It lives until the
// process ends.
inline platform::gpu::Device* SharedGlDevice() {
    static platform::gpu::Device* device = [] {
        platform::gpu::Device* created = nullptr;
        std::string error;
        if (!platform::gpu::IsOk(platform::gpu::CreateHeadlessGlDevice(&created, &error))) {
            std::fprintf(stderr, "No GL device for the picture tests: %s\n", error.c_str());
        }
        return created;
    }();
    // A program booted in this process may have made its own context current meanwhile:
    // asking for the immediate context makes this device's current again.
    if (device != nullptr) {
        platform::gpu::DeviceContext* context = nullptr;
        device->GetImmediateContext(&context);
        if (context != nullptr) context->Release();
    }
    return device;
}

}  // namespace gpu_test
