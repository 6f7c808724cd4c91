#include "src/overlay/mydata/mydata_option_key_config_pc_tab.h"

#include <cstdio>

#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::MydataOptionTab {
namespace {

using Table = KeyConfigPcTable;

constexpr int32_t kOkRow = static_cast<int32_t>(Table::kFirstCellRow + Table::kCellRowCount);
constexpr const char* kModeElement = "sysf_panel_base_ControllerPc";
constexpr const char* kKeyboardTabTitle = "mydata_keysetting_text00";
constexpr const char* kKeyboardTabHelp = "mydata_keysetting_help00";
constexpr const char* kKeyboardSaveHelp = "mydata_save_help00";

struct ModeTexts {
    const char* row;
    const char* modeHelp;
    const char* keyHelp;
};
constexpr ModeTexts kModeTexts[Table::kLayoutCount] = {
    {"mydata_keysetting_text02", "mydata_keysetting_help01", "mydata_keysetting_help01"},
    {"mydata_keysetting_text03", "mydata_keysetting_help02", "mydata_keysetting_help02"},
    {"mydata_keysetting_text04", "mydata_keysetting_help03", "mydata_keysetting_help04"},
};

// Keys drawn as a sign rather than a name: none, the arrows and the mouse's codes.
constexpr uint8_t kUpArrowKey = 200;
constexpr uint8_t kLeftArrowKey = 203;
constexpr uint8_t kRightArrowKey = 205;
constexpr uint8_t kDownArrowKey = 208;
constexpr uint8_t kFirstMouseCode = 242;

Input::InputPf* Layer() { return Input::InputPf::GetPlatformInstance(); }

}  // namespace

uint8_t InputPfKeyboardKeyStore::GetKey(uint32_t set, uint32_t action, uint32_t slot) const {
    Input::InputPf* input = Layer();
    if (input == nullptr || set >= Table::kLayoutCount || action >= Table::kActionCount || slot >= Table::kKeysPerAction) {
        return 0;
    }
    return input->GetKey(set, action, slot);
}

void InputPfKeyboardKeyStore::AssignCustomKey(uint8_t key, uint32_t action, uint32_t slot) {
    if (Input::InputPf* input = Layer()) input->AssignCustomKey(key, action, slot);
}

void InputPfKeyboardKeyStore::ReadRecord(Platform::InputConfig* record) { (void)Platform::GetInputConfig(record); }

