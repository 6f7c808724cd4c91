#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/manual_clock.h"
#include "platform/window/sdl_events.h"
#include "platform/window/virtual_key.h"

namespace {

namespace pw = platform::window;
using pw::MessageId;

struct Seen {
    MessageId id;
    uint64_t wParam;
    int64_t lParam;
};

std::vector<Seen> g_seen;
int32_t g_minTrackWidth = 0;
int32_t g_minTrackHeight = 0;
void* g_createParam = nullptr;

// Records every message, answers the minimum size asked for, and leaves the rest to the
// system as a window procedure does.
int64_t RecordingProc(pw::WindowHandle window, MessageId id, uint64_t wParam, int64_t lParam) {
    g_seen.push_back({id, wParam, lParam});
    if (id == MessageId::kGetMinMaxInfo && lParam != 0) {
        auto* info = reinterpret_cast<pw::MinMaxInfo*>(lParam);
        info->minTrackWidth = g_minTrackWidth;
        info->minTrackHeight = g_minTrackHeight;
    }
    if (id == MessageId::kCreate && lParam != 0) {
        g_createParam = reinterpret_cast<const pw::CreateParams*>(lParam)->createParam;
    }
    if (id == MessageId::kDestroy) {
        pw::PostQuitMessage(7);
    }
    return pw::DefWindowProc(window, id, wParam, lParam);
}

class WindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        pw::NullDisplay display;
        display.monitors[0] = {0, 0, 1920, 1080};
        display.monitors[1] = {1920, 0, 3200, 1024};
        display.monitorCount = 2;
        display.frameSize = 4;
        display.captionHeight = 20;
        pw::UseNullDisplay(display);
        g_seen.clear();
        g_minTrackWidth = 0;
        g_minTrackHeight = 0;
        ASSERT_TRUE(pw::RegisterWindowClass("test", &RecordingProc, pw::kClassDoubleClicks));
        ASSERT_TRUE(pw::RegisterWindowClass("plain", &RecordingProc, 0));
    }
    void TearDown() override { pw::ShutdownWindowSystem(); }

    pw::WindowHandle Make(const char* className = "test", uint32_t style = 0x10CE0000u) {
        pw::WindowHandle window =
            pw::CreateWindow(className, "t", style, 100, 100, 808, 628, &cookie);
        g_seen.clear();
        return window;
    }

    // Takes and dispatches everything waiting; answers the ids taken, the quit included.
    std::vector<MessageId> Pump() {
        std::vector<MessageId> taken;
        pw::Message message;
        while (pw::PeekMessage(&message)) {
            taken.push_back(message.id);
            pw::DispatchMessage(message);
        }
        return taken;
    }

    static SDL_Event Key(pw::WindowHandle window, SDL_Scancode scancode, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = pw::GetSdlWindowId(window);
        e.key.keysym.scancode = scancode;
        return e;
    }
    static SDL_Event WindowEvent(pw::WindowHandle window, uint8_t event, int32_t a = 0,
                                 int32_t b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = pw::GetSdlWindowId(window);
        e.window.event = event;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }
    static SDL_Event Button(pw::WindowHandle window, uint8_t button, bool down, uint8_t clicks,
                            int32_t x, int32_t y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = pw::GetSdlWindowId(window);
        e.button.button = button;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    static std::vector<Seen> SeenOf(MessageId id) {
        std::vector<Seen> out;
        for (const Seen& s : g_seen) {
            if (s.id == id) out.push_back(s);
        }
        return out;
    }

    int cookie = 0;
};

TEST_F(WindowSystemTest, CreationReportsItselfAndAVisibleWindowTakesTheFocus) {
    pw::WindowHandle window = pw::CreateWindow("test", "t", 0x10CE0000u, 100, 100, 808, 628, &cookie);
    ASSERT_NE(window, nullptr);
    std::vector<MessageId> ids;
    for (const Seen& s : g_seen) ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<MessageId>{MessageId::kCreate, MessageId::kSize, MessageId::kMove,
                                          MessageId::kGetMinMaxInfo, MessageId::kActivate,
                                          MessageId::kSetFocus}));
    EXPECT_EQ(g_createParam, &cookie);
    // The outer rectangle asked for holds a 800 x 600 client area inside the frame.
    pw::Rect client;
    ASSERT_TRUE(pw::GetClientRect(window, &client));
    EXPECT_EQ(client.Width(), 800);
    EXPECT_EQ(client.Height(), 600);
    pw::Point origin;
    ASSERT_TRUE(pw::GetClientOrigin(window, &origin));
    EXPECT_EQ(origin.x, 104);
    EXPECT_EQ(origin.y, 124);
    EXPECT_EQ(pw::GetFocus(), window);
    EXPECT_EQ(pw::GetForegroundWindow(), window);
    // Headless windows have nothing a GL context could be made on: the device runs without.
    EXPECT_EQ(pw::GetNativeWindow(window), nullptr);
}

