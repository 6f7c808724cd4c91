#include "engine/framework/window/window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/window/sdl_events.h"
#include "platform/window/virtual_key.h"
#include "platform/window/window.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

namespace pw = platform::window;
using rk::fw::KeyEvent;
using rk::fw::KeyEventKind;
using rk::fw::MouseEvent;
using rk::fw::MouseEventKind;
using rk::fw::Window;

struct KeyRecord {
    KeyEventKind kind;
    KeyEvent event;
};
struct MouseRecord {
    MouseEventKind kind;
    MouseEvent event;
};

std::vector<KeyRecord> g_windowKeys;
std::vector<KeyEvent> g_chars;
std::vector<MouseRecord> g_mouse;
std::vector<pw::MessageId> g_hooked;

void OnKey(KeyEventKind kind, const KeyEvent& event, rk::fw::FrameworkContext*) {
    g_windowKeys.push_back({kind, event});
}
void OnChar(const KeyEvent& event, rk::fw::FrameworkContext*) { g_chars.push_back(event); }
void OnMouse(MouseEventKind kind, const MouseEvent& event, rk::fw::FrameworkContext*) {
    g_mouse.push_back({kind, event});
}
void OnMessage(void*, Window&, pw::WindowHandle, pw::MessageId message, uint64_t, int64_t) {
    g_hooked.push_back(message);
}

class CountingHandler final : public rk::fw::WindowDelegateHandler {
public:
    void Invoke(Window&) override { ++count; }
    int count = 0;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_windowKeys.clear();
        g_chars.clear();
        g_mouse.clear();
        g_hooked.clear();
    }

    // A shown 1280 x 720 window (or the size given) with the recording callbacks.
    Window& Make(uint32_t width = 1280, uint32_t height = 720, int32_t x = 100, int32_t y = 100) {
        Window::CreateRecord record;
        record.title = "window test";
        record.clientWidth = width;
        record.clientHeight = height;
        record.x = x;
        record.y = y;
        record.showAtCreation = 1;
        window.Create(record);
        window.SetInputCallbacks(&OnKey, &OnChar, &OnMouse);
        window.SetMessageCallback(&OnMessage, nullptr);
        return window;
    }

    void Key(SDL_Scancode scancode, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = pw::GetSdlWindowId(window.GetSystemHandle());
        e.key.keysym.scancode = scancode;
        pw::InjectSdlEvent(e);
    }
    void Motion(int32_t x, int32_t y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = pw::GetSdlWindowId(window.GetSystemHandle());
        e.motion.x = x;
        e.motion.y = y;
        pw::InjectSdlEvent(e);
    }
    void WindowEvent(uint8_t event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = pw::GetSdlWindowId(window.GetSystemHandle());
        e.window.event = event;
        pw::InjectSdlEvent(e);
    }
    bool Hooked(pw::MessageId id) const {
        for (pw::MessageId m : g_hooked) {
            if (m == id) return true;
        }
        return false;
    }

    test::ScopedNullDisplay display;
    test::FakeGraphics graphics;
    Window window{nullptr};
};

TEST_F(WindowTest, AltEnterTogglesExclusiveFullscreen) {
    Make();
    window.PumpMessages();
    graphics.fullscreenCalls.clear();
    Key(SDL_SCANCODE_LALT, true);
    Key(SDL_SCANCODE_RETURN, true);
    EXPECT_FALSE(window.PumpMessages());
    EXPECT_TRUE(window.IsFullscreen());
    ASSERT_EQ(graphics.fullscreenCalls.size(), 1u);
    EXPECT_TRUE(graphics.fullscreenCalls[0].fullscreen);
    EXPECT_TRUE(graphics.fullscreenCalls[0].exclusive);

    Key(SDL_SCANCODE_RETURN, false);
    Key(SDL_SCANCODE_RETURN, true);
    window.PumpMessages();
    EXPECT_FALSE(window.IsFullscreen());
    ASSERT_EQ(graphics.fullscreenCalls.size(), 2u);
    EXPECT_FALSE(graphics.fullscreenCalls[1].fullscreen);

    // Enter alone changes nothing.
    Key(SDL_SCANCODE_LALT, false);
    Key(SDL_SCANCODE_RETURN, false);
    Key(SDL_SCANCODE_RETURN, true);
    window.PumpMessages();
    EXPECT_FALSE(window.IsFullscreen());
}

