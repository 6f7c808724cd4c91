#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/gpu/gl_device_factory.h"
#include "platform/gpu/gl_error_report.h"

namespace gpu_test {

// Every error the GL driver reports fails the test that made the call. The debug output is
// synchronous, so the failure lands in the running test, inside the failing call.
inline void FailTheRunningTest(const char* message, void*) {
    ADD_FAILURE() << "GL reported an error: " << message;
}

// Turns the reporting on before any device of the program is made: this header is what
// every GL test program includes to reach the device.
inline const bool kGlErrorsFailTests = [] {
    platform::gpu::ReportGlErrors(&FailTheRunningTest, nullptr);
    return true;
}();

// One GL device per test process: making a context costs about a second, so every case
// of the process shares this one. It lives until the process ends.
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
