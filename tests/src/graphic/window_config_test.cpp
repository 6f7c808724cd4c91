// The window kept at 16:9: a resized window's size, offset, stored settings and render
// size; switching full screen both ways; the settings applied to the window. The window is a
// fake that records what it was asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/window/window.h"
#include "platform/window/window.h"
#include "src/graphic/graphic.h"
#include "src/graphic/tarvenol/window_config.h"
#include "tests/src/graphic/recording_render_bridge.h"

namespace {

using Tarvenol::WindowConfig;

class FakeWindow final : public Tarvenol::WindowPort {
public:
    [[nodiscard]] int32_t GetClientWidth() const override { return clientWidth; }
    [[nodiscard]] int32_t GetClientHeight() const override { return clientHeight; }
    [[nodiscard]] int32_t GetX() const override { return x; }
    [[nodiscard]] int32_t GetY() const override { return y; }
    bool GetMonitorSize(int32_t* width, int32_t* height) const override {
        *width = monitorWidth;
        *height = monitorHeight;
        return monitorWidth > 0;
    }
    void SetPlacement(int32_t px, int32_t py, int32_t width, int32_t height) override {
        placements.push_back({px, py, width, height});
    }
    void SetBorderless(bool on) override { borderless = on; }
    [[nodiscard]] bool IsBorderlessStyle() const override { return borderless; }
    void SetFullscreen(bool on) override { fullscreen = on; }
    [[nodiscard]] bool IsFullscreen() const override { return fullscreen; }
    void SetCursorClip(bool clip) override { clipped = clip; }

    int32_t clientWidth = 1280;
    int32_t clientHeight = 720;
    int32_t x = 100;
    int32_t y = 50;
    int32_t monitorWidth = 1920;
    int32_t monitorHeight = 1080;
    bool borderless = false;
    bool fullscreen = false;
    bool clipped = false;
    std::vector<std::array<int32_t, 4>> placements;
};

class MemoryStore final : public Tarvenol::WindowConfigStore {
public:
    MemoryStore() { Tarvenol::SetWindowConfigStore(this); }
    ~MemoryStore() override { Tarvenol::SetWindowConfigStore(nullptr); }
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;
    [[nodiscard]] WindowConfig Get() const override { return config; }
    void Set(const WindowConfig& value) override { config = value; }
    WindowConfig config;
};

TEST(WindowFitterTest, AResizedWindowSettlesOnSixteenByNine) {
    struct Case {
        const char* name;
        int32_t clientWidth, clientHeight, monitorWidth, monitorHeight;
        int32_t width, height, offsetX, offsetY;
    };
    const Case cases[] = {
        {"wide enough: height follows the width", 1280, 1024, 1920, 1080, 1280, 720, 0, 0},
        {"too small: the smallest size", 700, 500, 1920, 1080, 800, 450, 0, 0},
        {"taller than the monitor: cut to it and centred", 2560, 1440, 1920, 1080, 1920, 1080, 320, 0},
        {"portrait: width follows the height", 600, 900, 1920, 1080, 1600, 900, 0, 0},
        {"monitor unreadable: 1,920 x 1,080", 2560, 1440, 0, 0, 1920, 1080, 320, 0},
    };
    for (const Case& c : cases) {
        graphic_test::RecordingRenderBridge bridge;
        MemoryStore store;
        FakeWindow window;
        window.clientWidth = c.clientWidth;
        window.clientHeight = c.clientHeight;
        window.monitorWidth = c.monitorWidth;
        window.monitorHeight = c.monitorHeight;
        window.borderless = true;
        Tarvenol::WindowFitter fitter(&window);
        fitter.OnWindowResized();
        EXPECT_EQ(bridge.renderSize[0], static_cast<uint32_t>(c.width)) << c.name;
        EXPECT_EQ(bridge.renderSize[1], static_cast<uint32_t>(c.height)) << c.name;
        ASSERT_EQ(window.placements.size(), 1u) << c.name;
        EXPECT_EQ(window.placements[0], (std::array<int32_t, 4>{100 + c.offsetX, 50 + c.offsetY, c.width, c.height}))
            << c.name;
        EXPECT_FALSE(window.borderless) << c.name;
        EXPECT_EQ(store.config.width, c.width) << c.name;
        EXPECT_EQ(store.config.x, c.width / 2 + 100) << c.name;
    }
}

TEST(WindowFitterTest, SwitchingFullScreenKeepsTheSettingsAndRenderSize) {
    graphic_test::RecordingRenderBridge bridge;
    MemoryStore store;
    store.config = {960, 540, 1280, 720, false, true, 2560, 1440, true};
    FakeWindow window;
    Tarvenol::WindowFitter fitter(&window);

    window.fullscreen = true;
    fitter.OnFullscreenChanged();
    EXPECT_TRUE(store.config.fullScreen);
    EXPECT_EQ(store.config.x, 100 + 640);
    EXPECT_EQ(bridge.renderSize[0], 2560u);
    EXPECT_EQ(bridge.renderSize[1], 1440u);
    EXPECT_TRUE(window.borderless);
    EXPECT_FALSE(window.clipped);  // a borderless window keeps the cursor free

    window.fullscreen = false;
    fitter.OnFullscreenChanged();
    EXPECT_FALSE(store.config.fullScreen);
    EXPECT_EQ(bridge.renderSize[0], 1280u);
    EXPECT_EQ(bridge.renderSize[1], 720u);
    EXPECT_FALSE(window.borderless);
    EXPECT_FALSE(window.clipped);
}

TEST(WindowFitterTest, SettingsAreAppliedToTheWindow) {
    graphic_test::RecordingRenderBridge bridge;
    MemoryStore store;
    FakeWindow window;
    Tarvenol::WindowFitter fitter(&window);

    const WindowConfig windowed{700, 400, 1280, 720, false, false, 1920, 1080, true};
    fitter.ApplyGraphicsConfig(&windowed);
    EXPECT_FALSE(window.fullscreen);
    ASSERT_FALSE(window.placements.empty());
    EXPECT_EQ(window.placements.back(), (std::array<int32_t, 4>{60, 40, 1280, 720}));
    EXPECT_EQ(bridge.renderSize[0], 0u);  // left to the resize callback
    EXPECT_FALSE(fitter.IsApplying());

    store.config = {700, 400, 1280, 720, true, false, 1920, 1080, false};
    fitter.ApplyGraphicsConfig(nullptr);  // the stored settings
    EXPECT_TRUE(window.fullscreen);
    EXPECT_TRUE(window.clipped);
    EXPECT_EQ(bridge.renderSize[0], 1920u);
    EXPECT_EQ(bridge.renderSize[1], 1080u);
}

// Two monitors side by side: a 1,920 x 1,080 one with three full-screen sizes and, to its
// right, a 1,280 x 1,024 one with only its own size.
class ConfigMonitorTest : public ::testing::Test {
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
    }
    void TearDown() override { platform::window::ShutdownWindowSystem(); }
};

