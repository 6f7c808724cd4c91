#include "engine/ui/collision/ui_shape.h"

#include <algorithm>

#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"

namespace rk::ui {
namespace {

constexpr uint32_t kPolygonMinPoints = 3;

float Cross(UIPoint edgeStart, UIPoint edgeEnd, UIPoint p) {
    const UIPoint edge = edgeEnd - edgeStart;
    const UIPoint offset = p - edgeStart;
    return edge.x * offset.y - edge.y * offset.x;
}

// Where a cast corner is on screen, as the layout renderer draws it: a 3D layer through its
// scene's camera (clip x and y from -1 to 1, y up), a 2D layer in the scene's own units with
// the origin at the top left.
UIPoint ToNormalised(const Orvanite::Layer& layer, const Orvanite::Scene& scene, const std::array<float, 4>& corner) {
    if (layer.Is3D()) {
        const auto clip = scene.GetCameraObject().WorldToClip({corner[0], corner[1], corner[2]});
        return {(clip[0] + 1.0f) * 0.5f, (1.0f - clip[1]) * 0.5f};
    }
    const float width = scene.GetWidth();
    const float height = scene.GetHeight();
    if (width <= 0.0f || height <= 0.0f) return {};
    return {corner[0] / width, corner[1] / height};
}

}  // namespace

void UIRect::Add(UIPoint p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

bool UIRect::Contains(UIPoint p) const { return !empty && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

UIShape::UIShape(qel::fnd::IAllocator* allocator, uint32_t priority)
    : ReferencedObject(allocator), priority_(priority), userValue_(this) {}

bool IsInTriangle(UIPoint a, UIPoint b, UIPoint c, UIPoint p) {
    const float ab = Cross(a, b, p);
    const float bc = Cross(b, c, p);
    const float ca = Cross(c, a, p);
    return (ab >= 0.0f && bc >= 0.0f && ca >= 0.0f) || (ab <= 0.0f && bc <= 0.0f && ca <= 0.0f);
}

void PolygonShape::SetPoints(const UIPoint* points, uint32_t count) {
    points_.assign(points, points + count);
    bounds_ = {};
    for (const UIPoint& p : points_) bounds_.Add(p);
}

bool PolygonShape::HitTest(UIPoint point) const {
    if (points_.size() < kPolygonMinPoints || !bounds_.Contains(point)) return false;
    for (size_t i = 2; i < points_.size(); ++i) {
        if (IsInTriangle(points_[0], points_[i - 1], points_[i], point)) return true;
    }
    return false;
}

CastQuadShape::CastQuadShape(qel::fnd::IAllocator* allocator, uint32_t priority, Orvanite::Cast* cast)
    : UIShape(allocator, priority), cast_(cast) {
    Update();
}

void CastQuadShape::SetCast(Orvanite::Cast* cast) {
    cast_ = cast;
    if (tracked_) handle_.Bind(cast);
}

void CastQuadShape::TrackThrough(GOCSprite* sprite) {
    handle_.Assign(cast_, sprite);
    tracked_ = sprite != nullptr;
    if (tracked_) cast_ = nullptr;
}

void CastQuadShape::Update() {
    Orvanite::Cast* cast = GetCast();
    if (cast == nullptr) {
        bounds_ = {};
        return;
    }
    std::array<UIPoint, 4> corners{};
    if (!GetCastQuad(*cast, &corners)) return;
    corners_ = corners;
    bounds_ = {};
    for (const UIPoint& corner : corners_) bounds_.Add(corner);
}

bool CastQuadShape::HitTest(UIPoint point) const { return bounds_.Contains(point) && IsInQuad(corners_, point); }

UIPoint ViewToLayout(UIPoint view, uint32_t viewWidth, uint32_t viewHeight, float layoutWidth, float layoutHeight) {
    const Orvanite::ScreenRect fitted = Orvanite::FitToScreen(viewWidth, viewHeight, layoutWidth, layoutHeight);
    const std::array<float, 2> inLayout = Orvanite::ScreenToFitted(fitted, view.x, view.y);
    return {inLayout[0], inLayout[1]};
}

bool GetCastQuad(Orvanite::Cast& cast, std::array<UIPoint, 4>* corners) {
    const uint32_t kind = cast.GetKind();
    if (kind != Orvanite::kCastKindImage && kind != Orvanite::kCastKindSlice) return false;
    Orvanite::Scene* scene = cast.GetLayer() != nullptr ? cast.GetLayer()->GetScene() : nullptr;
    std::array<std::array<float, 4>, 4> world{};
    if (scene == nullptr || !cast.GetCorners(&world)) return false;
    // Drawn quads list their corners top-left, bottom-left, top-right, bottom-right; the
    // triangle test wants them in order around the quad.
    constexpr size_t kAround[4] = {0, 1, 3, 2};
    for (size_t i = 0; i < 4; ++i) (*corners)[i] = ToNormalised(*cast.GetLayer(), *scene, world[kAround[i]]);
    return true;
}

bool IsInQuad(const std::array<UIPoint, 4>& corners, UIPoint p) {
    return IsInTriangle(corners[0], corners[1], corners[2], p) || IsInTriangle(corners[0], corners[2], corners[3], p);
}

}  // namespace rk::ui
