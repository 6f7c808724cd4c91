#pragma once
#include <cstdint>

#include "engine/render/resource/rendering_pass_gatherer.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::vadrel {

class ModelInstanceRenderer;
class NameSymbolEntry;

// Calls a function at its place in a world pipeline's job list, while its camera exists.
class ViewCallbackJob final : public WorldRenderJob {
public:
    static constexpr uint32_t kAnyCamera = 0xFFFFFFFFu;
    using Callback = void (*)(RenderView& view, uint32_t passSlot, void* argument);

    ViewCallbackJob(Callback callback, void* argument, uint32_t passSlot = 0)
        : callback_(callback), argument_(argument), passSlot_(passSlot) {}
    void Execute(RenderView& view) override;
    [[nodiscard]] Callback GetCallback() const { return callback_; }

private:
    Callback callback_;
    void* argument_;
    uint32_t passSlot_;
};

// The off-screen views' world pipeline: its job list leaves out what the variant's views do
// not need. "SkyTerrain" draws no shadows; "Probe" and "ParallaxProbe" draw no opaque or
// first transparent models. The name is read once, when the pipeline is initialised.
class VariantWorldRenderingPipeline final : public WorldRenderingPipeline {
public:
    static constexpr const char* kSkyTerrain = "SkyTerrain";
    static constexpr const char* kProbe = "Probe";
    static constexpr const char* kParallaxProbe = "ParallaxProbe";

    VariantWorldRenderingPipeline(qel::fnd::IAllocator* allocator, ModelInstanceRenderer* renderer);
    ~VariantWorldRenderingPipeline() override;

    void SetVariantName(const char* name) { variant_ = name != nullptr ? name : ""; }
    [[nodiscard]] const char* GetVariantName() const { return variant_; }

    // The callbacks of its jobs.
    static void ClearView(RenderView& view, uint32_t passSlot, void* argument);
    static void SetViewportOfPass(RenderView& view, uint32_t passSlot, void* argument);
    static void SetupTransparentState(RenderView& view, uint32_t passSlot, void* argument, uint32_t zero);
    static void EndTransparentState(RenderView& view, void* argument);

protected:
    void OnInitialize() override;

private:
    qel::fnd::IAllocator* allocator_;
    const char* variant_ = "";
    NameSymbolEntry* names_[6] = {};
};

// Where impostor captures draw: the capture record's colour targets and depth view.
struct ImpostorCaptureTargets {
    static constexpr uint32_t kMaxColorTargets = 8;
    IRenderResource* colors[kMaxColorTargets] = {};
    uint32_t colorCount = 0;
    IRenderResource* depth = nullptr;
};

// Draws only the models of the "impostorcapture" pass into the capture targets.
class ImpostorRenderingPipeline final : public WorldRenderingPipeline {
public:
    ImpostorRenderingPipeline(qel::fnd::IAllocator* allocator, ModelInstanceRenderer* renderer);
    ~ImpostorRenderingPipeline() override;

    // Not held: the capture record outlives the captures.
    void SetCaptureTargets(const ImpostorCaptureTargets* targets) { capture_ = targets; }
    [[nodiscard]] const ImpostorCaptureTargets* GetCaptureTargets() const { return capture_; }

    static void BeginImpostorTargets(RenderView& view, uint32_t passSlot, void* argument, uint32_t zero);
    static void EndImpostorTargets(RenderView& view, void* argument);

protected:
    void OnInitialize() override;

private:
    NameSymbolEntry* passName_;
    uint64_t categories_[1];
    DrawListDescriptor list_;
    CullViewRecord cullViews_[5];
    uint32_t occluderViews_[1] = {0};
    uint32_t sortLists_[3] = {0, 1, 2};
    const ImpostorCaptureTargets* capture_ = nullptr;
};

}  // namespace rk::vadrel