TEST_F(ConfigMonitorTest, TheWindowsCentrePicksTheMonitorAndAMoveCentresItOnAnother) {
    struct Case {
        int32_t x, y;
        uint32_t monitor;
    };
    // A monitor holds its left and top edges, not its right and bottom ones.
    const Case cases[] = {{960, 540, 0}, {1919, 1079, 0}, {1920, 0, 1}, {3199, 1023, 1},
                          {3200, 500, 0}, {2500, 1024, 0}, {-1, 10, 0}};
    for (const Case& c : cases) {
        WindowConfig config;
        config.x = c.x;
        config.y = c.y;
        EXPECT_EQ(Tarvenol::FindConfigMonitor(config), c.monitor) << c.x << ", " << c.y;
    }
    WindowConfig config;
    Tarvenol::MoveConfigToMonitor(&config, 1);
    EXPECT_EQ(config.x, 2560);
    EXPECT_EQ(config.y, 512);
    EXPECT_EQ(Tarvenol::FindConfigMonitor(config), 1u);
    Tarvenol::MoveConfigToMonitor(&config, 2);  // past the last monitor: nothing
    EXPECT_EQ(config.x, 2560);
    EXPECT_EQ(config.y, 512);
}

TEST_F(ConfigMonitorTest, FullScreenSizesStepFromTheNearestModeAndWrapPastEitherEnd) {
    struct Case {
        int32_t width, height;
        bool up;
        int32_t steppedWidth, steppedHeight;
    };
    const Case cases[] = {
        {1600, 900, true, 1920, 1080},   // up: the next larger size
        {1920, 1080, true, 1280, 720},   // past the largest: the smallest
        {1280, 720, false, 1920, 1080},  // below the smallest: the largest
        {1590, 880, false, 1280, 720},   // from the mode nearest to an odd size
        {0, 0, true, 1600, 900},         // nothing stored: 1,280 x 720 is nearest
    };
    for (const Case& c : cases) {
        WindowConfig config;
        config.x = 100;
        config.y = 100;
        config.fullScreenWidth = c.width;
        config.fullScreenHeight = c.height;
        Tarvenol::StepConfigFullScreenSize(&config, c.up);
        EXPECT_EQ(config.fullScreenWidth, c.steppedWidth) << c.width << (c.up ? " up" : " down");
        EXPECT_EQ(config.fullScreenHeight, c.steppedHeight) << c.width << (c.up ? " up" : " down");
    }
    // The second monitor has one size: every step stays on it.
    WindowConfig config;
    Tarvenol::MoveConfigToMonitor(&config, 1);
    Tarvenol::StepConfigFullScreenSize(&config, true);
    EXPECT_EQ(config.fullScreenWidth, 1280);
    EXPECT_EQ(config.fullScreenHeight, 1024);
}

