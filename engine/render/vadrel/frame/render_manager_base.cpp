#include "engine/render/vadrel/frame/render_manager_base.h"

#include "engine/render/vadrel/frame/default_model_instance_renderer.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/render_allocator.h"
#include "engine/render/device/output_gpu.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/resource/primitive_renderer.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/blit_helper.h"
#include "engine/render/vadrel/frame/shadow_caster_hook.h"
#include "engine/render/vadrel/frame/deferred_context_pool.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_renderable.h"

namespace rk::vadrel {
namespace {

using ImplGpu::ShaderObjectGpu;

constexpr uint32_t kCachedDepthTarget = 1;
constexpr uint32_t kCachedColorTargets[3] = {2, 13, 1};
constexpr uint32_t kCubeFaces = 6;
constexpr uint32_t kDepthCompareAlways = 7;
constexpr SamplerDescription kDepthDownsampleSampler{0, 0, 0, 2, 2, 2, 0, 0.0f};  // point, clamped

template <class T>
void Replace(T*& slot, T* object) {
    if (object != nullptr) object->AddRef();
    if (slot != nullptr) slot->Release();
    slot = object;
}

template <class T>
void Drop(T*& slot) {
    Replace<T>(slot, nullptr);
}

const TextureInfo* InfoOf(const IRenderResource* object) {
    const auto* view = dynamic_cast<const ImplGpu::ViewObjectGpu*>(object);
    return view != nullptr ? &view->Info() : nullptr;
}

}  // namespace

FittedRect FitOutputRect(uint32_t width, uint32_t height, uint32_t backWidth, uint32_t backHeight) {
    const float w0 = static_cast<float>(width);
    const float h0 = static_cast<float>(height);
    auto w = static_cast<int32_t>(backWidth);
    auto h = static_cast<int32_t>(static_cast<float>(backWidth) * h0 / w0);
    if (h > static_cast<int32_t>(backHeight)) {
        h = static_cast<int32_t>(backHeight);
        w = static_cast<int32_t>(static_cast<float>(backHeight) * w0 / h0);
    }
    FittedRect rect;
    rect.left = static_cast<int32_t>(backWidth / 2) - w / 2;
    rect.top = static_cast<int32_t>(backHeight / 2) - h / 2;
    rect.right = w - w / 2 + static_cast<int32_t>(backWidth / 2);
    rect.bottom = h - h / 2 + static_cast<int32_t>(backHeight / 2);
    return rect;
}

void BuildDitherTexels(uint8_t (&texels)[kDitherSize * kDitherSize]) {
    // Each doubling puts 4M, 4M + 2, 4M + 3 and 4M + 1 into the four quarters.
    uint32_t matrix[kDitherSize][kDitherSize] = {};
    for (uint32_t n = 1; n < kDitherSize; n *= 2) {
        for (uint32_t y = 0; y < n; ++y) {
            for (uint32_t x = 0; x < n; ++x) {
                const uint32_t m = 4 * matrix[y][x];
                matrix[y][x] = m;
                matrix[y][x + n] = m + 2;
                matrix[y + n][x] = m + 3;
                matrix[y + n][x + n] = m + 1;
            }
        }
    }
    for (uint32_t y = 0; y < kDitherSize; ++y) {
        for (uint32_t x = 0; x < kDitherSize; ++x) texels[y * kDitherSize + x] = static_cast<uint8_t>(matrix[y][x]);
    }
    texels[0] = 1;
}

ShaderCache::~ShaderCache() { Clear(); }

void ShaderCache::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    for (Table& table : tables_) {
        for (uint32_t i = table.count; i-- > 0;) {
            if (table.shaders[i] != nullptr) table.shaders[i]->Release();
            table.shaders[i] = nullptr;
        }
        table.count = 0;
    }
    for (ShaderObjectGpu* shader : surplus_) shader->Release();
    surplus_.clear();
}