TEST_F(WindowSystemTest, UnknownClassMakesNoWindowAndAClassNameTakesOneProcedure) {
    EXPECT_EQ(pw::CreateWindow("nope", "t", 0, 0, 0, 10, 10, nullptr), nullptr);
    EXPECT_TRUE(pw::RegisterWindowClass("test", &RecordingProc, pw::kClassDoubleClicks));
    EXPECT_FALSE(pw::RegisterWindowClass(
        "test", [](pw::WindowHandle, MessageId, uint64_t, int64_t) -> int64_t { return 0; }, 0));
}

TEST_F(WindowSystemTest, ClosingDestroysTheWindowAndTheQuitComesAfterQueuedMessages) {
    pw::WindowHandle window = Make();
    pw::InjectSdlEvent(WindowEvent(window, SDL_WINDOWEVENT_CLOSE));
    pw::InjectSdlEvent(Key(window, SDL_SCANCODE_A, true));
    const std::vector<MessageId> taken = Pump();
    // The key was queued before the close was handled; the quit comes last.
    EXPECT_EQ(taken, (std::vector<MessageId>{MessageId::kClose, MessageId::kQuit}));
    EXPECT_FALSE(pw::IsWindow(window));
    EXPECT_EQ(SeenOf(MessageId::kDestroy).size(), 1u);
    EXPECT_TRUE(SeenOf(MessageId::kKeyDown).empty());  // dropped with its window
}

TEST_F(WindowSystemTest, QuitCarriesItsCodeAndComesOnce) {
    Make();
    pw::PostQuitMessage(3);
    pw::Message message;
    ASSERT_TRUE(pw::PeekMessage(&message));
    EXPECT_EQ(message.id, MessageId::kQuit);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_FALSE(pw::PeekMessage(&message));
}

struct KeyCase {
    SDL_Scancode scancode;
    bool altHeld;
    MessageId expected;
    uint32_t virtualKey;
};

class KeyMessageTest : public WindowSystemTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMessageTest, ScanCodesBecomeVirtualKeysAndSystemKeys) {
    const KeyCase& c = GetParam();
    pw::WindowHandle window = Make();
    if (c.altHeld) {
        pw::InjectSdlEvent(Key(window, SDL_SCANCODE_LALT, true));
    }
    pw::InjectSdlEvent(Key(window, c.scancode, true));
    Pump();
    const std::vector<Seen> keys = c.expected == MessageId::kKeyDown
                                       ? SeenOf(MessageId::kKeyDown)
                                       : SeenOf(MessageId::kSysKeyDown);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back().wParam, c.virtualKey);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyMessageTest,
    ::testing::Values(KeyCase{SDL_SCANCODE_A, false, MessageId::kKeyDown, 'A'},
                      KeyCase{SDL_SCANCODE_Z, false, MessageId::kKeyDown, 'Z'},
                      KeyCase{SDL_SCANCODE_1, false, MessageId::kKeyDown, '1'},
                      KeyCase{SDL_SCANCODE_0, false, MessageId::kKeyDown, '0'},
                      KeyCase{SDL_SCANCODE_F12, false, MessageId::kKeyDown, pw::vk::kF12},
                      KeyCase{SDL_SCANCODE_KP_7, false, MessageId::kKeyDown, pw::vk::kNumpad0 + 7},
                      KeyCase{SDL_SCANCODE_KP_ENTER, false, MessageId::kKeyDown, pw::vk::kReturn},
                      KeyCase{SDL_SCANCODE_EQUALS, false, MessageId::kKeyDown, pw::vk::kOem7},
                      KeyCase{SDL_SCANCODE_GRAVE, false, MessageId::kKeyDown, pw::vk::kKanji},
                      KeyCase{SDL_SCANCODE_RSHIFT, false, MessageId::kKeyDown, pw::vk::kShift},
                      KeyCase{SDL_SCANCODE_F10, false, MessageId::kSysKeyDown, pw::vk::kF10},
                      KeyCase{SDL_SCANCODE_RALT, false, MessageId::kSysKeyDown, pw::vk::kMenu},
                      KeyCase{SDL_SCANCODE_RETURN, true, MessageId::kSysKeyDown, pw::vk::kReturn}));

