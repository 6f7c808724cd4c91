#include "engine/ui/text/text_entry_index.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace rk::ui {

TextEntryIndex::Label TextEntryIndex::MakeLabel(std::string_view key, const TextEntry* entry) {
    constexpr size_t kHeadBytes = sizeof(uint64_t);
    uint64_t head = 0;
    for (size_t i = 0; i < kHeadBytes; ++i) {
        head = (head << 8) | (i < key.size() ? static_cast<uint8_t>(key[i]) : 0u);
    }
    return Label{head, key, entry};
}

void TextEntryIndex::AddTable(const ResText* table) {
    std::lock_guard guard(lock_);
    tables_.push_back(table);
    const auto entered = static_cast<std::ptrdiff_t>(labels_.size());
    for (const TextEntry& entry : table->GetEntries()) {
        labels_.push_back(MakeLabel(entry.key, &entry));
    }
    // Both orderings are stable, so of labels sharing a key the newest comes last: the
    // table's later entry after its earlier one, and the table after those entered before.
    std::stable_sort(labels_.begin() + entered, labels_.end(), KeyBefore);
    std::inplace_merge(labels_.begin(), labels_.begin() + entered, labels_.end(), KeyBefore);
    auto kept = labels_.begin();
    for (auto at = labels_.begin(); at != labels_.end(); ++at) {
        const auto next = std::next(at);
        if (next == labels_.end() || !SameKey(*next, *at)) {
            *kept++ = *at;
        }
    }
    labels_.erase(kept, labels_.end());
}

void TextEntryIndex::RemoveTable(const ResText* table) {
    std::lock_guard guard(lock_);
    std::erase(tables_, table);
    std::vector<std::string_view> keys;
    keys.reserve(table->GetEntries().size());
    for (const TextEntry& entry : table->GetEntries()) {
        keys.emplace_back(entry.key);
    }
    std::sort(keys.begin(), keys.end());
    std::erase_if(labels_, [&keys](const Label& label) { return std::binary_search(keys.begin(), keys.end(), label.key); });
    if (tables_.empty()) {
        Clear();
    }
}

const TextEntry* TextEntryIndex::Find(std::string_view label) const {
    std::lock_guard guard(lock_);
    const Label wanted = MakeLabel(label, nullptr);
    const auto found = std::lower_bound(labels_.begin(), labels_.end(), wanted, KeyBefore);
    return found != labels_.end() && SameKey(*found, wanted) ? found->entry : nullptr;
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
