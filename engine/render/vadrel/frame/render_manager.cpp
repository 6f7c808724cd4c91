#include "engine/render/vadrel/frame/render_manager.h"

#include <algorithm>
#include <string>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/output_gpu.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/resource/renderer_file_kinds.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/custom_view_renderer.h"
#include "engine/render/vadrel/frame/deferred_context_pool.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/view_renderer.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sh_light_field.h"

namespace rk::vadrel {
namespace {

// The read-back kind that yields DDS file bytes.
constexpr uint32_t kCaptureFileKindDds = 4;

}  // namespace

RenderManager::~RenderManager() {
    SetUserTexture(0, nullptr);
    while (!views_.empty()) Unlink(views_.back(), held_.back());
}

void RenderManager::SetUserTexture(uint32_t index, IRenderResource* texture) {
    if (index != 0) return;
    if (texture != nullptr) texture->AddRef();
    if (userTexture_ != nullptr) userTexture_->Release();
    userTexture_ = texture;
}

void RenderManager::Initialize(RenderBufferSet* buffers) {
    // New buffers size their targets from the main view's values.
    if (buffers != nullptr) SyncFxStackBottom(buffers);
    if (HasMainScene()) return;
    RefPtr<DefaultRenderScene> scene(new DefaultRenderScene(GetMainSceneName(), this));
    if (scene) AddScene(scene.Get());
}

void RenderManager::GetOutputAndRenderSize(uint32_t* outputWidth, uint32_t* outputHeight, uint32_t* renderWidth,
                                           uint32_t* renderHeight) const {
    TargetSize output;
    TargetSize render;
    if (RenderBufferSet* buffers = GetRenderBuffers()) {
        output = buffers->GetTable().GetOutputSize();
        render = buffers->GetTable().GetRenderSize();
    }
    *outputWidth = output.width;
    *outputHeight = output.height;
    *renderWidth = render.width;
    *renderHeight = render.height;
}

void RenderManager::Insert(ViewRenderer* view, bool held) {
    // After every view of a smaller order, before those of an equal or greater one.
    const auto at = std::find_if(views_.begin(), views_.end(),
                                 [view](const ViewRenderer* listed) { return listed->GetOrder() >= view->GetOrder(); });
    const auto offset = at - views_.begin();
    views_.insert(at, view);
    held_.insert(held_.begin() + offset, held);
    SyncFxStackBottom(GetRenderBuffers());
}

void RenderManager::SyncFxStackBottom(RenderBufferSet* buffers) const {
    if (buffers == nullptr) return;
    ViewRenderer* main = GetMainViewRenderer();
    buffers->GetFxStack().SetBottom(main != nullptr ? main->GetFxParameters() : nullptr);
}

void RenderManager::Unlink(ViewRenderer* view, bool release) {
    const auto at = std::find(views_.begin(), views_.end(), view);
    if (at == views_.end()) return;
    const auto offset = at - views_.begin();
    views_.erase(at);
    held_.erase(held_.begin() + offset);
    // Before the release: the stack must not keep the set of a view that is going.
    SyncFxStackBottom(GetRenderBuffers());
    if (release) view->Release();
}

CustomViewRenderer* RenderManager::CreateViewRenderer(const CustomViewRendererDesc& desc) {
    auto* view = new CustomViewRenderer(desc, this);
    if (view == nullptr) return nullptr;
    view->AddRef();
    Insert(view, true);
    return view;
}

void RenderManager::AddViewRenderer(ViewRenderer* view) {
    if (view != nullptr) Insert(view, false);
}

void RenderManager::UnlinkViewRenderer(ViewRenderer* view) { Unlink(view, false); }

void RenderManager::RemoveViewRendererByScene(const char* sceneName) {
    if (sceneName == nullptr) return;
    NameSymbolEntry* name = NameSymbolTable::Intern(sceneName);
    for (size_t i = 0; i < views_.size(); ++i) {
        if (views_[i]->GetSceneName() == name) {
            Unlink(views_[i], held_[i]);
            break;
        }
    }
    if (name != nullptr) name->Release();
}

ViewRenderer* RenderManager::FindViewRenderer(const char* name) const {
    if (name == nullptr) return nullptr;
    NameSymbolEntry* entry = NameSymbolTable::Intern(name);
    ViewRenderer* found = nullptr;
    for (ViewRenderer* view : views_) {
        if (view->GetName() == entry) {
            found = view;
            break;
        }
    }
    if (entry != nullptr) entry->Release();
    return found;
}

void RenderManager::UpdateFrame(float timeStep, int32_t count, uint64_t items) {
    RenderManagerBase::UpdateFrame(timeStep, count, items);
    for (ViewRenderer* view : views_) view->BeginFrame();
}

void RenderManager::RenderOneView(ViewRenderer* view, uint32_t index) {
    currentViewBit_ = 1u << (index % 32);
    view->GetRenderView().viewIndex = index;
    if (!view->BuildFrame(frame_)) return;
    currentViewBit_ = 0;
    DeferredContextPool* pool = GetContextPool();
    // The view records into a deferred context when one is free, else straight into the
    // immediate context: recording serially into nothing would lose the view.
    const bool deferred = pool != nullptr && pool->BeginNext();
    if (!deferred) SetCurrentThreadContext(GetImmediateContext());
    if (RenderingPipeline* pipeline = view->GetPipeline()) pipeline->ExecuteJobs(view->GetRenderView());
    if (deferred) {
        pool->EndCurrent(GetImmediateContext());
        pool->ExecuteAll(GetImmediateContext(), nullptr);
    }
    view->FinishViewFrame(frame_);
    view->GetRenderView().viewIndex = kNoCurrentView;
}

bool RenderManager::FrameStart() {
    ImplGpu::OutputGpu* output = GetOutput();
    if (output == nullptr) return false;
    if (IRenderResource* backBuffer = output->GetBuffer(0)) (void)CopyOutputToBackBuffer(backBuffer);
    if (!RenderManagerBase::FrameStart()) return false;
    if (ImplGpu::RenderingContextGpu* context = GetRenderingContext()) context->UnbindAll();
    if (ImplGpu::RenderingContextGpu* immediate = GetImmediateContext()) immediate->SetMarker(">FrameStart");
    return true;
}

bool RenderManager::Render(void* frame, IRenderResource* colorTarget) {
    (void)frame;
    (void)colorTarget;
    RenderBufferSet* buffers = GetRenderBuffers();
    if (buffers != nullptr) {
        // Targets are made here, on the drawing thread, before any job that may run elsewhere
        // asks for one.
        (void)buffers->GetTable().CreateAll();
        const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        buffers->GetTable().SetClearColor(zero);
        buffers->GetFxStack().SetRendering(true);
    }
    for (uint32_t i = 0; i < views_.size(); ++i) RenderOneView(views_[i], i);
    if (buffers != nullptr) buffers->GetFxStack().SetRendering(false);
    ResetSceneDebugPrimitives();
    currentViewBit_ = kNoCurrentView;
    return true;
}

bool RenderManager::SetResolution(int32_t outputWidth, int32_t outputHeight, int32_t renderWidth,
                                  int32_t renderHeight) {
    for (ViewRenderer* view : views_) view->ReleasePipelineJobs();
    const bool made = GetRenderBuffers() != nullptr
                          ? ResizeRenderBuffers(outputWidth, outputHeight, renderWidth, renderHeight)
                          : false;
    for (ViewRenderer* view : views_) view->SetupPipelineJobs();
    return made;
}

void RenderManager::SetSuspendMode(uint32_t mode) {
    if (RenderBufferSet* buffers = GetRenderBuffers()) buffers->GetFxStack().SetSuspendMode(mode);
}

uint32_t RenderManager::GetSuspendMode() const {
    RenderBufferSet* buffers = GetRenderBuffers();
    return buffers != nullptr ? buffers->GetFxStack().GetSuspendMode() : 0;
}

void RenderManager::SetUserParameter(uint32_t index, const float value[4]) {
    if (index < kUserParameters) std::copy(value, value + 4, userParameters_[index]);
}

void RenderManager::GetUserParameter(uint32_t index, float out[4]) const {
    static constexpr float kZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float* value = index < kUserParameters ? userParameters_[index] : kZero;
    std::copy(value, value + 4, out);
}

std::unique_ptr<HookedDrawItemBuilder> RenderManager::MakeDrawItemBuilder(uint32_t flags,
                                                                         const ModelKeyTable* keys) const {
    return std::make_unique<HookedDrawItemBuilder>(instanceHooks_, GetShadowCasterHook(), flags, keys);
}

bool RenderManager::CreateModelInstance(ModelData** out, const InstanceDescription& description,
                                        const MeshResource* model, const ModelKeyTable* keys, IBindingFactory* device,
                                        bool privateData) {
    *out = nullptr;
    ModelInstanceRenderer* renderer = GetModelInstanceRenderer();
    if (renderer == nullptr || model == nullptr) return false;
    std::unique_ptr<HookedDrawItemBuilder> builder = MakeDrawItemBuilder(description.flags, keys);
    ModelInstanceDataRequest request;
    request.description = &description;
    request.model = model;
    request.keys = keys;
    request.device = device;
    request.builder = builder.get();
    request.layouts = &instanceLayouts_;
    request.privateData = privateData;
    if (!CreateModelInstanceData(*renderer, out, request)) return false;
    StoreShadowReceive(**out, ComputeShadowReceive(description.flags, keys));
    StoreSlotLayout(**out, description.flags);
    return true;
}

void RenderManager::StoreShadowReceive(ModelData& model, bool receives) {
    auto* binding = dynamic_cast<IRenderResource*>(model.GetBindingObject());
    auto* map = binding != nullptr ? static_cast<MaterialMap*>(binding->QueryInterface(MaterialMap::kTag)) : nullptr;
    if (map == nullptr || map->shadowReceive != MaterialMap::ShadowReceive::kUnset) return;
    map->shadowReceive = receives ? MaterialMap::ShadowReceive::kReceives : MaterialMap::ShadowReceive::kNotReceives;
}

void RenderManager::StoreSlotLayout(ModelData& model, uint32_t descriptionFlags) {
    auto* binding = dynamic_cast<IRenderResource*>(model.GetBindingObject());
    auto* map = binding != nullptr ? static_cast<MaterialMap*>(binding->QueryInterface(MaterialMap::kTag)) : nullptr;
    if (map == nullptr || map->slotLayout != nullptr) return;
    const uint32_t variant = (descriptionFlags & InstanceFactoryFlags::kGlobalIllumination) != 0
                                 ? kSceneParameterVariantWithGi
                                 : kSceneParameterVariantWithoutGi;
    map->slotLayout = GetSceneParameterNames(variant).layouts[SceneParameterLayoutSet::kModelLayout];
}

LightFieldSettings* RenderManager::GetLightFieldSettings(const char* sceneName) const {
    RenderScene* scene = FindScene(sceneName);
    auto* lightField = scene != nullptr ? scene->Find<SCLightField>() : nullptr;
    return lightField != nullptr ? &lightField->GetLightField().GetSettings() : nullptr;
}

bool RenderManager::SaveCapture(ImplGpu::RenderingContextGpu* context, IRenderResource* capture, const char* name) {
    if (name == nullptr || context == nullptr || capture == nullptr) return false;
    BlobObject* blob = context->SaveTextureToMemory(kCaptureFileKindDds, capture);
    if (blob == nullptr) return false;
    blob->AddRef();
    const std::string path = std::string(name) + ".dds";
    const bool written = WriteBlobToFile(path.c_str(), blob);
    blob->Release();
    return written;
}

bool RenderManager::CaptureToFile(RefPtr<IRenderResource>* out, SceneCapture& capture, const char* name) {
    if (out == nullptr) return false;
    RenderBufferSet* buffers = GetRenderBuffers();
    const uint32_t size = buffers != nullptr ? buffers->GetTable().GetRenderSize().height : 0;
    if (size == 0 || !capture.Capture(out, *this, size) || !*out) return false;
    ImplGpu::RenderingContextGpu* context = GetRenderingContext();
    return SaveCapture(context != nullptr ? context : GetImmediateContext(), out->Get(), name);
}

}  // namespace rk::vadrel
