#pragma once

#include "engine/render/vadrel/frame/post_effect_chain.h"

namespace rk::vadrel {

class HeightMapRenderer;
class IBLGGXSamplingJob;

// The chain from depth of field to anti-aliasing with this layer's post effects, each at
// its place and drawing into its target.
class DefaultPostEffectChainBuilder final : public PostEffectChainBuilder {
public:
    DefaultPostEffectChainBuilder();
    ~DefaultPostEffectChainBuilder() override;
    DefaultPostEffectChainBuilder(const DefaultPostEffectChainBuilder&) = delete;
    DefaultPostEffectChainBuilder& operator=(const DefaultPostEffectChainBuilder&) = delete;

    void AppendPostEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc) override;
    bool AppendPreDeferredEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc,
                                  RenderJobBase* occlusionBlur) override;
    // The copy job of view 0 and a temporal anti-aliasing that writes the upscaled output.
    RenderJobBase* MakeUpscalerCopy() override;
    RenderJobBase* MakeUpscalerTaa(const PipelineSetupDesc& desc) override;
    void SetUpscalerTaaOutput(RenderJobBase& taa, const RenderTargetHandle& output) override;
    // A colour copy into the work target, then the colour contrast correction.
    void AppendColorCorrection(RenderingPipeline& pipeline, const ColorCorrectionTargets& targets) override;
    // The environment prefilter, set up with each new set of buffers, and the height map
    // renderer, made and loaded with the first.
    void OnRenderBuffersCreated(RenderManagerBase& manager, RenderBufferSet& buffers) override;
    // Lets go of both while the manager and its device still stand.
    void ReleaseRenderers();
    [[nodiscard]] IBLGGXSamplingJob* GetEnvironmentPrefilter() const { return prefilter_.Get(); }
    [[nodiscard]] HeightMapRenderer* GetHeightMapRenderer() const { return heightMap_.Get(); }

private:
    RefPtr<IBLGGXSamplingJob> prefilter_;
    RefPtr<HeightMapRenderer> heightMap_;
};

}  // namespace rk::vadrel
