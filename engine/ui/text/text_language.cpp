#include "engine/ui/text/text_language.h"

namespace rk::ui {

void TextLanguage::Fill(StyleMap& map, const std::vector<StyleRecord>& set) {
    map.clear();
    for (const StyleRecord& style : set) {
        if (const char* name = style.GetName()) {
            map[name] = style;
        }
    }
}

const StyleRecord* TextLanguage::Find(const StyleMap& map, std::string_view name) const {
    std::lock_guard guard(styleLock_);
    const auto found = map.find(std::string(name));
    return found != map.end() ? &found->second : nullptr;
}

const StyleRecord* TextLanguage::FindFontStyle(std::string_view name) const { return Find(fontStyles_, name); }

const StyleRecord* TextLanguage::FindLayoutStyle(std::string_view name) const { return Find(layoutStyles_, name); }

void TextLanguage::SetFontStyles(const std::vector<StyleRecord>& set) {
    std::lock_guard guard(styleLock_);
    Fill(fontStyles_, set);
}

void TextLanguage::SetLayoutStyles(const std::vector<StyleRecord>& set) {
    std::lock_guard guard(styleLock_);
    Fill(layoutStyles_, set);
}

TextLanguage* TextLanguageTable::GetOrCreate(const char* name, uint32_t index) {
    if (name == nullptr || index > kMaxIndex) {
        return nullptr;
    }
    if (languages_.size() <= index) {
        languages_.resize(index + 1);
    }
    if (languages_[index] == nullptr) {
        languages_[index] = std::make_unique<TextLanguage>(name, index);
        byName_.emplace(name, languages_[index].get());
    }
    return languages_[index].get();
}

TextLanguage* TextLanguageTable::GetByIndex(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= languages_.size()) {
        return nullptr;
    }
    return languages_[static_cast<size_t>(index)].get();
}

TextLanguage* TextLanguageTable::FindByName(std::string_view name) const {
    const auto found = byName_.find(std::string(name));
    return found != byName_.end() ? found->second : nullptr;
}

void TextLanguageTable::Clear() {
    byName_.clear();
    languages_.clear();
}

}  // namespace rk::ui
