#include "src/overlay/mydata/mydata_option_color_tab.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "src/game/color_universal_manager.h"
#include "src/game/state/save_blocks.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::MydataOptionTab {
namespace {

// The fourth row's byte follows the filter's three in the record's tail.
static_assert(offsetof(SaveMainBlock, colorFilterOn) == MydataOption_ColorTab::kFirstRecordByte);
static_assert(offsetof(SaveMainBlock, tail) == MydataOption_ColorTab::kFirstRecordByte + 3);

constexpr const char* kColorPreviewLayer = "changecolor_preview";
constexpr const char* kColorTabTitle = "mydata_option_text03";
constexpr const char* kColorTabHelp = "mydata_option_help03";
constexpr const char* kColorSaveHelp = "mydata_save_help00";
constexpr const char* kColorOn = "mydata_on";
constexpr const char* kColorOff = "mydata_off";
constexpr const char* kColorKeyboardSuffix = "_key";
constexpr const char* kColorRowLabels[MydataOption_ColorTab::kRowCount] = {
    "colorsettings_text00", "colorsettings_text01", "colorsettings_text02", "colorsettings_text03"};
constexpr const char* kColorRowHelp[MydataOption_ColorTab::kRowCount] = {
    "colorsettings_help00", "colorsettings_help01", "colorsettings_help02", "colorsettings_help03"};
constexpr const char* kColorRuleSetLogos[2] = {"gumo", "klotan"};
constexpr uint32_t kColorKeyboardDevice = 1;
constexpr int32_t kColorControllingPlayer = -1;

std::string ColorTabElement(const char* base, int32_t row) {
    char element[40];
    std::snprintf(element, sizeof(element), "%s_Color_%d", base, static_cast<int>(row));
    return element;
}

}  // namespace

bool ProgramColorFilterControl::IsKeyboardLastUsed() const { return Input::IsPlayerUsingKeyboard(kColorControllingPlayer); }

void ProgramColorFilterControl::SetSettings(bool filterOn, uint32_t type, int32_t strength) {
    if (ColorUniversalManager* manager = ColorUniversalManager::GetInstance()) manager->SetSettings(filterOn, type, strength);
}

void ProgramColorFilterControl::Refresh() {
    if (ColorUniversalManager* manager = ColorUniversalManager::GetInstance()) manager->Refresh();
}

// The options screen's own context is the preview one: the filter over the whole screen.
void ProgramColorFilterControl::SetPreviewContext() {
    if (ColorUniversalManager* manager = ColorUniversalManager::GetInstance()) manager->SetOptionContext();
}

void ProgramColorFilterControl::SetOffContext() {
    if (ColorUniversalManager* manager = ColorUniversalManager::GetInstance()) manager->SetOffContext();
}

MydataOption_ColorTab::MydataOption_ColorTab(OptionScreenState& screen, OptionView& view, SaveMainBlock* record,
                                             ColorFilterControl& control)
    : MydataOption_TabBase(screen, view, kTabColor), record_(record), control_(control) {}

std::array<int32_t, MydataOption_ColorTab::kRowCount> MydataOption_ColorTab::RowsFromRecord(const SaveMainBlock& record) {
    const int32_t strength = record.colorFilterStrength == 0 ? kMaxStrength : record.colorFilterStrength;
    return {record.colorFilterOn != 0 ? kFilterOnValue : kFilterOffValue,
            std::clamp<int32_t>(record.colorFilterType, 0, kMaxType),
            std::clamp<int32_t>(strength, kMinStrength, kMaxStrength),
            std::clamp<int32_t>(record.tail[0], 0, kMaxCommand)};
}

void MydataOption_ColorTab::StoreRows(const std::array<int32_t, kRowCount>& rows, SaveMainBlock& record) {
    record.colorFilterOn = rows[kFilterRow] == kFilterOnValue ? 1 : 0;
    record.colorFilterType = static_cast<int8_t>(rows[kTypeRow]);
    record.colorFilterStrength = static_cast<int8_t>(rows[kStrengthRow]);
    record.tail[0] = static_cast<uint8_t>(rows[kCommandRow]);
}

std::array<int32_t, MydataOption_ColorTab::kRowCount> MydataOption_ColorTab::CurrentRows() const {
    return {GetRow(kFilterRow).value, GetRow(kTypeRow).value, GetRow(kStrengthRow).value, GetRow(kCommandRow).value};
}

void MydataOption_ColorTab::Enter() {
    previewReady_ = false;
    view_.SetLayerVisible(kColorPreviewLayer, true);
    view_.Play(kColorPreviewLayer, "out");
    MydataOption_TabBase::Enter();
}

void MydataOption_ColorTab::Leave() { MydataOption_TabBase::Leave(); }

