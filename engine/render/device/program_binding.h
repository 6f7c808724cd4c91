#pragma once
#include <cstdint>

#include "engine/render/base/render_state_key.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel::ImplGpu {

// A program's resolved binding: a blob holding the program's render state and, per shader
// stage, the shader and runs of (slot, object) pairs for constant buffers, shader
// resources and samplers. Layout (pointers native, counts little-endian):
//   0  u8 valid (nothing is applied when 0), u8, u16 value count V, 4 bytes
//   8  render state, two u64 (a first word of 0: none)
//   24 u8 stage mask (bit 0 vertex, 1 pixel, 2 compute), u8 stage count S, 6 bytes
//   32 S shader pointers, present stages in the order vertex, pixel, compute
//      S groups of 4 counts {constant buffers, shader resources, samplers, constant
//      buffers}, padded to 8 bytes
//      V object pointers, the runs' values stage by stage
//      V slot bytes in the same order
struct ProgramBinding {
    const uint8_t* blob = nullptr;
    platform::gpu::InputLayout* inputLayout = nullptr;
};

inline constexpr uint32_t kBindingKeepRenderState = 0x1;
inline constexpr uint32_t kBindingKeepInputLayout = 0x2;
inline constexpr uint32_t kBindingKeepStages = 0x4;
inline constexpr uint32_t kBindingMergeExtraState = 0x8;
inline constexpr uint32_t kBindingUseOverrideShaders = 0x10;

struct ProgramBindingOptions {
    const ProgramBinding* binding = nullptr;
    const RenderStateKey* extraState = nullptr;
    uint32_t flags = 0;
};

inline constexpr uint32_t kBindingHeaderBytes = 32;

// The blob's sections located.
struct ProgramBindingView {
    bool valid = false;
    uint16_t valueCount = 0;
    RenderStateKey state;
    uint8_t stageMask = 0;
    uint8_t stageCount = 0;
    const uint8_t* shaders = nullptr;
    const uint8_t* counts = nullptr;
    const uint8_t* values = nullptr;
    const uint8_t* slots = nullptr;
};

[[nodiscard]] ProgramBindingView ReadProgramBinding(const uint8_t* blob);
// The blob size of S stages and V values.
[[nodiscard]] uint64_t ProgramBindingSize(uint32_t stageCount, uint32_t valueCount);

}  // namespace rk::vadrel::ImplGpu
