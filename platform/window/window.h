#pragma once
#include <cstdint>
#include <vector>

#include "platform/window/message.h"

// Top-level windows, their message queue and the display they sit on. With a display the
// windows are real ones of the display system; without one (or when asked) the layer runs
// headless: windows are kept as records on configurable monitors, and every call behaves as
// it would on screen, so the engine's window code runs and is tested the same way.
//
// Messages reach a window's procedure either at once (placement, focus, creation and
// destruction, the way a display system reports its own changes) or through the queue that
// PeekMessage takes from (input, close requests, timers). Everything here belongs to the
// main thread.
namespace platform::window {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    [[nodiscard]] int32_t Width() const { return right - left; }
    [[nodiscard]] int32_t Height() const { return bottom - top; }
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// Window styles.
inline constexpr uint32_t kStylePopup = 0x80000000u;
inline constexpr uint32_t kStyleVisible = 0x10000000u;
inline constexpr uint32_t kStyleDisabled = 0x08000000u;
inline constexpr uint32_t kStyleCaption = 0x00C00000u;
inline constexpr uint32_t kStyleSysMenu = 0x00080000u;
inline constexpr uint32_t kStyleSizeFrame = 0x00040000u;
inline constexpr uint32_t kStyleMinimizeBox = 0x00020000u;
inline constexpr uint32_t kStyleMaximizeBox = 0x00010000u;

// A position that lets the system place the window.
inline constexpr int32_t kUseDefault = static_cast<int32_t>(0x80000000u);

// Window class styles.
inline constexpr uint32_t kClassDoubleClicks = 0x0008u;

using WindowProc = int64_t (*)(WindowHandle window, MessageId message, uint64_t wParam,
                               int64_t lParam);

// What kCreate carries: the value given to CreateWindow.
struct CreateParams {
    void* createParam = nullptr;
};

// ---- the display ----------------------------------------------------------------------

// A size a monitor can show a full-screen window at.
struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
};

// A headless display: its monitors' desktop rectangles (the first is the primary one) and
// the frame the system draws around a windowed window.
struct NullDisplay {
    static constexpr uint32_t kMaxMonitors = 4;
    static constexpr uint32_t kMaxModes = 16;
    Rect monitors[kMaxMonitors] = {{0, 0, 1920, 1080}};
    uint32_t monitorCount = 1;
    int32_t frameSize = 0;     // width of the sizing frame on each side
    int32_t captionHeight = 0;
    // Each monitor's display modes, in any order; a monitor without any listed has one, of
    // its own size.
    DisplayMode modes[kMaxMonitors][kMaxModes] = {};
    uint32_t modeCounts[kMaxMonitors] = {};
};

struct WindowSystemOptions {
    bool forceHeadless = false;  // stay headless even where a display is present
};

// Chooses the display: the display system when the environment names a display and its
// video part starts, otherwise headless. Calls before it initialise with the defaults.
// Answers whether a real display is used.
bool InitializeWindowSystem(const WindowSystemOptions& options);
// Destroys every window left and closes the display.
void ShutdownWindowSystem();
// Switches to a headless display with these monitors (tests describe their machine here).
void UseNullDisplay(const NullDisplay& display);
[[nodiscard]] bool IsHeadless();
// Whether a display has been chosen (by InitializeWindowSystem, UseNullDisplay or first use).
[[nodiscard]] bool IsWindowSystemInitialized();

// Whether the environment names a display at all (without opening it).
[[nodiscard]] bool EnvironmentHasDisplay();

enum class Metric : uint32_t {
    kFrameHeight,    // the sizing frame's thickness
    kCaptionHeight,
    kVirtualScreenX,
    kVirtualScreenY,
    kVirtualScreenWidth,
    kVirtualScreenHeight,
    kIconWidth,
    kIconHeight,
    kSmallIconWidth,
    kSmallIconHeight,
};
[[nodiscard]] int32_t GetSystemMetric(Metric metric);

[[nodiscard]] uint32_t GetMonitorCount();
bool GetMonitorRect(uint32_t index, Rect* rect);
// The sizes the monitor shows full screen, smallest first (by width, then height), each size
// once (a display system lists a size again for every refresh rate); empty for a monitor
// that does not exist.
void GetDisplayModes(uint32_t monitor, std::vector<DisplayMode>* modes);

// Grows a client rectangle to the outer rectangle of a window with this style.
bool AdjustWindowRect(Rect* rect, uint32_t style);

// ---- windows ---------------------------------------------------------------------------

// Registers a window class. Registering a name again with the same procedure succeeds and
// changes nothing; with another procedure it fails.
bool RegisterWindowClass(const char* name, WindowProc proc, uint32_t classStyle);
bool UnregisterWindowClass(const char* name);

// Creates a top-level window of a registered class with the outer rectangle given (x or y
// kUseDefault: the system places it). The procedure sees kGetMinMaxInfo, then kCreate with
// the create parameter, before this returns. Null when the class is unknown or the display
// cannot make the window.
[[nodiscard]] WindowHandle CreateWindow(const char* className, const char* title, uint32_t style,
                                        int32_t x, int32_t y, int32_t width, int32_t height,
                                        void* createParam);
