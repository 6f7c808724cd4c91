#pragma once
#include <cstdint>

namespace rk::vadrel {

// How a program samples a texture: filters (0 point, 1 linear), address modes (0 wrap,
// 1 mirror, 2 clamp, 3 border), anisotropy as a power of two (0 off) and the mip bias.
struct SamplerDescription {
    uint32_t mipFilter = 0;
    uint32_t magFilter = 0;
    uint32_t minFilter = 0;
    uint32_t addressU = 0;
    uint32_t addressV = 0;
    uint32_t addressW = 0;
    uint32_t anisotropy = 0;
    float mipBias = 0.0f;
};

}  // namespace rk::vadrel