TEST_F(WindowTest, F11TogglesFullscreenOnItsOwn) {
    Make();
    window.PumpMessages();
    graphics.fullscreenCalls.clear();
    Key(SDL_SCANCODE_F11, true);
    window.PumpMessages();
    EXPECT_TRUE(window.IsFullscreen());
    // Its release changes nothing; the next press returns to the window.
    Key(SDL_SCANCODE_F11, false);
    window.PumpMessages();
    EXPECT_TRUE(window.IsFullscreen());
    Key(SDL_SCANCODE_F11, true);
    window.PumpMessages();
    EXPECT_FALSE(window.IsFullscreen());
    ASSERT_EQ(graphics.fullscreenCalls.size(), 2u);
    EXPECT_TRUE(graphics.fullscreenCalls[0].fullscreen);
    EXPECT_FALSE(graphics.fullscreenCalls[1].fullscreen);
}

TEST_F(WindowTest, AltAloneAndF10NeverOpenTheSystemMenu) {
    Make();
    Key(SDL_SCANCODE_LALT, true);
    Key(SDL_SCANCODE_LALT, false);
    Key(SDL_SCANCODE_F10, true);
    Key(SDL_SCANCODE_F10, false);
    window.PumpMessages();
    window.PumpMessages();
    EXPECT_FALSE(Hooked(pw::MessageId::kSysCommand));
    EXPECT_FALSE(Hooked(pw::MessageId::kSysKeyDown));  // answered at once, not passed on
    ASSERT_EQ(g_windowKeys.size(), 4u);
    EXPECT_EQ(g_windowKeys[0].kind, KeyEventKind::kDown);
    EXPECT_EQ(g_windowKeys[0].event.alt, 1);
    EXPECT_EQ(g_windowKeys[2].event.code, 67);  // F10
    EXPECT_EQ(g_windowKeys[3].kind, KeyEventKind::kUp);
}

struct KeyCodeCase {
    SDL_Scancode scancode;
    uint16_t usage;
};

class WindowKeyCodeTest : public WindowTest, public ::testing::WithParamInterface<KeyCodeCase> {};

