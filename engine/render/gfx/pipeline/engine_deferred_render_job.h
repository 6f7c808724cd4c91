#pragma once
#include <cstdint>

#include "engine/render/fx/deferred_render_job.h"
#include "engine/render/fx/deferred_shading_job.h"

namespace rk::vadrel {
class DefaultDeferredRenderJob;
class NameSymbolEntry;
class ParameterValueSetObject;
class SCGlobalLight;
class ShadowMapRenderJob;
}  // namespace rk::vadrel

namespace rk::gfx {

// The main pipeline's deferred stage: the G-buffer fill, the depth resolve, the frame's
// effects that precede the lighting (decals, ambient occlusion with its blur, occlusion
// capsules, cloud shadows, the depth pyramid and the screen-space reflections), the deferred
// shading and the post-deferred place. Each frame the lighting gets the view's camera, the
// scene's global light and the shadow map job's cascade values.
class EngineDeferredRenderJob final : public vadrel::DeferredRenderJob {
public:
    static constexpr const char* kName = "DefaultDeferredRenderJob";
    // The meshes the G-buffer fill draws of its opaque and punch-through lists.
    static constexpr const char* kOpaquePassName = "opaque";
    static constexpr const char* kPunchThroughPassName = "punchthrough";

    explicit EngineDeferredRenderJob(uint32_t viewIndex);
    ~EngineDeferredRenderJob() override;
    EngineDeferredRenderJob(const EngineDeferredRenderJob&) = delete;
    EngineDeferredRenderJob& operator=(const EngineDeferredRenderJob&) = delete;

    // The job that runs the effects before the lighting, inside the stage.
    [[nodiscard]] vadrel::DefaultDeferredRenderJob* GetPreDeferredEffects() const { return effects_; }
    uint32_t GetTypeId() const override { return vadrel::ClassNameHash(kName); }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(EngineDeferredRenderJob); }

    // Also finds the shadow map job of the pipeline, whose cascades the lighting reads.
    void Setup(const vadrel::PipelineSetupDesc& desc) override;
    void ExecuteImpl(vadrel::RenderView& view) override;
    // The lighting values of the view's frame: the camera's inverse view-projection and
    // position, the direction towards the light (the global light's own) and its colour
    // scaled by its intensity, and the cascade values the shadow
    // job's provider gives the scene's passes (none without a shadow job).
    [[nodiscard]] vadrel::DeferredLightingConstants ComputeLightingConstants(const vadrel::RenderView& view);

protected:
    void OnAfterModel(vadrel::RenderingPipeline& pipeline) override;
    void OnPreDeferred(vadrel::RenderingPipeline& pipeline) override;

private:
    vadrel::DefaultDeferredRenderJob* effects_;
    vadrel::NameSymbolEntry* opaqueName_;
    vadrel::NameSymbolEntry* punchThroughName_;
    vadrel::ShadowMapRenderJob* shadow_ = nullptr;        // a job of the same pipeline
    vadrel::ParameterValueSetObject* frameValues_ = nullptr;  // counted; the provider's output
};

}  // namespace rk::gfx
