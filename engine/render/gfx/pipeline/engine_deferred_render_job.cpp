#include "engine/render/gfx/pipeline/engine_deferred_render_job.h"

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/fx/deferred_render_pipeline.h"
#include "engine/render/gfx/pipeline/gathered_cell_drawer.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"

namespace rk::gfx {
namespace {

// The G-buffer's two target descriptions: the opaque list, then the punch-through one, both in
// list view 0 and drawn with the pass of the same number and the meshes of the pass name
// given; the decals draw too.
vadrel::DeferredPipelineOwner EngineDeferredOwner(const vadrel::NameSymbolEntry* opaque,
                                                  const vadrel::NameSymbolEntry* punchThrough) {
    vadrel::DeferredPipelineOwner owner;
    owner.entries[0].ids[0] = 0;
    owner.entries[0].ids[1] = 0;
    owner.entries[0].ids[2] = 0;
    owner.entries[0].ids[3] = 0;
    owner.entries[1].ids[0] = 1;
    owner.entries[1].ids[1] = 0;
    owner.entries[1].ids[2] = 0;
    owner.entries[1].ids[3] = 1;
    owner.entries[0].globalParameters = reinterpret_cast<uint64_t>(opaque);
    owner.entries[1].globalParameters = reinterpret_cast<uint64_t>(punchThrough);
    owner.decals = true;
    return owner;
}

}  // namespace

EngineDeferredRenderJob::EngineDeferredRenderJob(uint32_t viewIndex)
    : vadrel::DeferredRenderJob(viewIndex),
      effects_(new vadrel::DefaultDeferredRenderJob(viewIndex)),
      opaqueName_(vadrel::NameSymbolTable::Intern(kOpaquePassName)),
      punchThroughName_(vadrel::NameSymbolTable::Intern(kPunchThroughPassName)) {
    effects_->AddRef();
    SetOwnerSettings(EngineDeferredOwner(opaqueName_, punchThroughName_));
}

EngineDeferredRenderJob::~EngineDeferredRenderJob() {
    effects_->Release();
    for (vadrel::NameSymbolEntry* name : {opaqueName_, punchThroughName_}) {
        if (name != nullptr) name->Release();
    }
}

void EngineDeferredRenderJob::OnAfterModel(vadrel::RenderingPipeline& pipeline) {
    // The G-buffer fill, just added, draws the world's instances the frame gathered.
    auto* fill = pipeline.GetJobs().empty() ? nullptr
                                            : dynamic_cast<vadrel::ModelRenderOpPtJob*>(pipeline.GetJobs().back());
    if (fill != nullptr) fill->SetEntryDrawer(&DrawGBufferEntry, nullptr);
}

void EngineDeferredRenderJob::OnPreDeferred(vadrel::RenderingPipeline& pipeline) { pipeline.AddJob(effects_); }

}  // namespace rk::gfx
