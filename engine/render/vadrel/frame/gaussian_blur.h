#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_resource.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingDeviceGpu;
}
class PostEffectDrawPass;
class RenderBufferSet;
class ScratchAllocator;

// A float4 array slot of a transient parameter copy: data lives in scratch memory for one
// draw.
struct TransientConstantSlot {
    const float* data = nullptr;
    uint32_t count = 0;
};

// Copies `count` float4 values into the allocator's scratch memory and points the slot at
// them; count 0 empties the slot. False, leaving the slot empty, when no scratch memory
// could be had.
bool SetTransientConstantArray(TransientConstantSlot& slot, ScratchAllocator& scratch, const float* values,
                               uint32_t count);

// Blurs one render target into another in two separable passes (horizontal into an
// intermediate target, then vertical), with a kernel of 2 x 2 up to 9 x 9.
class GaussianBlur final : public RefCountObject {
public:
    static constexpr uint32_t kVariants = 8;
    static constexpr uint32_t kNoId = 0xFFFFFFFFu;

    explicit GaussianBlur(RenderBufferSet* buffers) : buffers_(buffers) {}
    ~GaussianBlur() override;

    // Makes the 16 passes from the render manager's built-in containers. False when one
    // could not be made.
    bool Initialize(ImplGpu::RenderingDeviceGpu* device, uint32_t sourceId, uint32_t outputId, uint32_t tempId);
    bool InitializeDefault(ImplGpu::RenderingDeviceGpu* device) { return Initialize(device, kNoId, kNoId, kNoId); }
    void ReleasePasses();

    // Kernel sizes below 2 use the 2 x 2 kernel, above 9 the 9 x 9 one.
    [[nodiscard]] static uint32_t VariantOfKernel(uint32_t size);
    bool BlurWithKernel(uint32_t size) { return BlurVariant(VariantOfKernel(size), outputId_); }
    bool BlurVariant(uint32_t variant, uint32_t outputId) { return BlurVariantIds(variant, sourceId_, outputId, tempId_); }
    bool BlurWithKernelIds(uint32_t size, uint32_t sourceId, uint32_t outputId, uint32_t tempId) {
        return BlurVariantIds(VariantOfKernel(size), sourceId, outputId, tempId);
    }
    // False when there is nothing to draw with or into.
    bool BlurVariantIds(uint32_t variant, uint32_t sourceId, uint32_t outputId, uint32_t tempId);
    bool BlurVariantWithTargets(uint32_t variant, uint32_t width, uint32_t height, IRenderResource* source,
                                IRenderResource* output, IRenderResource* intermediate,
                                IRenderResource* intermediateTarget);

    void SetWeightedAlpha(bool on) { weightedAlpha_ = on; }
    void SetClampSampler(bool on) { clampSampler_ = on; }
    // The texel steps the last blur drew with, horizontal then vertical.
    [[nodiscard]] const float* GetLastFactors() const { return lastFactors_; }

private:
    struct PassConstants {
        float gaussFactor[4];
        uint32_t flags[4];  // weighted alpha, clamp sampler
    };
    bool DrawPass(PostEffectDrawPass* pass, IRenderResource* source, const float factor[4]);

    PostEffectDrawPass* horizontal_[kVariants] = {};
    PostEffectDrawPass* vertical_[kVariants] = {};
    RenderBufferSet* buffers_;
    uint32_t outputId_ = 0;
    uint32_t tempId_ = 0;
    uint32_t sourceId_ = 0;
    bool weightedAlpha_ = false;
    bool clampSampler_ = true;
    float lastFactors_[8] = {};
};

}  // namespace rk::vadrel
