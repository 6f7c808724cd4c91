#include "engine/render/vadrel/frame/render_texture_pipeline.h"

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/custom_view_renderer.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/pass_presets.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/renderable_render_job.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"

namespace rk::vadrel {
namespace {

constexpr const char* kTextureListNames[RenderTexturePipeline::kDrawListCount] = {
    "opaque", "punchthrough", "transparent", "shadowpass", "shadowpass_punchthrough"};
constexpr uint32_t kTextureListSlots[RenderTexturePipeline::kDrawListCount] = {0, 1, 2, 3, 3};
constexpr uint32_t kTextureListSortModes[RenderTexturePipeline::kDrawListCount] = {3, 3, 1, 6, 6};
constexpr uint64_t kTextureListExtra[RenderTexturePipeline::kDrawListCount] = {1, 1, 1, 0, 0};
constexpr uint32_t kTextureSourceAlpha = 2;
constexpr uint32_t kTextureInverseSourceAlpha = 4;
constexpr uint32_t kTextureOne = 1;
constexpr uint32_t kTextureAdd = 0;
constexpr uint32_t kTextureCullMode = 2;
// The alpha blend operation and the alpha factors keep the values the transparent state
// sets until its completion turns the forcing off.
constexpr uint64_t kTextureForcedBlendBits[2] = {0x210800, 0};
// The shadow job's lists: cascades on 3, their punch-through passes on 4.
constexpr uint32_t kTextureShadowList = 3;
constexpr uint32_t kTexturePunchThroughList = 4;

ModelRenderEntry TextureEntry(uint32_t key, uint32_t id, const NameSymbolEntry* name, uint32_t alphaMode) {
    ModelRenderEntry entry;
    entry.firstKey = key;
    entry.sortList = 0;
    entry.passKey = 0;
    entry.id = id;
    entry.passName = reinterpret_cast<uint64_t>(name);
    entry.alphaMode = alphaMode;
    entry.drawListSlot = key;
    return entry;
}

template <class Job>
void AddTextureJob(RenderingPipeline& pipeline, Job* job) {
    if (job == nullptr) return;
    job->AddRef();
    pipeline.AddJob(job);
    job->Release();
}

ImplGpu::RenderingContextGpu* TextureContext(const RenderView& view) {
    return view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
}

}  // namespace

void ResolveJob::Execute(RenderView& view) {
    if (view_ != nullptr) view_->ResolveMultisample(TextureContext(view));
}

RenderTexturePipeline::RenderTexturePipeline(qel::fnd::IAllocator* allocator, uint64_t creator,
                                             CustomViewRenderer* view)
    : allocator_(allocator), view_(view) {
    for (uint32_t i = 0; i < kDrawListCount; ++i) {
        names_[i] = NameSymbolTable::Intern(kTextureListNames[i]);
        categories_[i] = reinterpret_cast<uint64_t>(names_[i]);
        DrawListDescriptor& list = lists_[i];
        list.viewMask = 1;
        list.cullView = 0;
        list.parameterSlot = kTextureListSlots[i];
        list.fourthWord = 0;
        list.categories = &categories_[i];
        list.categoryCount = 1;
        list.sortMode = kTextureListSortModes[i];
        list.levelOverride = nullptr;
        list.extra = kTextureListExtra[i];
    }
    cullView_ = CullViewRecord{};
    cullView_.passIndex = 0;
    WorldPipelineDesc desc;
    desc.creatorWord = creator;
    desc.drawListCount = kDrawListCount;
    desc.drawLists = lists_;
    desc.maxCameraCount = 1;
    desc.listTableArgument = 0;
    desc.passesPerCamera = 4;
    desc.cullViewsPerCamera = 1;
    desc.cullViews = &cullView_;
    desc.sortListCount = 1;
    desc.poolSortLists = sortLists_;
    desc.viewFlag = 0;
    SetDescription(desc);
}

RenderTexturePipeline::~RenderTexturePipeline() {
    Shutdown();
    for (NameSymbolEntry*& name : names_) {
        if (name != nullptr) name->Release();
        name = nullptr;
    }
}

void RenderTexturePipeline::OnInitialize() {
    auto* shadow = new ShadowMapRenderJob(allocator_, 0, false);
    ShadowMapJobConfig& config = shadow->GetConfig();
    config.sortList = 0;
    for (uint32_t k = 0; k < kShadowCascadeCount; ++k) {
        config.firstRecord[k] = kTextureShadowList;
        config.drawList[k] = kTextureShadowList;
        config.pass[k] = kTextureShadowList;
        config.secondMark[k] = 0;
        config.punchThroughFirstRecord[k] = kTexturePunchThroughList;
        config.punchThroughDrawList[k] = kTexturePunchThroughList;
    }
    config.punchThrough = true;
    AddTextureJob(*this, shadow);

    auto* opaque = new DefaultModelRenderJob(0, nullptr);
    (void)opaque->SetEntry(0, TextureEntry(0, 0, names_[0], ModelRenderEntry::kOpaque));
    (void)opaque->SetEntry(1, TextureEntry(1, 1, names_[1], ModelRenderEntry::kPunchThrough));
    opaque->SetStateCallback(&BeginOpaqueDraws, this);
    AddTextureJob(*this, opaque);

    auto* transparent = new DefaultModelRenderJob(0, nullptr);
    (void)transparent->SetEntry(0, TextureEntry(2, 2, names_[2], ModelRenderEntry::kTransparent));
    transparent->SetStateCallback(&BeginTransparentDraws, this);
    transparent->SetCompletionCallback([](RenderView& view, void*) { EndTransparentPass(view); }, nullptr);
    AddTextureJob(*this, transparent);

    AddTextureJob(*this, new RenderableRenderJob(kRenderableGroup, RenderableRenderJob::kCurrentCamera));
    if (view_ != nullptr && view_->HasFlags(CustomViewRendererDesc::kMultisample)) {
        AddTextureJob(*this, new ResolveJob(view_));
    }
    if (view_ != nullptr && view_->HasFlags(CustomViewRendererDesc::kExtraTarget)) AddColorCorrection();
}

void RenderTexturePipeline::AddColorCorrection() {
    // The copy and the correction are the post-effect layer's; a manager without its
    // builder leaves the colour as the models drew it.
    RenderManagerBase* manager = view_->GetManager();
    PostEffectChainBuilder* builder = manager != nullptr ? manager->GetPostEffectChainBuilder() : nullptr;
    if (builder == nullptr) return;
    ColorCorrectionTargets targets;
    targets.source = view_->GetColorView(0);
    targets.work = view_->GetExtraTarget();
    targets.workTexture = view_->GetExtraView();
    // The corrected colour goes where the texture is read from: after a resolve that is the
    // single-sample target, not the multisampled one the models drew into.
    targets.target = view_->GetSingleSampleTarget(0);
    builder->AppendColorCorrection(*this, targets);
}

void RenderTexturePipeline::BeginOpaqueDraws(RenderView& view, uint32_t, void* argument, uint32_t) {
    ImplGpu::RenderingContextGpu* context = TextureContext(view);
    const auto* self = static_cast<const RenderTexturePipeline*>(argument);
    if (context == nullptr) return;
    context->SetDepthFunction(GetDepthTestFunction());
    context->SetBlend(false, kTextureSourceAlpha, kTextureInverseSourceAlpha, kTextureAdd);
    context->SetColorWriteMask(true, true);
    context->SetCullMode(kTextureCullMode);
    context->SetDepthTestEnable(true);
    context->SetDepthWriteEnable(true);
    context->SetSolidFill(true);
    const CustomViewRenderer* target = self != nullptr ? self->view_ : nullptr;
    if (target == nullptr) return;
    // The models draw into the view's own targets, not the frame's.
    RenderTargetSetDesc targets;
    uint32_t count = 0;
    while (count < CustomViewRenderer::kMaxColorTargets && target->GetColorTarget(count) != nullptr) {
        targets.colorTargets[count] = target->GetColorTarget(count);
        ++count;
    }
    targets.colorTargetCount = count;
    targets.depthStencil = target->GetDepthTarget();
    context->SetRenderTargets(targets);
    const ViewSize size = target->GetViewSize();
    const Viewport viewport(size.width, size.height);
    context->SetViewports(&viewport, 1);
}

void RenderTexturePipeline::BeginTransparentDraws(RenderView& view, uint32_t, void*, uint32_t) {
    ImplGpu::RenderingContextGpu* context = TextureContext(view);
    if (context == nullptr) return;
    context->SetColorWriteMask(true, true);
    context->SetCullMode(kTextureCullMode);
    context->SetDepthTestEnable(true);
    context->SetDepthWriteEnable(false);
    context->SetDepthFunction(GetDepthTestFunction());
    context->SetSolidFill(true);
    context->SetBlendSeparate(true, kTextureSourceAlpha, kTextureInverseSourceAlpha, kTextureAdd, kTextureOne,
                              kTextureInverseSourceAlpha, kTextureAdd);
    context->SetStateOverride(true, kTextureForcedBlendBits);
}

}  // namespace rk::vadrel
