#include "src/overlay/mydata/mydata_option_kihon_tab.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "src/game/state/save_blocks.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::MydataOptionTab {
namespace {

// The option words: the record's 32 bits at byte 72 (the first) and at byte 80 (the third),
// least significant byte first.
constexpr size_t kFirstWordOffset = 0;
constexpr size_t kThirdWordOffset = 8;
constexpr uint32_t kKihonWordBytes = 4;
static_assert(offsetof(SaveMainBlock, options) + kThirdWordOffset == 80);

// Each row's bit: rows 0 to 3 in the first word, rows 4 and 5 in the third.
constexpr uint32_t kRowBits[MydataOption_KihonSettingTab::kRowCount] = {12, 9, 10, 11, 0, 19};
constexpr const char* kKihonLabels[MydataOption_KihonSettingTab::kRowCount] = {
    "mydata_basicconfig_text04", "mydata_basicconfig_text00", "mydata_basicconfig_text01",
    "mydata_basicconfig_text02", "mydata_basicconfig_text05", "mydata_mydeco_text06"};
constexpr const char* kKihonHelp[MydataOption_KihonSettingTab::kRowCount] = {
    "mydata_basicconfig_help04", "mydata_basicconfig_help00", "mydata_basicconfig_help01",
    "mydata_basicconfig_help02", "mydata_basicconfig_help05", "mydata_mydeco_help06"};
constexpr const char* kVoiceTexts[2] = {"mydata_mydeco_voice00", "mydata_mydeco_voice01"};
constexpr const char* kKihonTabTitle = "mydata_option_text00";
constexpr const char* kKihonTabHelp = "mydata_option_help00";
constexpr const char* kKihonSaveHelp = "mydata_save_help00";

// The story's adjusted stage results: bits 3 and 4 of each stage's flags and six bytes from
// its byte 8.
constexpr uint16_t kAdjustedStageFlags = (1u << 3) | (1u << 4);
constexpr size_t kAdjustedBytesOffset = 8;
constexpr size_t kAdjustedByteCount = 6;
constexpr size_t kAdjustedRestOffset = kAdjustedBytesOffset - offsetof(AdventureStageProgress, rest);
static_assert(kAdjustedRestOffset + kAdjustedByteCount <= sizeof(AdventureStageProgress::rest));
// The adjustment's value lies in the record's unused bytes after the stages.
constexpr size_t kAdjustValueInUnused = MydataOption_KihonSettingTab::kAdjustValueByte - offsetof(SaveMainBlock, unused2824);
static_assert(kAdjustValueInUnused + sizeof(uint32_t) <= sizeof(SaveMainBlock::unused2824));

// How long the pad shakes when vibration is switched on.
constexpr uint16_t kTestVibrationFrames = 20;
constexpr uint32_t kVibrationPlayer = 0;

uint32_t ReadKihonWord(const SaveMainBlock& record, size_t offset) {
    uint32_t word = 0;
    for (uint32_t i = kKihonWordBytes; i-- > 0;) word = (word << 8) | record.options[offset + i];
    return word;
}

void WriteKihonWord(SaveMainBlock* record, size_t offset, uint32_t word) {
    for (uint32_t i = 0; i < kKihonWordBytes; ++i) record->options[offset + i] = static_cast<uint8_t>(word >> (8 * i));
}

size_t WordOfRow(int32_t row) {
    return row >= MydataOption_KihonSettingTab::kAutoDifficultyRow ? kThirdWordOffset : kFirstWordOffset;
}

bool RowBitSet(const SaveMainBlock& record, int32_t row) {
    return (ReadKihonWord(record, WordOfRow(row)) & (1u << kRowBits[row])) != 0;
}

void SetRowBit(SaveMainBlock* record, int32_t row, bool set) {
    const size_t offset = WordOfRow(row);
    const uint32_t bit = 1u << kRowBits[row];
    const uint32_t word = ReadKihonWord(*record, offset);
    WriteKihonWord(record, offset, set ? (word | bit) : (word & ~bit));
}

// With the adjustment off the story forgets what it had adjusted.
void ClearAdjustedProgress(SaveMainBlock* record) {
    std::memset(record->unused2824 + kAdjustValueInUnused, 0, sizeof(uint32_t));
    for (AdventureStageProgress& stage : record->stages) {
        stage.flags = static_cast<uint16_t>(stage.flags & ~kAdjustedStageFlags);
        std::memset(stage.rest + kAdjustedRestOffset, 0, kAdjustedByteCount);
    }
}

std::string KihonElement(const char* prefix, int32_t row) {
    char element[40];
    std::snprintf(element, sizeof(element), "%s_Kihon_%d", prefix, static_cast<int>(row));
    return element;
}

}  // namespace

