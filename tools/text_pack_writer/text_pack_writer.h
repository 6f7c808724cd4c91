#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writers of the text database's resources (text tables, the text project and text metas),
// each the first data block of a BINA container, and of the inline tags UI texts carry.
namespace text_pack_writer {

using Bytes = std::vector<uint8_t>;

// The slots of a layout style, which shares the font style's record shape.
struct LayoutSlotsModel {
    std::optional<uint32_t> alignH;                 // +32
    std::optional<uint32_t> alignV;                 // +40
    std::optional<uint32_t> autoLineBreak;          // +48
    std::optional<uint8_t> fitting;                 // +56
    std::optional<uint8_t> lineInterval;            // +64
    std::optional<std::array<float, 4>> margin;     // +72
    std::optional<uint32_t> useRubyAlignmentV;      // +80
};

// A style record's slots: index 0 is the name; a missing value leaves the slot null.
struct StyleModel {
    std::string name;
    std::optional<std::string> font;          // +8
    std::optional<float> characterSize;       // +16
    std::optional<float> lineSpacing;         // +24
    std::optional<float> characterSpacing;    // +32
    std::optional<uint32_t> color;            // +40, 0xRRGGBBAA
    std::optional<uint32_t> kerning;          // +48
    std::optional<std::string> rubyFont;      // +56
    std::optional<uint32_t> flag;             // +64
    std::optional<float> rubyRatio;           // +72
    std::optional<float> rubyValueA;          // +80
    std::optional<float> rubyValueB;          // +88
    std::optional<uint32_t> oblique;          // +96
    std::optional<int32_t> decorationIndex;   // +104
    // Set for a layout style: its slots are written in place of the font style's above.
    std::optional<LayoutSlotsModel> layout;
};

struct CellModel {
    std::string key;
    std::u16string text;
    std::optional<StyleModel> fontStyle;
    std::optional<StyleModel> layoutStyle;
};

struct TextTableModel {
    uint8_t version = 6;
    uint8_t languageIndex = 0;
    std::string languageName;
    std::vector<CellModel> cells;
};

struct StyleSetModel {
    std::string language;
    std::vector<StyleModel> styles;
};

struct TextProjectModel {
    uint8_t version = 4;
    struct Language {
        std::string name;
        uint16_t index;
    };
    std::vector<Language> languages;
    std::vector<StyleSetModel> fontStyleSets;    // as many as layout sets: the count is shared
    std::vector<StyleSetModel> layoutStyleSets;
};

struct FontEntryModel {
    std::string name;
    std::vector<std::string> members;  // an alias when not empty
    float adjustments[3] = {};
    uint8_t rasterizer = 0;
};

struct IconEntryModel {
    std::string name;
    std::string texture;
    float factors[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    uint8_t flags = 0;
};

struct TextMetaModel {
    uint8_t version = 2;
    std::vector<FontEntryModel> fonts;
    std::vector<IconEntryModel> icons;
};

Bytes WriteTextTable(const TextTableModel& model);
Bytes WriteTextProject(const TextProjectModel& model);
Bytes WriteTextMeta(const TextMetaModel& model);

// Inline tags: the header unit and the payload's units (names one unit per byte).
std::u16string Tag(uint32_t kind, const std::string& payload);
std::u16string VariableTag(const std::string& name);  // expanded before layout
std::u16string IconTag(const std::string& name);

}  // namespace text_pack_writer
