// The options screen's display tab on a desk of two monitors: the monitor, the full-screen
// size, vertical sync and the window mode as rows over a copy of the kept record, the window
// followed while the tab shows, and OK's trial of the new settings that only a yes keeps.
#include "src/overlay/mydata/mydata_option_graphic_tab.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace {

using app::ui::OptionScreenState;
using app::ui::OptionView;
using namespace app::ui::MydataOptionTab;
using GraphicTab = MydataOption_GraphicTab;
using Platform::GraphicsConfig;

// What the layout shows: each element's text key and variables.
class DisplayTabView final : public OptionView {
public:
    void SetText(const char* element, const char* key) override { texts[element] = key; }
    void SetLiteral(const char*, std::string_view) override {}
    void SetCastVisible(const char* layer, const char* cast, bool visible) override {
        casts[std::string(layer) + "/" + cast] = visible;
    }
    void SetLayerVisible(const char*, bool) override {}
    void Play(const char*, const char*) override {}
    void SetTextVariable(const char* element, const char* variable, std::string_view value) override {
        variables[std::string(element) + "/" + variable] = std::string(value);
    }
    void Cue(const char*) override {}
    [[nodiscard]] std::string Text(int row) const { return Lookup(texts, "sysf_switch_Graphic_" + std::to_string(row)); }
    [[nodiscard]] std::string Variable(int row, const char* name) const {
        return Lookup(variables, "sysf_switch_Graphic_" + std::to_string(row) + "/" + name);
    }
    [[nodiscard]] std::string Help() const { return Lookup(texts, "sysf_mess"); }
    // Both value arrows of a row shown.
    [[nodiscard]] bool ArrowsShown(int row) const {
        const std::string suffix = "_Graphic_" + std::to_string(row);
        const auto left = casts.find("tab_Graphic/arrow_left" + suffix);
        const auto right = casts.find("tab_Graphic/arrow_right" + suffix);
        return left != casts.end() && right != casts.end() && left->second && right->second;
    }

    std::map<std::string, std::string> texts;
    std::map<std::string, bool> casts;
    std::map<std::string, std::string> variables;

private:
    static std::string Lookup(const std::map<std::string, std::string>& from, const std::string& key) {
        const auto found = from.find(key);
        return found != from.end() ? found->second : std::string();
    }
};

// config.ini's graphics record and the window, in memory.
class MemoryDisplay final : public DisplaySettings {
public:
    [[nodiscard]] GraphicsConfig Read() const override { return kept; }
    bool Write(const GraphicsConfig& record) override {
        ++writes;
        if (writable) kept = record;
        return writable;
    }
    bool WriteDefaults() override {
        ++writes;
        if (writable) kept = defaults;
        return writable;
    }
    void Apply(const GraphicsConfig& record) override { applied.push_back(record); }
    bool ReadWindow(DisplayWindowState* state) const override {
        if (!hasWindow) return false;
        *state = window;
        return true;
    }
    GraphicsConfig kept;
    GraphicsConfig defaults;
    std::vector<GraphicsConfig> applied;
    DisplayWindowState window;
    bool hasWindow = true;
    bool writable = true;
    int writes = 0;
};

GraphicsConfig Windowed(int32_t x, int32_t y) {
    GraphicsConfig record;
    record.X = x;
    record.Y = y;
    record.Width = 1280;
    record.Height = 720;
    record.FullScreen = 0;
    record.FullScreenWidth = 1600;
    record.FullScreenHeight = 900;
    record.VSync = 1;
    return record;
}

// A 1,920 x 1,080 monitor with three full-screen sizes and, to its right, a 1,280 x 1,024 one;
// the window sits on the first, windowed, and the kept record says so.
class GraphicTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::window::NullDisplay desk;
        desk.monitors[0] = {0, 0, 1920, 1080};
        desk.monitors[1] = {1920, 0, 3200, 1024};
        desk.monitorCount = 2;
        desk.modes[0][0] = {1920, 1080};
        desk.modes[0][1] = {1280, 720};
        desk.modes[0][2] = {1600, 900};
        desk.modeCounts[0] = 3;
        platform::window::UseNullDisplay(desk);
        display_.kept = Windowed(700, 400);
        display_.defaults = Windowed(960, 540);
        display_.window = {700, 400, 1280, 720, false, false};
    }
    void TearDown() override { platform::window::ShutdownWindowSystem(); }

    void Open() {
        tab_.Enter();
        tab_.Update(false, false);
        screen_.tabRow = false;
        tab_.Focus();
    }
    void Tap(int32_t row, bool right) {
        if (screen_.cursor != row) {
            ASSERT_TRUE(tab_.SetCursor(row));
        }
        tab_.Update(right, !right);
        tab_.Update(false, false);
    }
    void PressOk() {
        ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
        tab_.OnAction(0);
    }

    OptionScreenState screen_;
    DisplayTabView view_;
    MemoryDisplay display_;
    GraphicTab tab_{screen_, view_, display_};
};