TEST_P(WindowKeyCodeTest, KeysBecomeKeyboardUsages) {
    Make();
    Key(GetParam().scancode, true);
    window.PumpMessages();
    ASSERT_FALSE(g_windowKeys.empty());
    EXPECT_EQ(g_windowKeys[0].event.code, GetParam().usage);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowKeyCodeTest,
    ::testing::Values(
        KeyCodeCase{SDL_SCANCODE_A, 4}, KeyCodeCase{SDL_SCANCODE_Z, 29},
        KeyCodeCase{SDL_SCANCODE_1, 30}, KeyCodeCase{SDL_SCANCODE_9, 38},
        KeyCodeCase{SDL_SCANCODE_0, 39}, KeyCodeCase{SDL_SCANCODE_RETURN, 40},
        KeyCodeCase{SDL_SCANCODE_ESCAPE, 41}, KeyCodeCase{SDL_SCANCODE_BACKSPACE, 42},
        KeyCodeCase{SDL_SCANCODE_TAB, 43}, KeyCodeCase{SDL_SCANCODE_SPACE, 44},
        KeyCodeCase{SDL_SCANCODE_F1, 58}, KeyCodeCase{SDL_SCANCODE_F12, 69},
        KeyCodeCase{SDL_SCANCODE_INSERT, 73}, KeyCodeCase{SDL_SCANCODE_PAGEDOWN, 78},
        KeyCodeCase{SDL_SCANCODE_RIGHT, 79}, KeyCodeCase{SDL_SCANCODE_UP, 82},
        KeyCodeCase{SDL_SCANCODE_CAPSLOCK, 57}, KeyCodeCase{SDL_SCANCODE_NUMLOCKCLEAR, 83},
        KeyCodeCase{SDL_SCANCODE_SCROLLLOCK, 71}, KeyCodeCase{SDL_SCANCODE_PAUSE, 72},
        KeyCodeCase{SDL_SCANCODE_KP_DIVIDE, 84}, KeyCodeCase{SDL_SCANCODE_KP_PLUS, 87},
        KeyCodeCase{SDL_SCANCODE_KP_1, 89}, KeyCodeCase{SDL_SCANCODE_KP_9, 97},
        KeyCodeCase{SDL_SCANCODE_KP_0, 98}, KeyCodeCase{SDL_SCANCODE_KP_PERIOD, 99},
        KeyCodeCase{SDL_SCANCODE_MINUS, 45}, KeyCodeCase{SDL_SCANCODE_EQUALS, 46},
        KeyCodeCase{SDL_SCANCODE_LEFTBRACKET, 47}, KeyCodeCase{SDL_SCANCODE_RIGHTBRACKET, 48},
        KeyCodeCase{SDL_SCANCODE_BACKSLASH, 49}, KeyCodeCase{SDL_SCANCODE_NONUSHASH, 50},
        KeyCodeCase{SDL_SCANCODE_SEMICOLON, 51}, KeyCodeCase{SDL_SCANCODE_APOSTROPHE, 52},
        KeyCodeCase{SDL_SCANCODE_GRAVE, 53}, KeyCodeCase{SDL_SCANCODE_COMMA, 54},
        KeyCodeCase{SDL_SCANCODE_PERIOD, 55}, KeyCodeCase{SDL_SCANCODE_SLASH, 56},
        KeyCodeCase{SDL_SCANCODE_INTERNATIONAL2, 136},
        KeyCodeCase{SDL_SCANCODE_INTERNATIONAL4, 138},
        KeyCodeCase{SDL_SCANCODE_INTERNATIONAL5, 139}, KeyCodeCase{SDL_SCANCODE_LSHIFT, 0},
        KeyCodeCase{SDL_SCANCODE_PRINTSCREEN, 0}));

TEST_F(WindowTest, HeldFlagsComeFromBothSidesOfTheKeyboard) {
    Make();
    Key(SDL_SCANCODE_RSHIFT, true);
    Key(SDL_SCANCODE_RCTRL, true);
    Key(SDL_SCANCODE_RGUI, true);
    Key(SDL_SCANCODE_A, true);
    window.PumpMessages();
    ASSERT_EQ(g_windowKeys.size(), 4u);
    const KeyEvent& a = g_windowKeys[3].event;
    EXPECT_EQ(a.code, 4);
    EXPECT_EQ(a.shift, 1);
    EXPECT_EQ(a.control, 1);
    EXPECT_EQ(a.windows, 1);
    EXPECT_EQ(a.alt, 0);
    EXPECT_EQ(a.enter, 0);
}

TEST_F(WindowTest, WheelNotchesAreStepsOf120) {
    Make();
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = pw::GetSdlWindowId(window.GetSystemHandle());
    e.wheel.y = 1;
    pw::InjectSdlEvent(e);
    e.wheel.y = -3;
    pw::InjectSdlEvent(e);
    window.PumpMessages();
    ASSERT_EQ(g_mouse.size(), 2u);
    EXPECT_EQ(g_mouse[0].kind, MouseEventKind::kWheel);
    EXPECT_EQ(g_mouse[0].event.wheelDelta, 120);
    EXPECT_EQ(g_mouse[0].event.wheelStep, 120);
    EXPECT_EQ(g_mouse[1].event.wheelDelta, -360);
}

