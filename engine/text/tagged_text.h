#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/text_element.h"
#include "engine/text/text_style.h"

namespace rk::font {

// Inline tags are private-use units U+E000..U+EFFF: bits 0-3 the tag type, bit 4 a closing
// tag, bits 5-11 the payload length (for length-prefixed payloads).
inline constexpr char16_t kTagFirst = 0xE000;
inline constexpr char16_t kTagLast = 0xEFFF;

enum class TagType : uint8_t {
    kColor = 0,
    kVariable = 1,
    kReserved2 = 2,
    kRuby = 3,
    kCharacterSize = 4,
    kInlineObject = 5,
    kLetterSpacing = 6,
    kReserved7 = 7,
};

[[nodiscard]] constexpr bool IsTagUnit(char16_t c) { return c >= kTagFirst && c <= kTagLast; }
[[nodiscard]] constexpr uint8_t GetTagType(char16_t c) { return static_cast<uint8_t>(c & 0xF); }
[[nodiscard]] constexpr bool IsClosingTag(char16_t c) { return (c & 0x10) != 0; }
[[nodiscard]] constexpr uint32_t GetTagLength(char16_t c) { return (c >> 5) & 0x7F; }
[[nodiscard]] constexpr char16_t MakeTag(TagType type, bool closing, uint32_t length = 0) {
    return static_cast<char16_t>(kTagFirst | static_cast<uint32_t>(type) | (closing ? 0x10u : 0u) |
                                 ((length & 0x7F) << 5));
}

// Units of a tag from its unit to the next character, or 0 when its payload runs past the
// `remaining` units of the text (the tag unit included).
[[nodiscard]] uint32_t MeasureTag(const char16_t* tag, uint32_t remaining);

// Colour payload: the value is the first two units (high, low); further units are the name.
bool ParseColorTagValue(const char16_t* units, uint32_t count, uint32_t* value, std::string* name);

// The running colour, size and spacing while a text is parsed, with a stack for each.
struct TagContext {
    explicit TagContext(const TextStyle& style);

    struct ColorEntry {
        uint32_t color;
        std::string name;
    };
    std::vector<ColorEntry> colors;
    std::vector<float> sizes;
    std::vector<float> spacings;
    ColorEntry currentColor;
    float currentSize;
    float currentSpacing;
};

// Turns a tagged text into a flat element list. The text ends at its terminator or after
// `length` units, whichever comes first; a tag whose payload runs past that end ends it.
// `context` may be null (tags then change no running values).
void ParseTaggedText(const char16_t* text, uint32_t length, std::vector<TaggedElement>* out,
                     TagContext* context);

// Answers the named tags of a text: colour names, inline objects and text variables.
class TextListener {
public:
    struct VariableAnswer {
        std::u16string text;
        bool keepTagState = false;
    };
    virtual ~TextListener() = default;
    virtual bool ResolveColor(const std::string& name, const TextStyle& style, uint32_t* color) {
        (void)name, (void)style, (void)color;
        return false;
    }
    virtual bool ResolveObject(const std::string& name, const TextStyle& style, float* width, float* height) {
        (void)name, (void)style, (void)width, (void)height;
        return false;
    }
    virtual bool ResolveVariable(const std::string& name, const TextStyle& style, VariableAnswer* answer) {
        (void)name, (void)style, (void)answer;
        return false;
    }
    // A font index for the character; 0xFFFFFFFF is the default font.
    virtual uint32_t ChooseFont(char16_t c) {
        (void)c;
        return 0xFFFFFFFFu;
    }
};

// Gives every element the running style and resolves names through the listener (which may
// be null). Variables nest at most kMaxVariableDepth deep: deeper values are dropped. All the
// values of one call together hold at most kMaxVariableUnits text units: a value naming several
// variables would otherwise multiply the text at every level; values past the budget are dropped.
inline constexpr int32_t kMaxVariableDepth = 8;
inline constexpr uint32_t kMaxVariableUnits = 1u << 16;
void ApplyStyles(std::vector<TaggedElement>* elements, const TextStyle& start, TextListener* listener);
// Everything but variables, whose elements take their place when there is a listener.
void FlattenElements(const std::vector<TaggedElement>& elements, bool expandVariables, std::vector<TaggedElement>* out);

// Widths the automatic line break needs.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float MeasureRun(const std::u16string& text, const TextStyle& style) = 0;
    // The index of the first character that no longer fits in `width`.
    virtual int32_t FindBreakIndex(const std::u16string& text, const TextStyle& style, float width) = 0;
};

// Inserts line breaks so that no line is wider than `width` (0 or less: no breaks).
void BreakLines(std::vector<TaggedElement>* elements, float width, uint8_t fittingMode, TextMeasure& measure);

}  // namespace rk::font
