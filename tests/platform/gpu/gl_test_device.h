#pragma once
#include <gtest/gtest.h>

#include "platform/gpu/gl_error_report.h"
#include "tests/platform/gpu/shared_gl_device.h"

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

}  // namespace gpu_test
