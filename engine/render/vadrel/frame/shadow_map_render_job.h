#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::vadrel {

class NameSymbolEntry;
class ParameterValueSet;
class ShadowMapRenderJob;
struct FxShadowSettings;

inline constexpr uint32_t kShadowCascadeCount = 4;

// One cascade's shadow camera. Matrices are row-vector matrices, row by row.
struct ShadowCascadeRecord {
    float view[16] = {};
    float projection[16] = {};
    float viewProjection[16] = {};
    float splitDepth = 0.0f;
    float bias = 0.0f;
};

// The shadow map layer's side of the shadow job: it makes the cascade jobs and computes the
// cascades of a camera. The post-effect layer fills it in and hands it to the render manager.
class ShadowCascadeLayer {
public:
    virtual ~ShadowCascadeLayer() = default;
    // A cascade job (one reference for the caller) that draws the cascades of
    // `cascadeMask`, with punch-through passes when asked; null when none can be made.
    [[nodiscard]] virtual RenderJobBase* CreateCascadeJob(bool punchThrough, uint64_t cascadeMask) = 0;
    // Gives the job pass `index`: cascade k's pass is k, its punch-through pass k + 4.
    virtual void SetCascadePass(RenderJobBase& job, uint32_t index, const ModelRenderEntry& pass) = 0;
    // The cascades the view's shadow records ask for (at most four).
    [[nodiscard]] virtual uint32_t GetCascadeCount(const RenderView& view) const = 0;
    // Camera `camera`'s cascades written to `out` (room for four); their count.
    virtual uint32_t ComputeCascades(const RenderView& view, uint32_t camera, ShadowCascadeRecord* out) const = 0;
};

// Which draw lists, passes and marks the cascades use; the pipeline owner fills it.
struct ShadowMapJobConfig {
    static constexpr uint32_t kNoSortList = 0xFFFFFFFFu;

    uint32_t sortList = 0;  // kNoSortList: the job waits for no cells
    uint32_t firstRecord[kShadowCascadeCount] = {};
    uint32_t drawList[kShadowCascadeCount] = {};
    uint32_t pass[kShadowCascadeCount] = {};  // consecutive numbers, cascade 0 first
    uint32_t secondMark[kShadowCascadeCount] = {};
    bool punchThrough = false;
    uint32_t punchThroughFirstRecord[kShadowCascadeCount] = {};
    uint32_t punchThroughDrawList[kShadowCascadeCount] = {};
};

// The configuration the engine's world pipeline gives its shadow job.
[[nodiscard]] ShadowMapJobConfig EngineShadowMapJobConfig();

// Marks the cascades' draw lists (and their second marks) for a view that draws shadows.
class ShadowViewProvider final : public WorldViewProvider {
public:
    ShadowViewProvider(ShadowMapRenderJob* owner, qel::fnd::IAllocator* allocator, uint32_t cameraIndex)
        : owner_(owner), allocator_(allocator), cameraIndex_(cameraIndex) {}
    void MarkViews(uint8_t* marks, const RenderView& view) override;
    void Detach() { owner_ = nullptr; }

private:
    ShadowMapRenderJob* owner_;
    qel::fnd::IAllocator* allocator_;
    uint32_t cameraIndex_;
};

// Writes the frame's shadow values once per view and the shadow constants of every pass.
class ShadowParameterProvider final : public WorldParameterProvider {
public:
    explicit ShadowParameterProvider(ShadowMapRenderJob* owner) : owner_(owner) {}
    // The constants are asked for pass by pass through the two calls below.
    void UpdateViewConstants(RenderView& view, RenderingPassGatherer& gatherer) override {
        (void)view;
        (void)gatherer;
    }
    // "s_ShadowMap" and its sampler, "enable_vsm", "shadow_map_parameter", "shadow_map_size".
    void UpdateShadowParameters(ParameterValueSet& holder, const RenderView& view) const;
    // The cascade constants of pass `pass` of camera `camera`; a cascade pass also gets
    // the shadow camera's matrices.
    void UpdateShadowViewConstants(ParameterValueSet& block, const RenderView& view, uint32_t camera,
                                   uint32_t pass) const;
    void Detach() { owner_ = nullptr; }

private:
    ShadowMapRenderJob* owner_;
};

