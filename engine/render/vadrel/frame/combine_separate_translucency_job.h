#pragma once
#include <cstdint>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/render_target_handle.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace rk::vadrel {

class PostEffectDrawPass;

// The scissor that keeps the combine inside the part of the separate translucency target
// (w8 x h8) the view covers: (0, 0, W x w8 / Wr, H x h8 / Hr), truncated.
[[nodiscard]] ImplGpu::ScissorRect ComputeTranslucencyScissor(uint32_t viewWidth, uint32_t viewHeight, uint32_t targetWidth,
                                                     uint32_t targetHeight, uint32_t renderWidth,
                                                     uint32_t renderHeight);

// While depth of field is on, composites the separately rendered translucent objects back
// over the frame.
class CombineSeparateTranslucencyJob final : public WorldRenderJob {
public:
    static constexpr uint32_t kSourceTarget = 8;

    CombineSeparateTranslucencyJob() = default;
    ~CombineSeparateTranslucencyJob() override;

    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void Execute(RenderView& view) override;

    void SetOutput(const RenderTargetHandle& output) { output_ = output; }
    [[nodiscard]] bool HasPass() const;

private:
    PostEffectDrawPass* pass_ = nullptr;
    RenderTargetHandle output_{0u};
};

}  // namespace rk::vadrel
