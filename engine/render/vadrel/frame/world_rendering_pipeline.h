#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/rendering_pass_gatherer.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"
#include "engine/render/vadrel/frame/scene_parameter_listener.h"

namespace rk::wolm {
struct MTSimpleJobJoint;
}

namespace rk::vadrel {

class DeferredContextEntry;
class ModelInstance;
class SCWorld;

// What the world pipeline asks of a job beyond the common contract: the joints it waits
// for, the pieces it can be recorded in and its run as a shared state job.
class WorldRenderJob : public RenderJobBase {
public:
    // With `out` null only counts; otherwise also appends the joints.
    virtual uint32_t CollectWaitJoints(RenderView& view, wolm::MTSimpleJobJoint** out) {
        (void)view;
        (void)out;
        return 0;
    }
    virtual void ExecuteShared(RenderView& view) { Execute(view); }
    [[nodiscard]] virtual uint32_t GetSplitCount() const { return 1; }
};

// Marks the draw lists (one byte each) a view needs this frame.
class WorldViewProvider : public RefCountObject {
public:
    static constexpr uint32_t kMarkBytes = 256;
    virtual void MarkViews(uint8_t* marks, const RenderView& view) = 0;
};

// Fills a view's per-pass constants; the gather's passes and frustums are set here too.
class WorldParameterProvider : public RefCountObject {
public:
    virtual void UpdateViewConstants(RenderView& view, RenderingPassGatherer& gatherer) = 0;
};

struct WorldPipelineDesc {
    uint64_t creatorWord = 0;
    uint32_t drawListCount = 0;
    const DrawListDescriptor* drawLists = nullptr;
    uint32_t maxCameraCount = 1;
    uint32_t listTableArgument = 0;
    uint32_t passesPerCamera = 0;
    uint32_t cullViewsPerCamera = 0;
    const CullViewRecord* cullViews = nullptr;
    const uint32_t* cullViewLevelIndices = nullptr;
    const uint32_t* occluderCullViews = nullptr;
    uint32_t occluderCullViewCount = 0;
    uint32_t sortListCount = 0;
    const uint32_t* poolSortLists = nullptr;
    uint8_t viewFlag = 0;
};

// The scheduling word of a job, as the world pipeline reads it.
struct WorldJobFlags {
    static constexpr uint32_t kStageMask = 0xF;
    static constexpr uint32_t kBeginFrameStage = 14;
    static constexpr uint32_t kLastStage = 15;
    static constexpr uint32_t kForceEntry = 1u << 23;
    static constexpr uint32_t kSplittable = 1u << 24;
    static constexpr uint32_t kSecondaryState = 1u << 25;
    static constexpr uint32_t kParallel = 1u << 26;
    static constexpr uint32_t kEndsRun = 1u << 27;
    static constexpr uint32_t kOpensRun = 1u << 28;
    static constexpr uint32_t kPreJob = 1u << 29;
    static constexpr uint32_t kPrimaryState = 1u << 30;
    static constexpr uint32_t kGroupStart = 1u << 31;
};

struct JobScheduleEntry {
    RenderJobBase* job;
    RenderJobBase* primaryState;
    RenderJobBase* secondaryState;
    RenderJobBase* preJob;
    RenderJobBase* postJob;
    DeferredContextEntry** splitContexts;  // one per piece; null entries record on the main thread
    uint64_t jobData;
    uint32_t flags;
    uint16_t groupLength;
    uint16_t stage;
    uint32_t splitCount;
    bool recordOnMain;  // the pool had no context for a piece: the group records serially
};

// A view's frame of the world pipeline.
class WorldPipelineViewState {
public:
    static constexpr uint32_t kMapSize = 128;
    static constexpr uint64_t kGathererCapacity = 4096;

    WorldPipelineViewState() : gatherer(kGathererCapacity), scheduleScratch(true) {}
    virtual ~WorldPipelineViewState();
    WorldPipelineViewState(const WorldPipelineViewState&) = delete;
    WorldPipelineViewState& operator=(const WorldPipelineViewState&) = delete;

    bool active = false;
    RenderingPassGatherer gatherer;
    uint32_t drawListMap[kMapSize];
    RenderView working;
    DeferredContextPool* contextPool = nullptr;
    uint64_t jobDataSlot = 0;
    ScratchAllocator scheduleScratch;
    JobScheduleEntry* entries = nullptr;
    uint32_t entryCount = 0;
    uint32_t groupCount = 0;
    uint32_t parallelStageMask = 0;
    bool parallel = false;
    bool recordInline = false;
    uint32_t activeDrawListCount = 0;
    WorldPipelineDesc desc;
    // The view's scene constants, kept from frame to frame (counted; made at the first frame
    // that fills them), and this frame's copies of them in the schedule scratch.
    ParameterValueSetObject* sceneSet = nullptr;
    SceneParameterTable sceneTable;
};

// The pipeline of the 3D views: its jobs become a schedule of groups; parallel groups
// record on worker jobs into deferred contexts while the view's instances are gathered, and
// the recorded lists are assembled in job order.
class WorldRenderingPipeline : public RenderingPipeline {
public:
    // Developer switches.
    struct Switches {
        bool forceSerial = false;
        bool recordInline = false;
        bool skipBeginFrame = false;
        // Model render jobs: a piece count for every split job (0: their own), and drawing
        // every cell whole in piece 0.
        uint32_t splitCountOverride = 0;
        bool singlePieceModelDrawing = false;
    };

