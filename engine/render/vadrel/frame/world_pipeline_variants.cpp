#include "engine/render/vadrel/frame/world_pipeline_variants.h"

#include <cstring>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/frame_buffer_capture_job.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/pass_presets.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/renderable_render_job.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kVariantSourceAlpha = 2;
constexpr uint32_t kVariantInverseSourceAlpha = 4;
constexpr uint32_t kVariantAdd = 0;
constexpr uint32_t kVariantCullMode = 2;
constexpr uint32_t kUnsetId = ModelRenderEntry::kUnset;

// The pass names the variant's model jobs draw, in the order the pipeline interns them.
enum VariantPassName : uint32_t { kZPrePass, kOpaque, kPunchThrough, kTransparent, kNameCount };
constexpr const char* kVariantPassNames[kNameCount] = {"zprepass", "opaque", "punchthrough", "transparent"};

// The variant's shadow job: cascades on lists 6 to 9, punch-through lists 10 to 13,
// passes 5 to 8, second marks 1 to 4.
ShadowMapJobConfig VariantShadowConfig() {
    ShadowMapJobConfig config;
    config.sortList = 0;
    for (uint32_t i = 0; i < kShadowCascadeCount; ++i) {
        config.firstRecord[i] = 6 + i;
        config.drawList[i] = 6 + i;
        config.pass[i] = 5 + i;
        config.secondMark[i] = 1 + i;
        config.punchThroughFirstRecord[i] = 10 + i;
        config.punchThroughDrawList[i] = 10 + i;
    }
    config.punchThrough = true;
    return config;
}

ModelRenderEntry VariantEntry(uint32_t firstKey, uint32_t sortList, uint32_t id, const NameSymbolEntry* name,
                              uint32_t alphaMode, uint32_t slot) {
    ModelRenderEntry entry;
    entry.firstKey = firstKey;
    entry.sortList = sortList;
    entry.passKey = 0;
    entry.id = id;
    entry.passName = reinterpret_cast<uint64_t>(name);
    entry.alphaMode = alphaMode;
    entry.drawListSlot = slot;
    return entry;
}

template <class Job>
void AddVariantJob(WorldRenderingPipeline& pipeline, Job* job) {
    if (job == nullptr) return;
    job->AddRef();
    pipeline.AddJob(job);
    job->Release();
}

void DepthOnlyState(RenderView& view, uint32_t passSlot, void*, uint32_t) { SetupDepthOnlyPass(view, passSlot); }
void SkyOpaqueState(RenderView& view, uint32_t, void*, uint32_t) { SetupSkyOpaquePass(view); }

RenderTargetHandle VariantViewColor(const RenderView& view) {
    return RenderTargetHandle(view.outputColorIndex == RenderView::kNoOutputIndex ? 0u : view.outputColorIndex);
}

RenderTargetTable* VariantTable(const RenderView& view) {
    RenderBufferSet* buffers = view.manager != nullptr ? view.manager->GetRenderBuffers() : nullptr;
    return buffers != nullptr ? &buffers->GetTable() : nullptr;
}

ImplGpu::RenderingContextGpu* VariantContext(const RenderView& view) {
    return view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
}

// The blended passes keep the depth test and drop the depth and alpha writes.
void VariantModelState(ImplGpu::RenderingContextGpu& context, bool blend, bool writes) {
    context.SetBlend(blend, kVariantSourceAlpha, kVariantInverseSourceAlpha, kVariantAdd);
    context.SetColorWriteMask(true, writes);
    context.SetCullMode(kVariantCullMode);
    context.SetDepthTestEnable(true);
    context.SetDepthWriteEnable(writes);
    context.SetDepthFunction(GetDepthTestFunction());
    context.SetSolidFill(true);
}

}  // namespace

void ViewCallbackJob::Execute(RenderView& view) {
    if (passSlot_ != kAnyCamera && passSlot_ >= view.frame.cameraCount) return;
    if (callback_ != nullptr) callback_(view, passSlot_, argument_);
}

VariantWorldRenderingPipeline::VariantWorldRenderingPipeline(qel::fnd::IAllocator* allocator,
                                                             ModelInstanceRenderer* renderer)
    : allocator_(allocator) {
    WorldPipelineDesc desc;
    desc.creatorWord = reinterpret_cast<uint64_t>(renderer);
    SetDescription(desc);
    for (uint32_t i = 0; i < kNameCount; ++i) names_[i] = NameSymbolTable::Intern(kVariantPassNames[i]);
}

