#pragma once
#include <array>
#include <cstdint>

#include "engine/ui/orvanite/draw_interface.h"

namespace rk::ui {

// A rectangle of a scene's units, origin top left: left, top, right, bottom.
using ClipRect = std::array<float, 4>;

// Clips a cast's children to a rectangle while the layout renderer draws them (the list
// view's clip area, a "mask_" cast's area): the renderer's scissor is pushed before the
// children and taken off after them. Drawn by another draw interface, or with the renderer's
// clipping off, the children draw whole.
class OrvaniteClipHook final : public Orvanite::CastDrawHook {
public:
    // The list view's area: from the cast's world position, `width` x `height` units, each
    // side widened (positive) or narrowed by its offset (left, top, right, bottom).
    static OrvaniteClipHook ForArea(float width, float height, const std::array<int32_t, 4>& offsets);
    // The cast's own area: the quad it is drawn as, or for casts without one its world size
    // placed by its pivot.
    static OrvaniteClipHook ForCast();

    void BeforeChildren(const Orvanite::Cast& cast, Orvanite::DrawInterface& draw, void* context) override;
    void AfterChildren(const Orvanite::Cast& cast, Orvanite::DrawInterface& draw, void* context) override;

    // Where the hook clips the cast's children.
    [[nodiscard]] ClipRect ComputeRect(const Orvanite::Cast& cast) const;

private:
    bool ownArea_ = true;
    float width_ = 0.0f;
    float height_ = 0.0f;
    std::array<int32_t, 4> offsets_{};
    bool pushed_ = false;
};

}  // namespace rk::ui
