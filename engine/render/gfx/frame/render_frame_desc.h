#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/gfnd/render_view_info.h"

namespace rk::gfx {

// One frame as the graphics object hands it to the rendering engine: up to four views, each
// with its camera, rectangle and render size, then the number of views and the screen colour.
// It lives in the graphics object and is rebuilt in place every frame, so each entry still
// holds last frame's render size when the next frame fills it.
struct RenderFrameDesc {
    static constexpr uint32_t kMaxViews = 4;
    static constexpr uint32_t kAllViewFlags = 0xFFFFFFFFu;

    struct ViewEntry {
        const void* camera;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        uint32_t previousRenderWidth;
        uint32_t previousRenderHeight;
        uint32_t renderWidth;
        uint32_t renderHeight;
        uint32_t viewFlags;
    };

    ViewEntry views[kMaxViews] = {};
    uint32_t viewCount = 0;
    float screenColour[4] = {};  // red, green, blue, alpha

    // Starts a frame of `count` views: the first entry loses its camera and takes all view
    // flags, the tail is cleared. Entries keep their render sizes for the next fill.
    void Reset(uint32_t count);
    // Fills entry `index` from the view's viewport record; the render size is truncated and
    // limited to the render buffers' size (renderWidth x renderHeight).
    void SetView(uint32_t index, const void* camera, const gfnd::RenderViewInfo::Viewport& viewport,
                 uint32_t flags, uint32_t renderWidth, uint32_t renderHeight);
    // Takes the graphics object's colour, stored alpha first, in the frame's order.
    void SetScreenColour(const float alphaRedGreenBlue[4]);
};
static_assert(sizeof(RenderFrameDesc::ViewEntry) == 48);
static_assert(offsetof(RenderFrameDesc::ViewEntry, previousRenderWidth) == 24);
static_assert(offsetof(RenderFrameDesc, viewCount) == 192);
static_assert(sizeof(RenderFrameDesc) == 216);

// Limits a view's render size to the render buffers (compared as floats).
void ClampViewRenderSize(gfnd::RenderViewInfo::Viewport* viewport, uint32_t renderWidth, uint32_t renderHeight);

// Scales x and width by `sx`, y and height by `sy`, render width by `srw` and render height
// by `srh`: what a change of output and render size does to every drawn view.
void ScaleViewport(gfnd::RenderViewInfo::Viewport* viewport, float sx, float sy, float srw, float srh);

}  // namespace rk::gfx
