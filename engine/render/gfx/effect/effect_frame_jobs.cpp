#include "engine/render/gfx/effect/effect_frame_jobs.h"

#include <cstring>
#include <thread>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"

namespace rk::eff {
namespace {

enum JointIndex : uint32_t { kJ0, kJ1, kJ2, kJ3, kJ4 };
constexpr uint32_t kEffectJobPriority = 0;
constexpr std::array<const char*, EffectFrameJobs::kJointCount> kJointNames{
    "EffectJoint0", "EffectJoint1", "EffectJoint2", "EffectJoint3", "EffectJoint4"};

// The one item every effect job carries.
struct EffectJobItem {
    EffectRuntime* runtime = nullptr;
    float deltaTime = 0.0f;
    EffectRenderContext context;
    void (*call)(EffectRuntime* runtime) = nullptr;
};
static_assert(sizeof(EffectJobItem) <= rk::wolm::kJobPayloadSize);

EffectJobItem ReadJobItem(const rk::wolm::MTSimpleJob* job) {
    EffectJobItem item;
    std::memcpy(&item, job->Payload, sizeof(item));
    return item;
}

void RunProcessJob(rk::wolm::MTSimpleJob* job) {
    const EffectJobItem item = ReadJobItem(job);
    while (EffectWorkItem* work = item.runtime->GetProcessQueue()->Pop()) work->Process(item.deltaTime);
}

void RunUpdateJob(rk::wolm::MTSimpleJob* job) {
    const EffectJobItem item = ReadJobItem(job);
    while (EffectWorkItem* work = item.runtime->GetProcessQueue()->Pop()) work->Update(item.deltaTime);
}

void WaitUntilReadyForPrepare(EffectRuntime* runtime) {
    while (!runtime->IsReadyForPrepare()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void RunPrepareJob(rk::wolm::MTSimpleJob* job) {
    const EffectJobItem item = ReadJobItem(job);
    WaitUntilReadyForPrepare(item.runtime);
    item.runtime->PrepareRender(MakeEffectRenderContext());
}

void RunPrepareMeshJob(rk::wolm::MTSimpleJob* job) {
    const EffectJobItem item = ReadJobItem(job);
    WaitUntilReadyForPrepare(item.runtime);
    item.runtime->PrepareRenderMesh(MakeEffectRenderContext());
}

void RunPrepareAsyncJob(rk::wolm::MTSimpleJob* job) {
    const EffectJobItem item = ReadJobItem(job);
    while (EffectWorkItem* work = item.runtime->GetPrepareQueue()->Pop()) work->PrepareRender(item.context);
}

void RunCallJob(rk::wolm::MTSimpleJob* job) {
    const EffectJobItem item = ReadJobItem(job);
    if (item.call != nullptr) item.call(item.runtime);
}

void CallAfterProcess(EffectRuntime* runtime) { runtime->AfterProcess(); }
void CallFinishFrame(EffectRuntime* runtime) { runtime->FinishFrame(); }
void CallNothing(EffectRuntime* /*runtime*/) {}
void CallUpdateStages(EffectRuntime* runtime) {
    runtime->UpdateStageA();
    runtime->UpdateStageB(1);
}

// One job bound to `bind`, chained after `after` or, without it, entered at `priority`.
void IssueEffectJob(rk::wolm::MTSimpleJob::JobFunction function, const char* name, const EffectJobItem& item,
                    rk::wolm::MTSimpleJobJoint* bind, rk::wolm::MTSimpleJobJoint* after, uint32_t priority) {
    rk::wolm::MTSimpleJob* job = rk::wolm::rkMTSimpleJobAllocate();
    if (job == nullptr) return;
    job->Function = function;
    job->Name = name;
    std::memcpy(job->Payload, &item, sizeof(item));
    if (bind != nullptr) rk::wolm::rkMTSimpleJobBind(job, bind);
    if (after != nullptr) {
        rk::wolm::rkMTSimpleJobLinkNext(job, after, priority);
    } else {
        rk::wolm::rkMTSimpleJobEntryInternal(job, priority);
    }
}

void IssueCallJob(void (*call)(EffectRuntime*), EffectRuntime* runtime, rk::wolm::MTSimpleJobJoint* bind,
                  rk::wolm::MTSimpleJobJoint* after) {
    EffectJobItem item;
    item.runtime = runtime;
    item.call = call;
    IssueEffectJob(&RunCallJob, "EffectCall", item, bind, after, kEffectJobPriority);
}

}  // namespace

EffectRenderContext MakeEffectRenderContext() {
    EffectRenderContext context;
    const gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    const gfx::RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    if (engine != nullptr) {
        context.device = engine->GetRenderingDevice();
        context.context = engine->GetRenderingContext();
    }
    return context;
}

EffectFrameJobs::EffectFrameJobs(EffectRuntime* runtime) : runtime_(runtime) {
    if (!rk::wolm::IsJobSystemInitialized()) return;
    for (uint32_t i = 0; i < kJointCount; ++i) joints_[i] = rk::wolm::rkMTSimpleJobCreateFinishSignal(kJointNames[i]);
    for (rk::wolm::MTSimpleJobJoint* joint : joints_) {
        if (joint != nullptr) continue;
        // Without all five the frame cannot be ordered: run it on the calling thread.
        for (rk::wolm::MTSimpleJobJoint*& made : joints_) {
            if (made != nullptr) rk::wolm::rkMTSimpleJobJointRelease(made);
            made = nullptr;
        }
        break;
    }
}

// The joints live in the job system's memory: once the system is gone there is nothing left
// to wait for or give back.
EffectFrameJobs::~EffectFrameJobs() {
    if (!HasJoints() || !rk::wolm::IsJobSystemInitialized()) return;
    for (uint32_t i = kJointCount; i-- > 0;) {
        rk::wolm::rkMTSimpleJobBlockUntilSignal(joints_[i]);
        rk::wolm::rkMTSimpleJobJointRelease(joints_[i]);
        joints_[i] = nullptr;
    }
}

void EffectFrameJobs::WaitForFrame() {
    if (HasJoints()) rk::wolm::rkMTSimpleJobBlockUntilSignal(joints_[kJ4]);
}

void EffectFrameJobs::SyncPause(bool pause) {
    if (pause && paused_ == 0) {
        runtime_->Pause();
        paused_ = 1;
    } else if (!pause && paused_ != 0) {
        runtime_->Resume();
        paused_ = 0;
    }
}

void EffectFrameJobs::PreStep(const rk::game::GameStepContext& step) {
    if (runtime_ == nullptr) return;
    stepRan_ = 1;
    SyncPause(step.timeStopped != 0);
    WaitForFrame();
    runtime_->SetLayerTimeScales(step.layerTimeScales, EffectRuntime::kLayerCount);
    const float deltaTime = step.timing.deltaTime;
    runtime_->BeginProcess(deltaTime, static_cast<uint32_t>(step.timing.frameNumber), 1);
    if (HasJoints()) {
        IssueProcessJobs(deltaTime);
    } else {
        ProcessInline(deltaTime);
    }
}

void EffectFrameJobs::IssueProcessJobs(float deltaTime) {
    rk::wolm::rkMTSimpleJobJointLock(joints_[kJ0]);
    rk::wolm::rkMTSimpleJobJointLock(joints_[kJ4]);
    IssueCallJob(&CallAfterProcess, runtime_, joints_[kJ4], joints_[kJ0]);
    EffectJobItem item;
    item.runtime = runtime_;
    item.deltaTime = deltaTime;
    for (uint32_t i = 0; i < kJobsPerPhase; ++i) {
        IssueEffectJob(&RunProcessJob, "MTEffectProcess", item, joints_[kJ0], nullptr, kProcessPriority);
    }
    rk::wolm::rkMTSimpleJobJointUnlock(joints_[kJ0]);
    rk::wolm::rkMTSimpleJobJointUnlock(joints_[kJ4]);
}

void EffectFrameJobs::ProcessInline(float deltaTime) {
    while (EffectWorkItem* work = runtime_->GetProcessQueue()->Pop()) work->Process(deltaTime);
    runtime_->AfterProcess();
}

void EffectFrameJobs::PostUpdate(const rk::game::StepTiming& timing) {
    if (runtime_ == nullptr) return;
    WaitForFrame();
    SyncPause(stepRan_ == 0);
    stepRan_ = 0;
    const EffectRenderContext context = MakeEffectRenderContext();
    if (HasJoints()) {
        IssueUpdateJobs(timing.deltaTime, context);
    } else {
        HandOverFrameParameters(timing.deltaTime);
        UpdateInline(timing.deltaTime, context);
    }
    if (timing.drawFrame != 0) {
        // The frame draws what its own update published: without this wait the drawn lists
        // were this frame's or the one before, as the job threads happened to finish.
        WaitForFrame();
        runtime_->Render(MakeEffectRenderContext());
    }
}

void EffectFrameJobs::IssueUpdateJobs(float deltaTime, const EffectRenderContext& context) {
    for (rk::wolm::MTSimpleJobJoint* joint : joints_) rk::wolm::rkMTSimpleJobJointLock(joint);
    IssueCallJob(&CallFinishFrame, runtime_, joints_[kJ4], joints_[kJ3]);
    IssueCallJob(&CallNothing, runtime_, joints_[kJ3], joints_[kJ2]);
    IssueCallJob(&CallUpdateStages, runtime_, joints_[kJ1], joints_[kJ0]);
    HandOverFrameParameters(deltaTime);
    runtime_->BeginUpdate();
    EffectJobItem item;
    item.runtime = runtime_;
    item.deltaTime = deltaTime;
    for (uint32_t i = 0; i < kJobsPerPhase; ++i) {
        IssueEffectJob(&RunUpdateJob, "MTEffectUpdate", item, joints_[kJ1], joints_[kJ0], kEffectJobPriority);
    }
    IssueEffectJob(&RunPrepareJob, "EffectPrepareRender", item, joints_[kJ2], joints_[kJ1], kEffectJobPriority);
    IssueEffectJob(&RunPrepareMeshJob, "EffectPrepareRenderMesh", item, joints_[kJ2], joints_[kJ1], kEffectJobPriority);
    item.context = context;
    for (uint32_t i = 0; i < kJobsPerPhase; ++i) {
        IssueEffectJob(&RunPrepareAsyncJob, "EffectPrepareRenderAsync", item, joints_[kJ3], joints_[kJ2], kEffectJobPriority);
    }
    for (const JointIndex index : {kJ0, kJ2, kJ3, kJ4}) rk::wolm::rkMTSimpleJobJointUnlock(joints_[index]);
    while (EffectWorkItem* work = runtime_->GetSerialQueue()->Pop()) work->Update(deltaTime);
    rk::wolm::rkMTSimpleJobJointUnlock(joints_[kJ1]);
}

void EffectFrameJobs::UpdateInline(float deltaTime, const EffectRenderContext& context) {
    runtime_->BeginUpdate();
    while (EffectWorkItem* work = runtime_->GetProcessQueue()->Pop()) work->Update(deltaTime);
    while (EffectWorkItem* work = runtime_->GetSerialQueue()->Pop()) work->Update(deltaTime);
    CallUpdateStages(runtime_);
    runtime_->PrepareRender(context);
    runtime_->PrepareRenderMesh(context);
    while (EffectWorkItem* work = runtime_->GetPrepareQueue()->Pop()) work->PrepareRender(context);
    runtime_->FinishFrame();
}

// The frame's views (at most the record's five), the main scene's light field, lighting,
// atmosphere and wind, and the frame's times.
void EffectFrameJobs::HandOverFrameParameters(float deltaTime) {
    EffectFrameParameters parameters = runtime_->GetFrameParameters();
    const gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    gfnd::GraphicsContext* views = gfnd::GraphicsContext::GetInstance();
    uint32_t viewCount = 0;
    if (graphics != nullptr && views != nullptr) {
        viewCount = std::min<uint32_t>(graphics->GetViewCount(), EffectFrameParameters::kViewCount);
        for (uint32_t i = 0; i < viewCount; ++i) {
            const gfnd::RenderViewInfo* view = views->GetView(static_cast<int32_t>(i));
            if (view == nullptr) continue;
            float nearZ = 0.0f;
            float farZ = 0.0f;
            view->GetNearFar(&nearZ, &farZ);
            runtime_->SetView(i, view->view, view->projection, nearZ, farZ);
            parameters.views[i] = {view->view, view->projection, nearZ, farZ};
        }
    }
    const gfx::RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    const vadrel::RenderManager* manager = engine != nullptr ? &engine->GetRenderManager() : nullptr;
    FillEffectSceneParameters(parameters, manager != nullptr ? manager->FindScene(nullptr) : nullptr, manager,
                              viewCount);
    elapsedTime_ += deltaTime;
    parameters.elapsedTime = elapsedTime_;
    parameters.deltaTime = deltaTime;
    runtime_->SetFrameParameters(parameters);
    runtime_->CommitFrameParameters();
}

}  // namespace rk::eff
