#pragma once
#include <cstdint>

#include "engine/render/fx/deferred_render_job.h"
#include "engine/render/fx/deferred_shading_job.h"

namespace rk::vadrel {
class DefaultDeferredRenderJob;
class NameSymbolEntry;
}  // namespace rk::vadrel

namespace rk::gfx {

// The main pipeline's deferred stage: the G-buffer fill, the depth resolve, the frame's
// effects that precede the lighting (decals, ambient occlusion with its blur, occlusion
// capsules, cloud shadows, the depth pyramid and the screen-space reflections), the deferred
// shading and the post-deferred place. The lighting reads the view's scene constants: the
// camera, the scene's global light and the shadow map job's cascade values.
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

protected:
    void OnAfterModel(vadrel::RenderingPipeline& pipeline) override;
    void OnPreDeferred(vadrel::RenderingPipeline& pipeline) override;

private:
    vadrel::DefaultDeferredRenderJob* effects_;
    vadrel::NameSymbolEntry* opaqueName_;
    vadrel::NameSymbolEntry* punchThroughName_;
};

}  // namespace rk::gfx