ShaderObjectGpu* ShaderCache::Get(Kind kind, const void* data, uint64_t size) {
    std::lock_guard<std::mutex> guard(lock_);
    Table& table = tables_[kind];
    for (uint32_t i = 0; i < table.count; ++i) {
        if (table.sources[i] == data && table.sizes[i] == size) return table.shaders[i];
    }
    if (device_ == nullptr) return nullptr;
    ShaderObjectGpu* shader = kind == kVertex  ? device_->CreateVertexShader(data, size)
                              : kind == kPixel ? device_->CreatePixelShader(data, size)
                                               : device_->CreateComputeShader(data, size);
    if (shader == nullptr) return nullptr;
    shader->AddRef();
    if (table.count < kCapacity) {
        table.sources[table.count] = data;
        table.sizes[table.count] = size;
        table.shaders[table.count] = shader;
        ++table.count;
    } else {
        surplus_.push_back(shader);
    }
    return shader;
}

ShaderObjectGpu* ShaderCache::GetVertexShader(const void* data, uint64_t size) { return Get(kVertex, data, size); }
ShaderObjectGpu* ShaderCache::GetPixelShader(const void* data, uint64_t size) { return Get(kPixel, data, size); }
ShaderObjectGpu* ShaderCache::GetComputeShader(const void* data, uint64_t size) { return Get(kCompute, data, size); }

void* RenderManagerBase::HeapAllocator::Alloc(uint64_t size, int32_t alignment) {
    return AllocateAligned(size, static_cast<uint64_t>(std::abs(alignment)));
}

void RenderManagerBase::HeapAllocator::Free(void* block) { rk::vadrel::Free(block); }

RenderManagerBase::RenderManagerBase()
    : modelRenderer_(new DefaultModelInstanceRenderer()),
      modelCellDrawer_(new ModelInstanceCellDrawer(modelRenderer_)) {
    if (modelRenderer_ != nullptr) modelRenderer_->AddRef();
}

RenderManagerBase::~RenderManagerBase() {
    delete modelCellDrawer_;
    if (modelRenderer_ != nullptr) modelRenderer_->Release();
    if (renderBuffers_ != nullptr) renderBuffers_->SetOwner(nullptr);
    if (GetCurrentThreadContext() == immediate_) SetCurrentThreadContext(nullptr);
    Drop(rectCopy_);
    Drop(depthDownsample_);
    Drop(shadowCaster_);
    Drop(primitiveRenderer_);
    Drop(contextPool_);
    Drop(immediate_);
    Drop(outputColorView_);
    Drop(outputColorTarget_);
    Drop(commonCdrf_);
    SetShaderListTables(nullptr);
    SetSharedPostEffectResources(nullptr, 0);
    for (uint32_t i = 0; i < kSharedObjectCount; ++i) SetSharedObject(i, nullptr);
    Drop(mipColor_);
    for (IRenderResource*& texture : builtinTextures_) Drop(texture);
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) (*it)->Release();
    scenes_.clear();
    Drop(renderBuffers_);
    Drop(output_);
    shaderCache_.Clear();
    Drop(device_);
}

bool RenderManagerBase::Render(void* view, IRenderResource* colorTarget) {
    (void)view;
    (void)colorTarget;
    return true;
}

bool RenderManagerBase::FrameStart() { return output_ != nullptr && output_->Present(0); }

void RenderManagerBase::UpdateFrame(float timeStep, int32_t a, uint64_t b) {
    if ((pauseFlags_ & kPauseClock) == 0) {
        ++frameCount_;
        deltaTime_ = timeStep;
        for (float& counter : timeCounters_) counter += timeStep;
    }
    // While paused the scenes receive the last stored step.
    // `b` carries the address of the views' camera pointers, which the scenes read as items.
    const SceneUpdate update{deltaTime_, static_cast<uint32_t>(a), reinterpret_cast<void* const*>(b)};
    for (size_t i = 0; i < scenes_.size(); ++i) {
        RefPtr<RenderScene> scene(scenes_[i]);
        scene->UpdateScene(update);
    }
}

