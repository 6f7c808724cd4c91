#pragma once
#include <cstdint>
#include <optional>

#include "src/network/platform/config_ini.h"
#include "src/overlay/mydata/mydata_option_tab_base.h"

namespace app::ui::MydataOptionTab {

// The main window as the display tab follows it.
struct DisplayWindowState {
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    bool fullScreen = false;
    bool borderless = false;
};

// Where the display settings are kept and how they reach the window: the graphics record of
// config.ini, which the program reads at start, and the window fit that applies a record.
class DisplaySettings {
public:
    virtual ~DisplaySettings() = default;
    // The kept record, read again from the file.
    [[nodiscard]] virtual Platform::GraphicsConfig Read() const = 0;
    // Keeps the record; false when the file could not be written.
    virtual bool Write(const Platform::GraphicsConfig& record) = 0;
    // Keeps the default record; false when the file could not be written.
    virtual bool WriteDefaults() = 0;
    // The window, the render size and the present interval take the record; it is not kept.
    virtual void Apply(const Platform::GraphicsConfig& record) = 0;
    // The main window now; false while there is none.
    virtual bool ReadWindow(DisplayWindowState* window) const = 0;
};

// The program's config.ini and the window fit of its 2D layer; without a window nothing is
// applied but the present interval and the render size.
class ProgramDisplaySettings final : public DisplaySettings {
public:
    [[nodiscard]] Platform::GraphicsConfig Read() const override;
    bool Write(const Platform::GraphicsConfig& record) override;
    bool WriteDefaults() override;
    void Apply(const Platform::GraphicsConfig& record) override;
    bool ReadWindow(DisplayWindowState* window) const override;
};

// The display tab: which monitor the game shows on, the full-screen size, vertical sync and
// the window mode (a window, full screen, or a borderless window over the monitor). The rows
// edit a copy of the kept record; OK shows the new settings at once and asks whether to keep
// them, and only a yes before the countdown ends keeps them. While the tab is shown it follows
// the window: moved to another monitor or switched to or from full screen elsewhere, the rows
// say so on the next frame.
class MydataOption_GraphicTab final : public MydataOption_TabBase {
public:
    static constexpr int32_t kDisplayRow = 0;
    static constexpr int32_t kResolutionRow = 1;
    static constexpr int32_t kVSyncRow = 2;
    static constexpr int32_t kWindowModeRow = 3;
    // The window-mode row's values.
    static constexpr int32_t kModeWindow = 21;
    static constexpr int32_t kModeFullScreen = 22;
    static constexpr int32_t kModeBorderless = 23;

    MydataOption_GraphicTab(OptionScreenState& screen, OptionView& view, DisplaySettings& settings);

    [[nodiscard]] const Platform::GraphicsConfig& GetWorkingRecord() const { return working_; }
    [[nodiscard]] int32_t GetDisplayIndex() const { return display_; }
    // The record the window had before the settings being tried, while they are.
    [[nodiscard]] const std::optional<Platform::GraphicsConfig>& GetBackup() const { return backup_; }

    void Update(bool right, bool left) override;
    void OnAction(int32_t action) override;
    void ResetToDefaults() override;
    void OnConfirmAnswer(int32_t popupKind, bool yes) override;

protected:
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    int32_t StepValue(int32_t row, bool right) override;
    void OnValueChanged(int32_t row, int32_t oldValue) override;
    void ShowHelp(int32_t item) override;

private:
    void FollowWindow();
    void TryWorkingRecord();
    void ShowDisplay();
    void ShowResolution();
    void ShowVSync();
    void ShowWindowMode();
    [[nodiscard]] int32_t RecordMode() const;

    DisplaySettings& settings_;
    Platform::GraphicsConfig working_;
    // Shown now and asked about: kept on yes, the backup put back otherwise.
    std::optional<Platform::GraphicsConfig> tried_;
    std::optional<Platform::GraphicsConfig> backup_;
    // Whether the last reset's defaults were written (the commit after a reset reports it).
    bool resetWritten_ = true;
    int32_t display_ = -1;
    int32_t displayShown_ = -1;
    int32_t displayUnderWindow_ = -1;
    int32_t windowModeSeen_ = 0;
};

}  // namespace app::ui::MydataOptionTab