TEST_F(WindowTest, ButtonsMapToTheirNumbers) {
    Make();
    const uint8_t buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_X1,
                               SDL_BUTTON_X2};
    for (uint8_t b : buttons) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = pw::GetSdlWindowId(window.GetSystemHandle());
        e.button.button = b;
        e.button.clicks = 1;
        pw::InjectSdlEvent(e);
        e.type = SDL_MOUSEBUTTONUP;
        pw::InjectSdlEvent(e);
    }
    window.PumpMessages();
    ASSERT_EQ(g_mouse.size(), 10u);
    const uint8_t expected[] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g_mouse[2 * i].kind, MouseEventKind::kDown);
        EXPECT_EQ(g_mouse[2 * i].event.button, expected[i]);
        EXPECT_EQ(g_mouse[2 * i + 1].kind, MouseEventKind::kUp);
    }
}

TEST_F(WindowTest, TheWindowNeverGetsSmallerThan640By480) {
    Make();
    window.SetPlacement(0, 0, 320, 200, true);
    pw::Rect client;
    pw::GetClientRect(window.GetSystemHandle(), &client);
    EXPECT_EQ(client.Width(), 640);
    EXPECT_EQ(client.Height(), 480);
    EXPECT_EQ(window.GetClientWidth(), 640);
}

TEST_F(WindowTest, PointsMapIntoTheRenderTargetKeepingItsAspect) {
    graphics.renderWidth = 1920;
    graphics.renderHeight = 1080;
    Make(1280, 1024);
    Motion(640, 512);
    Motion(0, 512);
    window.PumpMessages();
    ASSERT_EQ(g_mouse.size(), 2u);
    EXPECT_EQ(g_mouse[0].event.x, 960);
    EXPECT_EQ(g_mouse[0].event.y, 540);
    EXPECT_EQ(g_mouse[1].event.x, 0);
    EXPECT_EQ(g_mouse[1].event.y, 540);

    // A client wider than the target: the height decides the scale.
    int32_t x = 1600;
    int32_t y = 0;
    window.SetPlacement(0, 0, 1600, 600, false);
    window.ClientToRenderPoint(&x, &y);
    EXPECT_EQ(x, 960 + 800 * 1080 / 600);
    EXPECT_EQ(y, 540 - 300 * 1080 / 600);
}

TEST_F(WindowTest, DesktopPointsLoseTheClientAreasPlaceBeforeTheFit) {
    graphics.renderWidth = 1920;
    graphics.renderHeight = 1080;
    Make(1280, 720, 300, 200);
    pw::Point origin;
    ASSERT_TRUE(pw::GetClientOrigin(window.GetSystemHandle(), &origin));
    ASSERT_NE(origin.x, 0);
    struct Case {
        int32_t x, y, renderX, renderY;
    };
    for (const Case& c : {Case{640, 360, 960, 540}, Case{0, 0, 0, 0}, Case{1280, 720, 1920, 1080}, Case{-10, 0, -15, 0}}) {
        int32_t x = origin.x + c.x;
        int32_t y = origin.y + c.y;
        window.DesktopToRenderPoint(&x, &y);
        EXPECT_EQ(x, c.renderX) << c.x;
        EXPECT_EQ(y, c.renderY) << c.y;
    }
}

TEST_F(WindowTest, ASavedPositionOffEveryMonitorLetsTheSystemPlaceTheWindow) {
    Make(1280, 720, 5000, 5000);
    pw::Point origin;
    pw::GetClientOrigin(window.GetSystemHandle(), &origin);
    EXPECT_EQ(origin.x, (1920 - 1280) / 2);
    EXPECT_EQ(origin.y, (1080 - 720) / 2);
    EXPECT_EQ(window.GetX(), origin.x);  // the stored placement is the real one
}

TEST_F(WindowTest, LosingTheFocusInExclusiveFullscreenMinimises) {
    Make();
    window.SetFullscreen(true);
    ASSERT_TRUE(window.HasFocus());
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window.PumpMessages();
    EXPECT_TRUE(window.IsMinimized());
    EXPECT_TRUE(Hooked(pw::MessageId::kKillFocus));
}

TEST_F(WindowTest, LosingTheFocusWindowedOrBorderlessKeepsTheWindow) {
    Make();
    window.SetBorderless(true);
    window.SetFullscreen(true);
    ASSERT_EQ(graphics.fullscreenCalls.back().exclusive, false);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window.PumpMessages();
    EXPECT_FALSE(window.IsMinimized());
    pw::Rect client;
    pw::GetClientRect(window.GetSystemHandle(), &client);
    EXPECT_EQ(client.Width(), 1920);  // borderless fullscreen covers the monitor
    EXPECT_EQ(client.Height(), 1080);
}

