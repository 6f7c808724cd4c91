#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/memory/allocator.h"
#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/vadrel/frame/blit_helper.h"

namespace platform::gpu {
class Device;
}

namespace rk::vadrel {

namespace ImplGpu {
class OutputGpu;
class RenderingContextGpu;
class RenderingDeviceGpu;
class ShaderObjectGpu;
struct RenderingDeviceDesc;
}  // namespace ImplGpu
class BlitHelper;
class CubemapPrefilterFactory;
class PostEffectDrawPass;
class ShadowCasterHook;
class ShadowCascadeLayer;
class DebugPrimitiveDrawerFactory;
class ModelCellDrawer;
class ModelInstanceRenderer;
class FxParameterSetFactory;
class PostEffectChainBuilder;
class DeferredContextPool;
class PrimitiveRenderer;
class NameSymbolEntry;
class RenderBufferSet;
class RenderResourceRegistry;
class RenderScene;
class SceneConstantsBuilder;

// The destination rectangle of the output colour target fitted into a back buffer of
// another size with its aspect ratio kept.
struct FittedRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const FittedRect&) const = default;
};
[[nodiscard]] FittedRect FitOutputRect(uint32_t width, uint32_t height, uint32_t backWidth, uint32_t backHeight);

// The 16 x 16 ordered-dither matrix of the built-in dither texture (its first texel holds
// 1 instead of 0).
inline constexpr uint32_t kDitherSize = 16;
void BuildDitherTexels(uint8_t (&texels)[kDitherSize * kDitherSize]);

struct BuiltinContainer {
    const void* data = nullptr;
    uint64_t size = 0;
};

// Built-in shaders made once per (container address, size) pair. At most 128 of a kind are
// kept; beyond that each request makes a new shader that is not kept.
class ShaderCache {
public:
    static constexpr uint32_t kCapacity = 128;
    enum Kind : uint32_t { kVertex, kPixel, kCompute, kKindCount };

    ShaderCache() = default;
    ~ShaderCache();
    ShaderCache(const ShaderCache&) = delete;
    ShaderCache& operator=(const ShaderCache&) = delete;

    void SetDevice(ImplGpu::RenderingDeviceGpu* device) { device_ = device; }
    // Borrowed: a caller that keeps the shader takes its own reference. Null when the
    // device refuses the container.
    [[nodiscard]] ImplGpu::ShaderObjectGpu* GetVertexShader(const void* data, uint64_t size);
    [[nodiscard]] ImplGpu::ShaderObjectGpu* GetPixelShader(const void* data, uint64_t size);
    [[nodiscard]] ImplGpu::ShaderObjectGpu* GetComputeShader(const void* data, uint64_t size);
    [[nodiscard]] uint32_t GetCount(Kind kind) const { return tables_[kind].count; }
    // Releases every kept shader.
    void Clear();

private:
    struct Table {
        uint32_t count = 0;
        const void* sources[kCapacity] = {};
        uint64_t sizes[kCapacity] = {};
        ImplGpu::ShaderObjectGpu* shaders[kCapacity] = {};
    };
    [[nodiscard]] ImplGpu::ShaderObjectGpu* Get(Kind kind, const void* data, uint64_t size);

    ImplGpu::RenderingDeviceGpu* device_ = nullptr;
    std::mutex lock_;
    Table tables_[kKindCount];
    // Made beyond the capacity: held until the cache ends so that borrowed answers stay
    // valid as long as kept ones do.
    std::vector<ImplGpu::ShaderObjectGpu*> surplus_;
};

// The renderer's core object: the device, the immediate context and the output, the
// render buffers, the scenes, built-in textures and shaders, the clock and pause flags.
// The derived manager supplies the frame itself.
class RenderManagerBase {
public:
    static constexpr uint32_t kDeferredContexts = 16;
    static constexpr uint32_t kContextPoolSize = 128;
    static constexpr uint32_t kTimeCounters = 4;
    static constexpr uint32_t kPauseClock = 0x1;
    static constexpr uint32_t kColorGradingSlots = 8;
    static constexpr uint32_t kNoTarget = 0xFFFFFFFFu;

    enum BuiltinTexture : uint32_t {
        kWhite,
        kBlack,
        kDither,
        kChecker,
        kCachedView2,
        kCachedView13,
        kCachedView1,
        kCachedDepthView1,
        kBlackCube,
        kFlatNormal,  // a normal map's "straight up": (0.5, 0.5, 1)
        kBuiltinTextureCount,
    };

    RenderManagerBase();
    virtual ~RenderManagerBase();
    RenderManagerBase(const RenderManagerBase&) = delete;
    RenderManagerBase& operator=(const RenderManagerBase&) = delete;

