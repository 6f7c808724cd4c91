#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/text_block_layout.h"
#include "engine/text/text_quad_batch.h"
#include "engine/text/text_style.h"

namespace rk::font {

enum class TextElementKind : uint32_t {
    kTextRun = 0,
    kRuby = 1,
    kColor = 2,
    kCharacterSize = 3,
    kInlineObject = 4,
    kTextVariable = 5,
    kLineBreak = 6,
    kGap = 8,
    kLetterSpacing = 9,
};

// One laid-out piece of a tagged text. Runs and rubies carry text (a ruby its base text and
// its ruby text); colour, size and spacing elements carry their value; objects and variables
// their name; a variable the elements its value parsed into.
struct TextElement {
    TextElementKind kind = TextElementKind::kTextRun;
    std::u16string text;
    std::u16string rubyText;
    std::string name;
    uint32_t color = 0;
    float value = 0.0f;
    // The inline object's image size once the font chooser knows it (0 = unknown).
    float width = 0.0f;
    float height = 0.0f;
    bool hasImage = false;
    TextStyle style;
    std::vector<TextElement> children;
};

// Where one laid-out element shows: its rectangle (a ruby's base), a second rectangle (a
// ruby's text), the line it is on and the style it was laid out with.
struct CharacterRecord {
    static constexpr uint8_t kImage = 0x01;

    TextElementKind kind = TextElementKind::kTextRun;
    const TextElement* element = nullptr;
    uint32_t line = 0;
    TextRect boxA;
    TextRect boxB;
    float scale = 1.0f;
    QuadPoint offset{};
    uint8_t flag = 0;
    TextStyle style;
};

// The records of one line, in text order.
struct LineRecord {
    std::vector<CharacterRecord> records;
    [[nodiscard]] const CharacterRecord* GetRecord(uint32_t index) const {
        return index < records.size() ? &records[index] : nullptr;
    }
};

// The tangent of the synthetic italic's slant.
inline constexpr float kItalicSlant = 0.17632699f;

// Fills the record of an element laid out in `box` (on line `line`): a run's box, a ruby's
// base and ruby rectangles, an image's rectangle. False, with nothing filled, for an element
// without a box, an image element without an image and the elements that show nothing.
// `rubyGap` lifts a ruby text off its base.
bool FillCharacterRecord(const TextElement& element, const TextCharBox* box, uint32_t line, float rubyGap,
                         CharacterRecord* out);

}  // namespace rk::font
