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
};

}  // namespace rk::vadrel
