#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/object/referenced_object.h"
#include "engine/ui/collision/ui_pixel_sampler.h"
#include "engine/ui/collision/ui_point.h"
#include "engine/ui/sprite/orvanite_handle.h"

namespace Orvanite {
class Cast;
}

namespace rk::ui {

class GOCUICollider;

// An axis-aligned rectangle in normalised screen coordinates; empty until points are added.
struct UIRect {
    UIPoint min;
    UIPoint max;
    bool empty = true;

    void Add(UIPoint p);
    // Edges included; an empty rectangle holds no point.
    [[nodiscard]] bool Contains(UIPoint p) const;
};

// One touchable area on screen, owned by a collider and tested by the collision world
// against the pointer in normalised screen coordinates (0 to 1 over the view, y downward).
class UIShape : public rk::fnd::ReferencedObject {
public:
    UIShape(qel::fnd::IAllocator* allocator, uint32_t priority);

    // Refreshes the geometry from what the shape follows; called once a frame.
    virtual void Update() {}
    // Forgets transient state; called when the shape loses the pointer.
    virtual void Reset() {}
    [[nodiscard]] virtual bool HitTest(UIPoint point) const = 0;

    [[nodiscard]] bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] uint32_t GetPriority() const { return priority_; }
    // Chosen by whoever adds the shape, so that an element recognises its own shape.
    [[nodiscard]] uint32_t GetKindId() const { return kindId_; }
    void SetKindId(uint32_t id) { kindId_ = id; }
    [[nodiscard]] GOCUICollider* GetCollider() const { return collider_; }
    void SetCollider(GOCUICollider* collider) { collider_ = collider; }
    // The shape's identity within its collider; the shape itself unless changed.
    [[nodiscard]] const void* GetUserValue() const { return userValue_; }
    void SetUserValue(const void* value) { userValue_ = value; }

    // The outline colour the collision view draws the shape in (R in the lowest byte); 0
    // leaves the view's colour of the shape's kind.
    [[nodiscard]] uint32_t GetDebugColour() const { return debugColour_; }
    void SetDebugColour(uint32_t colour) { debugColour_ = colour; }

    // Shapes are the same when they share the collider and the user value.
    [[nodiscard]] bool IsSame(const UIShape* other) const {
        return other != nullptr && other->collider_ == collider_ && other->userValue_ == userValue_;
    }

private:
    bool enabled_ = true;
    uint32_t priority_;
    uint32_t kindId_ = 0;
    GOCUICollider* collider_ = nullptr;
    const void* userValue_;
    uint32_t debugColour_ = 0;
};

// True when p is inside the triangle (a, b, c), edges included, in either winding.
[[nodiscard]] bool IsInTriangle(UIPoint a, UIPoint b, UIPoint c, UIPoint p);

// Where a point of the view (pixels, origin top left) falls on a layout of the given size as
// the layout renderer fits it into the view with its proportions kept: 0 to 1 across the
// layout, outside that on the bars. A layout without a size spans the whole view.
[[nodiscard]] UIPoint ViewToLayout(UIPoint view, uint32_t viewWidth, uint32_t viewHeight, float layoutWidth,
                                   float layoutHeight);

// The quad an image or nine-slice cast is drawn as, in its scene's 0-to-1 coordinates, in
// order around the quad (top-left, bottom-left, bottom-right, top-right); false for other casts
// and casts outside a scene.
bool GetCastQuad(Orvanite::Cast& cast, std::array<UIPoint, 4>* corners);
// True when p is inside the quad whose corners go around it, edges included.
[[nodiscard]] bool IsInQuad(const std::array<UIPoint, 4>& corners, UIPoint p);

// A free polygon, tested as the fan of triangles from its first point.
class PolygonShape final : public UIShape {
public:
    using UIShape::UIShape;

    void SetPoints(const UIPoint* points, uint32_t count);
    [[nodiscard]] bool HitTest(UIPoint point) const override;
    [[nodiscard]] const UIRect& GetBounds() const { return bounds_; }
    [[nodiscard]] const std::vector<UIPoint>& GetPoints() const { return points_; }

private:
    UIRect bounds_;
    std::vector<UIPoint> points_;
};

// The cast a shape follows: a plain pointer, or a handle through the sprite that shows the
// cast, so that the shape loses it with the sprite's project instance and finds it again by
// name after a reload.
class CastFollower {
public:
    explicit CastFollower(Orvanite::Cast* cast) : cast_(cast) {}