TEST_F(GraphicTabTest, TheRowsShowTheKeptRecord) {
    display_.kept = Windowed(2000, 100);
    display_.kept.VSync = 0;
    display_.window = {2000, 100, 1280, 720, false, false};
    Open();
    EXPECT_EQ(tab_.GetDisplayIndex(), 1);
    EXPECT_EQ(tab_.GetWorkingRecord().X, 2560) << "the record is centred on its monitor";
    EXPECT_EQ(tab_.GetWorkingRecord().Y, 512);
    EXPECT_EQ(view_.Text(GraphicTab::kDisplayRow), "mydata_display_text00");
    EXPECT_EQ(view_.Variable(GraphicTab::kDisplayRow, "display_num"), "2");
    EXPECT_EQ(view_.Text(GraphicTab::kResolutionRow), "mydata_resolution_text00") << "a window has no full-screen size";
    EXPECT_EQ(tab_.GetRow(GraphicTab::kVSyncRow).value, 1);
    EXPECT_EQ(view_.Text(GraphicTab::kVSyncRow), "mydata_off");
    EXPECT_EQ(tab_.GetRow(GraphicTab::kWindowModeRow).value, GraphicTab::kModeWindow);
    EXPECT_EQ(view_.Text(GraphicTab::kWindowModeRow), "mydata_window_text02");
    EXPECT_EQ(view_.Help(), "mydata_graphic_help01");
}

// Stepping the monitor past the last goes to the first and below the first to the last; the
// record's centre moves with it.
TEST_F(GraphicTabTest, TheMonitorRowWrapsAtBothEnds) {
    Open();
    struct Step {
        bool right;
        int32_t monitor, x, y;
    };
    const Step steps[] = {{true, 1, 2560, 512}, {true, 0, 960, 540}, {false, 1, 2560, 512}, {false, 0, 960, 540}};
    for (const Step& step : steps) {
        Tap(GraphicTab::kDisplayRow, step.right);
        EXPECT_EQ(tab_.GetDisplayIndex(), step.monitor);
        EXPECT_EQ(tab_.GetWorkingRecord().X, step.x);
        EXPECT_EQ(tab_.GetWorkingRecord().Y, step.y);
        EXPECT_EQ(view_.Variable(GraphicTab::kDisplayRow, "display_num"), std::to_string(step.monitor + 1));
    }
    EXPECT_TRUE(screen_.unsavedChanges);
    EXPECT_TRUE(display_.applied.empty()) << "nothing is tried before OK";
}

// Outside full screen the resolution row changes nothing and hides its arrows; in full
// screen it steps through the monitor's sizes and wraps.
TEST_F(GraphicTabTest, TheFullScreenSizeStepsOnlyInFullScreen) {
    Open();
    Tap(GraphicTab::kResolutionRow, true);
    EXPECT_EQ(tab_.GetWorkingRecord().FullScreenWidth, 1600);
    EXPECT_TRUE(screen_.arrowsHidden);
    EXPECT_FALSE(view_.ArrowsShown(GraphicTab::kResolutionRow));
    Tap(GraphicTab::kWindowModeRow, true);  // window -> full screen
    EXPECT_TRUE(view_.ArrowsShown(GraphicTab::kWindowModeRow));
    EXPECT_FALSE(view_.ArrowsShown(GraphicTab::kResolutionRow)) << "only the cursor's row";
    ASSERT_EQ(tab_.GetRow(GraphicTab::kWindowModeRow).value, GraphicTab::kModeFullScreen);
    EXPECT_EQ(view_.Text(GraphicTab::kResolutionRow), "mydata_resolution_text01");
    Tap(GraphicTab::kResolutionRow, true);
    EXPECT_FALSE(screen_.arrowsHidden);
    EXPECT_TRUE(view_.ArrowsShown(GraphicTab::kResolutionRow));
    EXPECT_EQ(tab_.GetWorkingRecord().FullScreenWidth, 1920);
    EXPECT_EQ(tab_.GetWorkingRecord().FullScreenHeight, 1080);
    Tap(GraphicTab::kResolutionRow, true);
    EXPECT_EQ(tab_.GetWorkingRecord().FullScreenWidth, 1280) << "past the largest size: the smallest";
    EXPECT_EQ(view_.Variable(GraphicTab::kResolutionRow, "resolution_w"), "1280");
    EXPECT_EQ(view_.Variable(GraphicTab::kResolutionRow, "resolution_h"), "720");
}

