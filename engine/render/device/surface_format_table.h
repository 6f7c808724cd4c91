#pragma once
#include <cstdint>

#include "platform/gpu/gpu_types.h"

namespace rk::vadrel {

// The renderer names pixel, index and vertex element formats by a surface format id (0 to
// 36). Each id gives its element size and the GPU formats of the resource and of each
// kind of view, so a texture can be made typeless and viewed as linear or sRGB colour, as
// depth or as stencil.
struct SurfaceFormatInfo {
    uint32_t elementSize;          // bytes per element; per 4x4 block for block formats
    uint32_t reserved;
    uint32_t resourceFormat;
    uint32_t shaderResourceFormat;
    uint32_t shaderResourceSrgbFormat;  // 0: none
    uint32_t renderTargetFormat;
    uint32_t renderTargetSrgbFormat;    // 0: none
    uint32_t depthStencilFormat;        // 0: none
};
static_assert(sizeof(SurfaceFormatInfo) == 32);

inline constexpr uint8_t kSurfaceFormatCount = 37;
inline constexpr uint8_t kSurfaceFormatRgba8 = 1;
inline constexpr uint8_t kSurfaceFormatDepth24Stencil8 = 5;
inline constexpr uint8_t kSurfaceFormatIndex16 = 8;
inline constexpr uint8_t kSurfaceFormatIndex32 = 9;
inline constexpr uint8_t kSurfaceFormatRawBuffer = 24;
inline constexpr uint8_t kSurfaceFormatFirstBlock = 26;
inline constexpr uint8_t kSurfaceFormatLastBlock = 32;

// The entry of an id; ids beyond the table give the empty entry 0.
[[nodiscard]] const SurfaceFormatInfo& GetSurfaceFormatInfo(uint8_t id);
// The first id whose shader-resource format (sRGB false) or sRGB shader-resource format
// (sRGB true) is `format`; false with 0 and false when none is.
[[nodiscard]] bool FindSurfaceFormat(uint32_t format, uint8_t* id, bool* srgb);

}  // namespace rk::vadrel
