#pragma once
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>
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
    mutable std::recursive_mutex lock_;
    std::vector<const ResText*> tables_;
    std::unordered_map<std::string_view, const TextEntry*> labels_;
};

// The all-zero entry handed out where a table is read past its end.
const TextCellRecord& GetEmptyTextEntry();

}  // namespace rk::ui
