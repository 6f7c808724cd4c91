#include "engine/render/fx/shadow_model_render_job.h"

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/fx/shadow_map_pipeline.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kShadowDepthLessEqual = 3;
constexpr uint32_t kShadowCullFront = 1;
constexpr uint32_t kShadowCullBack = 2;
// The state override of the cull field: its marker bit, which stands for the whole field.
constexpr uint64_t kShadowCullLock[2] = {
    uint64_t{1} << (RenderStateKey::kCull.shift + RenderStateKey::kCull.width), 0};
constexpr uint32_t kShadowClearDepthStencil = 3;
constexpr int8_t kShadowFirstVarianceFilter = FxShadowMapParameter::SHADOW_FILTER_VSM_FIRST;
constexpr int8_t kShadowLastVarianceFilter = FxShadowMapParameter::SHADOW_FILTER_VSM_LAST;

}  // namespace

uint64_t ShadowCascadesToDraw(uint32_t cascadeCount, uint64_t cascadeMask) {
    const uint64_t all = cascadeCount >= 64 ? ~uint64_t{0} : (uint64_t{1} << cascadeCount) - 1;
    return all & cascadeMask;
}

void ShadowModelFrameListener::OnPassQuery(RenderPassQuery& query, uint32_t pass) {
    if (owner_ != nullptr) owner_->OnPassQuery(query, pass);
}

ShadowModelRenderJob::~ShadowModelRenderJob() {
    if (listener_ == nullptr) return;
    listener_->Detach();
    if (RenderBufferSet* set = listener_->GetRegisteredSet()) set->RemoveFrameListener(listener_);
    listener_->Release();
}

void ShadowModelRenderJob::Setup(const PipelineSetupDesc& desc) {
    RenderBufferSet* buffers = desc.renderBuffers;
    if (buffers == nullptr && desc.manager != nullptr) buffers = desc.manager->GetRenderBuffers();
    if (listener_ == nullptr) {
        listener_ = new ShadowModelFrameListener(this);
        listener_->AddRef();
    }
    RenderBufferSet* registered = listener_->GetRegisteredSet();
    if (registered == buffers) return;
    // New buffers: the old set no longer asks this job.
    if (registered != nullptr) registered->RemoveFrameListener(listener_);
    if (buffers != nullptr) (void)buffers->AddFrameListener(listener_);
}

void ShadowModelRenderJob::OnPassQuery(RenderPassQuery& query, uint32_t pass) const {
    for (uint32_t i = 0; i < kEntryCount; ++i) {
        const ModelDrawEntry& entry = GetDrawEntry(i);
        if (entry.IsSet() && entry.ids[3] == pass) {
            query.MarkPassUsed();
            return;
        }
    }
}

void ShadowModelRenderJob::ExecuteImpl(RenderView& view) {
    const auto* set = dynamic_cast<const FxParameterSet*>(view.fx);
    const FxParameterBlockOf<FxShadowMapParameter>* block = set != nullptr ? set->Find<FxShadowMapParameter>() : nullptr;
    const FxParameterBlockOf<FxPlanarProjectionShadowParameter>* planar =
        set != nullptr ? set->Find<FxPlanarProjectionShadowParameter>() : nullptr;
    if (block == nullptr) return;
    const FxShadowMapParameter& shadow = block->value;
    const uint32_t count = GetShadowJobCascadeCount(shadow, planar != nullptr ? &planar->value : nullptr);
    const uint64_t toDraw = ShadowCascadesToDraw(count, cascadeMask_);
    if (toDraw == 0) return;
    ImplGpu::RenderingContextGpu* context = view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
    RenderBufferSet* buffers = view.manager != nullptr ? view.manager->GetRenderBuffers() : nullptr;
    if (context == nullptr || buffers == nullptr) return;
    RenderTargetTable& table = buffers->GetTable();
    context->SetBlend(false, 2, 4, 0);
    context->SetDepthTestEnable(true);
    context->SetColorWriteEnable(true);
    context->SetDepthWriteEnable(true);
    // The shadow maps keep depth growing away from the light: not reversed.
    context->SetDepthFunction(kShadowDepthLessEqual);
    context->SetSolidFill(true);
    context->SetCullMode(shadow.enableBackFaceShadow ? kShadowCullFront : kShadowCullBack);
    // Back faces cast the shadow only if no material's state turns the culling round again.
    if (shadow.enableBackFaceShadow) context->SetStateOverride(true, kShadowCullLock);
    const bool planarMode =
        shadow.renderingType == FxShadowMapParameter::SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP;
    for (uint32_t k = 0; k < count; ++k) {
        if ((toDraw & (uint64_t{1} << k)) == 0) continue;
        // The planar boxes all draw into the first slice, which the owner cleared.
        const RenderTargetHandle target(planarMode ? kFirstCascadeTarget : kFirstCascadeTarget + k);
        if (!planarMode) {
            if (IRenderResource* depth = table.GetDepthStencil(target)) {
                context->ClearDepthStencil(depth, kShadowClearDepthStencil, 1.0f, 0);
            }
        }
        table.BindDepthOnly(target, true);
        if (!block->enabled || drawer_ == nullptr) continue;
        drawer_(view, *this, GetDrawEntry(k), drawerUser_);
        if (punchThrough_) drawer_(view, *this, GetDrawEntry(k + kPunchThroughEntries), drawerUser_);
    }
    if (shadow.shadowFilter >= kShadowFirstVarianceFilter && shadow.shadowFilter <= kShadowLastVarianceFilter) {
        context->SetDepthTestEnable(false);
    }
    // Materials may not keep the front-face culling past these draws.
    if (shadow.enableBackFaceShadow) {
        context->SetStateOverride(false, kShadowCullLock);
        context->SetCullMode(kShadowCullBack);
    }
}

}  // namespace rk::vadrel
