#include "engine/render/gfx/rendering_engine.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/output_gpu.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/copy_to_back_buffer_job.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/render/gfx/engine/engine_components.h"
#include "engine/render/gfx/engine/engine_render_resources.h"
#include "engine/render/gfx/engine/render_texture_provider.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/render/gfx/frame/graphics_frame_rules.h"
#include "engine/render/gfx/frame/model_render_flags.h"
#include "engine/render/gfx/frame/render_frame_desc.h"
#include "engine/render/gfx/pipeline/engine_model_binding.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/render/vadrel/frame/custom_view_renderer.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/view_renderer.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "engine/render/base/binding_key_table.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_renderable.h"
#include "engine/render/vadrel/scene/sc_world.h"
#include "platform/gpu/gl_device_factory.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"

namespace rk::gfx {
namespace {

// Group 0 of a view's scene holds the source of the renderables attached to that view.
constexpr uint32_t kViewOwnGroup = 0;
// The presented image's surface format (8-bit RGBA).
constexpr uint8_t kPresentedFormat = 1;

template <class T>
void ReleaseHeld(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

// Sets a block's enabled flag from the record's own `enable` member.
template <class T>
void SetFxEnabled(vadrel::FxParameterSet* set, const T& value) {
    if (auto* block = set->Find<T>()) block->enabled = value.enable;
}

template <class T>
void WriteFxBlock(vadrel::FxParameterSet* set, const T& value) {
    vadrel::WriteFxParameterBlock(set->Find<T>(), value);
}

template <class T>
void ReadFxBlock(const vadrel::FxParameterSet* set, T* value) {
    if (const auto* block = set->Find<T>()) *value = block->value;
}

void CopyCamera(const gfnd::RenderViewInfo* info, vadrel::FrameCamera* camera) {
    std::copy(reinterpret_cast<const float*>(&info->view), reinterpret_cast<const float*>(&info->view) + 16,
              camera->view);
    std::copy(reinterpret_cast<const float*>(&info->projection),
              reinterpret_cast<const float*>(&info->projection) + 16, camera->projection);
}

}  // namespace

RenderingEngine::RenderingEngine(qel::fnd::IAllocator* allocator) noexcept : EngineComponentHost(allocator) {
    manager_.SetFxParameterSetFactory(&fxSetFactory_);
    manager_.SetPostEffectChainBuilder(&postEffectBuilder_);
    manager_.SetDebugPrimitiveDrawerFactory(&debugDrawerFactory_);
    manager_.SetShadowCascadeLayer(&shadowCascades_);
    manager_.SetSceneConstantsBuilder(&sceneConstants_);
    manager_.SetCubemapPrefilterFactory(&prefilterFactory_);
    modelCells_.SetFallback(manager_.GetDefaultModelCellDrawer());
    manager_.SetModelCellDrawer(&modelCells_);
    resources_ = allocator != nullptr ? new (allocator) EngineRenderResources(allocator) : nullptr;
    if (resources_ != nullptr) {
        resources_->AddRef();
        resources_->SetRenderManager(&manager_);
    }
    copyJob_ = new vadrel::CopyToBackBufferJob(0);
    if (copyJob_ != nullptr) copyJob_->AddRef();
}

RenderingEngine::~RenderingEngine() {
    if (mainView_ != nullptr) manager_.UnlinkViewRenderer(mainView_);
    manager_.SetModelCellDrawer(nullptr);
    // The builder outlives the manager; what it made draws on the manager's device.
    postEffectBuilder_.ReleaseRenderers();
    ReleaseHeld(copyJob_);
    ReleaseHeld(textureProvider_);
    ReleaseHeld(mainPipeline_);
    ReleaseHeld(mainView_);
    ReleaseHeld(resources_);
}

RenderingEngine::NativeDeviceHold::~NativeDeviceHold() { ReleaseHeld(device); }

void RenderingEngine::SetNativeDevice(platform::gpu::Device* device) {
    if (device != nullptr) device->AddRef();
    ReleaseHeld(native_.device);
    native_.device = device;
}

bool RenderingEngine::SetResolution(const GraphicsSetupDesc& desc) {
    if (manager_.GetRenderingDevice() == nullptr) {
        if (native_.device == nullptr) {
            std::string error;
            void* window = platform::window::GetNativeWindow(static_cast<platform::window::WindowHandle>(desc.windowHandle));
            if (!platform::gpu::IsOk(platform::gpu::CreateGlDevice(window, &native_.device, &error, nullptr))) {
                std::fprintf(stderr, "No graphics device: %s\n", error.c_str());
                native_.device = nullptr;
                return false;
            }
            if (desc.programCacheFolder != nullptr) native_.device->SetProgramCacheFolder(desc.programCacheFolder);
        }
        vadrel::ImplGpu::RenderingDeviceDesc device;
        device.width = desc.windowWidth;
        device.height = desc.windowHeight;
        device.window = desc.windowHandle;
        if (!manager_.InitializeDevice(native_.device, &device)) return false;
        manager_.Initialize(nullptr);
        if (!shaderDirectory_.empty() && shaders_.LoadDirectory(shaderDirectory_) != 0) shaders_.RegisterWith(manager_);
        if (gfnd::GraphicsContext* graphics = gfnd::GraphicsContext::GetInstance()) {
            graphics->SetRenderingDevice(native_.device);
        }
    }
    const uint32_t renderWidth = desc.renderWidth != 0 ? desc.renderWidth : desc.windowWidth;
    const uint32_t renderHeight = desc.renderHeight != 0 ? desc.renderHeight : desc.windowHeight;
    return ResizeBuffers(desc.windowWidth, desc.windowHeight, renderWidth, renderHeight);
}

bool RenderingEngine::ResizeBuffers(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth,
                                    uint32_t renderHeight) {
    if (manager_.GetRenderingDevice() == nullptr) return false;
    bool made = manager_.GetRenderBuffers() == nullptr
                    ? manager_.CreateRenderBuffers(outputWidth, outputHeight, renderWidth, renderHeight)
                    : manager_.SetResolution(static_cast<int32_t>(outputWidth), static_cast<int32_t>(outputHeight),
                                             static_cast<int32_t>(renderWidth), static_cast<int32_t>(renderHeight));
    made = manager_.CreateOutputColorTarget(outputWidth, outputHeight) && made;
    vadrel::ImplGpu::OutputGpu* output = manager_.GetOutput();
    if (output != nullptr && output->GetSwapChain() != nullptr) {
        made = output->ResizeBuffers(outputWidth, outputHeight) && made;
    }
    return made;
}

bool RenderingEngine::RenderView(const RenderFrameDesc& desc) {
    if (manager_.GetRenderingDevice() == nullptr || manager_.GetRenderBuffers() == nullptr) return false;
    vadrel::ViewFrameData frame;
    frame.cameraCount = std::min<uint32_t>(desc.viewCount, RenderFrameDesc::kMaxViews);
    for (uint32_t i = 0; i < frame.cameraCount; ++i) {
        const auto* view = static_cast<const gfnd::RenderViewInfo*>(desc.views[i].camera);
        if (view != nullptr) CopyCamera(view, &frame.cameras[i]);
        // The camera entry's two values are the size the view is rendered at: the passes
        // that set their viewport from the camera (the transparent and after-post-effect
        // model passes) cover the view with them.
        frame.cameras[i].values[0] = desc.views[i].renderWidth;
        frame.cameras[i].values[1] = desc.views[i].renderHeight;
    }
    std::copy(desc.screenColour, desc.screenColour + 4, frame.clearColor);
    manager_.SetFrameData(frame);
    if (mainView_ != nullptr && desc.viewCount != 0) {
        const RenderFrameDesc::ViewEntry& first = desc.views[0];
        mainView_->SetSizes({first.renderWidth, first.renderHeight}, {first.renderWidth, first.renderHeight});
    }
    const bool rendered = manager_.Render(nullptr, manager_.GetOutputColorTarget());
    vadrel::IRenderResource* presented = manager_.GetOutputColorTarget();
    for (uint32_t i = 0; i < frame.cameraCount && copyJob_ != nullptr; ++i) {
        const RenderFrameDesc::ViewEntry& entry = desc.views[i];
        const vadrel::FrameViewRecord record{static_cast<uint32_t>(std::max(entry.x, 0)),
                                             static_cast<uint32_t>(std::max(entry.y, 0)),
                                             static_cast<uint32_t>(std::max(entry.width, 0)),
                                             static_cast<uint32_t>(std::max(entry.height, 0)),
                                             entry.renderWidth,
                                             entry.renderHeight};
        (void)copyJob_->Copy(manager_, record, presented);
    }
    return rendered;
}

ShaderListTables* RenderingEngine::GetShaderListTables() const {
    return resources_ != nullptr ? resources_->GetShaderListTables() : nullptr;
}

void RenderingEngine::SetColorAccessibilityMask(vadrel::IRenderResource* texture) {
    if (mainPipeline_ == nullptr) return;
    for (vadrel::RenderJobBase* job : mainPipeline_->GetJobs()) {
        if (auto* filter = dynamic_cast<vadrel::ColorAccessibilityFilterJob*>(job)) {
            filter->SetMaskTexture(texture);
            return;
        }
    }
}

vadrel::FxParameterSet* RenderingEngine::GetFxParameterSet() const {
    vadrel::RenderBufferSet* buffers = manager_.GetRenderBuffers();
    vadrel::FxParameterReader* top = buffers != nullptr ? buffers->GetFxStack().GetTop() : nullptr;
    if (top == nullptr && mainView_ != nullptr) top = mainView_->GetFxParameters();
    return dynamic_cast<vadrel::FxParameterSet*>(top);
}

void RenderingEngine::SetFxParameter(const vadrel::VadrelFxParameter& parameter, uint32_t flag) {
    (void)flag;
    vadrel::FxParameterSet* set = GetFxParameterSet();
    if (set == nullptr) return;
    // The render-quality values survive: only SetRenderQuality changes them.
    RenderQuality quality;
    GetRenderQuality(&quality);
    vadrel::FxBloomParameter bloom = parameter.bloom;
    vadrel::FxDOFParameter dof = parameter.dof;
    vadrel::FxShadowMapParameter shadow = parameter.shadowmap;
    bloom.renderTargetSize = static_cast<vadrel::FxBloomParameter::RenderTargetSize>(quality.bloomRenderTargetSize);
    dof.rtScale = static_cast<vadrel::FxDOFParameter::RenderTargetSize>(quality.dofRenderTargetScale);
    shadow.width = static_cast<int32_t>(quality.shadowMapWidth);
    shadow.height = static_cast<int32_t>(quality.shadowMapHeight);

    SetFxEnabled(set, parameter.shadowmap);
    SetFxEnabled(set, parameter.lightscattering);
    SetFxEnabled(set, parameter.rlr);
    SetFxEnabled(set, parameter.godray);
    SetFxEnabled(set, parameter.ssGodray);
    SetFxEnabled(set, parameter.heatHaze);
    SetFxEnabled(set, parameter.dof);
    SetFxEnabled(set, parameter.ssao);
    SetFxEnabled(set, parameter.occlusionCapsule);
    SetFxEnabled(set, parameter.atmosphere);

    WriteFxBlock(set, bloom);
    WriteFxBlock(set, dof);
    WriteFxBlock(set, shadow);
    WriteFxBlock(set, parameter.ssao);
    WriteFxBlock(set, parameter.shlightfield);
    WriteFxBlock(set, parameter.lightscattering);
    WriteFxBlock(set, parameter.rlr);
    WriteFxBlock(set, parameter.planarReflection);
    WriteFxBlock(set, parameter.godray);
    WriteFxBlock(set, parameter.ssGodray);
    WriteFxBlock(set, parameter.heatHaze);
    WriteFxBlock(set, parameter.colorContrast);
    WriteFxBlock(set, parameter.cameraControl);
    WriteFxBlock(set, parameter.tonemap);
    WriteFxBlock(set, parameter.blur);
    WriteFxBlock(set, parameter.sggi);
    WriteFxBlock(set, parameter.taa);
    WriteFxBlock(set, parameter.occlusionCapsule);
    WriteFxBlock(set, parameter.atmosphere);
    WriteFxBlock(set, parameter.lod);
    WriteFxBlock(set, parameter.chromaticAberration);
    WriteFxBlock(set, parameter.vignette);
    WriteFxBlock(set, parameter.sceneEnv);
    WriteFxBlock(set, parameter.renderOption);
    WriteFxBlock(set, parameter.colorAccessibility);

    RebuildBuffersIfRaised();
    for (uint32_t i = 0; i < vadrel::RenderManager::kUserParameters; ++i) {
        const vadrel::GlobalUserParamOption& user = parameter.renderOption.globalUserParam[i];
        if (!user.enable) continue;
        const float value[4] = {user.value.x, user.value.y, user.value.z, user.value.w};
        manager_.SetUserParameter(i, value);
    }
}

void RenderingEngine::GetFxParameterSnapshot(vadrel::VadrelFxParameter* parameter) const {
    const vadrel::FxParameterSet* set = GetFxParameterSet();
    if (set == nullptr || parameter == nullptr) return;
    ReadFxBlock(set, &parameter->bloom);
    ReadFxBlock(set, &parameter->dof);
    ReadFxBlock(set, &parameter->shadowmap);
    ReadFxBlock(set, &parameter->ssao);
    ReadFxBlock(set, &parameter->shlightfield);
    ReadFxBlock(set, &parameter->colorContrast);
    ReadFxBlock(set, &parameter->cameraControl);
    ReadFxBlock(set, &parameter->tonemap);
    ReadFxBlock(set, &parameter->lightscattering);
    ReadFxBlock(set, &parameter->rlr);
    ReadFxBlock(set, &parameter->planarReflection);
    ReadFxBlock(set, &parameter->godray);
    ReadFxBlock(set, &parameter->ssGodray);
    ReadFxBlock(set, &parameter->heatHaze);
    ReadFxBlock(set, &parameter->renderOption);
    ReadFxBlock(set, &parameter->blur);
    ReadFxBlock(set, &parameter->sceneEnv);
    ReadFxBlock(set, &parameter->sggi);
    ReadFxBlock(set, &parameter->taa);
    ReadFxBlock(set, &parameter->occlusionCapsule);
    ReadFxBlock(set, &parameter->atmosphere);
    ReadFxBlock(set, &parameter->lod);
    ReadFxBlock(set, &parameter->chromaticAberration);
    ReadFxBlock(set, &parameter->vignette);
    ReadFxBlock(set, &parameter->colorAccessibility);
    if (const auto* shadow = set->Find<vadrel::FxShadowMapParameter>()) parameter->shadowmap.enable = shadow->enabled;
    if (const auto* scattering = set->Find<vadrel::FxLightScatteringParameter>()) {
        parameter->lightscattering.enable = scattering->enabled;
    }
}

vadrel::VadrelFxParameter RenderingEngine::GetFxParameter() const {
    vadrel::VadrelFxParameter parameter;
    GetFxParameterSnapshot(&parameter);
    return parameter;
}

void RenderingEngine::SetRenderQuality(const RenderQuality& quality) {
    vadrel::FxParameterSet* set = GetFxParameterSet();
    if (set == nullptr) return;
    if (auto* block = set->GetBloom()) {
        vadrel::FxBloomParameter value = block->value;
        value.renderTargetSize = static_cast<vadrel::FxBloomParameter::RenderTargetSize>(quality.bloomRenderTargetSize);
        vadrel::WriteFxParameterBlock(block, value);
    }
    if (auto* block = set->GetDOF()) {
        vadrel::FxDOFParameter value = block->value;
        value.rtScale = static_cast<vadrel::FxDOFParameter::RenderTargetSize>(quality.dofRenderTargetScale);
        vadrel::WriteFxParameterBlock(block, value);
    }
    if (auto* block = set->Find<vadrel::FxShadowMapParameter>()) {
        vadrel::FxShadowMapParameter value = block->value;
        value.width = static_cast<int32_t>(quality.shadowMapWidth);
        value.height = static_cast<int32_t>(quality.shadowMapHeight);
        vadrel::WriteFxParameterBlock(block, value);
    }
    vadrel::FxAntiAliasing antiAliasing;
    antiAliasing.aaType = static_cast<vadrel::FxAntiAliasing::AntiAliasingType>(quality.antiAliasingType);
    vadrel::WriteFxParameterBlock(set->Find<vadrel::FxAntiAliasing>(), antiAliasing);
    vadrel::FxDetailParameter detail;
    detail.detailDistance = quality.detailDistance;
    detail.detailFadeRange = quality.detailFadeRange;
    vadrel::WriteFxParameterBlock(set->Find<vadrel::FxDetailParameter>(), detail);
    RebuildBuffersIfRaised();
}

void RenderingEngine::GetRenderQuality(RenderQuality* quality) const {
    const vadrel::FxParameterSet* set = GetFxParameterSet();
    if (set == nullptr || quality == nullptr) return;
    if (const auto* bloom = set->GetBloom()) {
        quality->bloomRenderTargetSize = static_cast<uint8_t>(bloom->value.renderTargetSize);
    }
    if (const auto* dof = set->GetDOF()) quality->dofRenderTargetScale = static_cast<uint32_t>(dof->value.rtScale);
    if (const auto* shadow = set->Find<vadrel::FxShadowMapParameter>()) {
        quality->shadowMapWidth = static_cast<uint32_t>(shadow->value.width);
        quality->shadowMapHeight = static_cast<uint32_t>(shadow->value.height);
    }
    if (const auto* aa = set->Find<vadrel::FxAntiAliasing>()) {
        quality->antiAliasingType = static_cast<uint8_t>(aa->value.aaType);
    }
    if (const auto* detail = set->Find<vadrel::FxDetailParameter>()) {
        quality->detailDistance = detail->value.detailDistance;
        quality->detailFadeRange = detail->value.detailFadeRange;
    }
}

void RenderingEngine::RebuildBuffersIfRaised() {
    vadrel::RenderBufferSet* buffers = manager_.GetRenderBuffers();
    if (buffers == nullptr || !buffers->GetFxStack().IsRebuildRaised()) return;
    // The main view covers the output: the buffers come back at output size.
    const vadrel::TargetSize output = buffers->GetTable().GetOutputSize();
    const auto width = static_cast<int32_t>(output.width);
    const auto height = static_cast<int32_t>(output.height);
    (void)manager_.SetResolution(width, height, width, height);
    buffers->GetFxStack().ClearRebuild();
}

void RenderingEngine::CreateMainView() {
    auto* pipeline = new MainRenderingPipeline(&manager_);
    if (pipeline == nullptr) return;
    pipeline->AddRef();
    ReleaseHeld(mainPipeline_);
    mainPipeline_ = pipeline;
    if (mainView_ != nullptr) manager_.UnlinkViewRenderer(mainView_);
    ReleaseHeld(mainView_);
    mainView_ = new vadrel::ViewRenderer(vadrel::RenderManagerBase::GetMainSceneName(), &manager_);
    if (mainView_ == nullptr) return;
    mainView_->AddRef();
    mainView_->Setup();
    mainView_->SetScene(vadrel::RenderManagerBase::GetMainSceneName());
    mainView_->SetRenderingPipeline(mainPipeline_);
    manager_.AddViewRenderer(mainView_);
    sceneName_ = vadrel::RenderManagerBase::GetMainSceneName();
    // Buffers made before the main view had no FX values to size their targets from; the
    // view's set is now the stack's bottom entry, so make them again at their sizes.
    if (manager_.GetRenderBuffers() != nullptr) (void)manager_.SetResolution(-1, -1, -1, -1);
}

vadrel::CustomViewRenderer* RenderingEngine::CreateView(const vadrel::CustomViewRendererDesc& desc) {
    vadrel::CustomViewRenderer* view = manager_.CreateViewRenderer(desc);
    if (view == nullptr) return nullptr;
    vadrel::RenderScene* scene = view->GetScene();
    auto* renderables = scene != nullptr ? scene->Find<vadrel::SCRenderable>() : nullptr;
    gfnd::RenderableGroup* group = gfnd::RenderableGroup::Create(GetAllocator());
    if (group != nullptr) group->AddRef();
    if (renderables != nullptr && group != nullptr) {
        auto* source = new RenderableGroupSource(group);
        if (source != nullptr) {
            source->AddRef();
            (void)renderables->AddRenderable(source, kViewOwnGroup);
            source->Release();
        }
    }
    if (group != nullptr) group->Release();
    return view;
}

void RenderingEngine::DestroyView(const vadrel::CustomViewRendererDesc& desc) {
    manager_.RemoveViewRendererByScene(desc.sceneName);
}

vadrel::ModelData* RenderingEngine::CreateModelInstance(const ModelDescription& description) {
    if (description.model == nullptr) return nullptr;
    vadrel::InstanceDescription instance;
    instance.flags = BuildModelRenderFlags(description.properties);
    std::copy(std::begin(description.giTextures), std::end(description.giTextures), instance.giResources);
    instance.gi = instance.giResources;
    EngineModelBindingFactory bindings(&manager_);
    vadrel::ModelData* model = nullptr;
    (void)manager_.CreateModelInstance(&model, instance, description.model, nullptr, &bindings, false);
    return model;
}

vadrel::VisualModelInstance* RenderingEngine::CreateModel(vadrel::ModelData* model, const ModelDescription& description) {
    // The global-illumination textures and, beside them, the first one's size.
    vadrel::VisualIlluminationTextures illumination;
    std::copy(std::begin(description.giTextures), std::end(description.giTextures), illumination.textures);
    if (const auto* view = dynamic_cast<const vadrel::ImplGpu::ViewObjectGpu*>(illumination.textures[0])) {
        illumination.width = view->Info().width;
        illumination.height = view->Info().height;
    }
    vadrel::VisualInstanceCreation creation;
    creation.flags = BuildModelRenderFlags(description.properties);
    creation.illumination = illumination.textures[0] != nullptr ? &illumination : nullptr;
    vadrel::VisualModelInstance* made =
        vadrel::CreateVisualModelInstance(model, manager_.GetFrameCounterReference(), creation);
    if (made != nullptr) made->SetOwnerLink(manager_.GetOwnerLink());
    return made;
}

void RenderingEngine::AttachRenderable(vadrel::ViewRenderer* view, gfnd::Renderable* renderable) {
    if (view == nullptr || renderable == nullptr) return;
    vadrel::RenderScene* scene = view->GetScene();
    auto* renderables = scene != nullptr ? scene->Find<vadrel::SCRenderable>() : nullptr;
    if (renderables == nullptr || renderables->GetGroup(kViewOwnGroup).empty()) return;
    auto* source = dynamic_cast<RenderableGroupSource*>(renderables->GetGroup(kViewOwnGroup).front());
    if (source == nullptr || source->GetGroup() == nullptr) return;
    renderable->Detach();
    source->GetGroup()->Insert(renderable);
}

int32_t RenderingEngine::StepDebugView(int32_t command) {
    (void)GraphicsFrameRules::StepDebugView(command, &debugView_);
    return debugView_;
}

vadrel::RefCountObject* const* RenderingEngine::GetWorldItemPools() const {
    vadrel::RenderScene* scene = manager_.FindScene(nullptr);
    auto* world = scene != nullptr ? scene->Find<vadrel::SCWorld>() : nullptr;
    return world != nullptr ? world->GetItemPools() : nullptr;
}

void RenderingEngine::Setup() {
    CreateMainView();
    if (resources_ != nullptr) {
        resources_->Setup();
        resources_->SetupDefaults(GetFxParameterSet());
    }
    if (qel::fnd::IAllocator* allocator = GetAllocator()) {
        ReleaseHeld(textureProvider_);
        textureProvider_ = new (allocator) RenderTextureProvider(allocator);
        if (textureProvider_ != nullptr) {
            textureProvider_->AddRef();
            textureProvider_->SetPoolSource(
                [](void* owner, int32_t) { return static_cast<RenderingEngine*>(owner)->GetWorldItemPools(); }, this);
        }
        AddComponent(new (allocator) IBLComponent(allocator));
        AddComponent(new (allocator) ScreenShotComponent(allocator));
        AddComponent(new (allocator) OcclusionCapsuleComponent(allocator, &manager_));
        AddComponent(new (allocator) GodRayComponent(allocator));
    }
    if (gfnd::GraphicsContext* graphics = gfnd::GraphicsContext::GetInstance()) graphics->SetRendererValue(1);
}

void RenderingEngine::WaitForDrawing() {
    vadrel::IRenderResource* presented = manager_.GetOutputColorTarget();
    vadrel::ImplGpu::RenderingContextGpu* context = manager_.GetImmediateContext();
    if (presented == nullptr || context == nullptr) return;
    vadrel::TextureDesc desc;
    desc.surfaceFormat = kPresentedFormat;
    desc.width = 1;
    desc.height = 1;
    desc.usage = vadrel::kEngineUsageStaging;
    vadrel::RefPtr<vadrel::IRenderResource> texel(manager_.GetRenderingDevice()->CreateTexture(desc));
    const uint32_t origin[3] = {0, 0, 0};
    const platform::gpu::Box one{0, 0, 0, 1, 1, 1};
    platform::gpu::MappedSubresource mapped;
    if (texel && context->CopySubresourceRegion(texel.Get(), 0, origin, presented, 0, &one) &&
        context->Map(texel.Get(), 0, 0, &mapped, true)) {
        context->Unmap(texel.Get(), 0);
    }
}

void RenderingEngine::Shutdown() {
    WaitForDrawing();
    debugDraw_.Shutdown();
    if (resources_ != nullptr) resources_->Shutdown();
    if (gfnd::GraphicsContext* graphics = gfnd::GraphicsContext::GetInstance()) {
        if (graphics->GetRenderingDevice() == native_.device) graphics->SetRenderingDevice(nullptr);
    }
}

}  // namespace rk::gfx
