#pragma once
// The frame's GL picture tests' shared steps: the built shader containers read from the build's
// shader folder and registered with a render manager on the GL device, and the half floats of
// the targets they read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/system/bit_and_vector.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::vadrel::frame_test {

// The built container of the shader `name`; empty when there is none.
inline std::string ReadShaderContainer(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Reads each named container into `containers`, which must outlive the manager's use of them,
// and registers it with `manager`; a missing one fails the calling test with a fatal failure.
inline void RegisterShaderContainers(RenderManager& manager, std::vector<std::string>& containers,
                                     const std::vector<const char*>& names) {
    for (const char* name : names) {
        containers.push_back(ReadShaderContainer(name));
        ASSERT_FALSE(containers.back().empty()) << name;
        manager.RegisterBuiltinContainer(name, containers.back().data(), containers.back().size());
    }
}

// The programs the scattering sky job draws and precomputes with.
inline std::vector<const char*> ScatteringSkyShaders() {
    return {"simple_vs",
            "scattering_compute_transmittance",
            "scattering_compute_direct_irradiance",
            "scattering_compute_single_scattering",
            "scattering_compute_scattering_density",
            "scattering_compute_indirect_irradiance",
            "scattering_compute_multiple_scattering",
            "scattering_sky_vs",
            "scattering_sky_ps",
            "scattering_sun_irradiance",
            "sky_latlong",
            "scattering_sky_cube",
            "project_cubemap_rows",
            "project_cubemap_sum"};
}

// A render manager on the shared GL device, its immediate context the thread's while the case
// runs.
class GlRenderManagerTest : public ::testing::Test {
protected:
    // The device taken, the named shader containers registered and render buffers of side
    // `size` made; a failure stops the caller's set-up through HasFatalFailure().
    void SetUpRenderManager(const std::vector<const char*>& shaders, uint32_t size) {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        RegisterShaderContainers(manager_, containers_, shaders);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(manager_.CreateRenderBuffers(size, size, size, size));
        context_ = manager_.GetImmediateContext();
        SetCurrentThreadContext(context_);
    }
    // After the case's own jobs are gone.
    void TearDown() override { SetCurrentThreadContext(nullptr); }

    RenderManager manager_;
    std::vector<std::string> containers_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
};

// The value of a half float, subnormals included.
inline float HalfValue(uint16_t half) { return qel::math::HalfToFloat(half); }

}  // namespace rk::vadrel::frame_test
