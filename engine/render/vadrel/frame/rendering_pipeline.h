#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/vadrel/frame/render_job_base.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::vadrel {

namespace ImplGpu {
class RenderingDeviceGpu;
}
class NameSymbolEntry;
class RenderBufferSet;
class RenderManagerBase;
class RenderScene;
class DeferredContextPool;
class IRenderResource;
class RenderingPassGatherer;
class RenderingPipeline;
class ScratchAllocator;
struct SceneParameterTable;
class ViewRenderer;
class FxParameterReader;

// Handed to every job's set-up.
struct PipelineSetupDesc {
    ImplGpu::RenderingDeviceGpu* device = nullptr;
    RenderBufferSet* renderBuffers = nullptr;
    RenderingPipeline* pipeline = nullptr;
    RenderManagerBase* manager = nullptr;
    qel::fnd::IAllocator* allocator = nullptr;
};

// A camera the engine hands a view: its matrices and two values the view keeps with them.
struct FrameCamera {
    float view[16] = {};
    float projection[16] = {};
    uint32_t values[2] = {};
    uint64_t renderGroupMask = ~uint64_t{0};  // the render groups the camera's gather takes
    // The camera's near and far distances; a camera without them (0, 0) has no camera object.
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
};

// The engine's frame data: up to five cameras and the clear colour.
struct ViewFrameData {
    static constexpr uint32_t kMaxCameras = 5;
    FrameCamera cameras[kMaxCameras];
    uint32_t cameraCount = 0;
    float clearColor[4] = {};
};

// The per-view record every job operation receives.
struct RenderView {
    ViewFrameData frame;
    RenderManagerBase* manager = nullptr;
    const NameSymbolEntry* viewName = nullptr;
    const NameSymbolEntry* sceneName = nullptr;
    const FxParameterReader* fx = nullptr;
    ViewRenderer* viewRenderer = nullptr;
    uint32_t viewIndex = 0;

    // What the world pipeline hands its jobs for one frame.
    static constexpr uint32_t kNoOutputIndex = 0xFFFFFFFFu;
    uint32_t outputColorIndex = kNoOutputIndex;
    IRenderResource* outputTarget = nullptr;  // the view's final target, not held
    const uint32_t* drawListMap = nullptr;  // compact id per draw list, all ones when inactive
    RenderingPassGatherer* gatherer = nullptr;
    uint8_t gathererFlag = 0;
    DeferredContextPool* contextPool = nullptr;
    uint32_t cameraIndex = 0;
    uint32_t splitCount = 1;
    uint32_t splitIndex = 0;
    uint64_t optionBits = 0;
    uint64_t jobData = 0;
    ScratchAllocator* scratch = nullptr;
    // Valid only while the jobs' BeginFrame run: where a job leaves its frame data.
    uint64_t* jobDataSlot = nullptr;
    ScratchAllocator* jobDataAllocator = nullptr;
    // The frame's scene constants of the view, one copy per (sub-view, pass); null when the
    // view's pipeline fills none.
    const SceneParameterTable* sceneParameters = nullptr;

    [[nodiscard]] RenderScene* GetScene() const;
};

// An ordered list of render jobs that draws one view; every phase calls the jobs in order.
class RenderingPipeline : public RefCountObject {
public:
    explicit RenderingPipeline(const char* name) : name_(name) {}
    ~RenderingPipeline() override;

    virtual void BeginFrameJobs(RenderView& view);
    virtual void ExecuteJobs(RenderView& view);
    virtual void SetupView(RenderView& view) { (void)view; }
    // Executes the jobs whose user value meets `mask` exactly when `wanted`.
    void ExecuteJobsFiltered(RenderView& view, uint64_t mask, bool wanted);
    void Initialize();
    void Shutdown();
    // Each job's Setup once until ReleaseJobs.
    void SetupJobs(const PipelineSetupDesc& desc);
    virtual void ReleaseJobs();
    // Holds the job.
    void AddJob(RenderJobBase* job);

    [[nodiscard]] const char* GetName() const { return name_; }
    [[nodiscard]] bool IsInitialized() const { return initialized_; }
    [[nodiscard]] const std::vector<RenderJobBase*>& GetJobs() const { return jobs_; }

protected:
    virtual void OnInitialize() {}
    virtual void OnShutdown() {}

private:
    void DropJobs();

    std::vector<RenderJobBase*> jobs_;
    const char* name_;
    bool initialized_ = false;
    bool jobsSetUp_ = false;
};

}  // namespace rk::vadrel
