#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object/referenced_object.h"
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

// One piece of a tagged text as the parser reads it. Runs and rubies carry text (a ruby its
// base text and its ruby text); colour, size and spacing elements carry their value; objects
// and variables their name; a variable the elements its value parsed into.
struct TaggedElement {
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
    std::vector<TaggedElement> children;
};

class TextElement;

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

// A laid-out piece of a text: the style in force where it stands, its own data and, once
// laid out, the character box it occupies. Drawing asks it for its decoration item.
class TextElement : public fnd::ReferencedObject {
public:
    TextElement(qel::fnd::IAllocator* allocator, TextElementKind kind) : fnd::ReferencedObject(allocator), kind_(kind) {}

    // Copies the element's style into the record, then lets the element draw its item.
    // False when it emitted nothing.
    static bool Emit(const TextElement& element, CharacterRecord* record);
    // Fills the record with the element's item; false, nothing filled, for none.
    virtual bool Draw(CharacterRecord* record) const;

    [[nodiscard]] TextElementKind GetKind() const { return kind_; }
    void SetStyle(const TextStyle& style) { style_ = style; }
    [[nodiscard]] const TextStyle& GetStyle() const { return style_; }
    // The box the element was laid out in and the index of its line; null: not laid out.
    void SetBox(const TextCharBox* box, uint32_t line) {
        box_ = box;
        line_ = line;
    }
    [[nodiscard]] const TextCharBox* GetBox() const { return box_; }

protected:
    // The box's place on its line's origin, with the record's common part filled.
    [[nodiscard]] QuadPoint Place(CharacterRecord* record) const;

private:
    TextElementKind kind_;
    TextStyle style_;
    const TextCharBox* box_ = nullptr;
    uint32_t line_ = 0;
};

// A run of text (kind 0), or another kind that carries text. Its text is always
// zero-terminated.
class TextRunElement final : public TextElement {
public:
    explicit TextRunElement(qel::fnd::IAllocator* allocator) : TextElement(allocator, TextElementKind::kTextRun) {}
    TextRunElement(qel::fnd::IAllocator* allocator, TextElementKind kind) : TextElement(allocator, kind) {}

    // Null leaves the text empty.
    void SetText(const char16_t* text) { text_ = text != nullptr ? text : u""; }
    [[nodiscard]] const char16_t* GetText() const { return text_.c_str(); }
    bool Draw(CharacterRecord* record) const override;

private:
    std::u16string text_;
};

// A base text with a ruby text above it.
class RubyElement final : public TextElement {
public:
    explicit RubyElement(qel::fnd::IAllocator* allocator) : TextElement(allocator, TextElementKind::kRuby) {}

    // Null leaves a text empty.
    void SetRubyText(const char16_t* base, const char16_t* ruby) {
        base_ = base != nullptr ? base : u"";
        ruby_ = ruby != nullptr ? ruby : u"";
    }
    void SetBaseSize(float width, float height) {
        baseWidth_ = width;
        baseHeight_ = height;
    }
    void SetRubySize(float width, float height) {
        rubyWidth_ = width;
        rubyHeight_ = height;
    }
    void SetRubyGap(float gap) { rubyGap_ = gap; }
    [[nodiscard]] const char16_t* GetBaseText() const { return base_.c_str(); }
    [[nodiscard]] const char16_t* GetRubyText() const { return ruby_.c_str(); }
    bool Draw(CharacterRecord* record) const override;

private:
    std::u16string base_;
    std::u16string ruby_;
    float baseWidth_ = 0.0f;
    float baseHeight_ = 0.0f;
    float rubyWidth_ = 0.0f;
    float rubyHeight_ = 0.0f;
    float rubyGap_ = 0.0f;
};

// A value under a name (a named colour).
class NamedValueElement final : public TextElement {
public:
    explicit NamedValueElement(qel::fnd::IAllocator* allocator) : TextElement(allocator, TextElementKind::kColor) {}
    void Set(uint32_t value, std::string_view name) {
        value_ = value;
        name_ = name;
    }
    [[nodiscard]] uint32_t GetValue() const { return value_; }
    [[nodiscard]] const std::string& GetName() const { return name_; }

private:
    uint32_t value_ = 0;
    std::string name_;
};

// A single 32-bit value: a character size (kind 3) or a letter spacing (kind 9).
class ValueElement final : public TextElement {
public:
    ValueElement(qel::fnd::IAllocator* allocator, TextElementKind kind) : TextElement(allocator, kind) {}
    void SetValue(float value) { value_ = value; }
    [[nodiscard]] float GetValue() const { return value_; }

private:
    float value_ = 0.0f;
};

// What an inline image shows; zero until the font chooser knows the image.
struct TextImageRecord {
    float width = 0.0f;
    float height = 0.0f;
};

// An inline image by name, drawn by its owner from the element's rectangle.
class ImageElement final : public TextElement {
public:
    explicit ImageElement(qel::fnd::IAllocator* allocator) : TextElement(allocator, TextElementKind::kInlineObject) {}
    void SetName(std::string_view name) { name_ = name; }
    [[nodiscard]] const std::string& GetName() const { return name_; }
    void ClearImage() {
        offsetX_ = offsetY_ = 0.0f;
        image_ = {};
        hasImage_ = false;
    }
    void SetImage(float offsetX, float offsetY, const TextImageRecord& image) {
        offsetX_ = offsetX;
        offsetY_ = offsetY;
        image_ = image;
        hasImage_ = true;
    }
    [[nodiscard]] bool HasImage() const { return hasImage_; }
    [[nodiscard]] const TextImageRecord& GetImage() const { return image_; }
    bool Draw(CharacterRecord* record) const override;

private:
    std::string name_;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    TextImageRecord image_;
    bool hasImage_ = false;
};

// A name (a text variable) and the elements its value stands for.
class NameElement final : public TextElement {
public:
    explicit NameElement(qel::fnd::IAllocator* allocator) : TextElement(allocator, TextElementKind::kTextVariable) {}
    void SetName(std::string_view name) { name_ = name; }
    [[nodiscard]] const std::string& GetName() const { return name_; }
    [[nodiscard]] std::vector<TaggedElement>& GetElements() { return elements_; }

private:
    std::string name_;
    std::vector<TaggedElement> elements_;
};

// The element object of a parsed element, with one reference for the caller; null without
// memory.
[[nodiscard]] TextElement* MakeTextElement(qel::fnd::IAllocator* allocator, const TaggedElement& parsed);

}  // namespace rk::font
