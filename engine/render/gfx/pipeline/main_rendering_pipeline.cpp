#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"

#include <algorithm>
#include <cstring>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/render/gfx/pipeline/callback_job.h"
#include "engine/render/gfx/pipeline/engine_deferred_render_job.h"
#include "engine/render/gfx/pipeline/main_pipeline_layout.h"
#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/fx/primitive_programs.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/resource/item_pool.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/frame_buffer_capture_job.h"
#include "engine/render/vadrel/frame/pass_presets.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/scattering_sky_job.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"
#include "engine/render/vadrel/frame/sky_atmosphere_settings.h"
#include "engine/render/vadrel/frame/view_renderer.h"
#include "engine/render/vadrel/frame/volumetric_cloud.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_renderable.h"
#include "engine/render/vadrel/scene/sc_world.h"

namespace rk::gfx {
namespace {

using vadrel::RenderTargetHandle;

constexpr uint32_t kDepthFormat = 10;
constexpr uint32_t kDepthBind = vadrel::kEngineBindShaderResource | vadrel::kEngineBindDepthStencil;
constexpr uint32_t kClearDepthAndStencil = 3;
constexpr uint32_t kSceneDepthTarget = 0;
// Alpha blending of the overlay groups in the rendering context's codes: source alpha,
// inverse source alpha, add.
constexpr uint32_t kBlendSourceAlpha = 2;
constexpr uint32_t kBlendInverseSourceAlpha = 4;
constexpr uint32_t kBlendAdd = 0;
constexpr uint32_t kCullNone = 0;
constexpr float kAuxiliaryClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr const char* kBeginOverlayTargets = "BeginOverlayTargets";
constexpr const char* kModelJobClass = "DefaultModelRenderJob";

struct ViewScope {
    vadrel::RenderView* view;
    vadrel::RenderManagerBase* manager;
    vadrel::RenderBufferSet* buffers;
    vadrel::ImplGpu::RenderingContextGpu* context;
};

// The render option's clearRenderTarget of the view's FX set; a view without a set clears.
bool ClearsSceneColour(const vadrel::RenderView& view) {
    const auto* set = dynamic_cast<const vadrel::FxParameterSet*>(view.fx);
    const auto* option = set != nullptr ? set->GetRenderOption() : nullptr;
    return option == nullptr || option->value.clearRenderTarget;
}

// Whether a renderable group that runs before the overlay targets are bound has anything to
// draw. Only those draw into the scene's own targets (main colour, geometry targets, scene
// depth): without them the frame is 2D, drawn into the output target alone.
bool DrawsSceneTargets(vadrel::RenderView& view) {
    vadrel::RenderScene* scene = view.GetScene();
    auto* renderables = scene != nullptr ? scene->Find<vadrel::SCRenderable>() : nullptr;
    if (renderables == nullptr) return false;
    for (const MainPipelineJobSlot& slot : MainPipelineLayout::Jobs()) {
        if (std::strcmp(slot.label, kBeginOverlayTargets) == 0) return false;
        if (slot.renderableGroup == 0) continue;
        for (vadrel::RefCountObject* entry : renderables->GetGroup(slot.renderableGroup)) {
            const auto* source = dynamic_cast<const RenderableGroupSource*>(entry);
            if (source != nullptr && source->GetGroup() != nullptr && source->GetGroup()->GetCount() != 0) return true;
        }
    }
    return false;
}

// Whether any item pool of the view's world holds a model instance that draws.
bool WorldHoldsModelInstances(const vadrel::RenderView& view) {
    vadrel::RenderScene* scene = view.GetScene();
    const auto* world = scene != nullptr ? scene->Find<vadrel::SCWorld>() : nullptr;
    if (world == nullptr) return false;
    for (uint32_t i = 0; i < vadrel::SCWorld::kPoolCount; ++i) {
        auto* pool = dynamic_cast<vadrel::ItemPool*>(world->GetItemPool(i));
        vadrel::ModelInstance* found = nullptr;
        if (pool != nullptr && vadrel::ItemPool::CollectModelInstances(pool, &found, 1, 0xFFFFFFFFu) != 0) return true;
    }
    return false;
}

ViewScope ScopeOf(void* viewContext) {
    ViewScope scope{static_cast<vadrel::RenderView*>(viewContext), nullptr, nullptr, nullptr};
    if (scope.view == nullptr || scope.view->manager == nullptr) return scope;
    scope.manager = scope.view->manager;
    scope.buffers = scope.manager->GetRenderBuffers();
    scope.context = scope.manager->GetRenderingContext();
    return scope;
}

vadrel::ViewSize SizeOfView(const vadrel::RenderView& view, const vadrel::RenderBufferSet& buffers) {
    if (view.viewRenderer != nullptr) {
        const vadrel::ViewSize size = view.viewRenderer->GetViewSize();
        if (size.width != 0 && size.height != 0) return size;
    }
    const vadrel::TargetSize render = buffers.GetTable().GetRenderSize();
    return {render.width, render.height};
}

// The callback job a slot of the layout names; a label without a callback keeps its place
// as a pending job.
vadrel::RenderJobBase* MakeCallbackJob(const MainPipelineJobSlot& slot, MainRenderingPipeline* pipeline) {
    struct Entry {
        const char* label;
        vadrel::CallbackJob::Callback callback;
        bool withPipeline;
    };
    static constexpr Entry kCallbacks[] = {
        {"ClearFrameTargets", &MainRenderingPipeline::ClearFrameTargets, true},
        {"DrawTerrain", &MainRenderingPipeline::DrawTerrain, true},
        {"ResetViewport", &MainRenderingPipeline::ResetViewport, false},
        {kBeginOverlayTargets, &MainRenderingPipeline::BeginOverlayTargets, true},
    };
    for (const Entry& entry : kCallbacks) {
        if (std::strcmp(entry.label, slot.label) == 0) {
            return new vadrel::CallbackJob(entry.callback, entry.withPipeline ? pipeline : nullptr);
        }
    }
    return new vadrel::PendingRenderJob(slot.label);
}

// One pass of a model job of the layout: the draw list and category it draws, its set-up
// index, the pass its constants come from, its pass name, depth mode and the list it waits for.
struct ModelPassSlot {
    const char* label;
    uint32_t entry;
    uint32_t list;
    uint32_t category;
    uint32_t setupIndex;
    uint32_t callbackPass;
    MainRenderingPipeline::PassName name;
    uint32_t depthMode;
    uint32_t waitList;
};

constexpr uint32_t kAnyPass = vadrel::ModelRenderEntry::kUnset;
using PassName = MainRenderingPipeline::PassName;

constexpr ModelPassSlot kModelPasses[] = {
    {"SkyOpPt", 0, 0, 1, 0, kAnyPass, PassName::kOpaque, 0, 0},
    {"SkyOpPt", 1, 1, 1, 0, kAnyPass, PassName::kPunchThrough, 0, 1},
    {"SkyTr", 0, 4, 1, 0, kAnyPass, PassName::kTransparent, 0, 4},
    {"Transparent", 0, 4, 0, 0, 4, PassName::kTransparent, 2, 4},
    {"Force Transparent", 0, 3, 0, 0, 3, PassName::kForceTransparent, 2, 3},
    {"Separate Transparent", 0, 4, 3, 0, 4, PassName::kTransparent, 2, 4},
    {"AfterPostEffectOpPt", 0, 6, 2, 0, 6, PassName::kPunchThrough, 1, 1},
    {"AfterPostEffectOpPt", 1, 5, 2, 0, 5, PassName::kOpaque, 0, 0},
    {"AfterPostEffectTr", 0, 4, 2, 0, 4, PassName::kTransparent, 2, 4},
};

// The render state each model job of the layout draws with, and what it restores after.
struct ModelStateSlot {
    const char* label;
    vadrel::DefaultModelRenderJob::StateCallback state;
    vadrel::DefaultModelRenderJob::CompletionCallback completion;
};

void SkyOpaqueModelState(vadrel::RenderView& view, uint32_t, void*, uint32_t) { vadrel::SetupSkyOpaquePass(view); }
void SkyTransparentModelState(vadrel::RenderView& view, uint32_t, void*, uint32_t) {
    vadrel::SetupSkyTransparentPass(view);
}
void TransparentModelState(vadrel::RenderView& view, uint32_t, void*, uint32_t) {
    vadrel::SetupTransparentPass(view);
}
void EndTransparentModelState(vadrel::RenderView& view, void*) { vadrel::EndTransparentPass(view); }
// Transparent surfaces of their own layer: blended colour, depth tested but not written,
// into the depth of field's layer while that is on.
void BeginSeparateTransparent(vadrel::RenderView& view, uint32_t, void*, uint32_t) {
    vadrel::SetupSeparateTransparentPass(view);
}
// The separate layer's blending ends with the pass; the view's colour is bound again.
void EndSeparateTransparentModelState(vadrel::RenderView& view, void*) {
    vadrel::EndTransparentPass(view);
    vadrel::EndSeparateTransparentPass(view);
}
void AfterPostEffectOpaqueModelState(vadrel::RenderView& view, uint32_t camera, void*, uint32_t) {
    vadrel::SetupAfterPostEffectOpaquePass(view, camera);
}
void AfterPostEffectTransparentModelState(vadrel::RenderView& view, uint32_t camera, void*, uint32_t) {
    vadrel::SetupAfterPostEffectTransparentPass(view, camera);
}

constexpr ModelStateSlot kModelStates[] = {
    {"SkyOpPt", &SkyOpaqueModelState, nullptr},
    {"SkyTr", &SkyTransparentModelState, nullptr},
    {"Transparent", &TransparentModelState, &EndTransparentModelState},
    {"Force Transparent", &TransparentModelState, &EndTransparentModelState},
    {"Separate Transparent", &BeginSeparateTransparent, &EndSeparateTransparentModelState},
    {"AfterPostEffectOpPt", &AfterPostEffectOpaqueModelState, nullptr},
    {"AfterPostEffectTr", &AfterPostEffectTransparentModelState, nullptr},
};

// A model job of the layout with its passes and state; null for a label the layout's model
// jobs do not name.
vadrel::RenderJobBase* MakeModelJob(const MainPipelineJobSlot& slot, const MainRenderingPipeline& pipeline) {
    const ModelStateSlot* state = nullptr;
    for (const ModelStateSlot& entry : kModelStates) {
        if (std::strcmp(entry.label, slot.label) == 0) state = &entry;
    }
    if (state == nullptr) return nullptr;
    auto* job = new vadrel::DefaultModelRenderJob(0, slot.label);
    for (const ModelPassSlot& pass : kModelPasses) {
        if (std::strcmp(pass.label, slot.label) != 0) continue;
        vadrel::ModelRenderEntry entry;
        entry.firstKey = pass.list;
        entry.sortList = pass.category;
        entry.passKey = pass.setupIndex;
        entry.id = pass.callbackPass;
        entry.passName = reinterpret_cast<uint64_t>(pipeline.GetPassName(pass.name));
        entry.alphaMode = pass.depthMode;
        entry.drawListSlot = pass.waitList;
        (void)job->SetEntry(pass.entry, entry);
    }
    job->SetStateCallback(state->state, nullptr);
    if (state->completion != nullptr) job->SetCompletionCallback(state->completion, nullptr);
    return job;
}

// The frame jobs this pipeline builds by class. The scene stages run only in frames that
// draw the world.
struct FrameJobEntry {
    const char* jobClass;
    vadrel::RenderJobBase* (*make)();
    bool sceneStage;
};

vadrel::RenderJobBase* MakeShadowJob() {
    auto* job = new vadrel::ShadowMapRenderJob(nullptr, 0, false);
    job->GetConfig() = vadrel::EngineShadowMapJobConfig();
    return job;
}

constexpr FrameJobEntry kFrameJobs[] = {
    {vadrel::ShadowMapRenderJob::kName, &MakeShadowJob, true},
    {EngineDeferredRenderJob::kName,
     [] { return static_cast<vadrel::RenderJobBase*>(new EngineDeferredRenderJob(0)); }, true},
    {vadrel::FrameBufferCaptureJob::kName,
     [] { return static_cast<vadrel::RenderJobBase*>(new vadrel::FrameBufferCaptureJob(0)); }, true},
    {vadrel::VolumetricCloud::kName,
     [] { return static_cast<vadrel::RenderJobBase*>(new vadrel::VolumetricCloud(0, 0)); }, true},
    {"ScatteringSky", [] { return static_cast<vadrel::RenderJobBase*>(new vadrel::ScatteringSkyJob(0, 0)); }, true},
    {"PostEffectPipelineJob",
     [] { return static_cast<vadrel::RenderJobBase*>(new vadrel::PostEffectPipelineJob()); }, true},
    {"TemporalUpscalerJob", [] { return static_cast<vadrel::RenderJobBase*>(new vadrel::TemporalUpscalerJob()); },
     true},
    {vadrel::ColorAccessibilityFilterJob::kName,
     [] { return static_cast<vadrel::RenderJobBase*>(new vadrel::ColorAccessibilityFilterJob()); }, false},
};

vadrel::RenderJobBase* MakeFrameJob(const MainPipelineJobSlot& slot, const MainRenderingPipeline& pipeline) {
    vadrel::RenderJobBase* job = nullptr;
    bool sceneStage = true;
    if (std::strcmp(slot.jobClass, kModelJobClass) == 0) {
        job = MakeModelJob(slot, pipeline);
    } else {
        for (const FrameJobEntry& entry : kFrameJobs) {
            if (std::strcmp(entry.jobClass, slot.jobClass) != 0) continue;
            job = entry.make();
            sceneStage = entry.sceneStage;
            break;
        }
    }
    if (job == nullptr) return new vadrel::PendingRenderJob(slot.label[0] != '\0' ? slot.label : slot.jobClass);
    if (sceneStage) job->SetUserData(MainRenderingPipeline::kSceneStageBit);
    return job;
}

}  // namespace

// Gives the gather the passes its cull views read: the camera's view and projection for the
// model passes, each cascade's light view and projection for the cascade's. The matrices
// live here until the next frame's.
class MainGatherPassProvider final : public vadrel::WorldParameterProvider {
public:
    void UpdateViewConstants(vadrel::RenderView& view, vadrel::RenderingPassGatherer& gatherer) override;

private:
    static constexpr uint32_t kMatricesPerPass = 2;  // view, projection
    static constexpr uint32_t kPassCount = 1 + vadrel::kShadowCascadeCount;
    void SetPassMatrices(vadrel::RenderingPassGatherer& gatherer, uint32_t slot, uint32_t pass, const float* cameraView,
                         const float* projection);

