#include "engine/render/device/surface_format_table.h"

namespace rk::vadrel {
namespace {

using namespace platform::gpu;

constexpr SurfaceFormatInfo kTable[kSurfaceFormatCount] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {4, 0, kFormatR8G8B8A8Typeless, kFormatR8G8B8A8Unorm, kFormatR8G8B8A8UnormSrgb, kFormatR8G8B8A8Unorm,
     kFormatR8G8B8A8UnormSrgb, 0},
    {4, 0, kFormatR8G8B8A8Typeless, kFormatR8G8B8A8Snorm, 0, kFormatR8G8B8A8Snorm, 0, 0},
    {4, 0, kFormatR8G8B8A8Typeless, kFormatR8G8B8A8Uint, 0, kFormatR8G8B8A8Uint, 0, 0},
    {4, 0, kFormatR8G8B8A8Typeless, kFormatR8G8B8A8Sint, 0, kFormatR8G8B8A8Sint, 0, 0},
    {4, 0, kFormatR24G8Typeless, 0, 0, 0, 0, kFormatD24UnormS8Uint},
    {4, 0, kFormatR24G8Typeless, kFormatR24UnormX8Typeless, 0, 0, 0, 0},
    {4, 0, kFormatR24G8Typeless, kFormatX24TypelessG8Uint, 0, 0, 0, 0},
    {2, 0, kFormatR16Uint, kFormatR16Uint, 0, kFormatR16Uint, 0, 0},
    {4, 0, kFormatR32Uint, kFormatR32Uint, 0, kFormatR32Uint, 0, 0},
    {4, 0, kFormatR32Typeless, kFormatR32Float, kFormatR32Float, kFormatR32Float, kFormatR32Float, kFormatD32Float},
    {8, 0, kFormatR32G32Typeless, kFormatR32G32Float, kFormatR32G32Float, kFormatR32G32Float, kFormatR32G32Float, 0},
    {12, 0, kFormatR32G32B32Typeless, kFormatR32G32B32Float, kFormatR32G32B32Float, kFormatR32G32B32Float,
     kFormatR32G32B32Float, 0},
    {16, 0, kFormatR32G32B32A32Typeless, kFormatR32G32B32A32Float, kFormatR32G32B32A32Float,
     kFormatR32G32B32A32Float, kFormatR32G32B32A32Float, 0},
    {4, 0, kFormatR16G16Typeless, kFormatR16G16Float, kFormatR16G16Float, kFormatR16G16Float, kFormatR16G16Float, 0},
    {8, 0, kFormatR16G16B16A16Float, kFormatR16G16B16A16Float, kFormatR16G16B16A16Float, kFormatR16G16B16A16Float,
     kFormatR16G16B16A16Float, 0},
    {4, 0, kFormatR11G11B10Float, kFormatR11G11B10Float, kFormatR11G11B10Float, kFormatR11G11B10Float,
     kFormatR11G11B10Float, 0},
    {4, 0, kFormatB8G8R8A8Typeless, kFormatB8G8R8A8Unorm, kFormatB8G8R8A8UnormSrgb, kFormatB8G8R8A8Unorm,
     kFormatB8G8R8A8UnormSrgb, 0},
    {2, 0, kFormatR8G8Typeless, kFormatR8G8Unorm, 0, kFormatR8G8Unorm, 0, 0},
    {2, 0, kFormatR8G8Typeless, kFormatR8G8Uint, 0, kFormatR8G8Uint, 0, 0},
    {1, 0, kFormatR8Typeless, kFormatR8Unorm, 0, kFormatR8Unorm, 0, 0},
    {2, 0, kFormatR16Float, kFormatR16Float, 0, kFormatR16Float, 0, 0},
    {4, 0, kFormatR10G10B10A2Unorm, kFormatR10G10B10A2Unorm, 0, kFormatR10G10B10A2Unorm, 0, 0},
    {8, 0, kFormatR16G16B16A16Uint, kFormatR16G16B16A16Uint, 0, kFormatR16G16B16A16Uint, 0, 0},
    {4, 0, kFormatR32Typeless, kFormatR32Typeless, kFormatR32Typeless, kFormatR32Typeless, kFormatR32Typeless,
     kFormatR32Typeless},
    {2, 0, kFormatR16Typeless, kFormatR16Unorm, 0, kFormatR16Unorm, 0, kFormatD16Unorm},
    {8, 0, kFormatBc1Unorm, kFormatBc1Unorm, kFormatBc1Unorm, kFormatBc1Unorm, kFormatBc1Unorm, kFormatBc1Unorm},
    {16, 0, kFormatBc2Unorm, kFormatBc2Unorm, kFormatBc2Unorm, kFormatBc2Unorm, kFormatBc2Unorm, kFormatBc2Unorm},
    {16, 0, kFormatBc3Unorm, kFormatBc3Unorm, kFormatBc3Unorm, kFormatBc3Unorm, kFormatBc3Unorm, kFormatBc3Unorm},
    {8, 0, kFormatBc4Unorm, kFormatBc4Unorm, kFormatBc4Unorm, kFormatBc4Unorm, kFormatBc4Unorm, kFormatBc4Unorm},
    {16, 0, kFormatBc5Unorm, kFormatBc5Unorm, kFormatBc5Unorm, kFormatBc5Unorm, kFormatBc5Unorm, kFormatBc5Unorm},
    {16, 0, kFormatBc6hUf16, kFormatBc6hUf16, kFormatBc6hUf16, kFormatBc6hUf16, kFormatBc6hUf16, kFormatBc6hUf16},
    {16, 0, kFormatBc7Unorm, kFormatBc7Unorm, kFormatBc7Unorm, kFormatBc7Unorm, kFormatBc7Unorm, kFormatBc7Unorm},
    {8, 0, kFormatR16G16B16A16Typeless, kFormatR16G16B16A16Typeless, kFormatR16G16B16A16Typeless,
     kFormatR16G16B16A16Typeless, kFormatR16G16B16A16Typeless, kFormatR16G16B16A16Typeless},
    {16, 0, kFormatR32G32B32A32Typeless, kFormatR32G32B32A32Typeless, kFormatR32G32B32A32Typeless,
     kFormatR32G32B32A32Typeless, kFormatR32G32B32A32Typeless, kFormatR32G32B32A32Typeless},
    {16, 0, kFormatR32G32B32A32Uint, kFormatR32G32B32A32Uint, kFormatR32G32B32A32Uint, kFormatR32G32B32A32Uint,
     kFormatR32G32B32A32Uint, kFormatR32G32B32A32Uint},
    {4, 0, kFormatR32Sint, kFormatR32Sint, 0, kFormatR32Sint, 0, 0},
};

}  // namespace

const SurfaceFormatInfo& GetSurfaceFormatInfo(uint8_t id) { return kTable[id < kSurfaceFormatCount ? id : 0]; }

bool FindSurfaceFormat(uint32_t format, uint8_t* id, bool* srgb) {
    for (uint8_t i = 0; i < kSurfaceFormatCount; ++i) {
        if (kTable[i].shaderResourceFormat == format) {
            *id = i;
            *srgb = false;
            return true;
        }
        if (kTable[i].shaderResourceSrgbFormat == format) {
            *id = i;
            *srgb = true;
            return true;
        }
    }
    *id = 0;
    *srgb = false;
    return false;
}

}  // namespace rk::vadrel
