#include "engine/render/gfx/frame/render_frame_desc.h"

#include <algorithm>
#include <iterator>

namespace rk::gfx {
namespace {

constexpr uint32_t kAlpha = 0;
constexpr uint32_t kRed = 1;
constexpr uint32_t kGreen = 2;
constexpr uint32_t kBlue = 3;

}  // namespace

void RenderFrameDesc::Reset(uint32_t count) {
    views[0].camera = nullptr;
    views[0].viewFlags = kAllViewFlags;
    viewCount = std::min(count, kMaxViews);
    std::fill(std::begin(screenColour), std::end(screenColour), 0.0f);
}

void RenderFrameDesc::SetView(uint32_t index, const void* camera, const gfnd::RenderViewInfo::Viewport& viewport,
                              uint32_t flags, uint32_t renderWidth, uint32_t renderHeight) {
    if (index >= kMaxViews) {
        return;
    }
    ViewEntry& entry = views[index];
    entry.camera = camera;
    entry.viewFlags = flags;
    entry.x = static_cast<int32_t>(viewport.x);
    entry.y = static_cast<int32_t>(viewport.y);
    entry.width = static_cast<int32_t>(viewport.width);
    entry.height = static_cast<int32_t>(viewport.height);
    entry.previousRenderWidth = entry.renderWidth;
    entry.previousRenderHeight = entry.renderHeight;
    // A negative size truncates to 0 rather than wrapping to a huge one.
    entry.renderWidth = std::min(renderWidth, static_cast<uint32_t>(std::max(viewport.renderWidth, 0.0f)));
    entry.renderHeight = std::min(renderHeight, static_cast<uint32_t>(std::max(viewport.renderHeight, 0.0f)));
}

void RenderFrameDesc::SetScreenColour(const float alphaRedGreenBlue[4]) {
    screenColour[0] = alphaRedGreenBlue[kRed];
    screenColour[1] = alphaRedGreenBlue[kGreen];
    screenColour[2] = alphaRedGreenBlue[kBlue];
    screenColour[3] = alphaRedGreenBlue[kAlpha];
}

void ClampViewRenderSize(gfnd::RenderViewInfo::Viewport* viewport, uint32_t renderWidth, uint32_t renderHeight) {
    viewport->renderWidth = std::min(viewport->renderWidth, static_cast<float>(renderWidth));
    viewport->renderHeight = std::min(viewport->renderHeight, static_cast<float>(renderHeight));
}

void ScaleViewport(gfnd::RenderViewInfo::Viewport* viewport, float sx, float sy, float srw, float srh) {
    viewport->x *= sx;
    viewport->width *= sx;
    viewport->y *= sy;
    viewport->height *= sy;
    viewport->renderWidth *= srw;
    viewport->renderHeight *= srh;
}

}  // namespace rk::gfx
