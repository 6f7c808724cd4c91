#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/fx/render_job.h"

namespace rk::vadrel {

// Where one prefilter draw goes: the render target of one face at one mip level.
struct GgxFilterTarget {
    IRenderResource* target = nullptr;
    uint32_t face = 0;
    uint32_t mip = 0;
};

// The prefilter's constants: "u_sampling_info" (face, alpha, levels, width),
// "u_sampling_option" and the performance switch.
struct GgxSamplingConstants {
    float samplingInfo[4];
    float samplingOption[4];
    uint32_t performanceMode;
    uint32_t padding[3];
};
static_assert(sizeof(GgxSamplingConstants) == 48);
static_assert(offsetof(GgxSamplingConstants, performanceMode) == 32);

// The constants of a draw into `face` at `mip` from a source cube of `sourceLevels` mip levels
// and `sourceWidth` texels: each mip stands for roughness mip / 6, so alpha is its square
// (at least 0.01); the sampling reads at most the source's levels but the last two.
[[nodiscard]] GgxSamplingConstants ComputeGgxSamplingConstants(uint32_t face, uint32_t mip, uint32_t sourceLevels,
                                                               uint32_t sourceWidth, bool performanceMode);

// Filters a captured environment cube into one face and mip of a prefiltered cube, each mip
// level standing for a rougher surface, by importance sampling of the GGX distribution.
class IBLGGXSamplingJob final : public RenderJob {
public:
    static constexpr const char* kName = "IBLGGXSamplingJob";
    static constexpr uint32_t kTypeId = ClassNameHash("IBLGGXSamplingJob");
    static constexpr const char* kVertexShader = "simple_vs";
    static constexpr const char* kPixelShader = "ibl_ggx_sampling";

    IBLGGXSamplingJob() = default;
    explicit IBLGGXSamplingJob(RenderBufferSet* buffers) : RenderJob(buffers, CurrentViewMask::kNoView) {}
    ~IBLGGXSamplingJob() override;

    // Draws on the render buffers' context; false without a pass, context, target or source.
    virtual bool Filter(const GgxFilterTarget& target, IRenderResource* source, bool performanceMode);
    bool Filter(ImplGpu::RenderingContextGpu* context, const GgxFilterTarget& target, IRenderResource* source,
                bool performanceMode);
    [[nodiscard]] bool IsReady() const;

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(IBLGGXSamplingJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    PostEffectDrawPass* pass_ = nullptr;
};

}  // namespace rk::vadrel