    virtual void Initialize(RenderBufferSet* buffers) = 0;
    // The renderer model instances draw through, made with the manager, and the drawer
    // that gives it the cells of model render jobs.
    [[nodiscard]] ModelInstanceRenderer* GetModelInstanceRenderer() const { return modelRenderer_; }
    [[nodiscard]] ModelCellDrawer* GetModelCellDrawer() const {
        return cellDrawerOverride_ != nullptr ? cellDrawerOverride_ : modelCellDrawer_;
    }
    // The manager's own drawer, whatever drawer the jobs are given.
    [[nodiscard]] ModelCellDrawer* GetDefaultModelCellDrawer() const { return modelCellDrawer_; }
    // The drawer the model jobs draw their cells with from now on (not held; null: the
    // manager's own). The integration sets the one that knows its programs.
    void SetModelCellDrawer(ModelCellDrawer* drawer) { cellDrawerOverride_ = drawer; }
    virtual bool Render(void* view, IRenderResource* colorTarget);
    // Presents the output; false when the present failed. Needs an output.
    virtual bool FrameStart();
    virtual void UpdateFrame(float timeStep, int32_t a, uint64_t b);

    // Starts the device on a native GPU device. `desc` (with a window) also makes the
    // output. False, with a message on standard error, when the device cannot be made or a
    // built-in object cannot be created.
    bool InitializeDevice(platform::gpu::Device* native, const ImplGpu::RenderingDeviceDesc* desc);

    // Render buffers and target ids.
    bool CreateRenderBuffers(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth, uint32_t renderHeight);
    // A negative size keeps the current one.
    bool ResizeRenderBuffers(int32_t outputWidth, int32_t outputHeight, int32_t renderWidth, int32_t renderHeight);
    bool CreateOutputColorTarget(uint32_t width, uint32_t height);
    [[nodiscard]] IRenderResource* GetRenderTarget(uint32_t id) const;
    [[nodiscard]] IRenderResource* GetRenderTargetView(uint32_t id) const;
    [[nodiscard]] uint8_t GetRenderTargetFormat(uint32_t id) const;
    void GetRenderTargetSize(uint32_t id, uint32_t* width, uint32_t* height) const;
    // Keeps a copy target under `copyId` shaped like `source` and copies into it.
    bool UpdateTargetCopy(uint32_t copyId, IRenderResource* source, bool skipCopy, bool skipEnsure);
    [[nodiscard]] IRenderResource* GetTargetCopy(uint32_t copyId) const;
    // Copies the output colour target into `backBuffer`: whole when the sizes agree, else
    // drawn into FitOutputRect's rectangle (the rest of the back buffer is kept).
    bool CopyOutputToBackBuffer(IRenderResource* backBuffer);
    // The rectangle copy made with the render buffers from "simple_vs" and "copy_rect";
    // null before, or when those containers are not registered.
    [[nodiscard]] BlitHelper* GetRectCopy() const { return rectCopy_; }
    // Draws the `sourceRect` of a depth texture (its shader view) as the depth of the
    // `destinationRect` of a depth target, point-sampled, every depth written. Made with the
    // render buffers from "simple_vs" and "downsample_depth_ps"; false before, without those
    // containers, or for an empty rectangle.
    bool DownsampleDepth(ImplGpu::RenderingContextGpu* context, IRenderResource* sourceView, const TexelRect& sourceRect,
                         uint32_t sourceWidth, uint32_t sourceHeight, IRenderResource* destinationDepth,
                         const TexelRect& destinationRect);
    // Made with the render buffers; null before.
    [[nodiscard]] ShadowCasterHook* GetShadowCasterHook() const { return shadowCaster_; }
    // The shadow map layer the shadow jobs make their cascades through (not owned; the
    // post-effect layer sets it and outlives the jobs).
    void SetShadowCascadeLayer(ShadowCascadeLayer* layer) { shadowCascadeLayer_ = layer; }
    [[nodiscard]] ShadowCascadeLayer* GetShadowCascadeLayer() const { return shadowCascadeLayer_; }
    // What fills the views' scene constants before their jobs (not owned; the post-effect
    // layer sets it and outlives the pipelines). Without one no view has scene constants.
    void SetSceneConstantsBuilder(SceneConstantsBuilder* builder) { sceneConstantsBuilder_ = builder; }
    [[nodiscard]] SceneConstantsBuilder* GetSceneConstantsBuilder() const { return sceneConstantsBuilder_; }
    // Makes the sky's cube prefilter for image-based lighting (not owned; the post-effect
    // layer sets it and outlives the jobs). Without one the sky hands the lighting no cube.
    void SetCubemapPrefilterFactory(CubemapPrefilterFactory* factory) { prefilterFactory_ = factory; }
    [[nodiscard]] CubemapPrefilterFactory* GetCubemapPrefilterFactory() const { return prefilterFactory_; }
    bool RenderView(void* view);