// The filter previews the tab's values once the preview picture is in.
void MydataOption_ColorTab::Update(bool right, bool left) {
    if (!previewReady_) {
        control_.SetPreviewContext();
        previewReady_ = true;
    }
    MydataOption_TabBase::Update(right, left);
}

void MydataOption_ColorTab::SetupTexts() {
    keyboard_ = control_.IsKeyboardLastUsed() ? 1 : 0;
    for (const char* logo : kColorRuleSetLogos) view_.Play(logo, "out");
    for (int32_t row = 0; row < kRowCount; ++row) view_.SetText(ColorTabElement("sysf_label", row).c_str(), kColorRowLabels[row]);
    view_.SetText("sysf_tab_base", kColorTabTitle);
    view_.SetText("sysf_ok_base", "mydata_save");
}

void MydataOption_ColorTab::LoadValues() {
    if (record_ != nullptr) {
        const std::array<int32_t, kRowCount> rows = RowsFromRecord(*record_);
        for (int32_t row = 0; row < kRowCount; ++row) RowValue(row) = rows[static_cast<size_t>(row)];
    }
    RefreshRow(-1);
    SendSettings();
    ShowPreview();
    view_.Play(kColorPreviewLayer, "in");
}

// The record keeps its old bytes when it cannot be written.
bool MydataOption_ColorTab::SaveValues() {
    if (record_ != nullptr) {
        const SaveMainBlock kept = *record_;
        StoreRows(CurrentRows(), *record_);
        if (!write_(record_)) {
            record_->colorFilterOn = kept.colorFilterOn;
            record_->colorFilterType = kept.colorFilterType;
            record_->colorFilterStrength = kept.colorFilterStrength;
            record_->tail[0] = kept.tail[0];
            return false;
        }
    }
    SendSettings();
    return true;
}

// The strength stops at its ends; the other rows wrap on a fresh press. A value that may not
// be chosen is passed over in the direction of the step.
int32_t MydataOption_ColorTab::StepValue(int32_t row, bool right) {
    const OptionRow& entry = GetRow(row);
    const int32_t step = right ? 1 : -1;
    int32_t value = entry.value + step;
    if (row == kStrengthRow) {
        if (value > entry.maximum || value < entry.minimum) {
            screen_.stepLock = true;
            return std::clamp(value, entry.minimum, entry.maximum);
        }
        return value;
    }
    const int32_t lowest = row == kCommandRow && keyboard_ == 1 ? 1 : entry.minimum;
    if (value > entry.maximum || value < lowest) {
        if (screen_.freshPress) {
            value = right ? lowest : entry.maximum;
        } else {
            value = right ? entry.maximum : lowest;
            screen_.stepLock = true;
        }
    }
    const int32_t span = entry.maximum - entry.minimum + 1;
    for (int32_t tries = 0; tries < span && !IsValueSelectable(row, value); ++tries) {
        value += step;
        if (value > entry.maximum) value = entry.minimum;
        if (value < entry.minimum) value = entry.maximum;
    }
    return value;
}

bool MydataOption_ColorTab::IsValueSelectable(int32_t row, int32_t value) const {
    if (row == kStrengthRow) return value >= kMinStrength && value <= kMaxStrength;
    if (row == kCommandRow) return value != 0 || keyboard_ != 1;
    return true;
}

void MydataOption_ColorTab::OnValueChanged(int32_t row, int32_t oldValue) {
    RefreshRow(row);
    if (row == kFilterRow || row == kTypeRow) ShowPreview();
    SendSettings();
    // Going to or from "no type" changes which regions the filter covers.
    if (row == kTypeRow && (oldValue == 0) != (GetRow(kTypeRow).value == 0)) control_.Refresh();
}

bool MydataOption_ColorTab::IsRowSkipped(int32_t row) const {
    if (!IsFilterOn()) return row >= kTypeRow && row <= kCommandRow;
    return row == kStrengthRow && GetRow(kTypeRow).value == 0;
}

// A move onto a row that does not apply goes on past it in the direction of the move; under
// the pointer the cursor stays on the item pointed at, so that it does not jump away from it.
bool MydataOption_ColorTab::SetCursor(int32_t index) {
    if (index < 0 || index >= GetItemCount() || !IsRowSkipped(index)) return MydataOption_TabBase::SetCursor(index);
    if (screen_.pointedItem >= 0) {
        screen_.cursor = screen_.pointedItem;
        return false;
    }
    const bool upwards = index < screen_.cursor;
    int32_t target = 0;
    if (!IsFilterOn()) target = upwards ? kFilterRow : GetOkItem();
    else target = upwards ? kTypeRow : kCommandRow;
    return MydataOption_TabBase::SetCursor(target);
}

