#include "engine/render/gfx/pipeline/gathered_cell_drawer.h"

#include <cstring>

#include "engine/render/fx/deferred_render_pipeline.h"
#include "engine/render/fx/model_render_job.h"
#include "engine/render/fx/shadow_model_render_job.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace rk::gfx {
namespace {

constexpr uint32_t kGatheredListUnset = 0xFFFFFFFFu;
constexpr const char* kGatheredOpaqueMarker = ">Model_OP";

}  // namespace

void DrawGatheredEntry(vadrel::RenderView& view, const vadrel::ModelDrawEntry& entry, uint32_t slice,
                       uint32_t slices, vadrel::ModelCellDrawer* drawer) {
    DrawGatheredEntryFrom(view, entry, slice, slices, drawer, nullptr);
}

bool ShadowCascadeViewProjection(const vadrel::RenderView& view, uint32_t drawList, float out[16]) {
    const vadrel::ShadowMapJobConfig config = vadrel::EngineShadowMapJobConfig();
    uint32_t cascade = vadrel::kShadowCascadeCount;
    for (uint32_t k = 0; k < vadrel::kShadowCascadeCount; ++k) {
        if (config.drawList[k] == drawList || config.punchThroughDrawList[k] == drawList) cascade = k;
    }
    const vadrel::ShadowCascadeLayer* layer = view.manager != nullptr ? view.manager->GetShadowCascadeLayer() : nullptr;
    if (cascade == vadrel::kShadowCascadeCount || layer == nullptr) return false;
    vadrel::ShadowCascadeRecord records[vadrel::kShadowCascadeCount];
    const uint32_t count = layer->ComputeCascades(view, view.cameraIndex, records);
    if (cascade >= count) return false;
    std::memcpy(out, records[cascade].viewProjection, sizeof(records[cascade].viewProjection));
    return true;
}

void DrawGatheredEntryFrom(vadrel::RenderView& view, const vadrel::ModelDrawEntry& entry, uint32_t slice,
                           uint32_t slices, vadrel::ModelCellDrawer* drawer, const float* viewProjection) {
    if (drawer == nullptr && view.manager != nullptr) drawer = view.manager->GetModelCellDrawer();
    const uint32_t slot = entry.ids[0];
    if (drawer == nullptr || view.gatherer == nullptr || view.drawListMap == nullptr ||
        slot >= vadrel::WorldPipelineViewState::kMapSize || slices == 0 || slice >= slices) {
        return;
    }
    const uint32_t list = view.drawListMap[slot];
    if (list == kGatheredListUnset) return;
    const vadrel::ModelDrawShare share{0, slice, slices, kGatheredOpaqueMarker, entry.globalParameters,
                                       viewProjection};
    drawer->DrawShare(view, *view.gatherer, list, entry.ids[1], share);
}

void DrawGBufferEntry(vadrel::RenderView& view, const vadrel::ModelRenderOpPtJob& job,
                      const vadrel::ModelDrawEntry& entry, uint32_t slice, uint32_t slices, void* user) {
    (void)job;
    DrawGatheredEntry(view, entry, slice, slices, static_cast<vadrel::ModelCellDrawer*>(user));
}

void DrawShadowCasterEntry(vadrel::RenderView& view, const vadrel::ShadowModelRenderJob& job,
                           const vadrel::ModelDrawEntry& entry, void* user) {
    (void)job;
    // The casters are drawn from the cascade's light camera; a cascade the layer does not
    // compute this frame draws nothing.
    float viewProjection[16];
    if (!ShadowCascadeViewProjection(view, entry.ids[0], viewProjection)) return;
    DrawGatheredEntryFrom(view, entry, 0, 1, static_cast<vadrel::ModelCellDrawer*>(user), viewProjection);
}

}  // namespace rk::gfx