bool InputPfKeyboardKeyStore::GetKeyName(uint8_t key, std::string* name) const {
    Input::InputPf* input = Layer();
    std::u16string wide;
    if (input == nullptr || !input->GetKeyName(key, &wide) || wide.empty()) return false;
    name->clear();
    for (char16_t c : wide) {
        // Key names are short; anything past the basic plane is left out rather than split.
        if (c < 0x80) {
            name->push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            name->push_back(static_cast<char>(0xC0 | (c >> 6)));
            name->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0xD800 || c > 0xDFFF) {
            name->push_back(static_cast<char>(0xE0 | (c >> 12)));
            name->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            name->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return true;
}

void InputPfKeyboardKeyStore::ReloadRecord() {
    if (Input::InputPf* input = Layer()) input->ReloadKeyConfig();
}

MydataOption_KeyConfigPcTab::MydataOption_KeyConfigPcTab(OptionScreenState& screen, OptionView& view,
                                                         KeyboardKeyStore& store)
    : MydataOption_TabBase(screen, view, kTabControllerPc), store_(store) {}

void MydataOption_KeyConfigPcTab::SetupTexts() {
    view_.SetText("sysf_tab_base", kKeyboardTabTitle);
    view_.SetText("sysf_ok_base", "mydata_save");
}

void MydataOption_KeyConfigPcTab::LoadValues() {
    Platform::InputConfig record;
    store_.ReadRecord(&record);
    table_.Load(record, store_);
    captureRow_ = -1;
    RowValue(Table::kModeRow) = static_cast<int32_t>(table_.GetModeRowValue());
    UpdateOkPanel();
    ShowMode();
    DrawCells();
}

// Only a written file is read back: after a failed write the input layer keeps the keys it was
// given rather than the file's older ones.
bool MydataOption_KeyConfigPcTab::SaveValues() {
    lastSave_ = table_.Save(store_);
    if (lastSave_ != Table::SaveResult::kSaved) return false;
    store_.ReloadRecord();
    return true;
}

int32_t MydataOption_KeyConfigPcTab::StepValue(int32_t row, bool right) {
    const int32_t value = MydataOption_TabBase::StepValue(row, right);
    if (row == static_cast<int32_t>(Table::kModeRow)) table_.SetModeRowValue(static_cast<uint32_t>(value));
    DrawCells();
    UpdateOkPanel();
    return value;
}

void MydataOption_KeyConfigPcTab::OnValueChanged(int32_t row, int32_t /*oldValue*/) {
    if (row == static_cast<int32_t>(Table::kModeRow)) ShowMode();
    ShowHelp(row);
}

void MydataOption_KeyConfigPcTab::ShowHelp(int32_t item) {
    const ModeTexts& texts = kModeTexts[table_.GetMode()];
    if (item == static_cast<int32_t>(Table::kModeRow)) ShowHelpText(texts.modeHelp);
    else if (item > 0 && item < kOkRow) ShowHelpText(texts.keyHelp);
    else if (item == kOkRow) ShowHelpText(kKeyboardSaveHelp);
    else ShowHelpText(kKeyboardTabHelp);
}

bool MydataOption_KeyConfigPcTab::SetCursor(int32_t index) {
    if (index == kOkRow && !table_.IsValid()) {
        view_.Cue(kCueRefuse);
        return false;
    }
    return MydataOption_TabBase::SetCursor(index);
}

bool MydataOption_KeyConfigPcTab::TakesPointerOn(int32_t item) const {
    if (item == Table::kModeRow || item == kOkRow) return true;
    return item > 0 && item < kOkRow && table_.CanCapture(static_cast<uint32_t>(item));
}

void MydataOption_KeyConfigPcTab::UpdateOkPanel() {
    if (!table_.IsValid()) {
        view_.Play("ok_panel", "not_sel");
        return;
    }
    view_.Play("ok_panel", screen_.cursor == kOkRow && !screen_.tabRow ? "on" : "off");
}

void MydataOption_KeyConfigPcTab::Update(bool right, bool left) {
    // The cells follow the layout row, which a step may have changed.
    if (static_cast<uint32_t>(GetRow(Table::kModeRow).value) != table_.GetModeRowValue()) ShowMode();
    MydataOption_TabBase::Update(right, left);
}

void MydataOption_KeyConfigPcTab::OnAction(int32_t action) {
    if (action != 0) return;
    if (screen_.cursor == kOkRow) {
        Save();
        return;
    }
    if (screen_.cursor > 0 && table_.CanCapture(static_cast<uint32_t>(screen_.cursor))) StartCapture(screen_.cursor);
}

void MydataOption_KeyConfigPcTab::Save() {
    if (!screen_.unsavedChanges) {
        screen_.popupRequest = kPopupNothingChanged;
    } else if (!table_.IsValid()) {
        view_.Cue(kCueCancel);
        return;
    } else {
        // The saving pop-up commits the values: the keys go to the input layer and the file.
        screen_.popupRequest = kPopupSaving;
    }
    view_.Play("ok_panel", "press");
    view_.Cue(kCueDecide);
}

void MydataOption_KeyConfigPcTab::StartCapture(int32_t row) {
    captureRow_ = row;
    screen_.popupRequest = kPopupKeyCapture;
    screen_.unsavedChanges = true;
    view_.Cue(kCueDecide);
}

bool MydataOption_KeyConfigPcTab::GetCaptureTarget(uint32_t* action, uint32_t* slot) const {
    return captureRow_ > 0 && Table::CellOfRow(static_cast<uint32_t>(captureRow_), action, slot);
}

void MydataOption_KeyConfigPcTab::AssignKey(uint8_t key) {
    uint32_t action = 0;
    uint32_t slot = 0;
    if (!GetCaptureTarget(&action, &slot)) return;
    table_.AssignKey(Table::kCustomLayout, action, slot, key);
    captureRow_ = -1;
    DrawCells();
    UpdateOkPanel();
}

std::string MydataOption_KeyConfigPcTab::CellText(uint8_t key) const {
    switch (key) {
        case 0: return "-";
        case kUpArrowKey: return "\u2191";
        case kLeftArrowKey: return "\u2190";
        case kRightArrowKey: return "\u2192";
        case kDownArrowKey: return "\u2193";
        default: break;
    }
    std::string name;
    if (key < kFirstMouseCode && store_.GetKeyName(key, &name)) return name;
    char sign[8];
    std::snprintf(sign, sizeof(sign), key >= kFirstMouseCode ? "M%u" : "#%u",
                  static_cast<unsigned>(key >= kFirstMouseCode ? key - kFirstMouseCode + 1 : key));
    return sign;
}

void MydataOption_KeyConfigPcTab::DrawCells() {
    char element[24];
    for (uint32_t row = Table::kFirstCellRow; row < Table::kFirstCellRow + Table::kCellRowCount; ++row) {
        std::snprintf(element, sizeof(element), "sysf_key_%02u", row);
        view_.SetLiteral(element, CellText(table_.GetCellKey(row)));
    }
}

void MydataOption_KeyConfigPcTab::ShowMode() {
    table_.SetModeRowValue(static_cast<uint32_t>(GetRow(Table::kModeRow).value));
    view_.SetText(kModeElement, kModeTexts[table_.GetMode()].row);
    DrawCells();
}

}  // namespace app::ui::MydataOptionTab
