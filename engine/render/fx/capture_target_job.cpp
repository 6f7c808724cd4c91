#include "engine/render/fx/capture_target_job.h"

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/frame_buffer_capture_job.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {

static_assert(CaptureTargetJob::kFirstCaptureKey == FrameBufferCaptureParamBuildJob::kKey,
              "view 0 captures into the frame buffer capture's texture");

void CaptureTargetJob::Setup(const PipelineSetupDesc& desc) {
    buffers_ = desc.renderBuffers;
    if (buffers_ == nullptr || desc.device == nullptr || targetIndex_ == kNoTarget) return;
    (void)buffers_->GetTable().EnsureKeyedTarget(desc.device, GetCaptureKey(), RenderTargetHandle(targetIndex_));
}

void CaptureTargetJob::ExecuteImpl(RenderView& view) {
    (void)view;
    if (buffers_ == nullptr || targetIndex_ == kNoTarget) return;
    const RenderTargetTable& table = buffers_->GetTable();
    const RenderTargetTable::KeyedTarget* capture = table.FindKeyedTarget(GetCaptureKey());
    IRenderResource* source = table.Get(RenderTargetHandle(targetIndex_));
    ImplGpu::RenderingContextGpu* context = buffers_->GetContext();
    if (capture == nullptr || source == nullptr || context == nullptr) return;
    (void)context->CopyTarget(source, 0, capture->texture, 0);
}

}  // namespace rk::vadrel
