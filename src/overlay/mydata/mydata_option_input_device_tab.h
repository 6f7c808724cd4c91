#pragma once
#include <cstdint>

#include "src/network/platform/input_config.h"
#include "src/overlay/mydata/mydata_option_tab_base.h"

namespace app::ui::MydataOptionTab {

// Where the mouse settings are kept: the input record of config.ini, which the input layer
// takes again once it is written.
class MouseSettings {
public:
    virtual ~MouseSettings() = default;
    // The kept record; false (the defaults given) when the file could not be read.
    virtual bool Read(Platform::InputConfig* record) const = 0;
    // False when the file could not be written.
    virtual bool Write(const Platform::InputConfig& record) = 0;
};

// The program's config.ini and input layer.
class ConfigIniMouseSettings final : public MouseSettings {
public:
    bool Read(Platform::InputConfig* record) const override;
    bool Write(const Platform::InputConfig& record) override;
};

// The input device tab: three bars of ten steps for the mouse's movement, hold and wheel,
// kept in the input record of config.ini by OK. The bars stop at their ends.
class MydataOption_InputDeviceTab final : public MydataOption_TabBase {
public:
    static constexpr int32_t kMovementRow = 0;
    static constexpr int32_t kHoldRow = 1;
    static constexpr int32_t kWheelRow = 2;

    MydataOption_InputDeviceTab(OptionScreenState& screen, OptionView& view, MouseSettings& settings);

    [[nodiscard]] const Platform::InputConfig& GetWorkingRecord() const { return working_; }

    void ResetToDefaults() override;
    [[nodiscard]] bool HasSliders() const override { return true; }

protected:
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    int32_t StepValue(int32_t row, bool right) override;
    void OnValueChanged(int32_t row, int32_t oldValue) override;
    void ShowHelp(int32_t item) override;

private:
    void ShowBars();
    [[nodiscard]] float& SettingOf(int32_t row);

    MouseSettings& settings_;
    Platform::InputConfig working_;
};

}  // namespace app::ui::MydataOptionTab
