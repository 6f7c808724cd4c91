#pragma once
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/ui/text/res_text.h"

namespace rk::ui {

// One language's texts by label across its loaded text tables. The index owns neither the
// tables nor their entries: a table stays loaded until it is removed.
class TextEntryIndex {
public:
    // Enters every entry's label; a label already present now names the newer entry.
    void AddTable(const ResText* table);
    // Removes every occurrence of the table and erases each of its labels, whichever
    // table's entry the label names now.
    void RemoveTable(const ResText* table);
    [[nodiscard]] const TextEntry* Find(std::string_view label) const;
    void Reserve(uint32_t count);
    void Clear();
    [[nodiscard]] size_t GetTableCount() const;

private:
    struct Label {
        // The key's first 8 bytes, high byte first and padded with zeros: most keys are
        // ordered by it alone, without a walk over their bytes.
        uint64_t head;
        std::string_view key;
        const TextEntry* entry;
    };
    [[nodiscard]] static Label MakeLabel(std::string_view key, const TextEntry* entry);
    // The keys' byte order: a pad byte is below every byte a key holds but the zero, and
    // keys whose heads tie are told apart by their whole bytes.
    static bool KeyBefore(const Label& a, const Label& b) { return a.head != b.head ? a.head < b.head : a.key < b.key; }
    static bool SameKey(const Label& a, const Label& b) { return a.head == b.head && a.key == b.key; }

    mutable std::recursive_mutex lock_;
    std::vector<const ResText*> tables_;
    // Ordered by key, one a key. A language's tables are entered at start and hold thousands
    // of labels: a sorted array costs a fraction of a hash node for each label.
    std::vector<Label> labels_;
};

// The all-zero entry handed out where a table is read past its end.
const TextCellRecord& GetEmptyTextEntry();

}  // namespace rk::ui