void MydataOption_ColorTab::ShowHelp(int32_t item) {
    if (item < 0) ShowHelpText(kColorTabHelp);
    else if (item < kRowCount) ShowHelpText(kColorRowHelp[item]);
    else if (item == GetOkItem()) ShowHelpText(kColorSaveHelp);
}

void MydataOption_ColorTab::KeepCommandSelectable() {
    if (keyboard_ == 1 && GetRow(kCommandRow).value == 0) {
        RowValue(kCommandRow) = 1;
        screen_.unsavedChanges = true;
    }
    RefreshRow(kCommandRow);
    ShowHelp(IsInList() ? screen_.cursor : -1);
}

void MydataOption_ColorTab::ResetToDefaults() {
    MydataOption_TabBase::ResetToDefaults();
    keyboard_ = control_.IsKeyboardLastUsed() ? 1 : 0;
    KeepCommandSelectable();
}

void MydataOption_ColorTab::OnLastInputDeviceChanged(uint32_t deviceKind) {
    keyboard_ = deviceKind == kColorKeyboardDevice ? 1 : 0;
    KeepCommandSelectable();
}

// The filter is off while a pop-up of the screen is over the tab.
void MydataOption_ColorTab::SaveCursor() {
    MydataOption_TabBase::SaveCursor();
    control_.SetOffContext();
}

void MydataOption_ColorTab::RestoreCursor() {
    MydataOption_TabBase::RestoreCursor();
    control_.SetPreviewContext();
}

void MydataOption_ColorTab::OnHide() {
    for (int32_t row = 0; row < kRowCount; ++row) view_.SetLayerVisible(ColorTabElement("label_panel", row).c_str(), false);
    view_.Play(kColorPreviewLayer, "out");
    previewReady_ = false;
    for (const char* logo : kColorRuleSetLogos) view_.Play(logo, "in");
    control_.SetOffContext();
}

// Rows that do not apply are dimmed; the cursor row's label lights.
void MydataOption_ColorTab::ShowCursor() {
    MydataOption_TabBase::ShowCursor();
    for (int32_t row = 0; row < kRowCount; ++row) {
        const char* animation = IsInList() && !screen_.tabRow && screen_.cursor == row ? "on" : "off";
        if (IsRowSkipped(row)) animation = "black";
        view_.Play(ColorTabElement("label_panel", row).c_str(), animation);
    }
}

void MydataOption_ColorTab::ShowValueText(int32_t row, const char* key) {
    view_.SetText(ColorTabElement("sysf_switch", row).c_str(), key);
}

void MydataOption_ColorTab::RefreshRow(int32_t row) {
    char key[48];
    if (row < 0 || row == kFilterRow) {
        const bool on = IsFilterOn();
        ShowValueText(kFilterRow, on ? kColorOn : kColorOff);
        ShowHelpText(on ? "colorsettings_help00_1" : "colorsettings_help00_2");
    }
    if (row < 0 || row == kTypeRow) {
        const int32_t type = GetRow(kTypeRow).value;
        std::snprintf(key, sizeof(key), "colorsettings_adjust%02d", static_cast<int>(type));
        ShowValueText(kTypeRow, key);
        std::snprintf(key, sizeof(key), "colorsettings_help01_%d", static_cast<int>(type + 1));
        ShowHelpText(key);
    }
    if (row < 0 || row == kCommandRow) {
        const int32_t command = GetRow(kCommandRow).value;
        const char* suffix = keyboard_ == 1 && command >= 1 ? kColorKeyboardSuffix : "";
        std::snprintf(key, sizeof(key), "colorsettings_command%02d%s", static_cast<int>(command), suffix);
        ShowValueText(kCommandRow, key);
        std::snprintf(key, sizeof(key), "colorsettings_help03_%d%s", static_cast<int>(command + 1), suffix);
        ShowHelpText(key);
    }
    if (row < 0 || row == kStrengthRow) {
        view_.SetLiteral(ColorTabElement("sysf_switch", kStrengthRow).c_str(),
                         std::to_string(GetRow(kStrengthRow).value));
    }
    if (row < 0) ShowHelpText(kColorTabHelp);
}

// The preview shows the chosen type while the filter is on, the plain picture otherwise.
void MydataOption_ColorTab::ShowPreview() {
    char animation[24];
    const int32_t index = IsFilterOn() ? GetRow(kTypeRow).value : 0;
    std::snprintf(animation, sizeof(animation), "PRM_color%d", static_cast<int>(index));
    view_.Play(kColorPreviewLayer, animation);
}

void MydataOption_ColorTab::SendSettings() {
    const int32_t strength = GetRow(kStrengthRow).value == 0 ? kMaxStrength : GetRow(kStrengthRow).value;
    control_.SetSettings(IsFilterOn(), static_cast<uint32_t>(GetRow(kTypeRow).value), strength);
}

}  // namespace app::ui::MydataOptionTab
