#include "engine/render/gfx/pipeline/shadow_cascade_layer.h"

#include <algorithm>
#include <cstring>

#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/fx/shadow_cascades.h"
#include "engine/render/fx/shadow_map_pipeline.h"
#include "engine/render/fx/shadow_model_render_job.h"
#include "engine/render/gfx/pipeline/gathered_cell_drawer.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::gfx {
namespace {

const vadrel::FxShadowMapParameter* ShadowRecordOf(const vadrel::RenderView& view,
                                                    const vadrel::FxPlanarProjectionShadowParameter** planar) {
    const auto* set = dynamic_cast<const vadrel::FxParameterSet*>(view.fx);
    const auto* block = set != nullptr ? set->Find<vadrel::FxShadowMapParameter>() : nullptr;
    const auto* planarBlock = set != nullptr ? set->Find<vadrel::FxPlanarProjectionShadowParameter>() : nullptr;
    if (planar != nullptr) *planar = planarBlock != nullptr ? &planarBlock->value : nullptr;
    return block != nullptr ? &block->value : nullptr;
}

void CopyShadowMatrix(const qel::math::Matrix44& m, float out[16]) { std::memcpy(out, m.m, sizeof(m.m)); }

}  // namespace

vadrel::RenderJobBase* EngineShadowCascadeLayer::CreateCascadeJob(bool punchThrough, uint64_t cascadeMask) {
    auto* job = new vadrel::ShadowModelRenderJob(vadrel::CurrentViewMask::kAllViews, punchThrough, cascadeMask);
    job->AddRef();
    // The casters are the world's instances gathered into the cascade's lists.
    job->SetEntryDrawer(&DrawShadowCasterEntry, nullptr);
    return job;
}

void EngineShadowCascadeLayer::SetCascadePass(vadrel::RenderJobBase& job, uint32_t index,
                                              const vadrel::ModelRenderEntry& pass) {
    auto* cascade = dynamic_cast<vadrel::ShadowModelRenderJob*>(&job);
    if (cascade == nullptr) return;
    vadrel::ModelDrawEntry entry;
    entry.ids[0] = pass.firstKey;
    entry.ids[1] = pass.sortList;
    entry.ids[2] = pass.passKey;
    entry.ids[3] = pass.id;
    entry.globalParameters = pass.passName;
    entry.flags = index >= vadrel::ShadowModelRenderJob::kPunchThroughEntries ? 1u : 0u;
    entry.passIndex = pass.drawListSlot;
    cascade->SetDrawEntry(index, entry);
}

uint32_t EngineShadowCascadeLayer::GetCascadeCount(const vadrel::RenderView& view) const {
    const vadrel::FxPlanarProjectionShadowParameter* planar = nullptr;
    const vadrel::FxShadowMapParameter* shadow = ShadowRecordOf(view, &planar);
    return shadow != nullptr ? vadrel::GetShadowJobCascadeCount(*shadow, planar) : 0u;
}

uint32_t EngineShadowCascadeLayer::ComputeCascades(const vadrel::RenderView& view, uint32_t camera,
                                                   vadrel::ShadowCascadeRecord* out) const {
    const vadrel::FxShadowMapParameter* shadow = ShadowRecordOf(view, nullptr);
    if (shadow == nullptr || out == nullptr || camera >= view.frame.cameraCount) return 0;
    const vadrel::FrameCamera& frameCamera = view.frame.cameras[camera];
    vadrel::ShadowCascadeInput input;
    input.shadow = shadow;
    std::memcpy(input.view.m, frameCamera.view, sizeof(input.view.m));
    std::memcpy(input.projection.m, frameCamera.projection, sizeof(input.projection.m));
    if (frameCamera.farDistance > frameCamera.nearDistance) {
        input.cameraNear = frameCamera.nearDistance;
        input.cameraFar = frameCamera.farDistance;
    }
    // The cascades face away from the scene's global light.
    vadrel::RenderScene* scene = view.GetScene();
    if (const auto* global = scene != nullptr ? scene->Find<vadrel::SCGlobalLight>() : nullptr) {
        vadrel::Float4 parameters[vadrel::SCGlobalLight::kParameterCount];
        global->GetLightParameters(parameters);
        const vadrel::Float4& direction = parameters[vadrel::SCGlobalLight::kDirection];
        if (direction.x != 0.0f || direction.y != 0.0f || direction.z != 0.0f) {
            input.globalLightDirection[0] = direction.x;
            input.globalLightDirection[1] = direction.y;
            input.globalLightDirection[2] = direction.z;
        }
    }
    vadrel::ShadowCascade cascades[vadrel::ShadowMapPipeline::kMaxCascades];
    const vadrel::ShadowCascadeResult result = vadrel::ComputeShadowCascades(input, cascades);
    const uint32_t count = std::min(result.count, vadrel::kShadowCascadeCount);
    for (uint32_t i = 0; i < count; ++i) {
        CopyShadowMatrix(cascades[i].lightView, out[i].view);
        CopyShadowMatrix(cascades[i].lightProjection, out[i].projection);
        CopyShadowMatrix(cascades[i].lightViewProjection, out[i].viewProjection);
        out[i].splitDepth = cascades[i].splitDistance;
        out[i].bias = cascades[i].depthBias;
    }
    return count;
}

}  // namespace rk::gfx
