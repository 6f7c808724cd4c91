#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rk::font {
class Font;
}

namespace Orvanite {
class Cast;
}

namespace rk::ui {

class DecoManager;

// How one text is set: its fonts, colour, spacing, alignment, fitting, ruby and area. A
// plain record copied by value; the fonts are the font manager's.
struct TextFormat {
    static constexpr int32_t kOwnFontSize = -1;
    static constexpr float kMinimumArea = 8.0f;
    static constexpr uint8_t kFitNone = 0;
    static constexpr uint8_t kFitScale = 1;
    static constexpr uint8_t kFitWidth = 2;
    static constexpr uint8_t kFitScroll = 3;

    std::vector<font::Font*> fonts;
    font::Font* rubyFont = nullptr;
    // Red in the most significant byte, alpha in the least.
    uint32_t color = 0xFFFFFFFFu;
    float lineSpacing = 0.0f;
    float charSpacing = 0.0f;
    uint8_t alignH = 0;  // 0 left, 1 center, 2 right, 3 center-left, 4 center-right
    uint8_t alignV = 0;  // 0 top, 1 middle, 2 bottom
    uint8_t fitting = 0;  // 0 none, 1 scale, 2 width, 3 scroll
    uint8_t lineInterval = 2;  // 0 fixed by the texture, 1 each line, 2 ignore the texture
    uint8_t kerningMode = 1;  // 1 metrics, 2 optical
    uint8_t hasDeco = 0;
    uint8_t kerningSet = 0;
    uint8_t autoLineBreak = 0;
    uint8_t oblique = 0;
    uint8_t rubyEnabled = 0;
    uint8_t useRubyAlignmentV = 0;
    int32_t decoIndex = -1;
    std::array<float, 2> areaOffset{};
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    std::array<float, 4> margin{};
    int32_t fontSize = kOwnFontSize;
    float rubyRatio = 0.4f;
    float rubyValue1 = 0.0f;
    float rubyValue2 = 0.0f;
    // Style names the cast asks for in place of the key's own.
    std::string fontStyle;
    std::string layoutStyle;

    // Margins and the decoration's body take no part (floats compare exactly).
    [[nodiscard]] bool Equals(const TextFormat& other) const;
};

// Finds the fonts of a name: a named font set gives its fonts in order, otherwise the single
// font of that name; fonts not found are left out.
class TextFontResolver {
public:
    virtual ~TextFontResolver() = default;
    virtual void ResolveFontList(std::string_view name, std::vector<font::Font*>* out) const = 0;
};

// The letter feed a cast asks for.
struct TextFeedSettings {
    static constexpr uint8_t kFade = 0;
    static constexpr uint8_t kLetter = 1;
    static constexpr uint8_t kLayer = 2;

    uint8_t mode = kLayer;
    uint8_t bySpeed = 1;
    float value = 20.0f;
    std::string sceneName;
    std::string layerName;
};

// The cast's user data applied to a format, key by key in the order the text object reads
// them; keys that are absent leave their fields as they are. Without a resolver "FONT" is
// ignored; "DECO_INDEX" is taken only when the decoration presets hold that record.
void ApplyCastUserData(const Orvanite::Cast& cast, const TextFontResolver* fonts, const DecoManager* decos,
                       TextFormat* format);

// The parsers of the string keys, on their values.
void ApplyColorValue(std::string_view value, TextFormat* format);
void ApplyAlignmentValue(std::string_view value, TextFormat* format);
void ApplyMarginValue(std::string_view value, TextFormat* format);
void ApplyFittingValue(std::string_view value, TextFormat* format);
void ApplyLineIntervalValue(std::string_view value, TextFormat* format);
void ApplyKerningValue(std::string_view value, TextFormat* format);

// The text area of a cast of this size: each side made positive, at least 8, truncated.
void SetTextArea(float castWidth, float castHeight, TextFormat* format);

// False when the cast has no "FEED" key; for the layer-driven mode also when its scene or
// layer is not in the cast's project.
bool ReadFeedSettings(const Orvanite::Cast& cast, TextFeedSettings* settings);

// Ruby text is kept between 12 and 24 pixels high: the ratio that gives for a character size.
[[nodiscard]] float EffectiveRubyRatio(int32_t fontSize, float rubyRatio);
// The pixel size ruby glyphs are requested at, for a character size in rasterised pixels
// and the scale the text is rasterised at (the 12-to-24 band is in the scene's units).
[[nodiscard]] int32_t RubyGlyphSize(int32_t fontSize, float rubyRatio, float rasterScale = 1.0f);
// Appends the characters of every ruby tag's reading (tag kind 3) in the text, in order.
void CollectRubyCharacters(std::u16string_view text, std::u16string* out);

}  // namespace rk::ui
