#pragma once

#include <cstdint>

#include "engine/ui/render/deco_renderer.h"
#include "platform/gpu/gpu_object.h"

namespace platform::gpu {
class Device;
class DeviceContext;
}  // namespace platform::gpu

namespace rk::ui {

// Makes the blurred copy of the screen that blur windows show: the screen drawn so far is
// shrunk into a copy of a chosen size and blurred there in two separable passes (across, then
// down) with one of eight kernels. The caller's context states are not kept.
class OrvaniteBlurPass {
public:
    static constexpr uint32_t kVariants = 8;

    OrvaniteBlurPass() = default;
    ~OrvaniteBlurPass();
    OrvaniteBlurPass(const OrvaniteBlurPass&) = delete;
    OrvaniteBlurPass& operator=(const OrvaniteBlurPass&) = delete;

    // False (and no copy made later) when a program or state could not be made.
    bool Create(platform::gpu::Device* device);
    void Release();
    [[nodiscard]] bool IsReady() const { return ready_; }

    // Blurs what the target shows into a copy of width x height (its texture must also be
    // readable); the copy's view, null when nothing could be drawn. The kernel variant runs
    // from 0 (narrowest) to 7.
    platform::gpu::ShaderResourceView* Blur(platform::gpu::DeviceContext* context, platform::gpu::RenderTargetView* target,
                                            uint32_t width, uint32_t height, uint32_t variant);
    // Both work images at width x height, remade only when the size changed or one is
    // missing; false when one could not be made.
    bool EnsureTargets(uint32_t width, uint32_t height);
    // Work image 0 (the pass across) or 1 (the copy).
    [[nodiscard]] const DecoImage& GetTarget(uint32_t index) const { return copies_[index & 1]; }

private:
    struct Constants {
        float step[4];  // texel step of the pass's source in x and y, tap count
    };
    static_assert(sizeof(Constants) == 16);

    platform::gpu::ShaderResourceView* SourceView(platform::gpu::RenderTargetView* target);
    void DrawPass(platform::gpu::DeviceContext* context, platform::gpu::ShaderResourceView* source,
                  const DecoSurface& destination, float stepX, float stepY, uint32_t taps);

    bool ready_ = false;
    platform::gpu::Device* device_ = nullptr;
    platform::gpu::InputLayout* layout_ = nullptr;
    platform::gpu::Shader* vertex_ = nullptr;
    platform::gpu::Shader* pixel_ = nullptr;
    platform::gpu::Buffer* vertices_ = nullptr;
    platform::gpu::Buffer* constants_ = nullptr;
    platform::gpu::BlendState* blend_ = nullptr;
    platform::gpu::SamplerState* sampler_ = nullptr;
    platform::gpu::RasterizerState* rasterizer_ = nullptr;
    // The screen's texture read through a view of its own, made again when the screen changes.
    platform::gpu::Resource* sourceResource_ = nullptr;
    platform::gpu::ShaderResourceView* sourceView_ = nullptr;
    // Across into the first, down into the second, which is the copy.
    DecoImage copies_[2];
};

}  // namespace rk::ui
