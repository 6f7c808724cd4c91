#pragma once
#include <cstdint>

#include "engine/text/scalable_font.h"

namespace rk::font {

// A glyph request queued with a font: the font and the request's id.
struct GlyphRequestHandle {
    ScalableFont* font = nullptr;
    uint32_t id = 0;

    // A handle without a font is ready; otherwise the font's queue has finished the request.
    [[nodiscard]] bool IsReady() const { return font == nullptr || font->IsRequestDone(id); }
};

}  // namespace rk::font
