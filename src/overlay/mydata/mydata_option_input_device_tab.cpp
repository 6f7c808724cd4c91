#include "src/overlay/mydata/mydata_option_input_device_tab.h"

#include <cstdio>

#include "src/overlay/mydata/mydata_option_audio_tab.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::MydataOptionTab {
namespace {

constexpr const char* kDeviceLayer = "tab_Device";
constexpr const char* kDeviceTabTitle = "mydata_mouse_text00";
constexpr const char* kDeviceTabHelp = "mydata_mouse_help00";
constexpr const char* kDeviceSaveHelp = "mydata_save_help00";
constexpr const char* kDeviceRowHelp[3] = {"mydata_mouse_help01", "mydata_mouse_help02", "mydata_mouse_help03"};
// The input record's mouse settings: movement, wheel, hold.
constexpr uint32_t kMovementSetting = 0;
constexpr uint32_t kWheelSetting = 1;
constexpr uint32_t kHoldSetting = 2;
constexpr float kDefaultMouseSetting = 0.5f;
constexpr int32_t kFirstStepValue = 10;
constexpr int32_t kDeviceBarSegments = 9;

// The bars step as the sound's do: ten steps of a ninth each.
using Steps = MydataOption_AudioTab;

}  // namespace

bool ConfigIniMouseSettings::Read(Platform::InputConfig* record) const { return Platform::GetInputConfig(record); }

bool ConfigIniMouseSettings::Write(const Platform::InputConfig& record) {
    if (!Platform::SaveInputConfig(record)) return false;
    if (Input::InputPf* input = Input::InputPf::GetPlatformInstance()) input->ReloadKeyConfig();
    return true;
}

MydataOption_InputDeviceTab::MydataOption_InputDeviceTab(OptionScreenState& screen, OptionView& view,
                                                         MouseSettings& settings)
    : MydataOption_TabBase(screen, view, kTabDevice), settings_(settings) {}

float& MydataOption_InputDeviceTab::SettingOf(int32_t row) {
    switch (row) {
        case kMovementRow: return working_.mouse[kMovementSetting];
        case kHoldRow: return working_.mouse[kHoldSetting];
        default: return working_.mouse[kWheelSetting];
    }
}

void MydataOption_InputDeviceTab::SetupTexts() {
    view_.SetText("sysf_tab_base", kDeviceTabTitle);
    view_.SetText("sysf_ok_base", "mydata_save");
}

// The kept record after Enter and Unfocus; a file the input layer cannot read gives the
// defaults, and a setting outside 0 to 1 shows at the nearer end.
void MydataOption_InputDeviceTab::LoadValues() {
    working_ = Platform::InputConfig{};
    (void)settings_.Read(&working_);
    for (int32_t row = kMovementRow; row <= kWheelRow; ++row) RowValue(row) = Steps::RowValueOf(SettingOf(row));
    ShowBars();
}

bool MydataOption_InputDeviceTab::SaveValues() { return settings_.Write(working_); }

int32_t MydataOption_InputDeviceTab::StepValue(int32_t row, bool right) {
    const OptionRow& entry = GetRow(row);
    const int32_t stepped = entry.value + (right ? 1 : -1);
    return stepped > entry.maximum || stepped < entry.minimum ? entry.value : stepped;
}

void MydataOption_InputDeviceTab::OnValueChanged(int32_t row, int32_t /*oldValue*/) {
    SettingOf(row) = Steps::VolumeOf(GetRow(row).value);
    ShowBars();
}

// The three settings back to the middle, kept at once; the saving message follows.
void MydataOption_InputDeviceTab::ResetToDefaults() {
    for (int32_t row = kMovementRow; row <= kWheelRow; ++row) {
        SettingOf(row) = kDefaultMouseSetting;
        RowValue(row) = Steps::RowValueOf(kDefaultMouseSetting);
    }
    (void)CommitValues();
    ShowBars();
    screen_.popupRequest = kPopupSaving;
}

void MydataOption_InputDeviceTab::ShowHelp(int32_t item) {
    if (item >= kMovementRow && item <= kWheelRow) ShowHelpText(kDeviceRowHelp[item]);
    else if (item == GetOkItem()) ShowHelpText(kDeviceSaveHelp);
    else if (item < 0) ShowHelpText(kDeviceTabHelp);
}

void MydataOption_InputDeviceTab::ShowBars() {
    char cast[48];
    char element[48];
    char number[16];
    for (int32_t row = kMovementRow; row <= kWheelRow; ++row) {
        const int32_t step = GetRow(row).value - kFirstStepValue;
        for (int32_t segment = 0; segment < kDeviceBarSegments; ++segment) {
            std::snprintf(cast, sizeof(cast), "level_on_Device_%d_%d", static_cast<int>(row), static_cast<int>(segment));
            view_.SetCastVisible(kDeviceLayer, cast, segment < step);
        }
        std::snprintf(element, sizeof(element), "sysf_level_Device_%d", static_cast<int>(row));
        std::snprintf(number, sizeof(number), "%d", static_cast<int>(step));
        view_.SetLiteral(element, number);
    }
}

}  // namespace app::ui::MydataOptionTab
