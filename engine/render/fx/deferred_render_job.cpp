#include "engine/render/fx/deferred_render_job.h"

#include <algorithm>

#include "engine/core/job/simple_job.h"
#include "engine/render/base/name_symbol.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/deferred_shading_job.h"
#include "engine/render/fx/model_render_job.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/view_renderer.h"

namespace rk::vadrel {

uint32_t DeferredViewCount(const RenderView& view) { return std::max(view.frame.cameraCount, 1u); }

DeferredPassMarks::DeferredPassMarks(PassRequest* request) : request_(request) {
    if (request_ != nullptr) request_->AddRef();
}

DeferredPassMarks::~DeferredPassMarks() {
    if (request_ != nullptr) request_->Release();
}

void DeferredPassMarks::MarkViews(uint8_t* marks, const RenderView& view) {
    static_assert(WorldViewProvider::kMarkBytes == PassRequest::kMaskBytes);
    if (marks == nullptr || request_ == nullptr) return;
    request_->Apply(*reinterpret_cast<PassRequest::Mask*>(marks), DeferredViewCount(view), view.viewIndex);
}

namespace {

constexpr uint32_t kListenerMaskBits = 64;

// Writes one float4 into a copy: in place where the copy holds the value in its own
// storage, else into a float4 of the copy's scratch memory the slot then points at.
void WriteCopyVector(const TransientParameterValueSet& copy, const char* name, const float (&value)[4]) {
    const NameSymbol symbol(name);
    ParameterValueSet& set = *copy.set;
    const uint32_t index = set.FindIndex(symbol.GetEntry());
    if (index >= set.GetCount(kParameterConstants)) return;
    if (set.GetFloat4ArrayData(index) != nullptr && set.GetFloat4ArrayCount(index) >= 1) {
        (void)set.SetFloat4Array(index, value, 1);
        return;
    }
    (void)ParameterValueSet::SetTransientFloat4Array(copy, index, value, 1);
}

}  // namespace

void DeferredRenderFrameListener::OnSubViewSceneParameters(const TransientParameterValueSet& copy,
                                                           const RenderView& view, uint32_t subView, uint32_t pass) {
    (void)view;
    if (owner_ == nullptr || copy.set == nullptr || subView != owner_->GetViewIndex()) return;
    if (pass >= kListenerMaskBits || ((owner_->GetListenerPassMask() >> pass) & 1u) == 0) return;
    const DeferredShadingJob* shading = owner_->GetShadingJob();
    const NameSymbol lightIndices("s_LocalLightIndexData");
    (void)copy.set->SetTextureById(lightIndices.GetEntry(),
                                   shading != nullptr ? shading->GetLightIndexBuffer() : nullptr);
    if (pass == owner_->GetOpaqueListenerPass()) {
        WriteCopyVector(copy, "g_alphathreshold", {kOpaqueAlphaThreshold, 1.0f, 1.0f, 1.0f});
        (void)copy.set->SetBoolByName("enable_alpha_threshold", 0);
    } else if (pass == owner_->GetPunchThroughListenerPass()) {
        WriteCopyVector(copy, "g_alphathreshold", {kPunchThroughAlphaThreshold, 1.0f, 1.0f, 1.0f});
        (void)copy.set->SetBoolByName("enable_alpha_threshold", 1);
    }
}

DeferredRenderJob::DeferredRenderJob(uint32_t viewIndex) : viewIndex_(viewIndex) {
    SetViewMask(CurrentViewMask::kAllViews);
    pipeline_ = new DeferredRenderPipeline();
    pipeline_->AddRef();
}

DeferredRenderJob::~DeferredRenderJob() {
    if (frameListener_ != nullptr) {
        frameListener_->Detach();
        frameListener_->Release();
    }
    if (passMarks_ != nullptr) passMarks_->Release();
    if (passRequest_ != nullptr) passRequest_->Release();
    if (shading_ != nullptr) shading_->Release();
    if (pipeline_ != nullptr) pipeline_->Release();
}

void DeferredRenderJob::AfterModelHook(RenderingPipeline& pipeline, void* user) {
    static_cast<DeferredRenderJob*>(user)->OnAfterModel(pipeline);
}

void DeferredRenderJob::PreDeferredHook(RenderingPipeline& pipeline, void* user) {
    static_cast<DeferredRenderJob*>(user)->OnPreDeferred(pipeline);
}

void DeferredRenderJob::PostDeferredHook(RenderingPipeline& pipeline, void* user) {
    static_cast<DeferredRenderJob*>(user)->OnPostDeferred(pipeline);
}

void DeferredRenderJob::OnPostDeferred(RenderingPipeline& pipeline) {
    RefPtr<PostDeferredPostEffectJob> holder(new PostDeferredPostEffectJob(viewIndex_));
    pipeline.AddJob(holder.Get());
}

void DeferredRenderJob::ShadingViewportHook(RenderView& view, void* user, uint32_t* width, uint32_t* height) {
    static_cast<DeferredRenderJob*>(user)->ShadingViewport(view, width, height);
}

void DeferredRenderJob::ShadingViewport(RenderView& view, uint32_t* width, uint32_t* height) {
    if (viewportCallback_ != nullptr) viewportCallback_(view, viewportUser_, width, height);
}

uint32_t DeferredRenderJob::CollectWaitJoints(RenderView& view, wolm::MTSimpleJobJoint** out) {
    if (lists_.listView == GatherLists::kNoListView) return 0;
    RenderingPassGatherer* gatherer = view.gatherer;
    if (gatherer == nullptr || gatherer->GetState() == nullptr || view.drawListMap == nullptr) return 0;
    uint32_t counted = 0;
    for (const uint32_t pass : {lists_.opaquePass, lists_.punchThroughPass}) {
        if (pass >= WorldPipelineViewState::kMapSize) continue;
        const uint32_t entry = view.drawListMap[pass];
        if (entry == 0xFFFFFFFFu) continue;
        wolm::MTSimpleJobJoint* joint = gatherer->GetCellJoint(entry, lists_.listView);
        if (joint == nullptr) {
            joint = wolm::rkMTSimpleJobCreateJoint(kMeshReadyJoint);
            if (!gatherer->SetCellJoint(entry, lists_.listView, joint)) {
                // No such cell this frame: the joint fires at once and goes back to its pool.
                wolm::rkMTSimpleJobJointLock(joint);
                wolm::rkMTSimpleJobJointUnlock(joint);
                continue;
            }
        }
        if (out != nullptr) out[counted] = joint;
        ++counted;
    }
    return counted;
}

void DeferredRenderJob::Setup(const PipelineSetupDesc& desc) {
    if (!pipeline_->IsInitialized() || pipeline_->GetJobs().empty()) {
        if (GetKind() == 0) SetKind(widePass_ ? kWidePassKind : kParallelKind);
        DeferredPipelineOwner owner = owner_;
        owner.afterModel = &AfterModelHook;
        owner.preDeferred = &PreDeferredHook;
        owner.postDeferred = &PostDeferredHook;
        owner.user = this;
        if (pipeline_->Assemble(owner)) {
            for (RenderJobBase* job : pipeline_->GetJobs()) {
                auto* shading = dynamic_cast<DeferredShadingJob*>(job);
                if (shading == nullptr) continue;
                shading->AddRef();
                if (shading_ != nullptr) shading_->Release();
                shading_ = shading;
                shading_->SetViewportCallback(&ShadingViewportHook, this);
            }
        }
    }
    if (passRequest_ == nullptr) {
        // The job's own view is the threshold: a frame of fewer views gathers nothing for it.
        passRequest_ = new PassRequest(this, viewIndex_);
        passRequest_->AddRef();
        (void)passRequest_->AddA(lists_.opaquePass);
        (void)passRequest_->AddA(lists_.punchThroughPass);
        (void)passRequest_->AddB(lists_.decalPass);
        passMarks_ = new DeferredPassMarks(passRequest_);
        passMarks_->AddRef();
        frameListener_ = new DeferredRenderFrameListener(this);
        frameListener_->AddRef();
    }
    // The world pipeline empties its provider and listener lists when it releases its jobs.
    if (auto* world = dynamic_cast<WorldRenderingPipeline*>(desc.pipeline)) {
        world->AddViewProvider(passMarks_);
        world->AddSceneParameterListener(frameListener_);
    }
    pipeline_->SetupJobs(desc);
}

void DeferredRenderJob::Finalize() { pipeline_->ReleaseJobs(); }

void DeferredRenderJob::BeginFrame(RenderView& view) {
    if (viewIndex_ < DeferredViewCount(view)) pipeline_->BeginFrameJobs(view);
}

void DeferredRenderJob::ExecuteImpl(RenderView& view) {
    const uint32_t views = DeferredViewCount(view);
    if (viewIndex_ >= views) return;
    uint32_t width = 0;
    uint32_t height = 0;
    if (view.viewRenderer != nullptr) {
        const ViewSize size = view.viewRenderer->GetViewSize();
        width = size.width;
        height = size.height;
    }
    uint32_t askedWidth = 0;
    uint32_t askedHeight = 0;
    if (viewportCallback_ != nullptr) viewportCallback_(view, viewportUser_, &askedWidth, &askedHeight);
    if (askedWidth != 0) width = askedWidth;
    if (askedHeight != 0) height = askedHeight;
    RenderView copy = view;
    ImplGpu::RenderingContextGpu* context = view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
    if (context != nullptr && width != 0 && height != 0) {
        const Viewport viewport(width, height);
        context->SetViewports(&viewport, 1);
    }
    if (views < 2) {
        pipeline_->ExecuteJobs(copy);
        return;
    }
    // Each sub-view fills its G-buffer; the rest of the stage runs once, after the last.
    pipeline_->ExecuteJobsFiltered(copy, DeferredRenderPipeline::kGBufferFilterBits, true);
    if (copy.cameraIndex + 1 == views) {
        copy.frame.cameraCount = 1;
        pipeline_->ExecuteJobsFiltered(copy, DeferredRenderPipeline::kGBufferFilterBits, false);
    }
}

}  // namespace rk::vadrel
