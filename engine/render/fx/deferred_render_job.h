#pragma once
#include <cstdint>

#include "engine/render/fx/deferred_render_pipeline.h"
#include "engine/render/vadrel/frame/render_job_base.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace rk::vadrel {

class DeferredRenderJob;
class DeferredShadingJob;
class PassRequest;

// The place after the deferred shading where effects on the lit scene would run; this
// holder keeps no pipeline of its own and does nothing in a frame.
class PostDeferredPostEffectJob final : public RenderJobBase {
public:
    static constexpr const char* kName = "PostDeferredPostEffectJob";
    explicit PostDeferredPostEffectJob(uint32_t viewIndex) : viewIndex_(viewIndex) {}
    [[nodiscard]] uint32_t GetViewIndex() const { return viewIndex_; }
    uint32_t GetTypeId() const override { return ClassNameHash(kName); }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(PostDeferredPostEffectJob); }

private:
    uint32_t viewIndex_;
};

// What the deferred stage asks the world pipeline to gather for a view: the draw lists of
// its model pass list (opaque and punch-through) and its decals' pass mark.
class DeferredPassMarks final : public WorldViewProvider {
public:
    explicit DeferredPassMarks(PassRequest* request);
    ~DeferredPassMarks() override;
    DeferredPassMarks(const DeferredPassMarks&) = delete;
    DeferredPassMarks& operator=(const DeferredPassMarks&) = delete;
    void MarkViews(uint8_t* marks, const RenderView& view) override;

private:
    PassRequest* request_;
};

// Gives the model passes of the deferred stage's view what the stage owns: the shading
// job's light lists as `s_LocalLightIndexData` in every copy of the passes the owner's pass
// mask names, and the alpha test of the opaque pass (off) and the punch-through pass (on).
class DeferredRenderFrameListener final : public SceneParameterListener {
public:
    static constexpr float kOpaqueAlphaThreshold = -1.0f;
    static constexpr float kPunchThroughAlphaThreshold = 0.5f;

    explicit DeferredRenderFrameListener(DeferredRenderJob* owner) : owner_(owner) {}
    void OnSubViewSceneParameters(const TransientParameterValueSet& copy, const RenderView& view, uint32_t subView,
                                  uint32_t pass) override;
    // The owner is going: the listener does nothing from now on.
    void Detach() { owner_ = nullptr; }

private:
    DeferredRenderJob* owner_;  // not held: the owner holds the listener
};

// The number of views a frame draws for (its cameras; a frame without any draws one).
[[nodiscard]] uint32_t DeferredViewCount(const RenderView& view);

// The whole deferred stage of one view of the world pipeline: it assembles its deferred
// render pipeline at the first set-up, then begins and runs it for its view. With two or
// more sub-views the G-buffer is filled for each and the rest of the stage runs once, after
// the last one.
class DeferredRenderJob : public WorldRenderJob {
public:
    static constexpr const char* kName = "DeferredRenderJob";
    static constexpr uint32_t kTypeId = ClassNameHash("DeferredRenderJob");
    static constexpr const char* kMeshReadyJoint = "jointMeshRenderReady";
    static constexpr uint64_t kDefaultListenerPassMask = 0xFFFFFFFFu;
    // The scheduling words the first set-up gives a job whose kind is still 0: recorded on
    // the job threads, and with a wide pass also split into pieces.
    static constexpr uint32_t kParallelKind = 0x4000000u;
    static constexpr uint32_t kWidePassKind = 0x5000000u;

    // The draw lists the G-buffer fill draws and the gather list their cells are in; the
    // stage waits for those cells. A list view of all ones waits for none.
    struct GatherLists {
        static constexpr uint32_t kNoListView = 0xFFFFFFFFu;
        uint32_t listView = 0;
        uint32_t opaquePass = 0;
        uint32_t punchThroughPass = 1;
        uint32_t decalPass = 0;  // marked in the second half of the pass marks
    };

