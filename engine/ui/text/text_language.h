#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/text/res_text.h"
#include "engine/ui/text/text_entry_index.h"

namespace rk::ui {

// One language: its cells and its named font and layout styles.
class TextLanguage {
public:
    TextLanguage(std::string name, uint32_t index) : name_(std::move(name)), index_(index) {}

    [[nodiscard]] const std::string& GetName() const { return name_; }
    [[nodiscard]] uint32_t GetIndex() const { return index_; }
    void AddText(const ResText* text) { cells_.AddTable(text); }
    void RemoveText(const ResText* text) { cells_.RemoveTable(text); }
    [[nodiscard]] const TextEntry* FindCell(std::string_view key) const { return cells_.Find(key); }
    [[nodiscard]] const StyleRecord* FindFontStyle(std::string_view name) const;
    [[nodiscard]] const StyleRecord* FindLayoutStyle(std::string_view name) const;
    // Replaces the style map with a set's records (a later name replaces an earlier one).
    void SetFontStyles(const std::vector<StyleRecord>& set);
    void SetLayoutStyles(const std::vector<StyleRecord>& set);
    [[nodiscard]] const TextEntryIndex& GetCells() const { return cells_; }

private:
    using StyleMap = std::unordered_map<std::string, StyleRecord>;
    static void Fill(StyleMap& map, const std::vector<StyleRecord>& set);
    [[nodiscard]] const StyleRecord* Find(const StyleMap& map, std::string_view name) const;

    std::string name_;
    uint32_t index_;
    StyleMap fontStyles_;
    StyleMap layoutStyles_;
    TextEntryIndex cells_;
    mutable std::mutex styleLock_;
};

// The languages by index and by name.
class TextLanguageTable {
public:
    // The language at `index`, made (and named) when the slot is empty; a taken slot is
    // returned whatever its name. Null for a null name.
    TextLanguage* GetOrCreate(const char* name, uint32_t index);
    [[nodiscard]] TextLanguage* GetByIndex(int32_t index) const;
    [[nodiscard]] TextLanguage* FindByName(std::string_view name) const;
    void Clear();
    [[nodiscard]] const std::vector<std::unique_ptr<TextLanguage>>& GetLanguages() const { return languages_; }

private:
    // Language indices come from the data; a table this long covers every u8 index.
    static constexpr uint32_t kMaxIndex = 0xFFFF;
    std::vector<std::unique_ptr<TextLanguage>> languages_;
    std::unordered_map<std::string, TextLanguage*> byName_;
};

}  // namespace rk::ui