VariantWorldRenderingPipeline::~VariantWorldRenderingPipeline() {
    Shutdown();
    for (NameSymbolEntry*& name : names_) {
        if (name != nullptr) name->Release();
        name = nullptr;
    }
}

void VariantWorldRenderingPipeline::OnInitialize() {
    const bool full = std::strcmp(variant_, kProbe) != 0 && std::strcmp(variant_, kParallaxProbe) != 0;
    AddVariantJob(*this, new ViewCallbackJob(&ClearView, nullptr));
    if (std::strcmp(variant_, kSkyTerrain) != 0) {
        auto* shadow = new ShadowMapRenderJob(allocator_, 0, false);
        shadow->GetConfig() = VariantShadowConfig();
        AddVariantJob(*this, shadow);
    }
    AddVariantJob(*this, new RenderableRenderJob(1, RenderableRenderJob::kCurrentCamera, "Before3D Renderable"));
    auto* prepass = new DefaultModelRenderJob(0, nullptr);
    (void)prepass->SetEntry(0, VariantEntry(5, 0, kUnsetId, names_[kZPrePass], 0, 5));
    prepass->SetStateCallback(&DepthOnlyState, nullptr);
    AddVariantJob(*this, prepass);
    AddVariantJob(*this, new RenderableRenderJob(2, RenderableRenderJob::kCurrentCamera, "BeforeWorld Renderable"));
    AddVariantJob(*this, new DefaultDeferredRenderJob(0));
    AddVariantJob(*this, new ViewCallbackJob(&SetViewportOfPass, nullptr));
    if (full) {
        auto* opaque = new DefaultModelRenderJob(0, nullptr);
        (void)opaque->SetEntry(0, VariantEntry(0, 1, kUnsetId, names_[kOpaque], 0, 0));
        (void)opaque->SetEntry(1, VariantEntry(1, 1, kUnsetId, names_[kPunchThrough], 0, 1));
        opaque->SetStateCallback(&SkyOpaqueState, nullptr);
        AddVariantJob(*this, opaque);
    }
    AddVariantJob(*this,
                  new RenderableRenderJob(3, RenderableRenderJob::kCurrentCamera, "AfterWorldOpaque Renderable"));
    if (full) {
        auto* transparent = new DefaultModelRenderJob(0, nullptr);
        (void)transparent->SetEntry(0, VariantEntry(2, 1, kUnsetId, names_[kTransparent], 0, 2));
        transparent->SetStateCallback(&SetupTransparentState, nullptr);
        transparent->SetCompletionCallback(&EndTransparentState, nullptr);
        AddVariantJob(*this, transparent);
    }
    AddVariantJob(*this, new FrameBufferCaptureJob(0));
    auto* last = new DefaultModelRenderJob(0, nullptr);
    (void)last->SetEntry(0, VariantEntry(2, 0, 2, names_[kTransparent], 2, 2));
    last->SetStateCallback(&SetupTransparentState, nullptr);
    last->SetCompletionCallback(&EndTransparentState, nullptr);
    AddVariantJob(*this, last);
}

void VariantWorldRenderingPipeline::ClearView(RenderView& view, uint32_t, void*) {
    RenderTargetTable* table = VariantTable(view);
    if (table == nullptr) return;
    table->SetClearColor(view.frame.clearColor);
    const bool clearColor = view.fx == nullptr || view.fx->GetRenderOptionValues().clearRenderTarget;
    if (clearColor) table->ClearTargetDefault(VariantViewColor(view));
    table->ClearDepthStencil(RenderTargetHandle(0u), IsReverseDepth());
    table->ClearGeometryTargets(clearColor);
}

void VariantWorldRenderingPipeline::SetViewportOfPass(RenderView& view, uint32_t passSlot, void*) {
    ImplGpu::RenderingContextGpu* context = VariantContext(view);
    if (context == nullptr) return;
    const FrameCamera& camera = view.frame.cameras[passSlot < ViewFrameData::kMaxCameras ? passSlot : 0];
    const Viewport viewport(camera.values[0], camera.values[1]);
    context->SetViewports(&viewport, 1);
}

void VariantWorldRenderingPipeline::SetupTransparentState(RenderView& view, uint32_t, void*, uint32_t) {
    ImplGpu::RenderingContextGpu* context = VariantContext(view);
    if (context != nullptr) VariantModelState(*context, true, false);
    if (RenderTargetTable* table = VariantTable(view)) {
        table->BindWithDepth(RenderTargetHandle(0u), RenderTargetHandle(0u), true);
    }
}

