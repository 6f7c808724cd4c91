#pragma once

#include "engine/ui/orvanite/draw_interface.h"

namespace rk::ui {

class TextObject;

// Draws a text object's text where its cast stands, in place of the cast's own quad: the
// decorated image when the text has a decoration, else the published glyph quads.
class TextCastDrawHook final : public Orvanite::CastDrawHook {
public:
    explicit TextCastDrawHook(TextObject& owner) : owner_(owner) {}
    void AfterDraw(const Orvanite::Cast& cast, Orvanite::DrawInterface& draw, void* context) override;
    void BeforeChildren(const Orvanite::Cast& cast, Orvanite::DrawInterface& draw, void* context) override;

    bool visible = false;
    // Off: the text is put on whole drawn pixels.
    bool smoothPosition = false;

private:
    void OnDraw(const Orvanite::Cast& cast, Orvanite::DrawInterface& draw) const;

    TextObject& owner_;
};

}  // namespace rk::ui
