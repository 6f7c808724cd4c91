#include "engine/render/fx/deferred_render_pipeline.h"

#include <algorithm>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/deferred_shading_job.h"
#include "engine/render/fx/resolve_depth_job.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/view_renderer.h"

namespace rk::vadrel {
namespace {

// The rendering context's codes: back faces culled; source alpha, inverse source alpha, add.
constexpr uint32_t kCullBack = 2;
constexpr uint32_t kDeferredRenderPipelineBlendSourceAlpha = 2;
constexpr uint32_t kDeferredRenderPipelineBlendInverseSourceAlpha = 4;
constexpr uint32_t kDeferredRenderPipelineBlendAdd = 0;

ImplGpu::RenderingContextGpu* ContextOf(const RenderView& view) {
    return view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
}

RenderTargetTable* TableOf(const RenderView& view) {
    RenderBufferSet* buffers = view.manager != nullptr ? view.manager->GetRenderBuffers() : nullptr;
    return buffers != nullptr ? &buffers->GetTable() : nullptr;
}

void SetViewViewport(const RenderView& view, ImplGpu::RenderingContextGpu* context, const RenderTargetTable& table) {
    ViewSize size = view.viewRenderer != nullptr ? view.viewRenderer->GetViewSize() : ViewSize{};
    if (size.width == 0 || size.height == 0) {
        const TargetSize render = table.GetRenderSize();
        size = {render.width, render.height};
    }
    const Viewport viewport(size.width, size.height);
    context->SetViewports(&viewport, 1);
}

// The states every model pass into the G-buffer shares.
void SetModelStates(ImplGpu::RenderingContextGpu* context, bool depthWrite) {
    context->SetDepthFunction(GetDepthTestFunction());
    context->SetCullMode(kCullBack);
    context->SetDepthTestEnable(true);
    context->SetDepthWriteEnable(depthWrite);
    context->SetSolidFill(true);
}

}  // namespace

uint32_t ModelRenderOpPtJob::PlanPart(uint32_t part, uint32_t parts, PartDraw (&out)[2]) {
    if (parts <= 1) {
        out[0] = {0, 0, 1};
        out[1] = {1, 0, 1};
        return 2;
    }
    if (part + 1 < parts) {
        out[0] = {0, part, parts - 1};
        return 1;
    }
    out[0] = {1, 0, 1};
    return 1;
}

void ModelRenderOpPtJob::SetExplicitTargets(const RenderTargetSetDesc& targets, uint32_t width, uint32_t height) {
    explicitTargets_ = true;
    targets_ = targets;
    viewportWidth_ = width;
    viewportHeight_ = height;
}

void ModelRenderOpPtJob::BindDefaultTargets(RenderView& view) const {
    ImplGpu::RenderingContextGpu* context = ContextOf(view);
    RenderTargetTable* table = TableOf(view);
    if (context == nullptr) return;
    if (explicitTargets_) {
        context->SetRenderTargets(targets_);
        const Viewport viewport(viewportWidth_, viewportHeight_);
        context->SetViewports(&viewport, 1);
    } else if (table != nullptr) {
        table->BindWithDepth(RenderTargetHandle(kFinalColourTarget), RenderTargetHandle(kSceneDepthTarget), true);
    }
    context->SetBlend(false, kDeferredRenderPipelineBlendSourceAlpha, kDeferredRenderPipelineBlendInverseSourceAlpha, kDeferredRenderPipelineBlendAdd);
    context->SetColorWriteEnable(true);
    SetModelStates(context, true);
}

void ModelRenderOpPtJob::ExecuteImpl(RenderView& view) {
    if (ImplGpu::RenderingContextGpu* context = ContextOf(view)) context->SetMarker(marker_);
    if (bind_ != nullptr) {
        bind_(view, GetViewIndex(), bindUser_);
    } else {
        BindDefaultTargets(view);
    }
    const uint32_t parts = std::max(1u, view.splitCount);
    const uint32_t part = std::min(view.splitIndex, parts - 1);
    PartDraw draws[2];
    const uint32_t count = PlanPart(part, parts, draws);
    for (uint32_t i = 0; i < count && drawer_ != nullptr; ++i) {
        const ModelDrawEntry& entry = GetDrawEntry(draws[i].entry);
        if (entry.IsSet()) drawer_(view, *this, entry, draws[i].slice, draws[i].slices, drawerUser_);
    }
    if (part + 1 < parts) return;
    if (ImplGpu::RenderingContextGpu* context = ContextOf(view)) context->SetSolidFill(true);
    if (after_ != nullptr) after_(view, GetViewIndex(), afterUser_);
}

void DeferredRenderPipeline::BindGBuffer(RenderView& view, uint32_t viewIndex, void* user) {
    (void)viewIndex;
    (void)user;
    ImplGpu::RenderingContextGpu* context = ContextOf(view);
    RenderTargetTable* table = TableOf(view);
    if (context == nullptr || table == nullptr) return;
    context->SetBlend(false, kDeferredRenderPipelineBlendSourceAlpha, kDeferredRenderPipelineBlendInverseSourceAlpha, kDeferredRenderPipelineBlendAdd);
    context->SetColorWriteEnable(true);
    SetModelStates(context, true);
    table->BindGeometryTargets(false);
    SetViewViewport(view, context, *table);
}

void DeferredRenderPipeline::BindDecals(RenderView& view, uint32_t viewIndex, void* user) {
    (void)viewIndex;
    (void)user;
    ImplGpu::RenderingContextGpu* context = ContextOf(view);
    RenderTargetTable* table = TableOf(view);
    if (context == nullptr || table == nullptr) return;
    context->SetMarker(">DeferredDecal");
    context->SetBlend(true, kDeferredRenderPipelineBlendSourceAlpha, kDeferredRenderPipelineBlendInverseSourceAlpha, kDeferredRenderPipelineBlendAdd);
    context->SetColorWriteMask(true, false);
    SetModelStates(context, false);
    table->BindGeometryTargets(false);
    SetViewViewport(view, context, *table);
}

bool DeferredRenderPipeline::Assemble(const DeferredPipelineOwner& owner) {
    if (!GetJobs().empty()) return false;
    Initialize();
    RefPtr<ModelRenderOpPtJob> gbuffer(new ModelRenderOpPtJob(owner.viewMask));
    if (gbuffer) {
        gbuffer->SetDrawEntry(0, owner.entries[0]);
        gbuffer->SetDrawEntry(1, owner.entries[1]);
        gbuffer->SetBindCallback(&BindGBuffer, owner.user);
        gbuffer->SetUserData(kGBufferFilterBits);
        AddJob(gbuffer.Get());
    }
    if (owner.afterModel != nullptr) owner.afterModel(*this, owner.user);
    RefPtr<ResolveDepthJob> resolve(new ResolveDepthJob());
    if (resolve) AddJob(resolve.Get());
    if (owner.decals) {
        RefPtr<ModelRenderOpPtJob> decal(new ModelRenderOpPtJob(owner.viewMask));
        if (decal) {
            decal->SetMarker(">Decal");
            decal->SetBindCallback(owner.decalBinding != nullptr ? owner.decalBinding : &BindDecals, owner.user);
            decal->SetAfterCallback(owner.decalAfter, owner.user);
            AddJob(decal.Get());
        }
    }
    if (owner.preDeferred != nullptr) owner.preDeferred(*this, owner.user);
    RefPtr<DeferredShadingJob> shading(new DeferredShadingJob(0, 0));
    if (shading) {
        shading->SetViewMask(owner.viewMask);
        shading->TakeBindingsFromTable();
        AddJob(shading.Get());
    }
    if (owner.postDeferred != nullptr) owner.postDeferred(*this, owner.user);
    return true;
}

}  // namespace rk::vadrel