void VariantWorldRenderingPipeline::EndTransparentState(RenderView& view, void*) {
    if (ImplGpu::RenderingContextGpu* context = VariantContext(view)) context->SetColorWriteMask(true, true);
}

ImpostorRenderingPipeline::ImpostorRenderingPipeline(qel::fnd::IAllocator* allocator, ModelInstanceRenderer* renderer)
    : passName_(NameSymbolTable::Intern("impostorcapture")) {
    (void)allocator;
    categories_[0] = reinterpret_cast<uint64_t>(passName_);
    list_.viewMask = 1;
    list_.cullView = 0;
    list_.parameterSlot = 0;
    list_.fourthWord = 0;
    list_.categories = categories_;
    list_.categoryCount = 1;
    list_.sortMode = 3;
    list_.levelOverride = nullptr;
    list_.extra = 1;
    const uint32_t passes[5] = {0, 5, 6, 7, 8};
    for (uint32_t i = 0; i < 5; ++i) {
        cullViews_[i] = CullViewRecord{};
        cullViews_[i].passIndex = passes[i];
    }
    WorldPipelineDesc desc;
    desc.creatorWord = reinterpret_cast<uint64_t>(renderer);
    desc.drawListCount = 1;
    desc.drawLists = &list_;
    desc.maxCameraCount = 1;
    desc.listTableArgument = 0;
    desc.passesPerCamera = 9;
    desc.cullViewsPerCamera = 5;
    desc.cullViews = cullViews_;
    desc.cullViewLevelIndices = nullptr;
    desc.occluderCullViews = occluderViews_;
    desc.occluderCullViewCount = 1;
    desc.sortListCount = 3;
    desc.poolSortLists = sortLists_;
    desc.viewFlag = 0;
    SetDescription(desc);
}

ImpostorRenderingPipeline::~ImpostorRenderingPipeline() {
    Shutdown();
    if (passName_ != nullptr) passName_->Release();
}

void ImpostorRenderingPipeline::OnInitialize() {
    auto* job = new DefaultModelRenderJob(0, "impostorcapture");
    (void)job->SetEntry(0, VariantEntry(0, 0, kUnsetId, passName_, 0, 0));
    job->SetStateCallback(&BeginImpostorTargets, this);
    job->SetCompletionCallback(&EndImpostorTargets, this);
    AddVariantJob(*this, job);
}

void ImpostorRenderingPipeline::BeginImpostorTargets(RenderView& view, uint32_t passSlot, void* argument, uint32_t) {
    ImplGpu::RenderingContextGpu* context = VariantContext(view);
    if (context == nullptr) return;
    VariantModelState(*context, false, true);
    if (RenderTargetTable* table = VariantTable(view)) {
        table->BindWithDepth(VariantViewColor(view), RenderTargetHandle(0u), false);
    }
    const auto* self = static_cast<const ImpostorRenderingPipeline*>(argument);
    const ImpostorCaptureTargets* capture = self != nullptr ? self->capture_ : nullptr;
    if (capture != nullptr) {
        RenderTargetSetDesc targets;
        const uint32_t count = capture->colorCount < ImpostorCaptureTargets::kMaxColorTargets
                                   ? capture->colorCount
                                   : ImpostorCaptureTargets::kMaxColorTargets;
        for (uint32_t i = 0; i < count; ++i) targets.colorTargets[i] = capture->colors[i];
        targets.colorTargetCount = count;
        // The depth view is held while it is bound.
        IRenderResource* depth = capture->depth;
        if (depth != nullptr) depth->AddRef();
        targets.depthStencil = depth;
        context->SetRenderTargets(targets);
        if (depth != nullptr) depth->Release();
    }
    const FrameCamera& camera = view.frame.cameras[passSlot < ViewFrameData::kMaxCameras ? passSlot : 0];
    const Viewport viewport(camera.values[0], camera.values[1]);
    context->SetViewports(&viewport, 1);
}

void ImpostorRenderingPipeline::EndImpostorTargets(RenderView& view, void* argument) {
    ImplGpu::RenderingContextGpu* context = VariantContext(view);
    const auto* self = static_cast<const ImpostorRenderingPipeline*>(argument);
    if (context == nullptr || self == nullptr || self->capture_ == nullptr) return;
    RenderTargetSetDesc targets;
    targets.colorTargetCount = self->capture_->colorCount < ImpostorCaptureTargets::kMaxColorTargets
                                   ? self->capture_->colorCount
                                   : ImpostorCaptureTargets::kMaxColorTargets;
    context->SetRenderTargets(targets);
}

}  // namespace rk::vadrel
