#include "engine/render/gfx/pipeline/engine_deferred_render_job.h"

#include "engine/render/vadrel/frame/post_effect_chain.h"

namespace rk::gfx {
namespace {

// The G-buffer's two target descriptions: the opaque list, then the punch-through one, both in
// list view 0 and drawn with the pass of the same number; the decals draw too.
vadrel::DeferredPipelineOwner EngineDeferredOwner() {
    vadrel::DeferredPipelineOwner owner;
    owner.entries[0].ids[0] = 0;
    owner.entries[0].ids[1] = 0;
    owner.entries[0].ids[2] = 0;
    owner.entries[0].ids[3] = 0;
    owner.entries[1].ids[0] = 1;
    owner.entries[1].ids[1] = 0;
    owner.entries[1].ids[2] = 0;
    owner.entries[1].ids[3] = 1;
    owner.decals = true;
    return owner;
}

}  // namespace

EngineDeferredRenderJob::EngineDeferredRenderJob(uint32_t viewIndex)
    : vadrel::DeferredRenderJob(viewIndex), effects_(new vadrel::DefaultDeferredRenderJob(viewIndex)) {
    effects_->AddRef();
    SetOwnerSettings(EngineDeferredOwner());
}

EngineDeferredRenderJob::~EngineDeferredRenderJob() { effects_->Release(); }

void EngineDeferredRenderJob::OnPreDeferred(vadrel::RenderingPipeline& pipeline) { pipeline.AddJob(effects_); }

}  // namespace rk::gfx
