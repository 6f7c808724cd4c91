#pragma once
#include <cstdio>
#include <string>

#include "platform/gpu/gl_device_factory.h"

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
    return device;
}

}  // namespace gpu_test
