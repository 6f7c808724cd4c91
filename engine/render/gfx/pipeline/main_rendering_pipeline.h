#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/fx/pending_render_job.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace rk::vadrel {
class IRenderResource;
class NameSymbolEntry;
class PrimitivePrograms;
class RenderManager;
}  // namespace rk::vadrel

namespace rk::gfx {

class MainGatherPassProvider;

// Draws one renderable group of the view's scene at its insertion point: every source in
// that group of the scene's renderables, for the current view or for no view.
class RenderableGroupJob final : public vadrel::RenderJobBase {
public:
    static constexpr const char* kName = "RenderableRenderJob";
    static constexpr uint32_t kTypeId = vadrel::ClassNameHash("RenderableRenderJob");

    RenderableGroupJob(uint32_t group, bool currentView, const char* label)
        : group_(group), currentView_(currentView), label_(label) {}

    void ExecuteImpl(vadrel::RenderView& view) override;

    [[nodiscard]] uint32_t GetGroup() const { return group_; }
    [[nodiscard]] bool IsBoundToCurrentView() const { return currentView_; }
    [[nodiscard]] const char* GetLabel() const { return label_; }
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(RenderableGroupJob); }

private:
    uint32_t group_;
    bool currentView_;
    const char* label_;
};

// An object that follows the planar-reflection switch of the frame's FX values; the main
// pipeline tells its receivers once per frame.
class PlanarReflectionReceiver : public vadrel::RefCountObject {
public:
    virtual void SetReflectionEnabled(bool enabled) = 0;
};

// The main scene's pipeline: the program's job order with its renderable insertion
// points, the depth target the overlay groups draw with and the primitive programs the
// legacy 2D layer draws through. A frame of the world gathers the world's model instances
// into the draw lists its shadow, deferred and model jobs draw, and records its jobs in
// order on the calling thread.
class MainRenderingPipeline final : public vadrel::WorldRenderingPipeline {
public:
    static constexpr const char* kPipelineName = "MainRenderingPipeline";
    static constexpr uint32_t kOutputTarget = 60;
    // The filter bit of the jobs that draw the 3D scene (sky, post effects, upscaler).
    static constexpr uint64_t kSceneStageBit = 0x1;
    // The gather's draw lists: the model passes' (0 to 6), then the shadow cascades' with
    // their punch-through lists (9 to 16). The passes are numbered as the lists.
    static constexpr uint32_t kDrawListCount = 17;
    static constexpr uint32_t kFirstUnusedList = 7;
    // The sort lists the model jobs draw (world, sky, after the post effects, separate
    // translucency); item pool i of the world feeds sort list i.
    static constexpr uint32_t kSortListCount = 4;
    // The gather's cull views: the camera's (the model lists'), then one per shadow cascade
    // (its two lists'), each culling with its pass's frustum.
    static constexpr uint32_t kCullViewCount = 5;
    static constexpr uint32_t kCameraPass = 0;

    // The pass names the model jobs draw, interned while the pipeline lives.
    enum class PassName : uint32_t { kOpaque, kPunchThrough, kTransparent, kForceTransparent };
    static constexpr uint32_t kPassNameCount = 4;
    static constexpr const char* kPassNameTexts[kPassNameCount] = {"opaque", "punchthrough", "transparent",
                                                                   "force_transparent"};

    explicit MainRenderingPipeline(vadrel::RenderManager* manager);
    ~MainRenderingPipeline() override;

    [[nodiscard]] const vadrel::PrimitivePrograms* GetPrimitivePrograms() const { return programs_; }
    [[nodiscard]] vadrel::RenderManager* GetManager() const { return manager_; }
    [[nodiscard]] vadrel::IRenderResource* GetDepthView() const { return depthView_; }
    [[nodiscard]] const vadrel::NameSymbolEntry* GetPassName(PassName name) const {
        return passNames_[static_cast<uint32_t>(name)];
    }
    // Held from now until the pipeline goes.
    void AddReflectionReceiver(PlanarReflectionReceiver* receiver);
    [[nodiscard]] size_t GetReflectionReceiverCount() const { return reflectionReceivers_.size(); }

    // Releases the jobs and their providers; the pipeline's own pass provider stays.
    void ReleaseJobs() override;
    // The frame's start (planar reflections on or off for the receivers), then the jobs'.
    void BeginFrameJobs(vadrel::RenderView& view) override;
    // Every job in a frame that draws the world, after the gather of its instances; without
    // it the scene stages are left out and nothing is gathered.
    void ExecuteJobs(vadrel::RenderView& view) override;
    // Whether the frame draws the world: its atmosphere is on or its world holds a model
    // instance.
    [[nodiscard]] static bool DrawsWorld(const vadrel::RenderView& view);

    // The four callbacks of the job list (view context, view index, pipeline).
    static void ClearFrameTargets(void* viewContext, uint32_t viewIndex, void* pipeline);
    static void DrawTerrain(void* viewContext, uint32_t viewIndex, void* pipeline);
    static void ResetViewport(void* viewContext, uint32_t viewIndex, void* user);
    static void BeginOverlayTargets(void* viewContext, uint32_t viewIndex, void* pipeline);

protected:
    void OnInitialize() override;

private:
    void BuildTargets();
    void BuildJobs();
    void ReleaseTargets();
    void StartFrame(vadrel::RenderView& view);
    void DescribeGather();

    vadrel::RenderManager* manager_;
    vadrel::PrimitivePrograms* programs_ = nullptr;
    vadrel::IRenderResource* depthTexture_ = nullptr;
    vadrel::IRenderResource* depthView_ = nullptr;
    std::vector<PlanarReflectionReceiver*> reflectionReceivers_;
    vadrel::NameSymbolEntry* passNames_[kPassNameCount] = {};
    vadrel::DrawListDescriptor drawLists_[kDrawListCount];
    vadrel::CullViewRecord cullViews_[kCullViewCount];
    uint32_t cullViewLevels_[kCullViewCount] = {};
    MainGatherPassProvider* passes_ = nullptr;  // counted
};

}  // namespace rk::gfx
