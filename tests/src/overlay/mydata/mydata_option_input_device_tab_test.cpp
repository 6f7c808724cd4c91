// The options screen's input device tab: the mouse's movement, hold and wheel settings of the
// input record as bars of ten steps, which stop at their ends and are kept by OK.
#include "src/overlay/mydata/mydata_option_input_device_tab.h"

#include <gtest/gtest.h>

namespace {

using app::ui::OptionScreenState;
using app::ui::OptionView;
using namespace app::ui::MydataOptionTab;
using DeviceTab = MydataOption_InputDeviceTab;

class QuietDeviceView final : public OptionView {
public:
    void SetText(const char*, const char*) override {}
    void SetLiteral(const char*, std::string_view) override {}
    void SetCastVisible(const char*, const char*, bool) override {}
    void SetLayerVisible(const char*, bool) override {}
    void Play(const char*, const char*) override {}
    void Cue(const char*) override {}
};

// config.ini's input record, in memory.
class MemoryMouse final : public MouseSettings {
public:
    bool Read(Platform::InputConfig* record) const override {
        *record = kept;
        return true;
    }
    bool Write(const Platform::InputConfig& record) override {
        ++writes;
        if (writable) kept = record;
        return writable;
    }
    Platform::InputConfig kept;
    bool writable = true;
    int writes = 0;
};

class InputDeviceTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        mouse_.kept.keySet = 2;
        mouse_.kept.customKeys[4] = 30;
        mouse_.kept.mouse[0] = 0.25f;  // movement
        mouse_.kept.mouse[1] = 1.0f;   // wheel
        mouse_.kept.mouse[2] = 0.0f;   // hold
        tab_.Enter();
        screen_.tabRow = false;
        tab_.Focus();
    }
    void Tap(bool right) {
        tab_.Update(right, !right);
        tab_.Update(false, false);
    }
    OptionScreenState screen_;
    QuietDeviceView view_;
    MemoryMouse mouse_;
    DeviceTab tab_{screen_, view_, mouse_};
};

TEST_F(InputDeviceTabTest, TheRowsShowTheKeptSettingsAndStopAtTheirEnds) {
    EXPECT_EQ(tab_.GetRow(DeviceTab::kMovementRow).value, 12);
    EXPECT_EQ(tab_.GetRow(DeviceTab::kHoldRow).value, 10);
    EXPECT_EQ(tab_.GetRow(DeviceTab::kWheelRow).value, 19);
    ASSERT_TRUE(tab_.SetCursor(DeviceTab::kWheelRow));
    Tap(true);
    EXPECT_EQ(tab_.GetRow(DeviceTab::kWheelRow).value, 19) << "no wrap at the top";
    ASSERT_TRUE(tab_.SetCursor(DeviceTab::kHoldRow));
    Tap(false);
    EXPECT_EQ(tab_.GetRow(DeviceTab::kHoldRow).value, 10) << "no wrap at the bottom";
}

// OK keeps the stepped setting and leaves the others and the keys exactly as they were; a
// write that fails says so.
TEST_F(InputDeviceTabTest, OkKeepsTheStepAndNothingElse) {
    ASSERT_TRUE(tab_.SetCursor(DeviceTab::kMovementRow));
    Tap(false);
    EXPECT_FLOAT_EQ(tab_.GetWorkingRecord().mouse[0], 1.0f / 9.0f);
    mouse_.writable = false;
    EXPECT_FALSE(tab_.CommitValues());
    EXPECT_TRUE(screen_.saveFailed);
    EXPECT_FLOAT_EQ(mouse_.kept.mouse[0], 0.25f);
    mouse_.writable = true;
    EXPECT_TRUE(tab_.CommitValues());
    EXPECT_FLOAT_EQ(mouse_.kept.mouse[0], 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(mouse_.kept.mouse[1], 1.0f);
    EXPECT_FLOAT_EQ(mouse_.kept.mouse[2], 0.0f);
    EXPECT_EQ(mouse_.kept.keySet, 2u);
    EXPECT_EQ(mouse_.kept.customKeys[4], 30);
}

TEST_F(InputDeviceTabTest, LeavingWithoutOkPutsTheKeptSettingsBack) {
    ASSERT_TRUE(tab_.SetCursor(DeviceTab::kWheelRow));
    Tap(false);
    EXPECT_EQ(tab_.GetRow(DeviceTab::kWheelRow).value, 18);
    screen_.tabRow = true;
    tab_.Unfocus();
    EXPECT_EQ(tab_.GetRow(DeviceTab::kWheelRow).value, 19);
    EXPECT_EQ(mouse_.writes, 0);
}

TEST_F(InputDeviceTabTest, TheResetKeepsTheMiddleAtOnce) {
    tab_.OnAction(2);
    EXPECT_EQ(mouse_.writes, 1);
    for (float setting : mouse_.kept.mouse) EXPECT_FLOAT_EQ(setting, 0.5f);
    EXPECT_EQ(tab_.GetRow(DeviceTab::kMovementRow).value, 14);
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupSaving);
}

}  // namespace
