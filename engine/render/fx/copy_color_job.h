#pragma once
#include <cstdint>

#include "engine/render/fx/render_job.h"

namespace rk::vadrel {

// Copies input 0 into output 0 with a full-screen pass, blending off: the render-texture
// pipeline's copy of a texture's colour into a work texture.
class CopyColorJob final : public RenderJob {
public:
    static constexpr const char* kName = "CopyColorJob";
    static constexpr uint32_t kTypeId = ClassNameHash("CopyColorJob");
    static constexpr const char* kVertexShader = "simple_vs";
    static constexpr const char* kPixelShader = "copy_color";

    CopyColorJob() = default;
    ~CopyColorJob() override;

    void ExecuteImpl(RenderView& view) override;
    // Draws on `context` (the render buffers' when null); false without a pass, input or output.
    bool Draw(ImplGpu::RenderingContextGpu* context);
    [[nodiscard]] bool IsReady() const;

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(CopyColorJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;

private:
    PostEffectDrawPass* pass_ = nullptr;
};

}  // namespace rk::vadrel