bool RenderManagerBase::InitializeDevice(platform::gpu::Device* native, const ImplGpu::RenderingDeviceDesc* desc) {
    ImplGpu::RenderingDeviceGpu* device = nullptr;
    ImplGpu::RenderingContextGpu* immediate = nullptr;
    if (!ImplGpu::CreateRenderingDeviceGpu(native, &device, &immediate)) {
        std::fprintf(stderr, "The rendering device could not be created: the graphics driver offers no usable "
                             "OpenGL 4.5 device.\n");
        return false;
    }
    Replace(device_, device);
    device->Release();
    Replace(immediate_, immediate);
    immediate->Release();
    shaderCache_.SetDevice(device_);
    if (desc != nullptr) Replace(output_, ImplGpu::CreateOutputGpu(*device_, *desc));
    bool complete = desc == nullptr || output_ != nullptr;
    const uint32_t width = desc != nullptr ? desc->width : 0;
    const uint32_t height = desc != nullptr ? desc->height : 0;
    if (width != 0 && height != 0) complete = CreateOutputColorTarget(width, height) && complete;
    complete = device_->CreateDeferredContexts(kDeferredContexts) && complete;
    Drop(contextPool_);
    Replace(contextPool_, new DeferredContextPool(device_, kContextPoolSize));
    complete = complete && contextPool_ != nullptr && contextPool_->GetEntryCount() == kContextPoolSize;
    SetCurrentThreadContext(immediate_);
    complete = CreateBuiltinTextures() && complete;
    Replace(primitiveRenderer_, new PrimitiveRenderer(device_));
    complete = complete && primitiveRenderer_ != nullptr && primitiveRenderer_->GetVertexBuffer() != nullptr;
    if (!complete) std::fprintf(stderr, "The renderer could not create its built-in objects.\n");
    return complete;
}

bool RenderManagerBase::CreateBuiltinTextures() {
    struct Texel32 {
        uint32_t value[4];
    };
    const uint32_t white = 0xFFFFFFFFu;
    const uint32_t black = 0;
    uint8_t dither[kDitherSize * kDitherSize];
    BuildDitherTexels(dither);
    const uint32_t checker[4] = {0xFF0000FFu, 0x000000FFu, 0x000000FFu, 0xFF0000FFu};
    const Texel32 cube = {};
    const uint32_t flatNormal = 0xFFFF8080u;

    struct Made {
        BuiltinTexture slot;
        uint32_t size;
        uint8_t format;
        const void* texels;
        uint32_t rowPitch;
        bool isCube;
    };
    const Made made[] = {
        {kWhite, 1, kFormatRgba8, &white, 4, false},
        {kBlack, 1, kFormatRgba8, &black, 4, false},
        {kDither, kDitherSize, kFormatR8, dither, kDitherSize, false},
        {kChecker, 2, kFormatRgba8, checker, 8, false},
        {kBlackCube, 1, kFormatRgba16Float, &cube, 16, true},
        {kFlatNormal, 1, kFormatRgba8, &flatNormal, 4, false},
    };
    bool complete = true;
    for (const Made& m : made) {
        SubresourceEntry slices[kCubeFaces];
        for (SubresourceEntry& slice : slices) {
            slice.data = reinterpret_cast<uintptr_t>(m.texels);
            slice.rowPitch = m.rowPitch;
        }
        TextureDesc desc;
        desc.dimension = m.isCube ? kDimensionTextureCube : kDimensionTexture2D;
        desc.surfaceFormat = m.format;
        desc.width = m.size;
        desc.height = m.size;
        desc.arraySize = m.isCube ? kCubeFaces : 1;
        desc.miscFlags = m.isCube ? kEngineMiscTextureCube : 0;
        desc.bindFlags = kEngineBindShaderResource;
        desc.initialData = slices;
        Replace(builtinTextures_[m.slot], static_cast<IRenderResource*>(device_->CreateTexture(desc)));
        complete = complete && builtinTextures_[m.slot] != nullptr;
    }
    return complete;
}

