#pragma once
#include <cstdint>

struct SaveMainBlock;

namespace app::ui::MydataOptionTab {

// The pad tab's one row: which of the nine fixed button layouts the pads play with in matches.
// The row's value is 9 plus the layout; the layout is kept in four bits of the main save
// record's option word, where the match's pad input reads it.
class KeyConfigPadPreset {
public:
    static constexpr uint32_t kPresetCount = 9;
    static constexpr uint32_t kFirstRowValue = 9;
    static constexpr uint32_t kLastRowValue = kFirstRowValue + kPresetCount - 1;

    // Writes the main record with its change (block 0, committed); true when it was written.
    using MainRecordWriter = bool (*)(SaveMainBlock* record);

    // The program's save: the record is written through the save image.
    static bool WriteMainRecord(SaveMainBlock* record);

    // The stored layout; a stored value past the last layout reads as the first.
    [[nodiscard]] static uint32_t GetStoredPreset(const SaveMainBlock& record);
    [[nodiscard]] static uint32_t RowValueOf(const SaveMainBlock& record) {
        return kFirstRowValue + GetStoredPreset(record);
    }
    // The row's text and help index and its picture's animation: those of the first layout for
    // a value outside the others'.
    [[nodiscard]] static uint32_t TextIndexOf(uint32_t rowValue);
    [[nodiscard]] static const char* AnimationOf(uint32_t rowValue);

    // Stores the row's layout in the record and writes the record, only when it changed; false
    // when a write was needed and failed (the record then keeps its old layout) or the row
    // value is none of the layouts'.
    static bool Save(uint32_t rowValue, SaveMainBlock* record, MainRecordWriter write);
};

}  // namespace app::ui::MydataOptionTab
