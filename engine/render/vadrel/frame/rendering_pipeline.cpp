#include "engine/render/vadrel/frame/rendering_pipeline.h"

#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {

RenderScene* RenderView::GetScene() const {
    return manager != nullptr ? manager->FindSceneBySymbol(sceneName) : nullptr;
}

RenderingPipeline::~RenderingPipeline() {
    if (initialized_) {
        ReleaseJobs();
        OnShutdown();
    }
    DropJobs();
}

void RenderingPipeline::DropJobs() {
    for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it) {
        if (*it != nullptr) (*it)->Release();
    }
    jobs_.clear();
}

void RenderingPipeline::BeginFrameJobs(RenderView& view) {
    for (RenderJobBase* job : jobs_) {
        if (job != nullptr) job->BeginFrame(view);
    }
}

void RenderingPipeline::ExecuteJobs(RenderView& view) {
    for (RenderJobBase* job : jobs_) {
        if (job != nullptr) job->Execute(view);
    }
}

void RenderingPipeline::ExecuteJobsFiltered(RenderView& view, uint64_t mask, bool wanted) {
    for (RenderJobBase* job : jobs_) {
        if (job != nullptr && job->PassesFilter(mask, wanted)) job->Execute(view);
    }
}

void RenderingPipeline::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    OnInitialize();
}

void RenderingPipeline::Shutdown() {
    if (initialized_) {
        ReleaseJobs();
        OnShutdown();
        initialized_ = false;
    }
    DropJobs();
}

void RenderingPipeline::SetupJobs(const PipelineSetupDesc& desc) {
    if (jobsSetUp_) return;
    for (RenderJobBase* job : jobs_) {
        if (job != nullptr) job->Setup(desc);
    }
    jobsSetUp_ = true;
}

void RenderingPipeline::ReleaseJobs() {
    if (!jobsSetUp_) return;
    for (RenderJobBase* job : jobs_) {
        if (job != nullptr) job->Finalize();
    }
    jobsSetUp_ = false;
}

void RenderingPipeline::AddJob(RenderJobBase* job) {
    if (job != nullptr) job->AddRef();
    jobs_.push_back(job);
}

}  // namespace rk::vadrel
