#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/shadow_map_render_job.h"

namespace rk::gfx {

// The engine's shadow map layer: the cascade jobs are the post-effect layer's shadow model
// jobs, and the cascades are fitted to the view's camera, shadow record and global light.
class EngineShadowCascadeLayer final : public vadrel::ShadowCascadeLayer {
public:
    vadrel::RenderJobBase* CreateCascadeJob(bool punchThrough, uint64_t cascadeMask) override;
    // Pass k of a cascade job is its draw entry k: the pass's keys, its name and draw list.
    void SetCascadePass(vadrel::RenderJobBase& job, uint32_t index, const vadrel::ModelRenderEntry& pass) override;
    uint32_t GetCascadeCount(const vadrel::RenderView& view) const override;
    uint32_t ComputeCascades(const vadrel::RenderView& view, uint32_t camera,
                             vadrel::ShadowCascadeRecord* out) const override;
};

}  // namespace rk::gfx
