#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/render_job_base.h"

namespace rk::vadrel {

class IRenderResource;
class RenderManagerBase;

// A view's place in the frame: its rectangle on the back buffer and the size it is
// rendered at.
struct FrameViewRecord {
    uint32_t x;
    uint32_t y;
    uint32_t width;
    uint32_t height;
    uint32_t renderWidth;
    uint32_t renderHeight;
};

// What a rectangle copy draws: the destination viewport and the texture-coordinate
// constants that stretch the source rectangle of a W x H texture over it.
struct RectCopyPlan {
    float viewport[4];       // x, y, width, height
    float texcoordRange[4];  // left / W, top / H, (width - 0.5) / W, (height - 0.5) / H
};

// Source and destination rectangles as left, top, right, bottom. False for an empty
// source texture, which has nothing to copy.
bool PlanRectCopy(const uint32_t source[4], const uint32_t destination[4], uint32_t textureWidth,
                  uint32_t textureHeight, RectCopyPlan* plan);

// Brings a view's final picture, the render-size top-left of the output-size target,
// onto the view's rectangle of the back buffer, scaling render size to output size.
class CopyToBackBufferJob final : public RenderJobBase {
public:
    static constexpr const char* kName = "CopyToBackBufferJob";
    static constexpr uint32_t kTypeId = ClassNameHash("CopyToBackBufferJob");
    static constexpr uint32_t kFinalPictureTarget = 60;

    explicit CopyToBackBufferJob(uint32_t viewIndex) : viewIndex_(viewIndex) {}

    // Whether the job copies for a frame of `viewCount` views at all (and opens its marker).
    [[nodiscard]] bool RunsFor(uint32_t viewCount) const { return viewIndex_ < viewCount; }
    // The copy of the view's picture from the final target of the given size.
    bool PlanCopy(const FrameViewRecord& view, uint32_t targetWidth, uint32_t targetHeight, RectCopyPlan* plan) const;

    // Draws the view's picture from the final target of the manager's render buffers onto
    // its rectangle of `backBuffer`. False when there is nothing to copy or draw with.
    bool Copy(RenderManagerBase& manager, const FrameViewRecord& view, IRenderResource* backBuffer) const;

    [[nodiscard]] uint32_t GetViewIndex() const { return viewIndex_; }
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(CopyToBackBufferJob); }

private:
    uint32_t viewIndex_;
};

}  // namespace rk::vadrel