TEST_F(WindowSystemTest, TypedCharactersFollowTheirKeys) {
    pw::WindowHandle window = Make();
    pw::InjectSdlEvent(Key(window, SDL_SCANCODE_RETURN, true));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = pw::GetSdlWindowId(window);
    text.text.text[0] = 'a';
    text.text.text[1] = 'b';
    pw::InjectSdlEvent(text);
    Pump();
    const std::vector<Seen> chars = SeenOf(MessageId::kChar);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].wParam, 0x0Du);
    EXPECT_EQ(chars[1].wParam, static_cast<uint64_t>('a'));
    EXPECT_EQ(chars[2].wParam, static_cast<uint64_t>('b'));
}

TEST_F(WindowSystemTest, KeyStateFollowsTheMessagesTakenAndTheFocus) {
    pw::WindowHandle window = Make();
    pw::InjectSdlEvent(Key(window, SDL_SCANCODE_LSHIFT, true));
    pw::Message message;
    EXPECT_EQ(pw::GetKeyState(pw::vk::kShift), 0);  // not taken yet
    ASSERT_TRUE(pw::PeekMessage(&message));
    EXPECT_LT(pw::GetKeyState(pw::vk::kShift), 0);
    EXPECT_LT(pw::GetKeyState(pw::vk::kLeftShift), 0);
    EXPECT_EQ(pw::GetKeyState(pw::vk::kRightShift), 0);

    pw::InjectSdlEvent(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST));
    Pump();
    EXPECT_EQ(pw::GetKeyState(pw::vk::kShift), 0);
    EXPECT_EQ(pw::GetFocus(), nullptr);
    const std::vector<Seen> activations = SeenOf(MessageId::kActivate);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].wParam, pw::kActivateInactive);
    EXPECT_EQ(SeenOf(MessageId::kKillFocus).size(), 1u);
}

TEST_F(WindowSystemTest, MouseMessagesCarryPositionButtonsAndWheelNotches) {
    pw::WindowHandle window = Make();
    pw::WindowHandle plain = pw::CreateWindow("plain", "p", 0x10CE0000u, 0, 0, 300, 300, nullptr);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = pw::GetSdlWindowId(window);
    motion.motion.x = 640;
    motion.motion.y = 512;
    pw::InjectSdlEvent(motion);
    pw::InjectSdlEvent(Button(window, SDL_BUTTON_LEFT, true, 2, 1, 2));
    pw::InjectSdlEvent(Button(plain, SDL_BUTTON_LEFT, true, 2, 1, 2));
    pw::InjectSdlEvent(Button(window, SDL_BUTTON_X1, true, 1, 0, 0));
    pw::InjectSdlEvent(Button(window, SDL_BUTTON_X2, false, 1, 0, 0));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = pw::GetSdlWindowId(window);
    wheel.wheel.y = -2;
    pw::InjectSdlEvent(wheel);
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    pw::InjectSdlEvent(wheel);
    g_seen.clear();
    Pump();

    ASSERT_EQ(SeenOf(MessageId::kSetCursor).size(), 1u);
    EXPECT_EQ(pw::LowWord(SeenOf(MessageId::kSetCursor)[0].lParam), pw::kHitClient);
    const std::vector<Seen> moves = SeenOf(MessageId::kMouseMove);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(pw::SignedLowWord(moves[0].lParam), 640);
    EXPECT_EQ(pw::SignedHighWord(moves[0].lParam), 512);
    // Only the class that asks for double clicks gets them.
    EXPECT_EQ(SeenOf(MessageId::kLButtonDoubleClick).size(), 1u);
    EXPECT_EQ(SeenOf(MessageId::kLButtonDown).size(), 1u);
    ASSERT_EQ(SeenOf(MessageId::kXButtonDown).size(), 1u);
    EXPECT_EQ(pw::HighWord(SeenOf(MessageId::kXButtonDown)[0].wParam), 1u);
    ASSERT_EQ(SeenOf(MessageId::kXButtonUp).size(), 1u);
    EXPECT_EQ(pw::HighWord(SeenOf(MessageId::kXButtonUp)[0].wParam), 2u);
    const std::vector<Seen> wheels = SeenOf(MessageId::kMouseWheel);
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(pw::SignedHighWord(wheels[0].wParam), -240);
    EXPECT_EQ(pw::SignedHighWord(wheels[1].wParam), -120);
}