TEST_F(WindowTest, DraggingTheBorderResizesTheBuffersOnceAtTheEnd) {
    Make();
    CountingHandler changed;
    window.AddClientSizeChangedHandler(&changed);
    graphics.resizes.clear();
    pw::WindowHandle handle = window.GetSystemHandle();
    pw::SendMessage(handle, pw::MessageId::kEnterSizeMove, 0, 0);
    EXPECT_TRUE(Window::IsGeometryChanging());
    pw::SetWindowPos(handle, 100, 100, 900, 700, pw::kPosNoZOrder);
    pw::SetWindowPos(handle, 100, 100, 1000, 750, pw::kPosNoZOrder);
    pw::SetWindowPos(handle, 100, 100, 1100, 800, pw::kPosNoZOrder);
    EXPECT_TRUE(graphics.resizes.empty());
    pw::SendMessage(handle, pw::MessageId::kExitSizeMove, 0, 0);
    ASSERT_EQ(graphics.resizes.size(), 1u);
    EXPECT_EQ(graphics.resizes[0], (std::pair<uint32_t, uint32_t>{1100, 800}));
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(window.GetClientWidth(), 1100);
    window.RemoveClientSizeChangedHandler(&changed);
}

TEST_F(WindowTest, ClosingTheWindowEndsThePumpWithQuit) {
    Make();
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(window.PumpMessages());
    EXPECT_EQ(window.GetSystemHandle(), nullptr);
}

TEST_F(WindowTest, TheFirstPumpHandsTheRendererTheWindowOnce) {
    Window::CreateRecord record;
    record.title = "hidden";
    record.clientWidth = 800;
    record.clientHeight = 600;
    record.showAtCreation = 0;
    window.Create(record);
    EXPECT_FALSE(pw::IsWindowVisible(window.GetSystemHandle()));
    window.PumpMessages();
    window.PumpMessages();
    EXPECT_EQ(graphics.windowDataCount, 1);
    ASSERT_NE(graphics.rendererWindow, nullptr);
    graphics.rendererWindow->ApplyLayout();  // what the renderer does once its output exists
    EXPECT_TRUE(pw::IsWindowVisible(window.GetSystemHandle()));
    EXPECT_TRUE(window.HasFocus());
}

TEST_F(WindowTest, ARefusedDisplayModeStaysPendingAndIsRetriedAtEveryPump) {
    Make();
    graphics.refuseFullscreen = true;
    window.SetFullscreen(true);
    EXPECT_TRUE(window.IsDisplayModeChangePending());
    const size_t calls = graphics.fullscreenCalls.size();
    window.PumpMessages();
    EXPECT_EQ(graphics.fullscreenCalls.size(), calls + 1);
    graphics.refuseFullscreen = false;
    window.PumpMessages();
    EXPECT_FALSE(window.IsDisplayModeChangePending());
    const size_t settled = graphics.fullscreenCalls.size();
    window.PumpMessages();
    EXPECT_EQ(graphics.fullscreenCalls.size(), settled);
}

TEST_F(WindowTest, TheMonitorIsTheOneHoldingTheWindowCentre) {
    pw::NullDisplay twoMonitors;
    twoMonitors.monitors[1] = {1920, 0, 3200, 1024};
    twoMonitors.monitorCount = 2;
    pw::UseNullDisplay(twoMonitors);
    Make(1000, 600, 2000, 100);
    window.SetFullscreen(true);
    EXPECT_EQ(window.GetMonitorIndex(), 1u);
    int32_t width = 0;
    int32_t height = 0;
    window.GetMonitorRect(&width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
    Window::DisplaySettings settings;
    window.GetDisplaySettings(&settings);
    EXPECT_EQ(settings.mode, 1u);
    EXPECT_EQ(settings.monitorIndex, 1u);
}

}  // namespace
