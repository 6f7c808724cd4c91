#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rk::ui {

// Inline tags of UI texts: a unit U+E000..U+EFFF heads a tag; bits 0-3 its kind, bit 4 "no
// payload", bits 5-11 the payload length in units that follow it.
[[nodiscard]] constexpr bool IsTextTag(char16_t c) { return c >= 0xE000 && c <= 0xEFFF; }
[[nodiscard]] constexpr uint32_t GetTagKind(char16_t c) { return c & 0xF; }
[[nodiscard]] constexpr bool HasNoTagPayload(char16_t c) { return (c & 0x10) != 0; }
[[nodiscard]] constexpr uint32_t GetTagPayloadLength(char16_t c) { return HasNoTagPayload(c) ? 0 : (c >> 5) & 0x7F; }
[[nodiscard]] constexpr char16_t MakeTextTag(uint32_t kind, uint32_t payloadLength) {
    return static_cast<char16_t>(0xE000 | (kind & 0xF) | ((payloadLength & 0x7F) << 5));
}
inline constexpr uint32_t kTagVariable = 1;
inline constexpr uint32_t kTagIcon = 4;
inline constexpr uint32_t kTagLayoutVariable = 5;

// Walks a text by character, or by character and whole tag. The position is null at the
// end; a tag whose payload runs past the end ends the walk.
class TextCursor {
public:
    TextCursor() = default;
    TextCursor(const char16_t* text, size_t length, bool visitTags);

    [[nodiscard]] const char16_t* Position() const { return position_; }
    [[nodiscard]] bool AtEnd() const { return position_ == nullptr; }
    void Next();

private:
    void SkipTags();
    void Step(const char16_t* to);

    const char16_t* position_ = nullptr;
    const char16_t* end_ = nullptr;
    bool visitTags_ = false;
};

// The units one past a tag.
[[nodiscard]] const char16_t* NextAfterTag(const char16_t* tag);

// A source of variable values by name.
class TextVariableSource {
public:
    virtual ~TextVariableSource() = default;
    // The source that holds the name, or null.
    [[nodiscard]] virtual TextVariableSource* Find(std::string_view name) = 0;
    virtual bool GetValue(std::string_view name, std::u16string* out) = 0;
    // The text with every variable tag replaced by its value; values are expanded in turn,
    // down to kMaxExpandDepth: a value that (through others) names itself stops there and
    // its innermost tag vanishes.
    void Expand(std::u16string_view text, std::u16string* out);
    // Expand of the current language's text of a key (nothing when the key is missing).
    void ExpandKey(std::string_view key, std::u16string* out);

    static constexpr int32_t kMaxExpandDepth = 8;

private:
    void ExpandAt(std::u16string_view text, std::u16string* out, int32_t depth);
};

// Variables set by name: literal texts or text-database keys.
class TextVariables final : public TextVariableSource {
public:
    void SetKey(std::string_view name, std::string_view key);
    void SetUtf8Text(std::string_view name, const char* text);
    void SetText(std::string_view name, std::u16string_view text);
    void Remove(std::string_view name);
    void Clear();

    TextVariableSource* Find(std::string_view name) override;
    bool GetValue(std::string_view name, std::u16string* out) override;

private:
    struct Variable {
        bool isKey = false;
        std::string key;
        std::u16string text;
    };
    Variable& Obtain(std::string_view name);

    std::unordered_map<std::string, Variable> variables_;
};

// Sources asked in order; the first that holds a name answers.
class TextVariableChain final : public TextVariableSource {
public:
    void Add(std::shared_ptr<TextVariableSource> source) { members_.push_back(std::move(source)); }
    void Remove(const TextVariableSource* source);

    TextVariableSource* Find(std::string_view name) override;
    bool GetValue(std::string_view name, std::u16string* out) override;

private:
    std::vector<std::shared_ptr<TextVariableSource>> members_;
};

}  // namespace rk::ui
