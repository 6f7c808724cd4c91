#include "engine/ui/text/ui_text_interface.h"

#include "engine/ui/text/text_app_module.h"

namespace rk::ui {

namespace {

UIText ToUIText(const TextEntry* entry) {
    if (entry == nullptr) return {};
    // An empty cell still counts as found: it has a (zero-length) text.
    static constexpr char16_t kEmpty[] = u"";
    return {entry->text.empty() ? kEmpty : entry->text.data(), static_cast<uint32_t>(entry->text.size())};
}

}  // namespace

UIText UITextInterface::GetText(std::string_view key) { return GetTextInSet(key, kCurrentSet); }

UIText UITextInterface::GetTextInSet(std::string_view key, int32_t set) { return ToUIText(GetStyleRecord(key, set)); }

const TextEntry* UITextInterface::GetKeyStyleRecord(std::string_view key) { return GetStyleRecord(key, kCurrentSet); }

const TextEntry* UITextInterface::GetStyleRecord(std::string_view key, int32_t set) {
    return set == kCurrentSet ? FindTextProject(key) : GetTextCellOfLanguage(key, set);
}

font::Font* UITextInterface::FindFont(const char* name) { return name != nullptr ? rk::ui::FindFont(name) : nullptr; }

int32_t UITextInterface::FindTextSet(std::string_view name) { return GetLanguageIndex(name); }

bool UITextInterface::GetFontStyle(std::string_view name, int32_t set, FontStyleValues* out) {
    const StyleRecord* style = FindFontStyle(name, set);
    if (style == nullptr) return false;
    *out = ReadFontStyle(*style);
    return true;
}

bool UITextInterface::GetLayoutStyle(std::string_view name, int32_t set, LayoutStyleValues* out) {
    const StyleRecord* style = FindLayoutStyle(name, set);
    if (style == nullptr) return false;
    *out = ReadLayoutStyle(*style);
    return true;
}

}  // namespace rk::ui
