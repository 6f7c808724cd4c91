#pragma once
// The frame's GL picture tests' shared steps: the built shader containers read from the build's
// shader folder and registered with a render manager, and the half floats of the targets they
// read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/vadrel/frame/render_manager.h"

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
                                     std::initializer_list<const char*> names) {
    for (const char* name : names) {
        containers.push_back(ReadShaderContainer(name));
        ASSERT_FALSE(containers.back().empty()) << name;
        manager.RegisterBuiltinContainer(name, containers.back().data(), containers.back().size());
    }
}

// The value of an IEEE half float, subnormals included.
inline float HalfValue(uint16_t half) {
    const int exponent = (half >> 10) & 0x1F;
    const float mantissa = static_cast<float>(half & 0x3FF);
    const float value = exponent == 0 ? std::ldexp(mantissa, -24) : std::ldexp(1.0f + mantissa / 1024.0f, exponent - 15);
    return (half & 0x8000) != 0 ? -value : value;
}

}  // namespace rk::vadrel::frame_test
