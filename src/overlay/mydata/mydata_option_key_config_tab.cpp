#include "src/overlay/mydata/mydata_option_key_config_tab.h"

#include <cstdio>

#include "src/game/state/save_blocks.h"
#include "src/overlay/mydata/key_config_pad_preset.h"

namespace app::ui::MydataOptionTab {
namespace {

using Preset = KeyConfigPadPreset;

constexpr const char* kHD = "keyconfig_harddrop";
constexpr const char* kSD = "keyconfig_softdrop";
constexpr const char* kML = "mydata_keyconfig_moveleft";
constexpr const char* kMR = "mydata_keyconfig_moveright";
constexpr const char* kTR = "keyconfig_turnright";
constexpr const char* kTL = "keyconfig_turnleft";
constexpr const char* kHO = "keyconfig_hold";
constexpr const char* kS1 = "keyconfig_skill_1";
constexpr const char* kS2 = "keyconfig_skill_2";
constexpr const char* kS3 = "keyconfig_skill_3";
constexpr const char* kNU = "keyconfig_null";

// What each button of the list does, line by line, in the nine layouts.
constexpr const char* kList[MydataOption_KeyConfigTab::kListLines][Preset::kPresetCount] = {
    {kHD, kHD, kHD, kHD, kHO, kHO, kHD, kHD, kHD}, {kML, kML, kML, kML, kS1, kTL, kML, kML, kML},
    {kMR, kMR, kMR, kMR, kS2, kTR, kMR, kMR, kMR}, {kSD, kSD, kSD, kSD, kHD, kS1, kSD, kSD, kSD},
    {kHO, kHO, kNU, kNU, kHO, kHO, kHO, kHO, kTL}, {kNU, kNU, kS3, kS3, kS3, kNU, kS2, kS2, kHO},
    {kS1, kS1, kTL, kTR, kML, kML, kHO, kHO, kS2}, {kS2, kS2, kTR, kTL, kTR, kHD, kS1, kS1, kS1},
    {kTR, kTL, kS1, kS1, kMR, kMR, kTR, kTL, kNU}, {kTL, kTR, kHO, kHO, kSD, kSD, kTL, kTR, kS3},
    {kHO, kHO, kHD, kHD, kNU, kS2, kSD, kSD, kTR}, {kS3, kS3, kS2, kS2, kNU, kS3, kS3, kS3, kHO},
};

constexpr const char* kRowElement = "sysf_panel_base_Controller";
constexpr const char* kPadTabTitle = "mydata_option_text01_pc";
constexpr const char* kPadTabHelp = "mydata_option_help01";
constexpr const char* kPadSaveHelp = "mydata_save_help00";

}  // namespace

MydataOption_KeyConfigTab::MydataOption_KeyConfigTab(OptionScreenState& screen, OptionView& view,
                                                     SaveMainBlock* record)
    : MydataOption_TabBase(screen, view, kTabController), record_(record) {}

const char* MydataOption_KeyConfigTab::ListKey(uint32_t preset, int32_t line) {
    if (preset >= Preset::kPresetCount || line < 0 || line >= kListLines) return kNU;
    return kList[line][preset];
}

void MydataOption_KeyConfigTab::SetupTexts() {
    view_.SetText("sysf_tab_base", kPadTabTitle);
    view_.SetText("sysf_ok_base", "mydata_save");
}

void MydataOption_KeyConfigTab::LoadValues() {
    RowValue(0) = static_cast<int32_t>(record_ != nullptr ? Preset::RowValueOf(*record_) : Preset::kFirstRowValue);
    ShowPreset();
}

bool MydataOption_KeyConfigTab::SaveValues() {
    if (record_ == nullptr) return true;
    return Preset::Save(static_cast<uint32_t>(GetRow(0).value), record_, write_);
}

void MydataOption_KeyConfigTab::OnValueChanged(int32_t /*row*/, int32_t /*oldValue*/) { ShowHelp(0); }

void MydataOption_KeyConfigTab::ShowHelp(int32_t item) {
    if (item < 0) {
        ShowHelpText(kPadTabHelp);
        return;
    }
    if (item == GetOkItem()) {
        ShowHelpText(kPadSaveHelp);
        return;
    }
    ShowPreset();
    char key[40];
    std::snprintf(key, sizeof(key), "mydata_keyconfig_help%02u", Preset::TextIndexOf(static_cast<uint32_t>(GetRow(0).value)));
    ShowHelpText(key);
}

// The row's name of the layout and the list of what its buttons do.
void MydataOption_KeyConfigTab::ShowPreset() {
    const auto value = static_cast<uint32_t>(GetRow(0).value);
    const uint32_t index = Preset::TextIndexOf(value);
    char key[40];
    std::snprintf(key, sizeof(key), "mydata_keyconfig_text%02u", index);
    view_.SetText(kRowElement, key);
    char element[24];
    for (int32_t line = 0; line < kListLines; ++line) {
        std::snprintf(element, sizeof(element), "sysf_list%02d", static_cast<int>(line + 1));
        view_.SetText(element, ListKey(index, line));
    }
}

}  // namespace app::ui::MydataOptionTab
