#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/text/glyph_request_handle.h"
#include "engine/text/glyph_set.h"

namespace Orvanite {
class Project;
}

namespace rk::font {
class Font;
}

namespace rk::ui {

class UITextInterface;

// Puts every drawn unit of the text (tags skipped with their payloads, line feeds left out)
// at the size into the first of the sets whose font has a glyph for it.
void CollectDrawnGlyphs(std::u16string_view text, uint16_t pixelSize, std::vector<font::GlyphSet>& sets);

// Builds the glyphs a layout's texts need before they are first drawn, so that a screen's
// texts show on its first frame: the characters of every text at its size, gathered into one
// glyph set per font, then requested from the fonts.
class GlyphWarmUp {
public:
    // Fonts that are not scalable are passed over.
    void Add(const std::vector<font::Font*>& fonts, uint16_t pixelSize, std::u16string_view text);
    // One request per font that got characters.
    [[nodiscard]] std::vector<font::GlyphRequestHandle> Request();
    [[nodiscard]] const std::vector<font::GlyphSet>& GetSets() const { return sets_; }

    // Every text cast of the project ("TEXT" user data naming a key): the key's text in the
    // fonts and at the size the cast draws it with (its font style, "FONT" and "FONT_SIZE",
    // as a text object reads them), in the pixels it is drawn at on the current screen.
    void AddProject(const std::shared_ptr<UITextInterface>& texts, const Orvanite::Project& project);

private:
    [[nodiscard]] font::GlyphSet& SetOf(font::ScalableFont* font);

    std::vector<font::GlyphSet> sets_;
};

}  // namespace rk::ui
