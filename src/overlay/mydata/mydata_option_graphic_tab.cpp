#include "src/overlay/mydata/mydata_option_graphic_tab.h"

#include <cstdio>

#include "platform/window/window.h"
#include "src/graphic/graphic.h"
#include "src/graphic/tarvenol/window_config.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgame_context.h"

namespace app::ui::MydataOptionTab {
namespace {

constexpr const char* kGraphicTabTitle = "mydata_graphic_text00";
constexpr const char* kGraphicTabHelp = "mydata_graphic_help00";
constexpr const char* kGraphicSaveHelp = "mydata_save_help00";
constexpr const char* kGraphicOkLayer = "ok_panel";
constexpr const char* kGraphicLabels[4] = {"mydata_graphic_text01", "mydata_graphic_text02", "mydata_graphic_text03",
                                           "mydata_graphic_text04"};
constexpr const char* kDisplayText = "mydata_display_text00";
constexpr const char* kWindowResolutionText = "mydata_resolution_text00";
constexpr const char* kFullScreenResolutionText = "mydata_resolution_text01";
constexpr const char* kDisplayNumber = "display_num";
constexpr const char* kDisplayName = "display_name";
constexpr const char* kResolutionWidth = "resolution_w";
constexpr const char* kResolutionHeight = "resolution_h";
constexpr const char* kGraphicOn = "mydata_on";
constexpr const char* kGraphicOff = "mydata_off";
constexpr const char* kHelpElement = "sysf_mess";
constexpr int32_t kGraphicDecide = 0;
constexpr int32_t kGraphicReset = 2;
// Row 2's values: 0 shows "on".
constexpr int32_t kVSyncOnValue = 0;
constexpr int32_t kVSyncOffValue = 1;

using Tab = MydataOption_GraphicTab;

Tarvenol::WindowConfig AsWindowConfig(const Platform::GraphicsConfig& record) {
    Tarvenol::WindowConfig window;
    window.x = record.X;
    window.y = record.Y;
    window.width = record.Width;
    window.height = record.Height;
    window.fullScreen = record.FullScreen != 0;
    window.borderless = record.Borderless != 0;
    window.fullScreenWidth = record.FullScreenWidth;
    window.fullScreenHeight = record.FullScreenHeight;
    window.vsync = record.VSync != 0;
    return window;
}

// The monitor whose desktop rectangle holds a point; 0 when none does.
int32_t GraphicMonitorAt(int32_t x, int32_t y) {
    Tarvenol::WindowConfig at;
    at.x = x;
    at.y = y;
    return static_cast<int32_t>(Tarvenol::FindConfigMonitor(at));
}

int32_t GraphicMonitorOf(const Platform::GraphicsConfig& record) { return GraphicMonitorAt(record.X, record.Y); }

void CentreOnMonitor(Platform::GraphicsConfig* record, int32_t monitor) {
    Tarvenol::WindowConfig window = AsWindowConfig(*record);
    Tarvenol::MoveConfigToMonitor(&window, static_cast<uint32_t>(monitor));
    record->X = window.x;
    record->Y = window.y;
}

void StepFullScreenSize(Platform::GraphicsConfig* record, bool up) {
    Tarvenol::WindowConfig window = AsWindowConfig(*record);
    Tarvenol::StepConfigFullScreenSize(&window, up);
    record->FullScreenWidth = window.fullScreenWidth;
    record->FullScreenHeight = window.fullScreenHeight;
}

int32_t WindowMode(const DisplayWindowState& window) {
    if (!window.fullScreen) return Tab::kModeWindow;
    return window.borderless ? Tab::kModeBorderless : Tab::kModeFullScreen;
}

const Tarvenol::WindowPort* ProgramWindow() {
    ::Graphic* graphic = OutgameContext::CurrentGraphic();
    const Tarvenol::WindowFitter* fitter = graphic != nullptr ? graphic->GetWindowFitter() : nullptr;
    return fitter != nullptr ? fitter->GetPort() : nullptr;
}

std::string GraphicNumberText(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    return text;
}

std::string SwitchElement(int32_t row) {
    char element[32];
    std::snprintf(element, sizeof(element), "sysf_switch_Graphic_%d", static_cast<int>(row));
    return element;
}

std::string LabelElement(int32_t row) {
    char element[32];
    std::snprintf(element, sizeof(element), "sysf_label_Graphic_%d", static_cast<int>(row));
    return element;
}

}  // namespace

Platform::GraphicsConfig ProgramDisplaySettings::Read() const { return Platform::RefreshConfigStore().GetGraphicsConfig(); }

bool ProgramDisplaySettings::Write(const Platform::GraphicsConfig& record) {
    return Platform::GetConfigStore().SetGraphicsConfig(record);
}

bool ProgramDisplaySettings::WriteDefaults() { return Platform::GetConfigStore().ResetGraphicsConfig(); }

void ProgramDisplaySettings::Apply(const Platform::GraphicsConfig& record) {
    ::Graphic* graphic = OutgameContext::CurrentGraphic();
    Tarvenol::WindowFitter* fitter = graphic != nullptr ? graphic->GetWindowFitter() : nullptr;
    if (fitter == nullptr) return;
    const Tarvenol::WindowConfig window = AsWindowConfig(record);
    fitter->ApplyGraphicsConfig(&window);
}

bool ProgramDisplaySettings::ReadWindow(DisplayWindowState* window) const {
    const Tarvenol::WindowPort* port = ProgramWindow();
    if (port == nullptr || window == nullptr) return false;
    window->clientWidth = port->GetClientWidth();
    window->clientHeight = port->GetClientHeight();
    window->centreX = port->GetX() + window->clientWidth / 2;
    window->centreY = port->GetY() + window->clientHeight / 2;
    window->fullScreen = port->IsFullscreen();
    window->borderless = port->IsBorderlessStyle();
    return true;
}

MydataOption_GraphicTab::MydataOption_GraphicTab(OptionScreenState& screen, OptionView& view,
                                                 DisplaySettings& settings)
    : MydataOption_TabBase(screen, view, kTabGraphic), settings_(settings) {}

void MydataOption_GraphicTab::SetupTexts() {
    for (int32_t row = kDisplayRow; row <= kWindowModeRow; ++row) {
        view_.SetText(LabelElement(row).c_str(), kGraphicLabels[row]);
    }
    view_.SetText("sysf_tab_base", kGraphicTabTitle);
    view_.SetText("sysf_ok_base", "mydata_save");
}

// The kept record again, centred on the monitor it is on (a record whose centre lies on no
// monitor is put on the first).
void MydataOption_GraphicTab::LoadValues() {
    working_ = settings_.Read();
    tried_.reset();
    display_ = GraphicMonitorOf(working_);
    CentreOnMonitor(&working_, display_);
    RowValue(kVSyncRow) = working_.VSync != 0 ? kVSyncOnValue : kVSyncOffValue;
    RowValue(kWindowModeRow) = RecordMode();
    ShowDisplay();
    displayShown_ = display_;
    ShowResolution();
    ShowVSync();
    ShowWindowMode();
}

int32_t MydataOption_GraphicTab::RecordMode() const {
    if (working_.FullScreen == 0) return kModeWindow;
    return working_.Borderless != 0 ? kModeBorderless : kModeFullScreen;
}

void MydataOption_GraphicTab::Update(bool right, bool left) {
    FollowWindow();
    MydataOption_TabBase::Update(right, left);
}

// What changed outside the tab shows on the next frame: the monitor under the window, the
// vertical sync and the window's own mode.
void MydataOption_GraphicTab::FollowWindow() {
    DisplayWindowState window;
    const bool hasWindow = settings_.ReadWindow(&window);
    if (hasWindow) {
        const int32_t under = GraphicMonitorAt(window.centreX, window.centreY);
        if (under != displayUnderWindow_) {
            displayUnderWindow_ = under;
            CentreOnMonitor(&working_, under);
            display_ = under;
        }
    }
    if (display_ != displayShown_) {
        ShowDisplay();
        displayShown_ = display_;
    }
    const int32_t vsync = working_.VSync != 0 ? kVSyncOnValue : kVSyncOffValue;
    if (GetRow(kVSyncRow).value != vsync) {
        RowValue(kVSyncRow) = vsync;
        ShowVSync();
    }
    const int32_t modeBefore = GetRow(kWindowModeRow).value;
    RowValue(kWindowModeRow) = RecordMode();
    screen_.arrowsHidden = RowValue(kWindowModeRow) != kModeFullScreen && screen_.cursor == kResolutionRow;
    if (hasWindow) {
        const int32_t actual = WindowMode(window);
        if (actual != windowModeSeen_) {
            windowModeSeen_ = actual;
            RowValue(kWindowModeRow) = actual;
            working_.FullScreen = actual != kModeWindow ? 1 : 0;
            working_.Borderless = actual == kModeBorderless ? 1 : 0;
        }
    }
    if (GetRow(kWindowModeRow).value != modeBefore) {
        ShowWindowMode();
        ShowResolution();
    }
}

int32_t MydataOption_GraphicTab::StepValue(int32_t row, bool right) {
    // Outside full screen the window's own size is used: there is no full-screen size to step.
    if (row == kResolutionRow && RecordMode() != kModeFullScreen) return GetRow(row).value;
    const int32_t value = MydataOption_TabBase::StepValue(row, right);
    switch (row) {
        case kDisplayRow: {
            const auto count = static_cast<int32_t>(platform::window::GetMonitorCount());
            if (count <= 0) break;
            display_ = (display_ + (right ? 1 : count - 1)) % count;
            CentreOnMonitor(&working_, display_);
            break;
        }
        case kResolutionRow:
            StepFullScreenSize(&working_, right);
            ShowResolution();
            break;
        case kVSyncRow: working_.VSync = working_.VSync != 0 ? 0 : 1; break;
        case kWindowModeRow: {
            working_.FullScreen = value != kModeWindow ? 1 : 0;
            working_.Borderless = value == kModeBorderless ? 1 : 0;
            // A borderless window covers the monitor at the window's size. Without a window
            // there is no size to take, and the full-screen size stays as it was.
            DisplayWindowState window;
            if (value == kModeBorderless && settings_.ReadWindow(&window)) {
                working_.FullScreenWidth = window.clientWidth;
                working_.FullScreenHeight = window.clientHeight;
            }
            break;
        }
        default: break;
    }
    return value;
}

void MydataOption_GraphicTab::OnValueChanged(int32_t row, int32_t /*oldValue*/) {
    switch (row) {
        case kDisplayRow:
            ShowDisplay();
            displayShown_ = display_;
            if (IsInList() && screen_.cursor == kDisplayRow) ShowHelp(kDisplayRow);
            break;
        case kResolutionRow: ShowResolution(); break;
        case kVSyncRow: ShowVSync(); break;
        case kWindowModeRow:
            ShowWindowMode();
            ShowResolution();
            break;
        default: break;
    }
}

void MydataOption_GraphicTab::OnAction(int32_t action) {
    if (action == kGraphicReset) {
        ResetToDefaults();
        return;
    }
    if (action != kGraphicDecide || screen_.cursor != GetOkItem()) return;
    if (!screen_.unsavedChanges) screen_.popupRequest = kPopupNothingChanged;
    else TryWorkingRecord();
    view_.Play(kGraphicOkLayer, "press");
    view_.Cue(kCueDecide);
}

// The new settings are shown at once; the record the window had is kept to go back to. A
// windowed record takes the window's present size, and stays where the window is when it
// names the monitor the window is on.
void MydataOption_GraphicTab::TryWorkingRecord() {
    Platform::GraphicsConfig live = settings_.Read();
    DisplayWindowState window;
    if (settings_.ReadWindow(&window)) {
        const int32_t underWindow = GraphicMonitorAt(window.centreX, window.centreY);
        const int32_t chosen = GraphicMonitorOf(working_);
        const int32_t liveMonitor = GraphicMonitorOf(live);
        if (working_.FullScreen == 0) {
            working_.Width = window.clientWidth;
            working_.Height = window.clientHeight;
            if (live.FullScreen == 0 && chosen == liveMonitor) {
                working_.X = live.X;
                working_.Y = live.Y;
            }
            if (chosen == underWindow) {
                working_.X = window.centreX;
                working_.Y = window.centreY;
            }
        }
        live.Width = window.clientWidth;
        live.Height = window.clientHeight;
        live.X = window.centreX;
        live.Y = window.centreY;
    }
    backup_ = live;
    tried_ = working_;
    settings_.Apply(working_);
    screen_.popupRequest = kPopupDisplayConfirm;
}

// Yes keeps the settings tried (the saving message that follows writes them); anything else
// puts the window back as it was.
void MydataOption_GraphicTab::OnConfirmAnswer(int32_t popupKind, bool yes) {
    if (popupKind != kPopupDisplayConfirm) {
        MydataOption_TabBase::OnConfirmAnswer(popupKind, yes);
        return;
    }
    if (!tried_.has_value()) return;
    if (yes) {
        screen_.popupRequest = kPopupSaving;
        return;
    }
    tried_.reset();
    if (backup_.has_value()) settings_.Apply(*backup_);
    backup_.reset();
}

bool MydataOption_GraphicTab::SaveValues() {
    if (!tried_.has_value()) return resetWritten_;
    const bool written = settings_.Write(*tried_);
    tried_.reset();
    backup_.reset();
    return written;
}

// The default record is kept and shown at once; the saving message follows.
void MydataOption_GraphicTab::ResetToDefaults() {
    tried_.reset();
    backup_.reset();
    resetWritten_ = settings_.WriteDefaults();
    settings_.Apply(settings_.Read());
    MydataOption_TabBase::ResetToDefaults();
    Leave();
    Enter();
}

void MydataOption_GraphicTab::ShowHelp(int32_t item) {
    switch (item) {
        case -1: ShowHelpText(kGraphicTabHelp); break;
        case kDisplayRow:
            view_.SetTextVariable(kHelpElement, kDisplayNumber, GraphicNumberText(GraphicMonitorOf(working_) + 1));
            view_.SetTextVariableKey(kHelpElement, kDisplayName, kDisplayText);
            ShowHelpText("mydata_graphic_help01");
            break;
        case kResolutionRow: {
            const int32_t mode = RecordMode();
            ShowHelpText(mode == kModeFullScreen   ? "mydata_graphic_help02_0"
                         : mode == kModeBorderless ? "mydata_graphic_help02_1"
                                                   : "mydata_graphic_help02_2");
            break;
        }
        case kVSyncRow: ShowHelpText("mydata_graphic_help03"); break;
        case kWindowModeRow: ShowHelpText("mydata_graphic_help04"); break;
        default:
            if (item == GetOkItem()) ShowHelpText(kGraphicSaveHelp);
            break;
    }
}

void MydataOption_GraphicTab::ShowDisplay() {
    const std::string element = SwitchElement(kDisplayRow);
    view_.SetTextVariable(element.c_str(), kDisplayNumber, GraphicNumberText(display_ + 1));
    view_.SetText(element.c_str(), kDisplayText);
}

void MydataOption_GraphicTab::ShowResolution() {
    const std::string element = SwitchElement(kResolutionRow);
    if (RecordMode() == kModeWindow) {
        view_.SetText(element.c_str(), kWindowResolutionText);
        return;
    }
    view_.SetTextVariable(element.c_str(), kResolutionWidth, GraphicNumberText(working_.FullScreenWidth));
    view_.SetTextVariable(element.c_str(), kResolutionHeight, GraphicNumberText(working_.FullScreenHeight));
    view_.SetText(element.c_str(), kFullScreenResolutionText);
}

void MydataOption_GraphicTab::ShowVSync() {
    view_.SetText(SwitchElement(kVSyncRow).c_str(), GetRow(kVSyncRow).value == kVSyncOnValue ? kGraphicOn : kGraphicOff);
}

void MydataOption_GraphicTab::ShowWindowMode() {
    const int32_t mode = GetRow(kWindowModeRow).value;
    view_.SetText(SwitchElement(kWindowModeRow).c_str(), mode == kModeFullScreen   ? "mydata_window_text00"
                                                         : mode == kModeBorderless ? "mydata_window_text01"
                                                                                   : "mydata_window_text02");
}

}  // namespace app::ui::MydataOptionTab