TEST_F(WindowSystemTest, SizeNeverGoesBelowTheAnsweredMinimumOuterSize) {
    g_minTrackWidth = 648;
    g_minTrackHeight = 508;
    pw::WindowHandle window = Make();
    ASSERT_TRUE(pw::SetWindowPos(window, 10, 10, 320, 200, pw::kPosNoZOrder));
    pw::Rect outer;
    ASSERT_TRUE(pw::GetWindowRect(window, &outer));
    EXPECT_EQ(outer.Width(), 648);
    EXPECT_EQ(outer.Height(), 508);
    pw::Rect client;
    pw::GetClientRect(window, &client);
    EXPECT_EQ(client.Width(), 640);
    EXPECT_EQ(client.Height(), 480);
    const std::vector<Seen> sizes = SeenOf(MessageId::kSize);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(pw::LowWord(sizes[0].lParam), 640u);
    EXPECT_EQ(pw::HighWord(sizes[0].lParam), 480u);
}

TEST_F(WindowSystemTest, MinimisingReportsItAndRestoringReportsTheSizeAgain) {
    pw::WindowHandle window = Make();
    pw::ShowWindow(window, pw::ShowCommand::kMinimize);
    EXPECT_TRUE(pw::IsIconic(window));
    EXPECT_EQ(pw::GetFocus(), nullptr);
    pw::ShowWindow(window, pw::ShowCommand::kRestore);
    const std::vector<Seen> sizes = SeenOf(MessageId::kSize);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].wParam, pw::kSizeMinimized);
    EXPECT_EQ(sizes[1].wParam, pw::kSizeRestored);
    EXPECT_EQ(pw::LowWord(sizes[1].lParam), 800u);
    EXPECT_EQ(pw::GetFocus(), window);
}

TEST_F(WindowSystemTest, ReleasingAltOpensTheSystemMenuAndAltF4Closes) {
    pw::WindowHandle window = Make();
    pw::InjectSdlEvent(Key(window, SDL_SCANCODE_LALT, true));
    pw::InjectSdlEvent(Key(window, SDL_SCANCODE_LALT, false));
    Pump();
    const std::vector<Seen> commands = SeenOf(MessageId::kSysCommand);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, pw::kSysCommandKeyMenu);

    pw::InjectSdlEvent(Key(window, SDL_SCANCODE_LALT, true));
    pw::InjectSdlEvent(Key(window, SDL_SCANCODE_F4, true));
    const std::vector<MessageId> taken = Pump();
    EXPECT_FALSE(pw::IsWindow(window));
    EXPECT_EQ(taken.back(), MessageId::kQuit);
}

TEST_F(WindowSystemTest, TimersPostWhenDue) {
    platform::os::ManualClock clock;
    pw::WindowHandle window = Make();
    ASSERT_TRUE(pw::SetTimer(window, 1000, 10000));
    clock.AdvanceMilliseconds(9999);
    Pump();
    EXPECT_TRUE(SeenOf(MessageId::kTimer).empty());
    clock.AdvanceMilliseconds(1);
    Pump();
    ASSERT_EQ(SeenOf(MessageId::kTimer).size(), 1u);
    EXPECT_EQ(SeenOf(MessageId::kTimer)[0].wParam, 1000u);
    EXPECT_TRUE(pw::KillTimer(window, 1000));
    clock.AdvanceMilliseconds(20000);
    Pump();
    EXPECT_EQ(SeenOf(MessageId::kTimer).size(), 1u);
}

