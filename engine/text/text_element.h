#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

}  // namespace rk::font