void MydataOption_KihonSettingTab::PlayProgramVibrationTest() { Input::Vibrate(kVibrationPlayer, kTestVibrationFrames); }

MydataOption_KihonSettingTab::MydataOption_KihonSettingTab(OptionScreenState& screen, OptionView& view,
                                                           SaveMainBlock* record, AudioSettings& audio)
    : MydataOption_TabBase(screen, view, kTabKihon),
      record_(record),
      audio_(audio),
      vibrationSeen_(record != nullptr && RowBitSet(*record, kVibrationRow)) {}

void MydataOption_KihonSettingTab::SetupTexts() {
    for (int32_t row = 0; row < kRowCount; ++row) view_.SetText(KihonElement("sysf_label", row).c_str(), kKihonLabels[row]);
    view_.SetText("sysf_tab_base", kKihonTabTitle);
    view_.SetText("sysf_ok_base", "mydata_save");
}

// The switches are set while on; the voice bit is set for English voices.
void MydataOption_KihonSettingTab::LoadValues() {
    if (record_ != nullptr) {
        for (int32_t row = 0; row < kVoiceRow; ++row) RowValue(row) = RowBitSet(*record_, row) ? kOnValue : kOffValue;
        RowValue(kVoiceRow) = RowBitSet(*record_, kVoiceRow) ? 1 : 0;
    }
    for (int32_t row = 0; row < kVoiceRow; ++row) ShowSwitch(row);
    voiceShown_ = -1;
    ShowVoice();
}

// Written at once; a record that cannot be written keeps what it had. The voice language goes
// to config.ini's audio record as well, and the sound settings apply again.
bool MydataOption_KihonSettingTab::SaveValues() {
    if (record_ == nullptr) return true;
    const auto before = std::make_unique<SaveMainBlock>(*record_);
    for (int32_t row = 0; row < kVoiceRow; ++row) SetRowBit(record_, row, GetRow(row).value == kOnValue);
    if (GetRow(kAutoDifficultyRow).value != kOnValue) ClearAdjustedProgress(record_);
    const bool english = GetRow(kVoiceRow).value != 0;
    SetRowBit(record_, kVoiceRow, english);
    if (!write_(record_)) {
        *record_ = *before;
        return false;
    }
    Platform::AudioConfig audio = audio_.Read();
    audio.JPAudio = english ? 0 : 1;
    const bool written = audio_.Write(audio);
    // The saved record holds the new language now: the next voice heard speaks it.
    audio_.ApplySavedSettings();
    return written;
}

void MydataOption_KihonSettingTab::OnValueChanged(int32_t row, int32_t /*oldValue*/) {
    if (row == kVoiceRow) ShowVoice();
    else ShowSwitch(row);
}

// Switching the adjustment off asks first.
bool MydataOption_KihonSettingTab::NeedsConfirmation(int32_t value) const {
    return screen_.cursor == kAutoDifficultyRow && value == kOffValue;
}

// Vibration switched on shakes the pad once, so the player feels what they chose.
void MydataOption_KihonSettingTab::Update(bool right, bool left) {
    MydataOption_TabBase::Update(right, left);
    const bool on = GetRow(kVibrationRow).value == kOnValue;
    if (on == vibrationSeen_) return;
    vibrationSeen_ = on;
    if (on && vibrationTest_ != nullptr) vibrationTest_();
}

void MydataOption_KihonSettingTab::ShowHelp(int32_t item) {
    if (item < 0) ShowHelpText(kKihonTabHelp);
    else if (item < kRowCount) ShowHelpText(kKihonHelp[item]);
    else if (item == GetOkItem()) ShowHelpText(kKihonSaveHelp);
}

void MydataOption_KihonSettingTab::ShowSwitch(int32_t row) {
    view_.SetText(KihonElement("sysf_switch", row).c_str(), GetRow(row).value == kOnValue ? "mydata_on" : "mydata_off");
}

void MydataOption_KihonSettingTab::ShowVoice() {
    const int32_t voice = GetRow(kVoiceRow).value != 0 ? 1 : 0;
    if (voice == voiceShown_) return;
    voiceShown_ = voice;
    view_.SetText(KihonElement("sysf_switch", kVoiceRow).c_str(), kVoiceTexts[voice]);
}

}  // namespace app::ui::MydataOptionTab
