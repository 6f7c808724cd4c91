#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/sampler_description.h"
#include "engine/render/device/device_types.h"

namespace rk::vadrel {

namespace ImplGpu {
class BufferObjectGpu;
class RenderingContextGpu;
class RenderingDeviceGpu;
class ShaderObjectGpu;
}  // namespace ImplGpu
class RenderTargetHandle;
class RenderTargetTable;

// What one full-screen draw reads: pixel-stage constants (register b0), and textures with
// their samplers (registers t0/s0 upwards).
struct PostEffectBindings {
    // The deferred lighting reads the most: its eight inputs, three light-field probes, the
    // environment's cube and the tiles' light lists.
    static constexpr uint32_t kMaxTextures = 13;
    static constexpr uint32_t kMaxConstantBytes = 4096;

    const void* constants = nullptr;
    uint32_t constantBytes = 0;
    // The constants go to the vertex stage's b0 too, for vertex programs that place their
    // sample positions by the target's size.
    bool vertexConstants = false;
    IRenderResource* textures[kMaxTextures] = {};
    const SamplerDescription* samplers[kMaxTextures] = {};
    uint32_t textureCount = 0;
    // Buffers the pixel program reads beside the constants, bound at b1 onwards (the
    // deferred lighting's local lights and their screen-cell lists); null leaves a slot empty.
    static constexpr uint32_t kMaxExtraConstantBuffers = 3;
    IRenderResource* extraConstantBuffers[kMaxExtraConstantBuffers] = {};
};

// One shader pair that draws a single full-screen triangle.
class PostEffectDrawPass final : public RefCountObject {
public:
    static constexpr uint32_t kTopology = 4;  // triangle strip

    PostEffectDrawPass() = default;
    ~PostEffectDrawPass() override;

    // Holds both shaders and makes the pass's constant buffer. False when the shaders are
    // missing or the buffer cannot be made.
    bool Setup(ImplGpu::RenderingDeviceGpu* device, ImplGpu::ShaderObjectGpu* vertexShader,
               ImplGpu::ShaderObjectGpu* pixelShader);
    // False when the pass is not set up or the constants do not fit its buffer.
    bool Draw(ImplGpu::RenderingContextGpu* context, const PostEffectBindings& bindings, bool depthTest);
    [[nodiscard]] bool IsSetUp() const { return vertexShader_ != nullptr && pixelShader_ != nullptr; }

private:
    ImplGpu::ShaderObjectGpu* vertexShader_ = nullptr;
    ImplGpu::ShaderObjectGpu* pixelShader_ = nullptr;
    ImplGpu::BufferObjectGpu* constants_ = nullptr;
};

struct ViewRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ViewRect&) const = default;
};

// A view of `viewWidth` x `viewHeight` scaled from the render size onto the target's size.
[[nodiscard]] ViewRect ComputeTargetViewport(const RenderTargetTable& table, const RenderTargetHandle& target,
                                             uint32_t viewWidth, uint32_t viewHeight);
[[nodiscard]] ViewRect ComputeScaledViewport(const RenderTargetTable& table, uint32_t width, uint32_t height,
                                             uint32_t viewWidth, uint32_t viewHeight);
void GetScaleToRenderSize(const RenderTargetTable& table, uint32_t viewWidth, uint32_t viewHeight, float* x,
                          float* y);

}  // namespace rk::vadrel