// Hands the parameter provider's values to a view's scene constants: the frame's shadow
// values to the view's set, the cascade constants to each (sub-view, pass) copy.
class ShadowFrameListener final : public SceneParameterListener {
public:
    explicit ShadowFrameListener(ShadowMapRenderJob* owner) : owner_(owner) {}
    void OnViewSceneParameters(ParameterValueSet& set, const RenderView& view) override;
    void OnSubViewSceneParameters(const TransientParameterValueSet& copy, const RenderView& view, uint32_t subView,
                                  uint32_t pass) override;
    void Detach() { owner_ = nullptr; }

private:
    ShadowMapRenderJob* owner_;
};

// Renders the directional light's cascaded shadow maps of a 3D view through its cascade
// jobs, and provides the shadow values every pass reads.
class ShadowMapRenderJob final : public WorldRenderJob {
public:
    static constexpr const char* kName = "ShadowMapRenderJob";
    static constexpr uint32_t kTypeId = ClassNameHash("ShadowMapRenderJob");
    static constexpr uint32_t kSplitCount = 5;
    static constexpr uint32_t kPunchThroughPassOffset = 4;
    // The cascade array the passes sample, and the depth target of the fixed planar map.
    static constexpr uint32_t kCascadeArrayTarget = 5;
    static constexpr uint32_t kPlanarDepthTarget = 6;
    static constexpr uint32_t kParallelFlags = 0x4000000u;
    static constexpr uint32_t kSplittableFlags = 0x5000000u;

    ShadowMapRenderJob(qel::fnd::IAllocator* allocator, uint32_t cameraIndex, bool splittable);
    ~ShadowMapRenderJob() override;
    ShadowMapRenderJob(const ShadowMapRenderJob&) = delete;
    ShadowMapRenderJob& operator=(const ShadowMapRenderJob&) = delete;

    uint32_t CollectWaitJoints(RenderView& view, wolm::MTSimpleJobJoint** out) override;
    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void BeginFrame(RenderView& view) override;
    void Execute(RenderView& view) override;
    [[nodiscard]] uint32_t GetSplitCount() const override { return kSplitCount; }
    [[nodiscard]] uint32_t GetTypeId() const override { return kTypeId; }
    [[nodiscard]] const char* GetName() const override { return kName; }
    [[nodiscard]] uint32_t GetSize() const override { return sizeof(ShadowMapRenderJob); }

    ShadowMapJobConfig& GetConfig() { return config_; }
    [[nodiscard]] const ShadowMapJobConfig& GetConfig() const { return config_; }
    [[nodiscard]] uint32_t GetCameraIndex() const { return cameraIndex_; }
    [[nodiscard]] RenderingPipeline* GetCascadePipeline() const { return cascades_; }
    [[nodiscard]] ShadowViewProvider* GetViewProvider() const { return viewProvider_; }
    [[nodiscard]] ShadowParameterProvider* GetParameterProvider() const { return parameterProvider_; }
    [[nodiscard]] ShadowFrameListener* GetFrameListener() const { return frameListener_; }
    [[nodiscard]] const ShadowCascadeLayer* GetCascadeLayer() const { return layer_; }
    // The cascade mask piece `splitIndex` of `splitCount` records: all four in one piece,
    // else one cascade per piece and none in the fifth.
    [[nodiscard]] static uint64_t CascadeMaskOf(uint32_t splitCount, uint32_t splitIndex);

private:
    void BuildCascadeJobs();

    uint32_t cameraIndex_;
    RenderingPipeline* cascades_;
    ShadowViewProvider* viewProvider_ = nullptr;
    ShadowParameterProvider* parameterProvider_ = nullptr;
    ShadowFrameListener* frameListener_ = nullptr;
    ShadowMapJobConfig config_;
    qel::fnd::IAllocator* allocator_;
    ShadowCascadeLayer* layer_ = nullptr;
    NameSymbolEntry* passName_;
    NameSymbolEntry* punchThroughName_;
    bool splittable_;
};

}  // namespace rk::vadrel