bool RenderManagerBase::CreateOutputColorTarget(uint32_t width, uint32_t height) {
    if (device_ == nullptr) return false;
    TextureDesc desc;
    desc.dimension = kDimensionTexture2D;
    desc.surfaceFormat = kFormatRgba8;
    desc.width = width;
    desc.height = height;
    desc.bindFlags = kEngineBindShaderResource | kEngineBindRenderTarget;
    Replace(outputColorTarget_, static_cast<IRenderResource*>(device_->CreateRenderTarget(desc)));
    ViewDesc view;
    view.surfaceFormat = kFormatRgba8;
    view.kind = kDimensionTexture2D;
    IRenderResource* made =
        outputColorTarget_ != nullptr ? device_->CreateTextureView(view, outputColorTarget_) : nullptr;
    Replace(outputColorView_, made);
    return outputColorTarget_ != nullptr && outputColorView_ != nullptr;
}

bool RenderManagerBase::CreateRenderBuffers(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth,
                                            uint32_t renderHeight) {
    auto* buffers = new RenderBufferSet(outputWidth, outputHeight, renderWidth, renderHeight);
    if (buffers == nullptr) return false;
    Replace(renderBuffers_, buffers);
    Initialize(renderBuffers_);
    // Null: the set draws through whatever context is current on the drawing thread.
    renderBuffers_->SetContext(nullptr);
    renderBuffers_->SetOwner(this);
    const bool made = renderBuffers_->Setup(device_, outputWidth, outputHeight, renderWidth, renderHeight);
    ReleaseCachedViews();
    FillCachedViews();
    SetUpRectCopy();
    SetUpDepthDownsample();
    // Shadow-casting models take their shadow-pass items from the hook, whose programs and
    // view records follow the buffers.
    if (shadowCaster_ == nullptr) Replace(shadowCaster_, new ShadowCasterHook(this));
    if (shadowCaster_ != nullptr) shadowCaster_->Initialize(nullptr);
    if (postEffectBuilder_ != nullptr) postEffectBuilder_->OnRenderBuffersCreated(*this, *renderBuffers_);
    return made;
}

bool RenderManagerBase::SetUpRectCopy() {
    const BuiltinContainer vs = FindBuiltinContainer("simple_vs");
    const BuiltinContainer ps = FindBuiltinContainer("copy_rect");
    if (vs.data == nullptr || ps.data == nullptr) return false;
    if (rectCopy_ == nullptr) Replace(rectCopy_, new BlitHelper());
    return rectCopy_ != nullptr && rectCopy_->Initialize(device_, shaderCache_.GetVertexShader(vs.data, vs.size),
                                                         shaderCache_.GetPixelShader(ps.data, ps.size));
}

bool RenderManagerBase::SetUpDepthDownsample() {
    const BuiltinContainer vs = FindBuiltinContainer("simple_vs");
    const BuiltinContainer ps = FindBuiltinContainer("downsample_depth_ps");
    if (vs.data == nullptr || ps.data == nullptr) return false;
    if (depthDownsample_ == nullptr) Replace(depthDownsample_, new PostEffectDrawPass());
    return depthDownsample_ != nullptr &&
           depthDownsample_->Setup(device_, shaderCache_.GetVertexShader(vs.data, vs.size),
                                   shaderCache_.GetPixelShader(ps.data, ps.size));
}

