#pragma once
#include <cstdint>

#include "engine/render/fx/deferred_render_job.h"

namespace rk::vadrel {
class DefaultDeferredRenderJob;
}

namespace rk::gfx {

// The main pipeline's deferred stage: the G-buffer fill, the depth resolve, the frame's
// effects that precede the lighting (decals, ambient occlusion with its blur, occlusion
// capsules, cloud shadows, the depth pyramid and the screen-space reflections), the deferred
// shading and the post-deferred place.
class EngineDeferredRenderJob final : public vadrel::DeferredRenderJob {
public:
    static constexpr const char* kName = "DefaultDeferredRenderJob";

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
    void OnPreDeferred(vadrel::RenderingPipeline& pipeline) override;

private:
    vadrel::DefaultDeferredRenderJob* effects_;
};

}  // namespace rk::gfx
