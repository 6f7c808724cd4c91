#include "engine/render/vadrel/frame/renderable_render_job.h"

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_renderable.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kCameraEntries = ViewFrameData::kMaxCameras;

}  // namespace

void RenderCameraProxy::SetFrom(const FrameCamera& camera) {
    camera_ = &camera;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) projection_.m[r][c] = camera.projection[r * 4 + c];
    }
    const float n = camera.nearDistance;
    const float f = camera.farDistance;
    const float span = f - n;
    if (span != 0.0f) {
        projection_.m[2][2] = n / span;
        projection_.m[3][2] = n * f / span;
    }
}

RenderableRenderJob::~RenderableRenderJob() { SetInnerJob(nullptr); }

void RenderableRenderJob::SetInnerJob(RenderJobBase* job) {
    if (job != nullptr) job->AddRef();
    if (inner_ != nullptr) inner_->Release();
    inner_ = job;
}

void RenderableRenderJob::Setup(const PipelineSetupDesc& desc) {
    if (inner_ != nullptr) inner_->Setup(desc);
}

void RenderableRenderJob::Finalize() {
    if (inner_ != nullptr) inner_->Finalize();
}

void RenderableRenderJob::ExecuteShared(RenderView& view) {
    if (auto* world = dynamic_cast<WorldRenderJob*>(inner_)) {
        world->ExecuteShared(view);
    } else if (inner_ != nullptr) {
        inner_->Execute(view);
    }
}

RenderableDrawContext RenderableRenderJob::MakeDrawContext(RenderView& view, ImplGpu::RenderingContextGpu* context,
                                                           RenderCameraProxy& proxy, bool withView) const {
    const uint32_t cameraIndex = cameraMode_ == kNoCamera ? kNoCamera : view.cameraIndex;
    const uint32_t entry = cameraIndex < kCameraEntries ? cameraIndex : 0;
    const FrameCamera& camera = view.frame.cameras[entry];
    const bool hasCamera = camera.farDistance > camera.nearDistance;
    if (hasCamera) proxy.SetFrom(camera);
    return {context, hasCamera ? &proxy : nullptr, cameraIndex, nullptr, 0, view.frame.cameras,
            withView ? &view : nullptr};
}

template <class Visit>
void RenderableRenderJob::ForEachRenderable(const RenderView& view, Visit visit) const {
    RenderScene* scene = view.GetScene();
    const SCRenderable* renderables = scene != nullptr ? scene->Find<SCRenderable>() : nullptr;
    if (renderables == nullptr) return;
    for (RefCountObject* object : renderables->GetGroup(group_)) {
        if (auto* renderable = dynamic_cast<SceneRenderable*>(object)) visit(*renderable);
    }
}

uint32_t RenderableRenderJob::CollectWaitJoints(RenderView& view, wolm::MTSimpleJobJoint** out) {
    RenderCameraProxy proxy;
    const RenderableDrawContext record = MakeDrawContext(view, nullptr, proxy, false);
    uint32_t total = 0;
    ForEachRenderable(view, [&](SceneRenderable& renderable) {
        total += renderable.CollectWaitJoints(record, out != nullptr ? out + total : nullptr);
    });
    return total;
}

void RenderableRenderJob::Execute(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
    RenderBufferSet* buffers = view.manager != nullptr ? view.manager->GetRenderBuffers() : nullptr;
    if (name_ != nullptr && context != nullptr) context->SetMarker(name_);
    if (before_ != nullptr) before_(buffers, context);
    RenderCameraProxy proxy;
    const RenderableDrawContext record = MakeDrawContext(view, context, proxy, true);
    ForEachRenderable(view, [&record](SceneRenderable& renderable) { renderable.Render(record); });
    if (after_ != nullptr) after_(buffers, context);
}

}  // namespace rk::vadrel