TEST_F(ConfigMonitorTest, TheMonitorSizeIsThatOfTheWindowsMonitorAndZeroWithoutOne) {
    FakeWindow window;
    window.monitorWidth = 2560;
    window.monitorHeight = 1440;
    WindowConfig config;
    Tarvenol::ReadConfigMonitorSize(&config, &window);
    EXPECT_EQ(config.fullScreenWidth, 2560);
    EXPECT_EQ(config.fullScreenHeight, 1440);
    window.monitorWidth = 0;  // unreadable
    Tarvenol::ReadConfigMonitorSize(&config, &window);
    EXPECT_EQ(config.fullScreenWidth, 0);
    EXPECT_EQ(config.fullScreenHeight, 0);
    config.fullScreenWidth = 5;
    Tarvenol::ReadConfigMonitorSize(&config, nullptr);
    EXPECT_EQ(config.fullScreenWidth, 0);
}

TEST(WindowConfigTest, TheVSyncToggleIsStoredAndReadBack) {
    MemoryStore store;
    WindowConfig config = store.Get();
    ASSERT_TRUE(config.vsync);
    Tarvenol::ToggleConfigVSync(&config);
    store.Set(config);
    EXPECT_FALSE(Tarvenol::GetWindowConfigStore()->Get().vsync);
    config = Tarvenol::GetWindowConfigStore()->Get();
    Tarvenol::ToggleConfigVSync(&config);
    store.Set(config);
    EXPECT_TRUE(Tarvenol::GetWindowConfigStore()->Get().vsync);
}

// The graphic keeps its framework window at 16:9: making it applies the stored settings to
// the window, the window's switches reach the stored settings while it lives, and none reach
// them once it is gone.
TEST(GraphicWindowFitTest, TheGraphicAppliesTheSettingsAndFollowsItsWindowWhileItLives) {
    platform::window::UseNullDisplay(platform::window::NullDisplay{});
    graphic_test::RecordingRenderBridge bridge;
    MemoryStore store;
    store.config = {960, 540, 1280, 720, true, false, 1600, 900, true};
    {
        rk::fw::Window window(nullptr);
        rk::fw::Window::CreateRecord record;
        record.title = "window fit test";
        record.clientWidth = 1280;
        record.clientHeight = 720;
        record.showAtCreation = 1;
        window.Create(record);

        Graphic* graphic = Graphic::Create(1920, 1080, &window);
        ASSERT_NE(graphic, nullptr);
        ASSERT_NE(graphic->GetWindowFitter(), nullptr);
        EXPECT_TRUE(window.IsFullscreen());
        EXPECT_EQ(bridge.renderSize[0], 1600u);
        EXPECT_EQ(bridge.renderSize[1], 900u);
        EXPECT_FALSE(graphic->IsModeChangeInProgress());
        EXPECT_TRUE(store.config.fullScreen);  // applying stores nothing

        // The player leaves full screen: the settings say windowed, the render size follows.
        window.SetFullscreen(false);
        EXPECT_FALSE(store.config.fullScreen);
        EXPECT_EQ(bridge.renderSize[0], 1280u);
        EXPECT_EQ(bridge.renderSize[1], 720u);

        Graphic::Destroy();
        bridge.renderSize[0] = bridge.renderSize[1] = 0;
        window.SetFullscreen(true);
        EXPECT_FALSE(store.config.fullScreen);
        EXPECT_EQ(bridge.renderSize[0], 0u);
    }
    platform::window::ShutdownWindowSystem();
}

}  // namespace
