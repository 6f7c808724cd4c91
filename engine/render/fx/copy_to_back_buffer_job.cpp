#include "engine/render/fx/copy_to_back_buffer_job.h"

#include "engine/render/vadrel/frame/blit_helper.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {
namespace {

constexpr float kHalfTexel = 0.5f;

}  // namespace

bool PlanRectCopy(const uint32_t source[4], const uint32_t destination[4], uint32_t textureWidth,
                  uint32_t textureHeight, RectCopyPlan* plan) {
    if (textureWidth == 0 || textureHeight == 0) {
        return false;
    }
    const float width = static_cast<float>(textureWidth);
    const float height = static_cast<float>(textureHeight);
    plan->viewport[0] = static_cast<float>(destination[0]);
    plan->viewport[1] = static_cast<float>(destination[1]);
    plan->viewport[2] = static_cast<float>(destination[2]) - static_cast<float>(destination[0]);
    plan->viewport[3] = static_cast<float>(destination[3]) - static_cast<float>(destination[1]);
    plan->texcoordRange[0] = static_cast<float>(source[0]) / width;
    plan->texcoordRange[1] = static_cast<float>(source[1]) / height;
    plan->texcoordRange[2] = (static_cast<float>(source[2]) - static_cast<float>(source[0]) - kHalfTexel) / width;
    plan->texcoordRange[3] = (static_cast<float>(source[3]) - static_cast<float>(source[1]) - kHalfTexel) / height;
    return true;
}

bool CopyToBackBufferJob::PlanCopy(const FrameViewRecord& view, uint32_t targetWidth, uint32_t targetHeight,
                                   RectCopyPlan* plan) const {
    const uint32_t source[4] = {0, 0, view.renderWidth, view.renderHeight};
    const uint32_t destination[4] = {view.x, view.y, view.x + view.width, view.y + view.height};
    return PlanRectCopy(source, destination, targetWidth, targetHeight, plan);
}

bool CopyToBackBufferJob::Copy(RenderManagerBase& manager, const FrameViewRecord& view,
                               IRenderResource* backBuffer) const {
    RenderBufferSet* buffers = manager.GetRenderBuffers();
    BlitHelper* copier = manager.GetRectCopy();
    if (buffers == nullptr || copier == nullptr || backBuffer == nullptr || view.width == 0 || view.height == 0) {
        return false;
    }
    const RenderTargetHandle finalPicture(kFinalPictureTarget);
    IRenderResource* source = buffers->GetTable().GetView(finalPicture);
    if (source == nullptr) return false;
    const TexelRect sourceRect{0, 0, view.renderWidth, view.renderHeight};
    const TexelRect destination{view.x, view.y, view.x + view.width, view.y + view.height};
    return copier->BlitInset(manager.GetRenderingContext(), source, backBuffer, sourceRect, destination);
}

}  // namespace rk::vadrel
