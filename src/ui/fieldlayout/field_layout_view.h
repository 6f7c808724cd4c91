#pragma once
#include <cstdint>
#include <string_view>

#include "src/ui/fieldlayout/field_layout_rules.h"

namespace app::ui::fieldlayout {

// The cast whose position is a layer's anchor.
inline constexpr const char* kPositionCast = "pos";

// The layers of a field layout's sprites, addressed by (sprite, layer id), as the layout
// drives them. The layout's sprites fill it; a lookup that finds no layer or cast does
// nothing, as a layout file without that name would.
class FieldLayoutView {
public:
    virtual ~FieldLayoutView() = default;
    [[nodiscard]] virtual bool HasLayer(uint32_t sprite, uint32_t id) const = 0;
    virtual void SetVisible(uint32_t sprite, uint32_t id, bool visible) = 0;
    [[nodiscard]] virtual bool IsVisible(uint32_t sprite, uint32_t id) const = 0;
    virtual void Play(uint32_t sprite, uint32_t id, std::string_view animation) = 0;
    // Takes an animation's values at its first frame without making it current.
    virtual void ApplyPattern(uint32_t sprite, uint32_t id, std::string_view animation) = 0;
    virtual void SetCastVisible(uint32_t sprite, uint32_t id, std::string_view cast, bool visible) = 0;
    virtual void SetCastText(uint32_t sprite, uint32_t id, std::string_view cast, std::string_view text) = 0;
    virtual void SetCastCrop(uint32_t sprite, uint32_t id, std::string_view cast, int32_t crop) = 0;
    [[nodiscard]] virtual FollowPosition GetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast) const = 0;
    // The layer's "pos" cast follows this position each frame; null lets it go.
    virtual void SetFollowPosition(uint32_t sprite, uint32_t id, const FollowPosition* position) = 0;
    // The "pos" cast's turn about the screen axis (radians) and horizontal scale.
    void SetFrameTurn(uint32_t sprite, uint32_t id, float rotation, float scaleX) {
        SetCastTurn(sprite, id, kPositionCast, rotation, scaleX);
    }
    // A cast of the layer's top level moved at once to a position in the follow's units, and a
    // cast's turn and horizontal scale.
    virtual void SetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast, const FollowPosition& position) = 0;
    virtual void SetCastTurn(uint32_t sprite, uint32_t id, std::string_view cast, float rotation, float scaleX) = 0;
    // A cast's scale on both axes. Only the layouts whose fields change size use it; a view
    // whose casts never scale may leave it.
    virtual void SetCastScale(uint32_t /*sprite*/, uint32_t /*id*/, std::string_view /*cast*/, float /*x*/,
                              float /*y*/) {}
    // The draw priority of every scene a sprite's layers are in (higher draws later). Only the
    // layouts whose sprites change places use it.
    virtual void SetDrawPriority(uint32_t /*sprite*/, uint8_t /*priority*/) {}
};

}  // namespace app::ui::fieldlayout
