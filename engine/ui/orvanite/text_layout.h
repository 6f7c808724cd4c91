#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/orvanite/draw_interface.h"
#include "engine/ui/orvanite/layout_format.h"

namespace Orvanite {

class Cast;

// An image cast's own text, laid out with the bitmap font of glyph crops stored in the
// layout file.
class TextLayout {
public:
    TextLayout(Cast* cast, const ImageRecord* image, const TextRecord* text);

    void SetText(const char* text);
    [[nodiscard]] const char* GetText() const;
    void Rebuild();
    void Draw(DrawInterface& draw, void* context);

    [[nodiscard]] uint32_t GetGlyphCount() const { return glyphCount_; }
    [[nodiscard]] uint32_t GetLineBreaks() const { return lineBreaks_; }
    [[nodiscard]] bool IsReady() const { return ready_; }
    [[nodiscard]] const std::vector<DrawRecord>& GetRecords() const { return records_; }

private:
    struct Glyph {
        bool found = false;
        int16_t list = -1;
        int16_t texture = -1;
        CropRect crop{};
        float width = 0.0f;
        float height = 0.0f;
    };
    [[nodiscard]] Glyph FindGlyph(uint16_t code) const;
    [[nodiscard]] Glyph FirstGlyph() const;
    void Measure();
    // Decodes the character at `at` and moves past it; 0 at the end.
    [[nodiscard]] uint16_t NextCode(size_t* at) const;
    [[nodiscard]] bool IsLineEnd(size_t at) const;

    Cast* cast_;
    const ImageRecord* image_;
    const TextRecord* record_;
    const FontRecord* font_ = nullptr;
    const FontGlyph* glyphs_ = nullptr;
    float usableWidth_ = 0.0f;
    float usableHeight_ = 0.0f;
    uint32_t lineBreaks_ = 0;
    uint32_t glyphCount_ = 0;
    float startX_ = 0.0f;
    float startY_ = 0.0f;
    bool ready_ = false;
    bool hasText_ = false;
    std::string text_;
    std::vector<DrawRecord> records_;
};

// Decodes one UTF-8 character of one to three bytes into a 16-bit code; a lead byte that is
// not a one- or two-byte lead counts as a three-byte lead. A sequence cut short by the
// terminator ends the text there instead of reading past it.
uint16_t DecodeLayoutUtf8(const char* text, size_t length, size_t* at);

}  // namespace Orvanite