    [[nodiscard]] ImplGpu::RenderingDeviceGpu* GetRenderingDevice() const { return device_; }
    // The context drawing code records into: the calling thread's current one.
    [[nodiscard]] ImplGpu::RenderingContextGpu* GetRenderingContext() const;
    [[nodiscard]] ImplGpu::RenderingContextGpu* GetImmediateContext() const { return immediate_; }
    [[nodiscard]] ImplGpu::OutputGpu* GetOutput() const { return output_; }
    [[nodiscard]] RenderBufferSet* GetRenderBuffers() const { return renderBuffers_; }
    [[nodiscard]] IRenderResource* GetOutputColorTarget() const { return outputColorTarget_; }
    [[nodiscard]] IRenderResource* GetOutputColorView() const { return outputColorView_; }
    [[nodiscard]] DeferredContextPool* GetContextPool() const { return contextPool_; }
    [[nodiscard]] PrimitiveRenderer* GetPrimitiveRenderer() const { return primitiveRenderer_; }
    [[nodiscard]] RenderResourceRegistry* GetResourceRegistry() const;
    [[nodiscard]] IRenderResource* GetBuiltinTexture(BuiltinTexture which) const { return builtinTextures_[which]; }
    [[nodiscard]] IRenderResource* GetCommonCdrfTexture() const { return commonCdrf_; }
    void SetCommonCdrfTexture(IRenderResource* texture);
    [[nodiscard]] IRenderResource* GetMipColorTexture() const { return mipColor_; }
    void SetMipColorTexture(IRenderResource* texture);
    // The shader lists of the loaded shader package, which model creation reads; held with
    // a reference (the engine integration defines the tables).
    [[nodiscard]] RefCountObject* GetShaderListTables() const { return shaderLists_; }
    void SetShaderListTables(RefCountObject* tables);
    [[nodiscard]] ShaderCache& GetShaderCache() { return shaderCache_; }
    // The built-in shader containers ("simple_vs", "fast_gauss3x3", ...): the program hands
    // them in at start-up; the bytes must outlive the manager.
    void RegisterBuiltinContainer(const char* name, const void* data, uint64_t size);
    [[nodiscard]] BuiltinContainer FindBuiltinContainer(const char* name) const;
    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() { return &allocator_; }

    // Scenes, by interned name; a null name stands for "MainScene".
    bool AddScene(RenderScene* scene);
    [[nodiscard]] RenderScene* FindScene(const char* name) const;
    [[nodiscard]] RenderScene* FindSceneBySymbol(const NameSymbolEntry* name) const;
    [[nodiscard]] static const char* GetMainSceneName() { return "MainScene"; }
    void RemoveScene(const char* name);
    [[nodiscard]] uint32_t GetSceneCount() const { return static_cast<uint32_t>(scenes_.size()); }
    // Empties every scene's debug primitives once a frame has drawn them.
    void ResetSceneDebugPrimitives();
    // False when the scene is not listed.
    bool AddRenderable(RefCountObject* renderable, int32_t group, const char* sceneName);
    bool SetColorGradingTexture(IRenderResource* texture, uint32_t slot, const char* sceneName);

    [[nodiscard]] float GetDeltaTime() const { return deltaTime_; }
    [[nodiscard]] float GetTimeCounter(int32_t i) const;
    [[nodiscard]] float GetElapsedTime() const { return timeCounters_[0]; }
    [[nodiscard]] uint32_t GetFrameCount() const { return frameCount_; }
    // Where model instances read the frame count their matrix histories are stamped with.
    [[nodiscard]] const uint32_t* GetFrameCounterReference() const { return &frameCount_; }
    [[nodiscard]] uint32_t GetPauseFlags() const { return pauseFlags_; }
    void SetPauseFlags(uint32_t flags) { pauseFlags_ = flags; }
    [[nodiscard]] float GetRenderScale() const { return renderScale_; }
    // Kept here and in the render buffers.
    void SetRenderScale(float scale);

    void GenerateMips(IRenderResource* texture);

    // Makes the views' FX parameter sets (not owned; it must outlive the views). Without
    // one, views have no set and every FX lookup answers the defaults of its reader.
    void SetFxParameterSetFactory(FxParameterSetFactory* factory) { fxSetFactory_ = factory; }
    [[nodiscard]] FxParameterSetFactory* GetFxParameterSetFactory() const { return fxSetFactory_; }
    // Fills the post-effect chains (not owned; it must outlive the pipelines).
    void SetPostEffectChainBuilder(PostEffectChainBuilder* builder) { postEffectBuilder_ = builder; }
    // What an environment capture renders: modes 1, 2 and 5 leave the sun disc and the clouds
    // out, mode 4 draws the sky and terrain view; 0 captures the scene as it is.
    void SetCaptureMode(uint32_t mode) { captureMode_ = mode; }
    [[nodiscard]] uint32_t GetCaptureMode() const { return captureMode_; }
    [[nodiscard]] PostEffectChainBuilder* GetPostEffectChainBuilder() const { return postEffectBuilder_; }
    // Makes the scenes' debug-primitive drawers (not owned; it must outlive the scenes).
    void SetDebugPrimitiveDrawerFactory(DebugPrimitiveDrawerFactory* factory) { debugDrawerFactory_ = factory; }
    [[nodiscard]] DebugPrimitiveDrawerFactory* GetDebugPrimitiveDrawerFactory() const { return debugDrawerFactory_; }