bool RenderManagerBase::DownsampleDepth(ImplGpu::RenderingContextGpu* context, IRenderResource* sourceView,
                                        const TexelRect& sourceRect, uint32_t sourceWidth, uint32_t sourceHeight,
                                        IRenderResource* destinationDepth, const TexelRect& destinationRect) {
    if (context == nullptr || depthDownsample_ == nullptr || !depthDownsample_->IsSetUp() || sourceView == nullptr ||
        destinationDepth == nullptr || sourceWidth == 0 || sourceHeight == 0 ||
        destinationRect.right <= destinationRect.left || destinationRect.bottom <= destinationRect.top) {
        return false;
    }
    const auto w = static_cast<float>(sourceWidth);
    const auto h = static_cast<float>(sourceHeight);
    const float rect[4] = {static_cast<float>(sourceRect.left) / w, static_cast<float>(sourceRect.top) / h,
                           static_cast<float>(sourceRect.right - sourceRect.left) / w,
                           static_cast<float>(sourceRect.bottom - sourceRect.top) / h};
    RenderTargetSetDesc targets;
    targets.Set(nullptr, destinationDepth);
    targets.colorTargetCount = 0;
    context->SetRenderTargets(targets);
    Viewport viewport(destinationRect.right - destinationRect.left, destinationRect.bottom - destinationRect.top);
    viewport.x = destinationRect.left;
    viewport.y = destinationRect.top;
    context->SetViewports(&viewport, 1);
    // Every depth is written: the comparison always passes.
    context->SetDepthFunction(kDepthCompareAlways);
    context->SetDepthWriteEnable(true);
    context->SetColorWriteEnable(false);
    PostEffectBindings bindings;
    bindings.constants = rect;
    bindings.constantBytes = sizeof(rect);
    bindings.textures[0] = sourceView;
    bindings.samplers[0] = &kDepthDownsampleSampler;
    bindings.textureCount = 1;
    const bool drawn = depthDownsample_->Draw(context, bindings, true);
    context->SetColorWriteEnable(true);
    return drawn;
}

bool RenderManagerBase::ResizeRenderBuffers(int32_t outputWidth, int32_t outputHeight, int32_t renderWidth,
                                            int32_t renderHeight) {
    if (renderBuffers_ == nullptr) return false;
    const RenderTargetTable& table = renderBuffers_->GetTable();
    const auto pick = [](int32_t given, uint32_t current) {
        return given >= 0 ? static_cast<uint32_t>(given) : current;
    };
    const uint32_t ow = pick(outputWidth, table.GetOutputSize().width);
    const uint32_t oh = pick(outputHeight, table.GetOutputSize().height);
    const uint32_t rw = pick(renderWidth, table.GetRenderSize().width);
    const uint32_t rh = pick(renderHeight, table.GetRenderSize().height);
    ReleaseCachedViews();
    bool made = CreateOutputColorTarget(ow, oh);
    made = renderBuffers_->Setup(device_, ow, oh, rw, rh) && made;
    FillCachedViews();
    return made;
}

void RenderManagerBase::ReleaseCachedViews() {
    for (uint32_t slot = kCachedView2; slot <= kCachedDepthView1; ++slot) Drop(builtinTextures_[slot]);
}

void RenderManagerBase::FillCachedViews() {
    for (uint32_t i = 0; i < 3; ++i) {
        Replace(builtinTextures_[kCachedView2 + i], GetRenderTargetView(kCachedColorTargets[i]));
    }
    IRenderResource* depth =
        renderBuffers_->GetTable().GetDepthStencilView(RenderTargetHandle(kCachedDepthTarget));
    Replace(builtinTextures_[kCachedDepthView1], depth);
}

IRenderResource* RenderManagerBase::GetRenderTarget(uint32_t id) const {
    return renderBuffers_ != nullptr ? renderBuffers_->GetTable().Get(RenderTargetHandle(id)) : nullptr;
}

IRenderResource* RenderManagerBase::GetRenderTargetView(uint32_t id) const {
    return renderBuffers_ != nullptr ? renderBuffers_->GetTable().GetView(RenderTargetHandle(id)) : nullptr;
}

uint8_t RenderManagerBase::GetRenderTargetFormat(uint32_t id) const {
    if (renderBuffers_ == nullptr) return 0;
    return static_cast<uint8_t>(renderBuffers_->GetTable().GetFormat(RenderTargetHandle(id)) & 0xFFu);
}

void RenderManagerBase::GetRenderTargetSize(uint32_t id, uint32_t* width, uint32_t* height) const {
    const TargetSize size =
        renderBuffers_ != nullptr ? renderBuffers_->GetTable().GetSize(RenderTargetHandle(id)) : TargetSize{};
    if (width != nullptr) *width = size.width;
    if (height != nullptr) *height = size.height;
}