// Sends kDestroy, then forgets the window and drops its queued messages.
bool DestroyWindow(WindowHandle window);
[[nodiscard]] bool IsWindow(WindowHandle window);

void SetWindowUserData(WindowHandle window, void* data);
[[nodiscard]] void* GetWindowUserData(WindowHandle window);

enum class ShowCommand : uint32_t { kHide, kShow, kMinimize, kRestore };
bool ShowWindow(WindowHandle window, ShowCommand command);
bool UpdateWindow(WindowHandle window);
[[nodiscard]] bool IsIconic(WindowHandle window);
[[nodiscard]] bool IsWindowVisible(WindowHandle window);

bool EnableWindow(WindowHandle window, bool enable);
[[nodiscard]] bool IsWindowEnabled(WindowHandle window);

// The client area: {0, 0, width, height}.
bool GetClientRect(WindowHandle window, Rect* rect);
// The outer rectangle on the desktop.
bool GetWindowRect(WindowHandle window, Rect* rect);
// The client area's top-left corner on the desktop.
bool GetClientOrigin(WindowHandle window, Point* origin);

inline constexpr uint32_t kPosNoSize = 0x0001;
inline constexpr uint32_t kPosNoMove = 0x0002;
inline constexpr uint32_t kPosNoZOrder = 0x0004;
inline constexpr uint32_t kPosFrameChanged = 0x0020;
// Moves and sizes the outer rectangle; the size never goes below what the window answered
// to kGetMinMaxInfo. Sends kMove and kSize for what changed.
bool SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags);

[[nodiscard]] uint32_t GetWindowStyle(WindowHandle window);
// Changes the style (with or without a frame); the frame follows at the next SetWindowPos
// with kPosFrameChanged. Answers the previous style.
uint32_t SetWindowStyle(WindowHandle window, uint32_t style);

bool SetWindowTitle(WindowHandle window, const char* title);

// Exclusive fullscreen takes the monitor for the window; off returns to the desktop.
bool SetWindowFullscreen(WindowHandle window, bool exclusive);
[[nodiscard]] bool IsWindowFullscreen(WindowHandle window);

// Fills the client area with one colour and shows it (components 0 to 255). Refused once
// a GL context shows frames in the window (the two would fight over it).
bool FillWindow(WindowHandle window, uint8_t red, uint8_t green, uint8_t blue);

// The display system's window behind a window (an SDL window made with the OpenGL flag
// where the display offers it), for the GPU device's context; null while headless.
[[nodiscard]] void* GetNativeWindow(WindowHandle window);

// ---- focus, cursor, icons -------------------------------------------------------------

[[nodiscard]] WindowHandle GetFocus();
[[nodiscard]] WindowHandle GetForegroundWindow();
bool SetFocus(WindowHandle window);
bool SetForegroundWindow(WindowHandle window);

// Keeps the mouse inside the rectangle (desktop coordinates); null lets it go.
bool ClipCursor(const Rect* rect);
[[nodiscard]] bool IsCursorClipped();
// Hides or shows the mouse pointer over the program's windows.
void SetCursorVisible(bool visible);
[[nodiscard]] bool IsCursorVisible();
bool GetCursorPos(Point* point);

struct IconObject;
using IconHandle = IconObject*;
// Icons come from the program's resources; this program carries none, so these answer null.
[[nodiscard]] IconHandle LoadIcon(uint32_t resourceId, int32_t width, int32_t height);
bool SetWindowIcons(WindowHandle window, IconHandle big, IconHandle small);
void DestroyIcon(IconHandle icon);

// Tells the system that the user is active, so that it does not idle into a screen saver.
void KeepDisplayAwake();

// ---- messages --------------------------------------------------------------------------

// Takes the next message for the program: first the display's pending events are turned
// into messages, due timers post kTimer, then the oldest queued message is taken. A quit
// request comes as kQuit once nothing else is queued. False when nothing is waiting.
bool PeekMessage(Message* message);
// Nothing to do beyond what PeekMessage did: characters are queued with their key.
void TranslateMessage(const Message& message);
int64_t DispatchMessage(const Message& message);
int64_t SendMessage(WindowHandle window, MessageId id, uint64_t wParam, int64_t lParam);
bool PostMessage(WindowHandle window, MessageId id, uint64_t wParam, int64_t lParam);
void PostQuitMessage(int32_t exitCode);
// What a window does with a message its procedure leaves to the system: kClose destroys
// the window, Alt+F4 asks it to close, releasing Alt or F10 opens the system menu.
int64_t DefWindowProc(WindowHandle window, MessageId id, uint64_t wParam, int64_t lParam);

// The state of a key as of the last key message taken: the high bit (negative value) when
// held. Left and right variants and the shared Shift, Control and Alt keys are all kept.
[[nodiscard]] int16_t GetKeyState(uint32_t virtualKey);

bool SetTimer(WindowHandle window, uint32_t id, uint32_t periodMs);
bool KillTimer(WindowHandle window, uint32_t id);

// ---- message boxes ---------------------------------------------------------------------

// Routes message boxes (platform/os/message_box.h) to standard error and, with a display
// present, to a message box on screen as well.
void InstallMessageBoxPresenter();

}  // namespace platform::window