    WorldRenderingPipeline() : RenderingPipeline("WorldRenderingPipeline") {}
    // A pipeline of its own name that gathers as the world pipeline does.
    explicit WorldRenderingPipeline(const char* name) : RenderingPipeline(name) {}
    ~WorldRenderingPipeline() override;

    void BeginFrameJobs(RenderView& view) override { (void)view; }
    // The render manager's per-view call: the whole frame of the view, leaving the
    // submission of the recorded lists to the manager.
    void ExecuteJobs(RenderView& view) override;
    void SetupView(RenderView& view) override { (void)view; }
    // Releases the jobs, both provider lists and the scene-parameter listeners.
    void ReleaseJobs() override;

    virtual void Render(RenderView& view, WorldPipelineViewState& state);
    virtual void OnBeginViewFrame(RenderView& view) { (void)view; }
    virtual void OnLaunchFrameJobs(RenderView& view) { (void)view; }
    virtual void OnFinishFrame(RenderView& view) { (void)view; }

    void SetDescription(const WorldPipelineDesc& desc) { desc_ = desc; }
    [[nodiscard]] const WorldPipelineDesc& GetDescription() const { return desc_; }
    void AddViewProvider(WorldViewProvider* provider);
    void AddParameterProvider(WorldParameterProvider* provider);
    // Told as each view's scene constants are filled (held until the jobs are released).
    void AddSceneParameterListener(SceneParameterListener* listener);
    [[nodiscard]] const std::vector<SceneParameterListener*>& GetSceneParameterListeners() const {
        return sceneListeners_;
    }
    [[nodiscard]] uint32_t GetViewProviderCount() const { return static_cast<uint32_t>(viewProviders_.size()); }
    [[nodiscard]] uint32_t GetParameterProviderCount() const {
        return static_cast<uint32_t>(parameterProviders_.size());
    }
    [[nodiscard]] WorldPipelineViewState* CreateViewState() const;
    Switches& GetSwitches() { return switches_; }
    [[nodiscard]] uint32_t GetJobsInFlight() const { return inFlight_.load(std::memory_order_acquire); }

    void BeginViewFrame(WorldPipelineViewState& state, RenderView& view);
    void LaunchFrameJobs(WorldPipelineViewState& state, RenderView& view, wolm::MTSimpleJobJoint* signalA,
                         wolm::MTSimpleJobJoint* signalB);
    void FlushFrameJobs(WorldPipelineViewState& state);
    void RecordFrameJobs(WorldPipelineViewState& state);
    void FinishFrame(WorldPipelineViewState& state);

    // Registers the world's instances of every item pool into the pool's sort list; instances
    // of one key below 256 become one instanced run.
    void FeedWorldInstances(WorldPipelineViewState& state, RenderView& view);
    void FeedItemPools(WorldPipelineViewState& state, const SCWorld& world);
    // The schedule alone (part of BeginViewFrame).
    void BuildSchedule(WorldPipelineViewState& state, uint32_t currentViewBit);
    // The view's scene constants and their copies, filled by the render manager's builder
    // when a scene-parameter listener is registered (part of BeginViewFrame).
    void BuildSceneConstants(WorldPipelineViewState& state);

    // One group piece's recording, on whatever thread runs it.
    void RecordGroupPiece(WorldPipelineViewState& state, JobScheduleEntry* entries, uint32_t count, uint32_t piece,
                          uint32_t pieces);

private:
    struct QueueRequest;
    void QueueStage(WorldPipelineViewState& state, uint32_t stage, bool wholeStage, wolm::MTSimpleJobJoint* wait,
                    wolm::MTSimpleJobJoint* done);
    void QueueGroup(WorldPipelineViewState& state, JobScheduleEntry* first, uint32_t count, uint32_t pieces,
                    wolm::MTSimpleJobJoint* wait, wolm::MTSimpleJobJoint* done);
    void ReserveGroupContexts(WorldPipelineViewState& state);
    void RecordEntries(RenderView& view, JobScheduleEntry* entries, uint32_t count, bool runPre, bool runPost);
    void RecordSerial(WorldPipelineViewState& state, JobScheduleEntry* first, uint32_t count);
    void RecordGroupsOnThisThread(WorldPipelineViewState& state);
    [[nodiscard]] WorldPipelineViewState* FindOrMakeViewState(const ViewRenderer* view);

    WorldPipelineDesc desc_;
    std::vector<WorldViewProvider*> viewProviders_;
    std::vector<WorldParameterProvider*> parameterProviders_;
    std::vector<SceneParameterListener*> sceneListeners_;
    Switches switches_;
    std::atomic<uint32_t> inFlight_{0};
    struct OwnedViewState {
        const ViewRenderer* view;
        WorldPipelineViewState* state;
    };
    std::vector<OwnedViewState> viewStates_;
};

// Iterates the groups of a schedule: each call gives the first entry of the next group.
inline JobScheduleEntry* NextGroup(const WorldPipelineViewState& state, JobScheduleEntry* group) {
    JobScheduleEntry* next = group == nullptr ? state.entries : group + group->groupLength;
    return next != nullptr && next < state.entries + state.entryCount ? next : nullptr;
}

}  // namespace rk::vadrel
