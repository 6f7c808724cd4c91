#include "engine/ui/render/orvanite_clip_hook.h"

#include <algorithm>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/render/orvanite_renderer.h"

namespace rk::ui {
namespace {

constexpr uint32_t kOwnPivotPoint = 9;
constexpr uint32_t kPivotColumns = 3;

ClipRect QuadBounds(const std::array<std::array<float, 4>, 4>& corners) {
    ClipRect rect{corners[0][0], corners[0][1], corners[0][0], corners[0][1]};
    for (const auto& corner : corners) {
        rect[0] = std::min(rect[0], corner[0]);
        rect[1] = std::min(rect[1], corner[1]);
        rect[2] = std::max(rect[2], corner[0]);
        rect[3] = std::max(rect[3], corner[1]);
    }
    return rect;
}

// A cast without a quad: its world size hung from its world position by its pivot (0 top
// left, 1 top centre, ... 8 bottom right; 9 the cast's own pivot point).
ClipRect PivotArea(Orvanite::Cast& cast) {
    const std::array<float, 3> position = cast.GetWorldPosition();
    const std::array<float, 2> size = cast.GetWorldSize();
    const uint32_t pivot = cast.GetPivotType();
    float left = position[0];
    float top = position[1];
    if (pivot == kOwnPivotPoint) {
        const std::array<float, 2> point = cast.GetPivotPoint();
        left -= point[0];
        top -= point[1];
    } else if (pivot < kOwnPivotPoint) {
        left -= 0.5f * static_cast<float>(pivot % kPivotColumns) * size[0];
        top -= 0.5f * static_cast<float>(pivot / kPivotColumns) * size[1];
    }
    return {left, top, left + size[0], top + size[1]};
}

}  // namespace

OrvaniteClipHook OrvaniteClipHook::ForArea(float width, float height, const std::array<int32_t, 4>& offsets) {
    OrvaniteClipHook hook;
    hook.ownArea_ = false;
    hook.width_ = width;
    hook.height_ = height;
    hook.offsets_ = offsets;
    return hook;
}

OrvaniteClipHook OrvaniteClipHook::ForCast() { return {}; }

ClipRect OrvaniteClipHook::ComputeRect(const Orvanite::Cast& shown) const {
    // The runtime works out world transforms when first asked; asking changes nothing drawn.
    auto& cast = const_cast<Orvanite::Cast&>(shown);
    if (ownArea_) {
        std::array<std::array<float, 4>, 4> corners{};
        return cast.GetCorners(&corners) ? QuadBounds(corners) : PivotArea(cast);
    }
    // The offsets move the left and top sides in and the right and bottom sides out.
    const std::array<float, 3> position = cast.GetWorldPosition();
    const auto offset = [this](size_t side) { return static_cast<float>(offsets_[side]); };
    const float left = position[0] + offset(0);
    const float top = position[1] + offset(1);
    return {left, top, left + width_ - offset(0) + offset(2), top + height_ - offset(1) + offset(3)};
}

void OrvaniteClipHook::BeforeChildren(const Orvanite::Cast& cast, Orvanite::DrawInterface& draw, void*) {
    auto* renderer = dynamic_cast<OrvaniteRenderer*>(&draw);
    pushed_ = renderer != nullptr && renderer->IsClipping();
    if (!pushed_) return;
    const ClipRect rect = ComputeRect(cast);
    renderer->PushScissor(rect[0], rect[1], rect[2], rect[3]);
}

void OrvaniteClipHook::AfterChildren(const Orvanite::Cast&, Orvanite::DrawInterface& draw, void*) {
    if (!pushed_) return;
    pushed_ = false;
    if (auto* renderer = dynamic_cast<OrvaniteRenderer*>(&draw)) renderer->PopScissor();
}

}  // namespace rk::ui
