#include "engine/ui/text/text_entry_index.h"

#include <algorithm>

namespace rk::ui {

void TextEntryIndex::AddTable(const ResText* table) {
    std::lock_guard guard(lock_);
    tables_.push_back(table);
    for (const TextEntry& entry : table->GetEntries()) {
        labels_[entry.key] = &entry;
    }
}

void TextEntryIndex::RemoveTable(const ResText* table) {
    std::lock_guard guard(lock_);
    std::erase(tables_, table);
    for (const TextEntry& entry : table->GetEntries()) {
        labels_.erase(entry.key);
    }
    if (tables_.empty()) {
        Clear();
    }
}

const TextEntry* TextEntryIndex::Find(std::string_view label) const {
    std::lock_guard guard(lock_);
    const auto found = labels_.find(label);
    return found != labels_.end() ? found->second : nullptr;
}

void TextEntryIndex::Reserve(uint32_t count) {
    std::lock_guard guard(lock_);
    labels_.reserve(count);
}

void TextEntryIndex::Clear() {
    std::lock_guard guard(lock_);
    tables_.clear();
    tables_.shrink_to_fit();
    labels_.clear();
}

size_t TextEntryIndex::GetTableCount() const {
    std::lock_guard guard(lock_);
    return tables_.size();
}

const TextCellRecord& GetEmptyTextEntry() {
    static const TextCellRecord empty{};
    return empty;
}

}  // namespace rk::ui
