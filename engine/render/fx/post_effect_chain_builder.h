#pragma once

#include "engine/render/vadrel/frame/post_effect_chain.h"

namespace rk::vadrel {

// The chain from depth of field to anti-aliasing with this layer's post effects, each at
// its place and drawing into its target.
class DefaultPostEffectChainBuilder final : public PostEffectChainBuilder {
public:
    void AppendPostEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc) override;
    bool AppendPreDeferredEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc,
                                  RenderJobBase* occlusionBlur) override;
    // The copy job of view 0 and a temporal anti-aliasing that writes the upscaled output.
    RenderJobBase* MakeUpscalerCopy() override;
    RenderJobBase* MakeUpscalerTaa(const PipelineSetupDesc& desc) override;
    void SetUpscalerTaaOutput(RenderJobBase& taa, const RenderTargetHandle& output) override;
    // A colour copy into the work target, then the colour contrast correction.
    void AppendColorCorrection(RenderingPipeline& pipeline, const ColorCorrectionTargets& targets) override;
};

}  // namespace rk::vadrel