bool RenderManagerBase::UpdateTargetCopy(uint32_t copyId, IRenderResource* source, bool skipCopy, bool skipEnsure) {
    if (renderBuffers_ == nullptr) return false;
    RenderTargetTable& table = renderBuffers_->GetTable();
    const RenderTargetHandle handle = RenderTargetHandle::FromObject(source);
    if (!skipEnsure && !table.EnsureKeyedTarget(device_, copyId, handle)) return false;
    if (!skipCopy) {
        const RenderTargetTable::KeyedTarget* copy = table.FindKeyedTarget(copyId);
        ImplGpu::RenderingContextGpu* context = GetRenderingContext();
        if (copy == nullptr || context == nullptr || !context->CopyTargetTop(table.Get(handle), copy->texture)) {
            return false;
        }
    }
    return true;
}

IRenderResource* RenderManagerBase::GetTargetCopy(uint32_t copyId) const {
    if (renderBuffers_ == nullptr) return nullptr;
    const RenderTargetTable::KeyedTarget* copy = renderBuffers_->GetTable().FindKeyedTarget(copyId);
    return copy != nullptr ? copy->view : nullptr;
}

bool RenderManagerBase::CopyOutputToBackBuffer(IRenderResource* backBuffer) {
    const TextureInfo* back = InfoOf(backBuffer);
    const TextureInfo* target = InfoOf(outputColorTarget_);
    ImplGpu::RenderingContextGpu* context = GetRenderingContext();
    if (back == nullptr || target == nullptr || context == nullptr) return false;
    if (back->width == target->width && back->height == target->height) {
        return context->CopySubresourceRegion(backBuffer, 0, nullptr, outputColorTarget_, 0, nullptr);
    }
    if (rectCopy_ == nullptr || target->width == 0 || target->height == 0) return false;
    const FittedRect fitted = FitOutputRect(target->width, target->height, back->width, back->height);
    constexpr uint32_t kBlendOne = 4;
    constexpr uint32_t kBlendZero = 2;
    context->SetDepthTestEnable(false);
    context->SetDepthWriteEnable(false);
    context->SetBlend(false, kBlendOne, kBlendZero, 0);
    const TexelRect source{0, 0, target->width, target->height};
    const TexelRect destination{static_cast<uint32_t>(fitted.left), static_cast<uint32_t>(fitted.top),
                                static_cast<uint32_t>(fitted.right), static_cast<uint32_t>(fitted.bottom)};
    const bool drawn = rectCopy_->Blit(context, outputColorView_, backBuffer, source, destination);
    context->SetRenderTargets(RenderTargetSetDesc{});
    return drawn;
}

bool RenderManagerBase::RenderView(void* view) {
    if (output_ == nullptr) return false;
    return Render(view, outputColorTarget_);
}

ImplGpu::RenderingContextGpu* RenderManagerBase::GetRenderingContext() const { return GetCurrentThreadContext(); }

RenderResourceRegistry* RenderManagerBase::GetResourceRegistry() const {
    return renderBuffers_ != nullptr ? renderBuffers_->GetRegistry() : nullptr;
}

void RenderManagerBase::RegisterBuiltinContainer(const char* name, const void* data, uint64_t size) {
    if (name == nullptr) return;
    for (NamedContainer& named : builtinContainers_) {
        if (named.name == name) {
            named.container = {data, size};
            return;
        }
    }
    builtinContainers_.push_back({name, {data, size}});
}

BuiltinContainer RenderManagerBase::FindBuiltinContainer(const char* name) const {
    for (const NamedContainer& named : builtinContainers_) {
        if (name != nullptr && named.name == name) return named.container;
    }
    return {};
}

void RenderManagerBase::SetCommonCdrfTexture(IRenderResource* texture) { Replace(commonCdrf_, texture); }

void RenderManagerBase::ResetSceneDebugPrimitives() {
    for (RenderScene* scene : scenes_) {
        if (auto* debug = scene->Find<SCDebugPrimitive>()) debug->Reset();
    }
}