    // The resources post-effect passes share, as the renderer fills them: the object, with a
    // reference taken for the caller (null when none is set), and its count (0 then).
    [[nodiscard]] RefCountObject* GetSharedPostEffectResources() const;
    [[nodiscard]] uint32_t GetSharedPostEffectResourceCount() const { return sharedPostEffects_.count; }
    // Holds the object; null clears the record.
    void SetSharedPostEffectResources(RefCountObject* resources, uint32_t count);

    // The renderer's table of shared render objects: objects the renderer's users share by
    // their place in the table (the effects take entries 5, 6 and 7 every frame). Getting
    // answers the entry as it stands (null past the table or where nothing is set); setting
    // holds the object and lets the previous one go, and is ignored past the table.
    // Where the instances the manager makes find their owner: the address of the manager's
    // own pointer to itself.
    [[nodiscard]] RenderManagerBase* const* GetOwnerLink() const { return &self_; }

    static constexpr uint32_t kSharedObjectCount = 8;
    [[nodiscard]] RefCountObject* GetSharedObject(uint32_t index) const {
        return index < kSharedObjectCount ? sharedObjects_[index] : nullptr;
    }
    void SetSharedObject(uint32_t index, RefCountObject* object);

private:
    // The manager's allocations come from the renderer heap.
    class HeapAllocator final : public qel::fnd::IAllocator {
    public:
        void* Alloc(uint64_t size, int32_t alignment) override;
        void Free(void* block) override;
    };

    bool CreateBuiltinTextures();
    bool SetUpDepthDownsample();
    void ReleaseCachedViews();
    void FillCachedViews();
    bool SetUpRectCopy();

    struct NamedContainer {
        std::string name;
        BuiltinContainer container;
    };

    ShaderCache shaderCache_;
    ModelInstanceRenderer* modelRenderer_ = nullptr;  // counted
    ModelCellDrawer* modelCellDrawer_ = nullptr;  // owned
    ModelCellDrawer* cellDrawerOverride_ = nullptr;
    std::vector<NamedContainer> builtinContainers_;
    HeapAllocator allocator_;
    ImplGpu::RenderingDeviceGpu* device_ = nullptr;
    ImplGpu::OutputGpu* output_ = nullptr;
    RenderBufferSet* renderBuffers_ = nullptr;
    std::vector<RenderScene*> scenes_;
    float renderScale_ = 1.0f;
    FxParameterSetFactory* fxSetFactory_ = nullptr;
    PostEffectChainBuilder* postEffectBuilder_ = nullptr;
    uint32_t captureMode_ = 0;
    DebugPrimitiveDrawerFactory* debugDrawerFactory_ = nullptr;
    struct SharedPostEffectResources {
        RefCountObject* resources = nullptr;
        uint32_t count = 0;
    } sharedPostEffects_;
    RefCountObject* sharedObjects_[kSharedObjectCount] = {};  // counted
    IRenderResource* builtinTextures_[kBuiltinTextureCount] = {};
    IRenderResource* mipColor_ = nullptr;
    IRenderResource* commonCdrf_ = nullptr;
    RefCountObject* shaderLists_ = nullptr;
    IRenderResource* outputColorTarget_ = nullptr;
    IRenderResource* outputColorView_ = nullptr;
    float deltaTime_ = 0.0f;
    float timeCounters_[kTimeCounters] = {};
    uint32_t frameCount_ = 0;
    ImplGpu::RenderingContextGpu* immediate_ = nullptr;
    DeferredContextPool* contextPool_ = nullptr;
    PrimitiveRenderer* primitiveRenderer_ = nullptr;
    BlitHelper* rectCopy_ = nullptr;
    PostEffectDrawPass* depthDownsample_ = nullptr;
    ShadowCasterHook* shadowCaster_ = nullptr;
    ShadowCascadeLayer* shadowCascadeLayer_ = nullptr;
    SceneConstantsBuilder* sceneConstantsBuilder_ = nullptr;
    RenderManagerBase* self_ = this;
    CubemapPrefilterFactory* prefilterFactory_ = nullptr;
    uint32_t pauseFlags_ = 0;
};

}  // namespace rk::vadrel