TEST_F(WindowSystemTest, DeviceArrivalAndRemovalReachEveryWindow) {
    Make();
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    pw::InjectSdlEvent(added);
    SDL_Event removed{};
    removed.type = SDL_JOYDEVICEREMOVED;
    pw::InjectSdlEvent(removed);
    Pump();
    const std::vector<Seen> changes = SeenOf(MessageId::kDeviceChange);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].wParam, pw::kDeviceArrival);
    EXPECT_EQ(changes[1].wParam, pw::kDeviceRemoveComplete);
    EXPECT_NE(changes[0].lParam, 0);
}

TEST_F(WindowSystemTest, ExclusiveFullscreenTakesTheMonitorAndGivesItBack) {
    pw::WindowHandle window = Make();
    ASSERT_TRUE(pw::SetWindowPos(window, 2000, 100, 808, 628, pw::kPosNoZOrder));
    ASSERT_TRUE(pw::SetWindowFullscreen(window, true));
    pw::Rect client;
    pw::Point origin;
    pw::GetClientRect(window, &client);
    pw::GetClientOrigin(window, &origin);
    EXPECT_EQ(origin.x, 1920);  // the monitor that holds the window's centre
    EXPECT_EQ(client.Width(), 1280);
    EXPECT_EQ(client.Height(), 1024);
    ASSERT_TRUE(pw::SetWindowFullscreen(window, false));
    pw::GetClientRect(window, &client);
    EXPECT_EQ(client.Width(), 800);
}

TEST_F(WindowSystemTest, VirtualScreenSpansEveryMonitor) {
    EXPECT_EQ(pw::GetSystemMetric(pw::Metric::kVirtualScreenX), 0);
    EXPECT_EQ(pw::GetSystemMetric(pw::Metric::kVirtualScreenWidth), 3200);
    EXPECT_EQ(pw::GetSystemMetric(pw::Metric::kVirtualScreenHeight), 1080);
    pw::Rect rect{0, 0, 800, 600};
    pw::AdjustWindowRect(&rect, 0x10CE0000u);
    EXPECT_EQ(rect.left, -4);
    EXPECT_EQ(rect.top, -24);
    pw::Rect popup{0, 0, 800, 600};
    pw::AdjustWindowRect(&popup, 0x90000000u);
    EXPECT_EQ(popup.top, 0);
}

TEST_F(WindowSystemTest, DisplayModesListEachSizeOnceSmallestFirstAndAMonitorWithoutAListShowsItsOwnSize) {
    pw::NullDisplay display;
    display.monitors[1] = {1920, 0, 3200, 720};
    display.monitorCount = 2;
    display.modes[0][0] = {1920, 1080};
    display.modes[0][1] = {1920, 1080};  // the same size at another refresh rate
    display.modes[0][2] = {1280, 720};
    display.modeCounts[0] = 3;
    pw::UseNullDisplay(display);
    std::vector<pw::DisplayMode> modes{{1, 1}};
    pw::GetDisplayModes(0, &modes);
    ASSERT_EQ(modes.size(), 2u);  // smallest first
    EXPECT_EQ(modes[0].width, 1280);
    EXPECT_EQ(modes[1].width, 1920);
    pw::GetDisplayModes(1, &modes);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].width, 1280);
    EXPECT_EQ(modes[0].height, 720);
    pw::GetDisplayModes(2, &modes);
    EXPECT_TRUE(modes.empty());
}

}  // namespace

// The display system's message-bus library keeps a connection buffer it never frees; it is
// not ours to fix, and it would fail every run of this program under the leak checker.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// Sets an environment variable for one scope and restores what was there before.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        const char* previous = std::getenv(name);
        hadValue_ = previous != nullptr;
        if (hadValue_) previous_ = previous;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (hadValue_) {
            setenv(name_, previous_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::string previous_;
    bool hadValue_ = false;
};

TEST(WindowSystemDisplayChoice, ADisplayThatDoesNotAnswerMeansHeadless) {
    const ScopedVariable display("DISPLAY", ":97");  // no server listens there
    const ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
    testing::internal::CaptureStderr();
    const bool shown = pw::InitializeWindowSystem({});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(pw::IsHeadless());
    EXPECT_NE(said.find("does not answer; running headless"), std::string::npos) << said;
    pw::ShutdownWindowSystem();
}

}  // namespace