    vadrel::Matrix44 matrices_[kPassCount][kMatricesPerPass] = {};
    vadrel::GatherParameterSet sets_[kPassCount] = {};
};

void MainGatherPassProvider::SetPassMatrices(vadrel::RenderingPassGatherer& gatherer, uint32_t slot, uint32_t pass,
                                             const float* cameraView, const float* projection) {
    std::memcpy(matrices_[slot][0].m, cameraView, sizeof(matrices_[slot][0].m));
    std::memcpy(matrices_[slot][1].m, projection, sizeof(matrices_[slot][1].m));
    sets_[slot] = {nullptr, 0, matrices_[slot], kMatricesPerPass};
    // The instance's bounds are placed by its world matrix (its matrix set 0).
    const vadrel::PassFrustumReferences references{{{0, 0}, {0, 0}, {0, 1}}};
    (void)gatherer.SetPass(pass, &sets_[slot], 1);
    (void)gatherer.SetPassFrustum(pass, references);
}

void MainGatherPassProvider::UpdateViewConstants(vadrel::RenderView& view, vadrel::RenderingPassGatherer& gatherer) {
    if (view.frame.cameraCount == 0) return;
    const vadrel::FrameCamera& camera = view.frame.cameras[0];
    SetPassMatrices(gatherer, 0, MainRenderingPipeline::kCameraPass, camera.view, camera.projection);
    const vadrel::ShadowCascadeLayer* layer = view.manager != nullptr ? view.manager->GetShadowCascadeLayer() : nullptr;
    if (layer == nullptr) return;
    vadrel::ShadowCascadeRecord records[vadrel::kShadowCascadeCount];
    const uint32_t count = std::min(layer->ComputeCascades(view, 0, records), vadrel::kShadowCascadeCount);
    const vadrel::ShadowMapJobConfig config = vadrel::EngineShadowMapJobConfig();
    for (uint32_t k = 0; k < count; ++k) SetPassMatrices(gatherer, 1 + k, config.pass[k], records[k].view, records[k].projection);
}

void RenderableGroupJob::ExecuteImpl(vadrel::RenderView& view) {
    vadrel::RenderScene* scene = view.GetScene();
    auto* renderables = scene != nullptr ? scene->Find<vadrel::SCRenderable>() : nullptr;
    if (renderables == nullptr || view.manager == nullptr) return;
    const uint32_t cameraIndex = currentView_ ? view.viewIndex : 0;
    RenderableDrawDesc desc;
    desc.context = view.manager->GetRenderingContext();
    desc.viewIndex = currentView_ ? static_cast<int32_t>(view.viewIndex) : gfnd::kNoView;
    desc.camera = cameraIndex < view.frame.cameraCount ? &view.frame.cameras[cameraIndex] : nullptr;
    if (desc.context != nullptr) desc.context->SetMarker(label_);
    for (vadrel::RefCountObject* entry : renderables->GetGroup(group_)) {
        if (auto* source = dynamic_cast<RenderableGroupSource*>(entry)) source->Render(desc);
    }
}

MainRenderingPipeline::MainRenderingPipeline(vadrel::RenderManager* manager)
    : vadrel::WorldRenderingPipeline(kPipelineName), manager_(manager) {
    for (uint32_t i = 0; i < kPassNameCount; ++i) passNames_[i] = vadrel::NameSymbolTable::Intern(kPassNameTexts[i]);
    passes_ = new MainGatherPassProvider();
    passes_->AddRef();
    AddParameterProvider(passes_);
    DescribeGather();
    vadrel::ImplGpu::RenderingDeviceGpu* device = manager_ != nullptr ? manager_->GetRenderingDevice() : nullptr;
    if (device != nullptr) {
        programs_ = new vadrel::PrimitivePrograms(device);
        if (programs_ != nullptr) programs_->AddRef();
    }
}

MainRenderingPipeline::~MainRenderingPipeline() {
    Shutdown();
    ReleaseTargets();
    for (PlanarReflectionReceiver* receiver : reflectionReceivers_) receiver->Release();
    if (programs_ != nullptr) programs_->Release();
    for (vadrel::NameSymbolEntry* name : passNames_) {
        if (name != nullptr) name->Release();
    }
    passes_->Release();
}

void MainRenderingPipeline::ReleaseJobs() {
    vadrel::WorldRenderingPipeline::ReleaseJobs();
    AddParameterProvider(passes_);
}

void MainRenderingPipeline::AddReflectionReceiver(PlanarReflectionReceiver* receiver) {
    if (receiver == nullptr) return;
    receiver->AddRef();
    reflectionReceivers_.push_back(receiver);
}

bool MainRenderingPipeline::DrawsWorld(const vadrel::RenderView& view) {
    // The sky, the post effects and the upscaler work on the world the frame draws into the
    // scene colour; the renderable groups before the overlay targets draw into the target
    // that is bound, as 2D frames always have.
    vadrel::SkyAtmosphereSettings sky;
    if (view.fx != nullptr && view.fx->GetSkyAtmosphere(&sky) && sky.enable) return true;
    return WorldHoldsModelInstances(view);
}

void MainRenderingPipeline::DescribeGather() {
    // The model lists cull with the camera's frustum, each cascade's two lists with the
    // cascade's light frustum; the lists between them are unused and cull with none.
    const vadrel::ShadowMapJobConfig shadow = vadrel::EngineShadowMapJobConfig();
    for (uint32_t i = 0; i < kDrawListCount; ++i) {
        vadrel::DrawListDescriptor& list = drawLists_[i];
        list = vadrel::DrawListDescriptor{};
        list.viewMask = 0xFFFFFFFFu;
        list.cullView = i < kFirstUnusedList ? 0u : vadrel::kGatherNoIndex;
        for (uint32_t k = 0; k < vadrel::kShadowCascadeCount; ++k) {
            if (i == shadow.drawList[k] || i == shadow.punchThroughDrawList[k]) list.cullView = 1 + k;
        }
    }
    cullViews_[0] = vadrel::CullViewRecord{};
    cullViews_[0].passIndex = kCameraPass;
    for (uint32_t k = 0; k < vadrel::kShadowCascadeCount; ++k) {
        cullViews_[1 + k] = vadrel::CullViewRecord{};
        cullViews_[1 + k].passIndex = shadow.pass[k];
    }
    vadrel::WorldPipelineDesc desc;
    desc.cullViewsPerCamera = kCullViewCount;
    desc.cullViews = cullViews_;
    // Detail levels follow the camera's distance in every view.
    desc.cullViewLevelIndices = cullViewLevels_;
    desc.drawListCount = kDrawListCount;
    desc.drawLists = drawLists_;
    // The gather holds at most 32 passes: one camera's worth.
    desc.maxCameraCount = 1;
    desc.passesPerCamera = kDrawListCount;
    desc.sortListCount = kSortListCount;
    SetDescription(desc);
    // The renderable groups and callbacks draw through the immediate context in job order.
    GetSwitches().forceSerial = true;
}

void MainRenderingPipeline::BeginFrameJobs(vadrel::RenderView& view) {
    StartFrame(view);
    // A frame of the world begins its jobs with the gather's view (ExecuteJobs).
    if (DrawsWorld(view)) return;
    for (vadrel::RenderJobBase* job : GetJobs()) {
        if (job != nullptr && job->PassesFilter(kSceneStageBit, false)) job->BeginFrame(view);
    }
}

void MainRenderingPipeline::ExecuteJobs(vadrel::RenderView& view) {
    // A frame without the world is drawn into the output target alone: the sky, the post
    // effects and the upscaler would only cover it with an empty scene.
    if (DrawsWorld(view)) {
        vadrel::WorldRenderingPipeline::ExecuteJobs(view);
    } else {
        ExecuteJobsFiltered(view, kSceneStageBit, false);
    }
}

void MainRenderingPipeline::StartFrame(vadrel::RenderView& view) {
    (void)view;
    vadrel::RenderBufferSet* buffers = manager_ != nullptr ? manager_->GetRenderBuffers() : nullptr;
    const auto* set = buffers != nullptr ? dynamic_cast<const vadrel::FxParameterSet*>(buffers->GetFxStack().GetTop())
                                         : nullptr;
    const auto* reflection = set != nullptr ? set->Find<vadrel::FxPlanarReflectionParameter>() : nullptr;
    const bool enabled = reflection != nullptr && reflection->value.enable;
    for (PlanarReflectionReceiver* receiver : reflectionReceivers_) {
        const vadrel::RefPtr<PlanarReflectionReceiver> held(receiver);
        held->SetReflectionEnabled(enabled);
    }
    // The engine never has a terrain renderer, whose frame set-up would follow here.
}

void MainRenderingPipeline::OnInitialize() {
    BuildTargets();
    BuildJobs();
}

void MainRenderingPipeline::ReleaseTargets() {
    if (depthView_ != nullptr) depthView_->Release();
    if (depthTexture_ != nullptr) depthTexture_->Release();
    depthView_ = nullptr;
    depthTexture_ = nullptr;
}

void MainRenderingPipeline::BuildTargets() {
    ReleaseTargets();
    vadrel::RenderBufferSet* buffers = manager_ != nullptr ? manager_->GetRenderBuffers() : nullptr;
    vadrel::ImplGpu::RenderingDeviceGpu* device = manager_ != nullptr ? manager_->GetRenderingDevice() : nullptr;
    if (buffers == nullptr || device == nullptr) return;
    const vadrel::TargetSize output = buffers->GetTable().GetOutputSize();
    if (output.width == 0 || output.height == 0) return;
    vadrel::TextureDesc desc;
    desc.surfaceFormat = kDepthFormat;
    desc.width = output.width;
    desc.height = output.height;
    desc.bindFlags = kDepthBind;
    depthTexture_ = device->CreateDepthStencil(desc);
    if (depthTexture_ == nullptr) return;
    depthTexture_->AddRef();
    vadrel::ViewDesc view;
    view.kind = vadrel::kDimensionTexture2D;
    depthView_ = device->CreateTextureView(view, depthTexture_);
    if (depthView_ != nullptr) depthView_->AddRef();
}

void MainRenderingPipeline::BuildJobs() {
    for (const MainPipelineJobSlot& slot : MainPipelineLayout::Jobs()) {
        vadrel::RenderJobBase* job = nullptr;
        if (slot.renderableGroup != 0) {
            job = new RenderableGroupJob(slot.renderableGroup, slot.currentView, slot.label);
        } else if (std::strcmp(slot.jobClass, vadrel::CallbackJob::kName) == 0) {
            job = MakeCallbackJob(slot, this);
        } else {
            job = MakeFrameJob(slot, *this);
        }
        if (job == nullptr) continue;
        job->AddRef();
        AddJob(job);
        job->Release();
    }
}

void MainRenderingPipeline::ClearFrameTargets(void* viewContext, uint32_t viewIndex, void* pipeline) {
    (void)viewIndex;
    const ViewScope scope = ScopeOf(viewContext);
    auto* self = static_cast<MainRenderingPipeline*>(pipeline);
    if (scope.buffers == nullptr || scope.context == nullptr || self == nullptr) return;
    vadrel::RenderTargetTable& table = scope.buffers->GetTable();
    const float* clear = scope.view->frame.clearColor;
    const bool clearSceneColour = ClearsSceneColour(*scope.view);
    table.SetClearColor(clear);
    // Clearing full-size targets is a large part of a frame on a software driver; a 2D frame
    // never draws into the scene's own ones.
    if (DrawsSceneTargets(*scope.view) || MainRenderingPipeline::DrawsWorld(*scope.view)) {
        if (clearSceneColour) table.ClearTargetDefault(RenderTargetHandle(table.GetMainColorIndex()));
        table.ClearDepthStencil(RenderTargetHandle(kSceneDepthTarget), vadrel::IsReverseDepth());
        table.ClearGeometryTargets(clearSceneColour);
    }
    if (vadrel::IRenderResource* auxiliary = scope.manager->GetOutputColorTarget()) {
        scope.context->ClearRenderTarget(auxiliary, kAuxiliaryClear);
    }
    table.ClearTarget(RenderTargetHandle(kOutputTarget), clear);
    if (self->depthTexture_ != nullptr) {
        scope.context->ClearDepthStencil(self->depthTexture_, kClearDepthAndStencil, 1.0f, 0);
    }
}

void MainRenderingPipeline::DrawTerrain(void* viewContext, uint32_t viewIndex, void* pipeline) {
    // No terrain renderer is ever set on the engine, so there is nothing to draw.
    (void)viewContext;
    (void)viewIndex;
    (void)pipeline;
}

void MainRenderingPipeline::ResetViewport(void* viewContext, uint32_t viewIndex, void* user) {
    (void)viewIndex;
    (void)user;
    const ViewScope scope = ScopeOf(viewContext);
    if (scope.buffers == nullptr || scope.context == nullptr) return;
    const vadrel::ViewSize size = SizeOfView(*scope.view, *scope.buffers);
    scope.context->SetScissorEnable(false);
    const vadrel::Viewport viewport(size.width, size.height);
    scope.context->SetViewports(&viewport, 1);
}

void MainRenderingPipeline::BeginOverlayTargets(void* viewContext, uint32_t viewIndex, void* pipeline) {
    (void)viewIndex;
    const ViewScope scope = ScopeOf(viewContext);
    auto* self = static_cast<MainRenderingPipeline*>(pipeline);
    if (scope.buffers == nullptr || scope.context == nullptr || self == nullptr) return;
    vadrel::ImplGpu::RenderingContextGpu* context = scope.context;
    context->SetBlend(true, kBlendSourceAlpha, kBlendInverseSourceAlpha, kBlendAdd);
    context->SetDepthTestEnable(false);
    context->SetDepthWriteEnable(false);
    context->SetDepthFunction(vadrel::GetDepthTestFunction());
    // The overlays are flat: both faces drawn, whatever culling the world's model passes left.
    context->SetCullMode(kCullNone);
    context->SetSolidFill(true);
    vadrel::RenderTargetTable& table = scope.buffers->GetTable();
    vadrel::RenderTargetSetDesc targets;
    targets.Set(table.Get(RenderTargetHandle(kOutputTarget)), self->depthTexture_);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const vadrel::TargetSize size = table.GetSize(RenderTargetHandle(kOutputTarget));
    const vadrel::Viewport viewport(size.width, size.height);
    context->SetViewports(&viewport, 1);
}

}  // namespace rk::gfx
