#include "engine/ui/collision/ui_shape.h"

#include <algorithm>

#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace rk::ui {
namespace {

constexpr uint32_t kPolygonMinPoints = 3;
// An edge shorter than this (squared, in screen fractions) makes a quad too thin to sample.
constexpr float kMinEdgeSquared = 1e-6f;
// Images drawn with both crop slots and without the alpha mode mask with the red channel.
constexpr uint32_t kImageRedChannelBits = 0x1800u;
constexpr uint32_t kImageAlphaModeBit = 0x20000000u;

float Dot(UIPoint a, UIPoint b) { return a.x * b.x + a.y * b.y; }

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

void CastFollower::Set(Orvanite::Cast* cast) {
    cast_ = cast;
    if (tracked_) handle_.Bind(cast);
}

void CastFollower::TrackThrough(GOCSprite* sprite) {
    handle_.Assign(cast_, sprite);
    tracked_ = sprite != nullptr;
    if (tracked_) cast_ = nullptr;
}

CastQuadShape::CastQuadShape(qel::fnd::IAllocator* allocator, uint32_t priority, Orvanite::Cast* cast)
    : UIShape(allocator, priority), cast_(cast) {
    Update();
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

CastButtonShape::CastButtonShape(qel::fnd::IAllocator* allocator, uint32_t priority) : UIShape(allocator, priority) {}

void CastButtonShape::SetCast(const UIPixelSampleShader* reader, Orvanite::Cast* cast) {
    reader_ = reader;
    cast_.Set(cast);
    Update();
}

void CastButtonShape::Clear() {
    bounds_ = {};
    texture_ = nullptr;
}

const std::vector<const OrvaniteTextureTable*>* CastButtonShape::Tables() const {
    const GOCSprite* sprite = cast_.GetSprite();
    if (sprite != nullptr && sprite->GetProjectInstance() != nullptr) return &sprite->GetProjectInstance()->tableList;
    return tables_;
}

void CastButtonShape::Update() {
    Orvanite::Cast* cast = GetCast();
    std::array<UIPoint, 4> corners{};
    if (cast == nullptr || cast->GetKind() != Orvanite::kCastKindImage || !GetCastQuad(*cast, &corners)) {
        Clear();
        return;
    }
    corners_ = corners;
    bounds_ = {};
    for (const UIPoint& corner : corners_) bounds_.Add(corner);
    ReadTexture(*cast);
}

void CastButtonShape::ReadTexture(const Orvanite::Cast& cast) {
    texture_ = nullptr;
    const auto* tables = Tables();
    if (tables == nullptr || cast.GetDrawRecords().empty()) return;
    const Orvanite::DrawRecord& record = cast.GetDrawRecords().front();
    const Orvanite::DrawRecord::TextureSlot& slot = record.slots[0];
    if (slot.list < 0 || slot.texture < 0 || static_cast<size_t>(slot.list) >= tables->size()) return;
    const OrvaniteTextureTable* table = (*tables)[static_cast<size_t>(slot.list)];
    if (table == nullptr) return;
    texture_ = table->GetTexture(static_cast<uint32_t>(slot.texture));
    // Drawn quads list their texture coordinates top-left, bottom-left, top-right, bottom-right.
    uvTopLeft_ = slot.uv[0];
    uvBottomRight_ = slot.uv[3];
    const bool red = (record.flags & kImageRedChannelBits) == kImageRedChannelBits && (record.flags & kImageAlphaModeBit) == 0;
    channel_ = red ? kChannelRed : kChannelAlpha;
}

const UIPixelSampleShader* CastButtonShape::Reader() const {
    if (reader_ != nullptr) return reader_;
    const GOCUICollider* collider = GetCollider();
    return collider != nullptr && collider->GetWorld() != nullptr ? &collider->GetWorld()->GetPixelSampleShader() : nullptr;
}

bool CastButtonShape::HitTest(UIPoint point) const {
    if (!bounds_.Contains(point)) return false;
    const UIPixelSampleShader* reader = Reader();
    if (texture_ == nullptr || reader == nullptr) return true;
    // s runs along the top edge (u), t down the left edge (v).
    const UIPoint down = corners_[1] - corners_[0];
    const UIPoint across = corners_[3] - corners_[0];
    const float downSquared = Dot(down, down);
    const float acrossSquared = Dot(across, across);
    if (downSquared <= kMinEdgeSquared || acrossSquared <= kMinEdgeSquared) return false;
    const UIPoint offset = point - corners_[0];
    const float s = Dot(across, offset) / acrossSquared;
    const float t = Dot(down, offset) / downSquared;
    if (s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f) return false;
    const float u = uvTopLeft_[0] + (uvBottomRight_[0] - uvTopLeft_[0]) * s;
    const float v = uvTopLeft_[1] + (uvBottomRight_[1] - uvTopLeft_[1]) * t;
    std::array<float, 4> colour{};
    if (!sampler_.Sample(*reader, *texture_, u, v, &colour)) return true;
    return colour[channel_] > 0.0f;
}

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
