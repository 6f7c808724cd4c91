#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/text/tagged_text.h"
#include "engine/ui/text/res_text.h"

namespace rk::font {
class Font;
}

namespace rk::ui {

// A tag listener an application makes for the texts of its screens; a text texture keeps
// the one it was given and hands it on to the next texture of the same text object.
class TextListenerObject : public font::TextListener {};

// A key's text as the text database holds it: not copied, valid while the set stays loaded.
struct UIText {
    static constexpr uint32_t kNotFound = 0xFFFFFFFFu;
    const char16_t* text = nullptr;
    uint32_t length = kNotFound;

    [[nodiscard]] bool Found() const { return text != nullptr; }
};

// How the UI layer reaches the application's texts: a key's text and style, a font by
// name and a tag listener. The base answers from the text database; an application
// derives its own to put its text manager behind some of the lookups.
class UITextInterface {
public:
    static constexpr int32_t kCurrentSet = -1;

    virtual ~UITextInterface() = default;

    // The key's text in the current set.
    [[nodiscard]] virtual UIText GetText(std::string_view key);
    // The key's text in set `set` (kCurrentSet for the current one); a set that does not
    // exist finds nothing.
    [[nodiscard]] virtual UIText GetTextInSet(std::string_view key, int32_t set);
    // The key's cell (its style references among its fields), or null.
    [[nodiscard]] virtual const TextEntry* GetKeyStyleRecord(std::string_view key);
    [[nodiscard]] virtual const TextEntry* GetStyleRecord(std::string_view key, int32_t set);
    [[nodiscard]] virtual font::Font* FindFont(const char* name);
    // The index of the named text set, -1 when there is none of that name.
    [[nodiscard]] virtual int32_t FindTextSet(std::string_view name);
    // A font style by name in a set, read into `out`; false when the set has none.
    virtual bool GetFontStyle(std::string_view name, int32_t set, FontStyleValues* out);
    // A layout style by name in a set, read into `out`; false when the set has none.
    virtual bool GetLayoutStyle(std::string_view name, int32_t set, LayoutStyleValues* out);
    [[nodiscard]] virtual std::shared_ptr<TextListenerObject> CreateTextListener() = 0;
};

}  // namespace rk::ui