RefCountObject* RenderManagerBase::GetSharedPostEffectResources() const {
    if (sharedPostEffects_.resources != nullptr) sharedPostEffects_.resources->AddRef();
    return sharedPostEffects_.resources;
}

void RenderManagerBase::SetSharedPostEffectResources(RefCountObject* resources, uint32_t count) {
    if (resources != nullptr) resources->AddRef();
    if (sharedPostEffects_.resources != nullptr) sharedPostEffects_.resources->Release();
    sharedPostEffects_ = {resources, resources != nullptr ? count : 0};
}

void RenderManagerBase::SetSharedObject(uint32_t index, RefCountObject* object) {
    if (index >= kSharedObjectCount) return;
    if (object != nullptr) object->AddRef();
    if (sharedObjects_[index] != nullptr) sharedObjects_[index]->Release();
    sharedObjects_[index] = object;
}

void RenderManagerBase::SetMipColorTexture(IRenderResource* texture) { Replace(mipColor_, texture); }

void RenderManagerBase::SetShaderListTables(RefCountObject* tables) {
    if (tables != nullptr) tables->AddRef();
    if (shaderLists_ != nullptr) shaderLists_->Release();
    shaderLists_ = tables;
}

bool RenderManagerBase::AddScene(RenderScene* scene) {
    if (scene == nullptr || FindSceneBySymbol(scene->GetName()) != nullptr) return false;
    scene->AddRef();
    scenes_.push_back(scene);
    SceneComponentContext context;
    context.device = device_;
    context.allocator = &allocator_;
    context.manager = this;
    scene->Initialize(context);
    return true;
}

RenderScene* RenderManagerBase::FindSceneBySymbol(const NameSymbolEntry* name) const {
    const NameSymbolEntry* wanted = name != nullptr ? name : MainSceneName();
    for (RenderScene* scene : scenes_) {
        if (scene->GetName() == wanted) return scene;
    }
    return nullptr;
}

RenderScene* RenderManagerBase::FindScene(const char* name) const {
    if (name == nullptr) return FindSceneBySymbol(nullptr);
    NameSymbolEntry* entry = NameSymbolTable::Intern(name);
    RenderScene* scene = FindSceneBySymbol(entry);
    if (entry != nullptr) entry->Release();
    return scene;
}

void RenderManagerBase::RemoveScene(const char* name) {
    RenderScene* scene = FindScene(name);
    if (scene == nullptr) return;
    scenes_.erase(std::find(scenes_.begin(), scenes_.end(), scene));
    scene->Release();
}

bool RenderManagerBase::AddRenderable(RefCountObject* renderable, int32_t group, const char* sceneName) {
    RenderScene* scene = FindScene(sceneName);
    auto* renderables = scene != nullptr ? scene->Find<SCRenderable>() : nullptr;
    return renderables != nullptr && group >= 0 &&
           renderables->AddRenderable(renderable, static_cast<uint32_t>(group));
}

bool RenderManagerBase::SetColorGradingTexture(IRenderResource* texture, uint32_t slot, const char* sceneName) {
    RenderScene* scene = FindScene(sceneName);
    auto* grading = scene != nullptr ? scene->Find<SCColorGradingLUT>() : nullptr;
    if (grading == nullptr || slot >= kColorGradingSlots) return false;
    grading->SetLUT(texture, slot);
    return true;
}

float RenderManagerBase::GetTimeCounter(int32_t i) const {
    return i >= 0 && i < static_cast<int32_t>(kTimeCounters) ? timeCounters_[i] : 0.0f;
}

void RenderManagerBase::SetRenderScale(float scale) {
    renderScale_ = scale;
    if (renderBuffers_ != nullptr) renderBuffers_->SetRenderScale(scale);
}

void RenderManagerBase::GenerateMips(IRenderResource* texture) {
    if (ImplGpu::RenderingContextGpu* context = GetRenderingContext()) context->GenerateMips(texture);
}

}  // namespace rk::vadrel