    // The cast while it exists.
    [[nodiscard]] Orvanite::Cast* Get() const { return tracked_ ? handle_.Get() : cast_; }
    void Set(Orvanite::Cast* cast);
    void TrackThrough(GOCSprite* sprite);
    // The sprite tracked through, or null.
    [[nodiscard]] GOCSprite* GetSprite() const { return tracked_ ? handle_.GetSprite() : nullptr; }

private:
    Orvanite::Cast* cast_;
    OrvaniteCastHandle handle_;
    bool tracked_ = false;
};

// The on-screen quad of an image or nine-slice cast, re-read every frame where the layout
// renderer draws it.
class CastQuadShape final : public UIShape {
public:
    CastQuadShape(qel::fnd::IAllocator* allocator, uint32_t priority, Orvanite::Cast* cast);

    void Update() override;
    [[nodiscard]] bool HitTest(UIPoint point) const override;

    [[nodiscard]] Orvanite::Cast* GetCast() const { return cast_.Get(); }
    // Forgets the cast: the shape then covers nothing.
    void SetCast(Orvanite::Cast* cast) { cast_.Set(cast); }
    // Reaches the cast through a handle of the sprite that shows it from now on.
    void TrackThrough(GOCSprite* sprite) { cast_.TrackThrough(sprite); }
    [[nodiscard]] const UIRect& GetBounds() const { return bounds_; }
    // Around the quad: top-left, bottom-left, bottom-right, top-right.
    [[nodiscard]] const std::array<UIPoint, 4>& GetCorners() const { return corners_; }

private:
    CastFollower cast_;
    UIRect bounds_;
    std::array<UIPoint, 4> corners_{};
};

class OrvaniteTextureTable;

// A button area that follows an image cast and lets the pointer through where the cast's
// picture is transparent: inside the quad, the texel under the pointer must have its alpha
// (or, for casts drawn from the red channel, its red) above zero. The texel is read through
// the collision world's reader; a cast without a texture, or a texture whose pixels cannot be
// read, is hit anywhere in its bounding rectangle.
class CastButtonShape final : public UIShape {
public:
    static constexpr uint32_t kChannelRed = 0;
    static constexpr uint32_t kChannelAlpha = 3;

    CastButtonShape(qel::fnd::IAllocator* allocator, uint32_t priority);

    // The reader (not owned; null reads through the collider's world) and the cast; the shape
    // is updated at once.
    void SetCast(const UIPixelSampleShader* reader, Orvanite::Cast* cast);
    void TrackThrough(GOCSprite* sprite) { cast_.TrackThrough(sprite); }
    // The texture tables of a cast shown without a sprite, by texture-list index (not owned).
    void SetTextureTables(const std::vector<const OrvaniteTextureTable*>* tables) { tables_ = tables; }

    void Update() override;
    void Reset() override { sampler_.Reset(); }
    [[nodiscard]] bool HitTest(UIPoint point) const override;

    [[nodiscard]] Orvanite::Cast* GetCast() const { return cast_.Get(); }
    [[nodiscard]] const UIRect& GetBounds() const { return bounds_; }
    [[nodiscard]] const platform::gpu::ShaderResourceView* GetTexture() const { return texture_; }
    [[nodiscard]] uint32_t GetChannel() const { return channel_; }

private:
    void Clear();
    void ReadTexture(const Orvanite::Cast& cast);
    [[nodiscard]] const std::vector<const OrvaniteTextureTable*>* Tables() const;
    [[nodiscard]] const UIPixelSampleShader* Reader() const;

    CastFollower cast_{nullptr};
    const UIPixelSampleShader* reader_ = nullptr;
    const std::vector<const OrvaniteTextureTable*>* tables_ = nullptr;
    const platform::gpu::ShaderResourceView* texture_ = nullptr;
    // Answers lag a sample behind: the sampler keeps its state across const hit tests.
    mutable UIPixelSampler sampler_;
    UIRect bounds_;
    // Around the quad: top-left, bottom-left, bottom-right, top-right.
    std::array<UIPoint, 4> corners_{};
    // Texture coordinates at the top-left and the bottom-right corner.
    std::array<float, 2> uvTopLeft_{};
    std::array<float, 2> uvBottomRight_{};
    uint32_t channel_ = kChannelAlpha;
};

}  // namespace rk::ui
