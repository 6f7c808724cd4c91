#include "engine/render/vadrel/frame/frame_buffer_capture_job.h"

#include <vector>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/resource/occlusion_buffer.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "platform/gpu/gpu_types.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kOcclusionPitch = kOcclusionWidth * 4;

}  // namespace

void FrameBufferCaptureParamBuildJob::BuildParameters(CaptureParameterRequest& request, const RenderView& view,
                                                      uint32_t index) const {
    (void)view;
    if (index != captureIndex_ || buffers_ == nullptr) return;
    if (const RenderTargetTable::KeyedTarget* target = buffers_->GetTable().FindKeyedTarget(kKey)) {
        request.texture = target->view;
    }
}

FrameBufferCaptureJob::~FrameBufferCaptureJob() { FrameBufferCaptureJob::Finalize(); }

void FrameBufferCaptureJob::Setup(const PipelineSetupDesc& desc) {
    Finalize();
    key_ = FrameBufferCaptureParamBuildJob::kKey;
    buffers_ = desc.renderBuffers;
    if (buffers_ != nullptr) sourceSlot_ = buffers_->GetTable().GetMainColorIndex();
    provider_ = new FrameBufferCaptureParamBuildJob(this, captureIndex_, buffers_);
    if (provider_ != nullptr) provider_->AddRef();
    if (auto* pipeline = dynamic_cast<WorldRenderingPipeline*>(desc.pipeline)) pipeline->AddParameterProvider(provider_);
    if (buffers_ != nullptr && desc.device != nullptr) {
        (void)buffers_->GetTable().EnsureKeyedTarget(desc.device, key_, RenderTargetHandle(sourceSlot_));
    }
}

void FrameBufferCaptureJob::Finalize() {
    if (provider_ != nullptr) provider_->Release();
    provider_ = nullptr;
    buffers_ = nullptr;
}

void FrameBufferCaptureJob::Execute(RenderView& view) {
    if (buffers_ == nullptr || view.manager == nullptr) return;
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    const RenderTargetTable::KeyedTarget* target = buffers_->GetTable().FindKeyedTarget(key_);
    IRenderResource* source = buffers_->GetTable().Get(RenderTargetHandle(sourceSlot_));
    if (context == nullptr || target == nullptr || source == nullptr) return;
    (void)context->CopyTarget(source, 0, target->texture, 0);
}

bool OcclusionCullingViewJob::ConvertBuffer(const OcclusionBuffer& buffer, uint32_t* pixels) {
    if (!buffer.HasDepth()) return false;
    return buffer.DrawDebugImage(pixels, kOcclusionPitch, 0, 0, kOcclusionWidth, kOcclusionHeight, kEmptyColour);
}

void OcclusionCullingViewJob::Execute(RenderView& view) {
    if (view.fx == nullptr || !view.fx->GetSwitches().debugEnableOcclusionCullingView || view.gatherer == nullptr) return;
    ImplGpu::RenderingContextGpu* context = view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
    if (context == nullptr || view.outputTarget == nullptr) return;
    const uint32_t views = std::min<uint32_t>(view.frame.cameraCount * cullViewsPerCamera_, kGatherMaxCullViews);
    std::vector<uint32_t> pixels(static_cast<size_t>(kOcclusionWidth) * kOcclusionHeight);
    for (uint32_t i = 0; i < views; ++i) {
        const OcclusionBuffer* buffer = view.gatherer->GetOcclusionBuffer(i);
        if (buffer == nullptr || !ConvertBuffer(*buffer, pixels.data())) continue;
        uint32_t x = 0;
        uint32_t y = 0;
        TilePosition(i, &x, &y);
        platform::gpu::Box box;
        box.left = x;
        box.top = y;
        box.right = x + kOcclusionWidth;
        box.bottom = y + kOcclusionHeight;
        box.back = 1;
        context->UpdateSubresource(view.outputTarget, 0, &box, pixels.data(), kOcclusionPitch, 0);
    }
}

}  // namespace rk::vadrel
