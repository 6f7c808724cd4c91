#include "engine/render/fx/resolve_depth_job.h"

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {

void ResolveDepthJob::ExecuteImpl(RenderView& view) {
    if (view.manager == nullptr) return;
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    RenderBufferSet* buffers = view.manager->GetRenderBuffers();
    if (context == nullptr || buffers == nullptr) return;
    RenderTargetTable& table = buffers->GetTable();
    IRenderResource* source = table.GetDepthStencil(RenderTargetHandle(kGBufferDepthTarget));
    IRenderResource* destination = table.GetDepthStencil(RenderTargetHandle(kResolvedDepthTarget));
    if (source == nullptr || destination == nullptr) return;
    context->SetMarker("ResolveDepth");
    (void)context->CopyTarget(source, 0, destination, 0);
    // The half-size depth, from the resolved one, for the effects that work at half size.
    const TargetSize size = table.GetDepthStencilSize(RenderTargetHandle(kResolvedDepthTarget));
    (void)view.manager->DownsampleDepth(context, table.GetDepthStencilView(RenderTargetHandle(kResolvedDepthTarget)),
                                        {0, 0, size.width, size.height}, size.width, size.height,
                                        table.GetDepthStencil(RenderTargetHandle(kHalfSizeDepthTarget)),
                                        {0, 0, size.width / 2, size.height / 2});
}

}  // namespace rk::vadrel