// The window mode sets the two flags; borderless takes the window's size as its full-screen
// size, and without a window the size stays.
TEST_F(GraphicTabTest, TheWindowModeSetsItsFlagsAndBorderlessTakesTheWindowSize) {
    display_.window.clientWidth = 1440;
    display_.window.clientHeight = 810;
    Open();
    struct Mode {
        int32_t value;
        uint8_t fullScreen, borderless;
        const char* text;
    };
    const Mode modes[] = {{GraphicTab::kModeFullScreen, 1, 0, "mydata_window_text00"},
                          {GraphicTab::kModeBorderless, 1, 1, "mydata_window_text01"},
                          {GraphicTab::kModeWindow, 0, 0, "mydata_window_text02"}};
    for (const Mode& mode : modes) {
        Tap(GraphicTab::kWindowModeRow, true);
        EXPECT_EQ(tab_.GetRow(GraphicTab::kWindowModeRow).value, mode.value);
        EXPECT_EQ(tab_.GetWorkingRecord().FullScreen, mode.fullScreen);
        EXPECT_EQ(tab_.GetWorkingRecord().Borderless, mode.borderless);
        EXPECT_EQ(view_.Text(GraphicTab::kWindowModeRow), mode.text);
    }
    EXPECT_EQ(tab_.GetWorkingRecord().FullScreenWidth, 1440);
    EXPECT_EQ(tab_.GetWorkingRecord().FullScreenHeight, 810);

    display_.hasWindow = false;
    Tap(GraphicTab::kWindowModeRow, false);  // window -> borderless, from the other side
    EXPECT_EQ(tab_.GetRow(GraphicTab::kWindowModeRow).value, GraphicTab::kModeBorderless);
    EXPECT_EQ(tab_.GetWorkingRecord().FullScreenWidth, 1440) << "no window: no size to take";
}

TEST_F(GraphicTabTest, EveryStepOfTheSyncRowTogglesIt) {
    Open();
    ASSERT_EQ(tab_.GetRow(GraphicTab::kVSyncRow).value, 0);
    Tap(GraphicTab::kVSyncRow, true);
    EXPECT_EQ(tab_.GetWorkingRecord().VSync, 0);
    EXPECT_EQ(view_.Text(GraphicTab::kVSyncRow), "mydata_off");
    Tap(GraphicTab::kVSyncRow, true);  // wraps back
    EXPECT_EQ(tab_.GetWorkingRecord().VSync, 1);
    EXPECT_EQ(view_.Text(GraphicTab::kVSyncRow), "mydata_on");
}

// The window switched to full screen or moved to the other monitor outside the options: the
// rows say so on the next frame.
TEST_F(GraphicTabTest, TheTabFollowsTheWindow) {
    Open();
    display_.window.fullScreen = true;
    tab_.Update(false, false);
    EXPECT_EQ(tab_.GetRow(GraphicTab::kWindowModeRow).value, GraphicTab::kModeFullScreen);
    EXPECT_EQ(tab_.GetWorkingRecord().FullScreen, 1);
    EXPECT_EQ(view_.Text(GraphicTab::kWindowModeRow), "mydata_window_text00");
    EXPECT_EQ(view_.Text(GraphicTab::kResolutionRow), "mydata_resolution_text01");

    display_.window.borderless = true;
    tab_.Update(false, false);
    EXPECT_EQ(tab_.GetRow(GraphicTab::kWindowModeRow).value, GraphicTab::kModeBorderless);

    display_.window.centreX = 2100;
    tab_.Update(false, false);
    EXPECT_EQ(tab_.GetDisplayIndex(), 1);
    EXPECT_EQ(view_.Variable(GraphicTab::kDisplayRow, "display_num"), "2");
}

TEST_F(GraphicTabTest, OkWithoutAChangeTriesNothing) {
    Open();
    PressOk();
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupNothingChanged);
    EXPECT_TRUE(display_.applied.empty());
    EXPECT_EQ(display_.writes, 0);
}