    // Asked each frame for the view's viewport; a 0 keeps that side as it is.
    using ViewportCallback = void (*)(RenderView& view, void* user, uint32_t* width, uint32_t* height);

    explicit DeferredRenderJob(uint32_t viewIndex);
    ~DeferredRenderJob() override;

    // What the stage draws (its view mask, G-buffer entries, decals); filled before set-up.
    void SetOwnerSettings(const DeferredPipelineOwner& owner) { owner_ = owner; }
    void SetGatherLists(const GatherLists& lists) { lists_ = lists; }
    // Bit p set: the frame listener gives pass p's scene constants the stage's values.
    void SetListenerPassMask(uint64_t mask) { listenerPassMask_ = mask; }
    // Whether the stage's targets are drawn as a wide pass (off by default); read by the
    // first set-up when it chooses the job's kind.
    void SetWidePass(bool on) { widePass_ = on; }
    [[nodiscard]] uint64_t GetListenerPassMask() const { return listenerPassMask_; }
    // The passes on which the frame listener turns the alpha test off and on: the fourth
    // words of the G-buffer's two target descriptions.
    [[nodiscard]] uint32_t GetOpaqueListenerPass() const { return owner_.entries[0].ids[3]; }
    [[nodiscard]] uint32_t GetPunchThroughListenerPass() const { return owner_.entries[1].ids[3]; }
    [[nodiscard]] const GatherLists& GetGatherLists() const { return lists_; }
    void SetViewportCallback(ViewportCallback callback, void* user) {
        viewportCallback_ = callback;
        viewportUser_ = user;
    }

    // The joints of the gather cells the G-buffer's draw lists are filled in (the opaque
    // list, then the punch-through one; a list the view does not draw has none), made when
    // a cell has none yet. With `out` null only counts.
    uint32_t CollectWaitJoints(RenderView& view, wolm::MTSimpleJobJoint** out) override;
    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    [[nodiscard]] DeferredRenderPipeline* GetPipeline() const { return pipeline_; }
    [[nodiscard]] DeferredShadingJob* GetShadingJob() const { return shading_; }
    [[nodiscard]] uint32_t GetViewIndex() const { return viewIndex_; }
    // The model pass list, made at the first set-up.
    [[nodiscard]] const PassRequest* GetPassRequest() const { return passRequest_; }
    // Made at the first set-up and registered with the world pipeline at each.
    [[nodiscard]] DeferredRenderFrameListener* GetFrameListener() const { return frameListener_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(DeferredRenderJob); }

protected:
    // The places where a subclass adds its jobs: after the G-buffer fill, before and after
    // the deferred shading.
    virtual void OnAfterModel(RenderingPipeline& pipeline) { (void)pipeline; }
    virtual void OnPreDeferred(RenderingPipeline& pipeline) { (void)pipeline; }
    // The base appends the post-deferred holder for its view.
    virtual void OnPostDeferred(RenderingPipeline& pipeline);

private:
    static void AfterModelHook(RenderingPipeline& pipeline, void* user);
    static void PreDeferredHook(RenderingPipeline& pipeline, void* user);
    static void PostDeferredHook(RenderingPipeline& pipeline, void* user);
    void ShadingViewport(RenderView& view, uint32_t* width, uint32_t* height);
    static void ShadingViewportHook(RenderView& view, void* user, uint32_t* width, uint32_t* height);

    uint32_t viewIndex_;
    DeferredRenderPipeline* pipeline_ = nullptr;
    DeferredShadingJob* shading_ = nullptr;
    PassRequest* passRequest_ = nullptr;
    DeferredPassMarks* passMarks_ = nullptr;
    DeferredRenderFrameListener* frameListener_ = nullptr;
    DeferredPipelineOwner owner_;
    GatherLists lists_;
    ViewportCallback viewportCallback_ = nullptr;
    void* viewportUser_ = nullptr;
    uint64_t listenerPassMask_ = kDefaultListenerPassMask;
    bool widePass_ = false;
};

}  // namespace rk::vadrel
