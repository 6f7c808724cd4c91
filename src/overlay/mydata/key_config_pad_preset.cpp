#include "src/overlay/mydata/key_config_pad_preset.h"

#include <cstddef>

#include "src/game/save_data.h"
#include "src/game/state/save_blocks.h"

namespace app::ui::MydataOptionTab {
namespace {

// The option word: the record's 32 bits at byte 72, least significant byte first; the layout
// is its bits 13 to 16.
constexpr uint32_t kWordBytes = 4;
constexpr uint32_t kPresetShift = 13;
constexpr uint32_t kPresetMask = 0xFu << kPresetShift;
constexpr uint32_t kMainBlock = 0;
static_assert(offsetof(SaveMainBlock, options) == 72);

constexpr const char* kAnimations[KeyConfigPadPreset::kPresetCount] = {
    "normalA", "normalB", "arcadeA", "arcadeB", "tableA", "tableB", "expertA", "expertB", "katate"};

uint32_t ReadOptionWord(const SaveMainBlock& record) {
    uint32_t word = 0;
    for (uint32_t i = kWordBytes; i-- > 0;) word = (word << 8) | record.options[i];
    return word;
}

void WriteOptionWord(SaveMainBlock* record, uint32_t word) {
    for (uint32_t i = 0; i < kWordBytes; ++i) record->options[i] = static_cast<uint8_t>(word >> (8 * i));
}

}  // namespace

bool KeyConfigPadPreset::WriteMainRecord(SaveMainBlock* record) {
    return SaveData::WriteBlock(kMainBlock, record, sizeof *record, true) == SaveData::kOk;
}

uint32_t KeyConfigPadPreset::GetStoredPreset(const SaveMainBlock& record) {
    const uint32_t preset = (ReadOptionWord(record) & kPresetMask) >> kPresetShift;
    return preset < kPresetCount ? preset : 0;
}

uint32_t KeyConfigPadPreset::TextIndexOf(uint32_t rowValue) {
    return rowValue > kFirstRowValue && rowValue <= kLastRowValue ? rowValue - kFirstRowValue : 0;
}

const char* KeyConfigPadPreset::AnimationOf(uint32_t rowValue) { return kAnimations[TextIndexOf(rowValue)]; }

bool KeyConfigPadPreset::Save(uint32_t rowValue, SaveMainBlock* record, MainRecordWriter write) {
    if (rowValue < kFirstRowValue || rowValue > kLastRowValue) return false;
    const uint32_t old = ReadOptionWord(*record);
    const uint32_t preset = rowValue - kFirstRowValue;
    if (((old & kPresetMask) >> kPresetShift) == preset) return true;
    WriteOptionWord(record, (old & ~kPresetMask) | (preset << kPresetShift));
    if (write(record)) return true;
    WriteOptionWord(record, old);
    return false;
}

}  // namespace app::ui::MydataOptionTab