// OK shows the new settings at once and asks; no puts back what the window had, writing
// nothing; yes leads to the saving message, whose commit writes what was tried.
TEST_F(GraphicTabTest, OkTriesTheSettingsAndOnlyYesKeepsThem) {
    Open();
    Tap(GraphicTab::kWindowModeRow, true);  // full screen
    Tap(GraphicTab::kResolutionRow, true);  // 1,920 x 1,080
    PressOk();
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupDisplayConfirm);
    ASSERT_EQ(display_.applied.size(), 1u);
    EXPECT_EQ(display_.applied[0].FullScreen, 1);
    EXPECT_EQ(display_.applied[0].FullScreenWidth, 1920);
    ASSERT_TRUE(tab_.GetBackup().has_value());
    EXPECT_EQ(tab_.GetBackup()->FullScreen, 0);
    EXPECT_EQ(display_.writes, 0);

    tab_.OnConfirmAnswer(app::ui::kPopupDisplayConfirm, false);
    ASSERT_EQ(display_.applied.size(), 2u);
    EXPECT_EQ(display_.applied[1].FullScreen, 0) << "the window goes back";
    EXPECT_EQ(display_.applied[1].FullScreenWidth, 1600);
    EXPECT_EQ(display_.writes, 0);
    EXPECT_TRUE(screen_.unsavedChanges) << "the rows keep the change to try again";

    screen_.popupRequest = OptionScreenState::kNoPopup;
    PressOk();
    tab_.OnConfirmAnswer(app::ui::kPopupDisplayConfirm, true);
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupSaving);
    EXPECT_TRUE(tab_.CommitValues());
    EXPECT_EQ(display_.kept.FullScreen, 1);
    EXPECT_EQ(display_.kept.FullScreenWidth, 1920);
    EXPECT_EQ(display_.kept.FullScreenHeight, 1080);
    EXPECT_FALSE(screen_.unsavedChanges);
}

// A windowed record takes the window's present size and, on the window's monitor, its place;
// the backup is the window as it is now.
TEST_F(GraphicTabTest, AWindowedTrialTakesTheWindowsSizeAndPlace) {
    display_.window = {800, 450, 1440, 810, false, false};
    Open();
    Tap(GraphicTab::kVSyncRow, true);
    PressOk();
    ASSERT_EQ(display_.applied.size(), 1u);
    EXPECT_EQ(display_.applied[0].Width, 1440);
    EXPECT_EQ(display_.applied[0].Height, 810);
    EXPECT_EQ(display_.applied[0].X, 800);
    EXPECT_EQ(display_.applied[0].Y, 450);
    EXPECT_EQ(display_.applied[0].VSync, 0);
    ASSERT_TRUE(tab_.GetBackup().has_value());
    EXPECT_EQ(tab_.GetBackup()->Width, 1440);
    EXPECT_EQ(tab_.GetBackup()->X, 800);
    EXPECT_EQ(tab_.GetBackup()->VSync, 1);
}

// Without a window the record is tried as the rows left it.
TEST_F(GraphicTabTest, WithoutAWindowTheRecordIsTriedUnchanged) {
    display_.hasWindow = false;
    Open();
    Tap(GraphicTab::kDisplayRow, true);
    PressOk();
    ASSERT_EQ(display_.applied.size(), 1u);
    EXPECT_EQ(display_.applied[0].X, 2560);
    EXPECT_EQ(display_.applied[0].Width, 1280);
}

// A kept record that cannot be written is said so by the saving message.
TEST_F(GraphicTabTest, AWriteThatFailsIsReported) {
    Open();
    Tap(GraphicTab::kVSyncRow, true);
    PressOk();
    tab_.OnConfirmAnswer(app::ui::kPopupDisplayConfirm, true);
    display_.writable = false;
    EXPECT_FALSE(tab_.CommitValues());
    EXPECT_TRUE(screen_.saveFailed);
    EXPECT_TRUE(screen_.unsavedChanges);
}

// Reset keeps the defaults at once, shows them, and the saving message follows.
TEST_F(GraphicTabTest, ResetKeepsAndShowsTheDefaults) {
    display_.kept.VSync = 0;
    Open();
    tab_.OnAction(2);
    EXPECT_EQ(display_.kept.X, 960);
    EXPECT_EQ(display_.kept.VSync, 1);
    ASSERT_FALSE(display_.applied.empty());
    EXPECT_EQ(display_.applied.back().VSync, 1);
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupSaving);
    EXPECT_EQ(tab_.GetRow(GraphicTab::kVSyncRow).value, 0);
}

}  // namespace
