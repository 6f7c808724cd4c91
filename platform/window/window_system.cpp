#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/time.h"
#include "platform/window/display_backend.h"
#include "platform/window/end_request.h"
#include "platform/window/sdl_events.h"
#include "platform/window/virtual_key.h"
#include "platform/window/window.h"

namespace platform::window {

struct WindowObject {
    uint32_t id = 0;
    std::string className;
    WindowProc proc = nullptr;
    uint32_t classStyle = 0;
    void* userData = nullptr;
    uint32_t style = 0;
    Rect client;  // desktop coordinates
    Rect savedClient;
    bool visible = false;
    bool minimized = false;
    bool fullscreen = false;
};

namespace {

struct WindowClass {
    std::string name;
    WindowProc proc = nullptr;
    uint32_t style = 0;
};

struct Timer {
    WindowObject* window = nullptr;
    uint32_t id = 0;
    uint32_t periodMs = 0;
    uint64_t dueMs = 0;
};

struct WindowSystem {
    std::unique_ptr<detail::DisplayBackend> display;
    std::vector<std::unique_ptr<WindowObject>> windows;
    std::vector<WindowClass> classes;
    std::deque<Message> queue;
    std::vector<SDL_Event> pendingEvents;
    std::vector<SDL_Event> translating;  // kept, with its room, between pumps
    std::vector<Timer> timers;
    bool keyDown[256] = {};
    bool quitPending = false;
    int32_t quitCode = 0;
    bool endDelivered = false;  // the outside end request has been turned into kQuit
    WindowObject* focus = nullptr;
    WindowObject* foreground = nullptr;
    bool cursorClipped = false;
    bool cursorVisible = true;
};

WindowSystem& State() {
    static WindowSystem state;
    return state;
}

detail::DisplayBackend& Display() {
    WindowSystem& state = State();
    if (!state.display) {
        InitializeWindowSystem(WindowSystemOptions{});
    }
    return *state.display;
}

bool IsAlive(WindowObject* window) {
    if (window == nullptr) {
        return false;
    }
    for (const auto& w : State().windows) {
        if (w.get() == window) {
            return true;
        }
    }
    return false;
}

bool HasFrame(uint32_t style) { return (style & kStylePopup) == 0; }

Rect OuterFromClient(const Rect& client, uint32_t style) {
    Rect outer = client;
    AdjustWindowRect(&outer, style);
    return outer;
}

Rect ClientFromOuter(const Rect& outer, uint32_t style) {
    Rect frame{0, 0, 0, 0};
    AdjustWindowRect(&frame, style);
    return {outer.left - frame.left, outer.top - frame.top, outer.right - frame.right,
            outer.bottom - frame.bottom};
}

MinMaxInfo QueryMinMax(WindowObject* window) {
    MinMaxInfo info;
    SendMessage(window, MessageId::kGetMinMaxInfo, 0, reinterpret_cast<int64_t>(&info));
    return info;
}

// The smallest client size the window accepts, from its answer to kGetMinMaxInfo.
void MinimumClientSize(WindowObject* window, int32_t* width, int32_t* height) {
    const MinMaxInfo info = QueryMinMax(window);
    const Rect client = ClientFromOuter({0, 0, info.minTrackWidth, info.minTrackHeight},
                                        window->style);
    *width = std::max(0, client.Width());
    *height = std::max(0, client.Height());
}

void ReleaseKeys() {
    std::fill(std::begin(State().keyDown), std::end(State().keyDown), false);
}

void NoteKeyMessage(const Message& message) {
    const bool down = message.id == MessageId::kKeyDown || message.id == MessageId::kSysKeyDown;
    const bool up = message.id == MessageId::kKeyUp || message.id == MessageId::kSysKeyUp;
    if (!down && !up) {
        return;
    }
    const uint32_t scancode = HighWord(static_cast<uint64_t>(message.lParam));
    uint32_t key = detail::ScancodeToStateKey(scancode);
    if (key == 0) {
        key = static_cast<uint32_t>(message.wParam) & 0xFFu;
    }
    State().keyDown[key & 0xFFu] = down;
}

void PostDueTimers() {
    WindowSystem& state = State();
    if (state.timers.empty()) {
        return;
    }
    const uint64_t now = os::GetTickCount64();
    for (Timer& timer : state.timers) {
        if (now >= timer.dueMs) {
            timer.dueMs = now + timer.periodMs;
            detail::QueueMessage(timer.window, MessageId::kTimer, timer.id, 0);
        }
    }
}

void ReportEndRequest(EndRequest request) {
    if (request == EndRequest::kDisplayLost) {
        std::fprintf(stderr, "The display connection was lost; saving and ending.\n");
    } else {
        std::fprintf(stderr, "Signal %d received; saving and ending.\n", GetEndSignal());
    }
}

}  // namespace

// ---- the display ------------------------------------------------------------------------

bool EnvironmentHasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

bool InitializeWindowSystem(const WindowSystemOptions& options) {
    ShutdownWindowSystem();
    WindowSystem& state = State();
    if (!options.forceHeadless && EnvironmentHasDisplay()) {
        state.display = detail::CreateSdlDisplay();
        if (!state.display) {
            std::fprintf(stderr, "The display named by DISPLAY or WAYLAND_DISPLAY does not answer; running headless.\n");
        }
    }
    if (!state.display) {
        state.display = detail::CreateNullDisplay(NullDisplay{});
    }
    return !state.display->IsHeadless();
}

namespace detail {

bool IsShowingVideoDriver(const char* driverName) {
    if (driverName == nullptr) return false;
    const std::string name = driverName;
    return name != "offscreen" && name != "dummy" && name != "evdev";
}

}  // namespace detail

void ShutdownWindowSystem() {
    WindowSystem& state = State();
    while (!state.windows.empty()) {
        DestroyWindow(state.windows.back().get());
    }
    state.classes.clear();
    state.queue.clear();
    state.pendingEvents.clear();
    state.timers.clear();
    ReleaseKeys();
    state.quitPending = false;
    state.quitCode = 0;
    state.endDelivered = false;
    state.focus = nullptr;
    state.foreground = nullptr;
    state.cursorClipped = false;
    state.cursorVisible = true;
    detail::ResetTranslation();
    state.display.reset();
}

void UseNullDisplay(const NullDisplay& display) {
    ShutdownWindowSystem();
    State().display = detail::CreateNullDisplay(display);
}

bool IsHeadless() { return Display().IsHeadless(); }

bool IsWindowSystemInitialized() { return State().display != nullptr; }

int32_t GetSystemMetric(Metric metric) {
    detail::DisplayBackend& display = Display();
    Rect virtualScreen{0, 0, 0, 0};
    const uint32_t count = display.GetMonitorCount();
    for (uint32_t i = 0; i < count; ++i) {
        Rect r;
        if (!display.GetMonitorRect(i, &r)) {
            continue;
        }
        if (i == 0) {
            virtualScreen = r;
        } else {
            virtualScreen.left = std::min(virtualScreen.left, r.left);
            virtualScreen.top = std::min(virtualScreen.top, r.top);
            virtualScreen.right = std::max(virtualScreen.right, r.right);
            virtualScreen.bottom = std::max(virtualScreen.bottom, r.bottom);
        }
    }
    switch (metric) {
        case Metric::kFrameHeight: return display.GetFrameSize();
        case Metric::kCaptionHeight: return display.GetCaptionHeight();
        case Metric::kVirtualScreenX: return virtualScreen.left;
        case Metric::kVirtualScreenY: return virtualScreen.top;
        case Metric::kVirtualScreenWidth: return virtualScreen.Width();
        case Metric::kVirtualScreenHeight: return virtualScreen.Height();
        case Metric::kIconWidth:
        case Metric::kIconHeight: return 32;
        case Metric::kSmallIconWidth:
        case Metric::kSmallIconHeight: return 16;
    }
    return 0;
}

uint32_t GetMonitorCount() { return Display().GetMonitorCount(); }

bool GetMonitorRect(uint32_t index, Rect* rect) {
    return rect != nullptr && Display().GetMonitorRect(index, rect);
}

void GetDisplayModes(uint32_t monitor, std::vector<DisplayMode>* modes) {
    if (modes == nullptr) {
        return;
    }
    modes->clear();
    std::vector<DisplayMode> listed;
    Display().GetDisplayModes(monitor, &listed);
    for (const DisplayMode& mode : listed) {
        const bool seen = std::any_of(modes->begin(), modes->end(), [&](const DisplayMode& kept) {
            return kept.width == mode.width && kept.height == mode.height;
        });
        if (!seen) {
            modes->push_back(mode);
        }
    }
    std::sort(modes->begin(), modes->end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
}

bool AdjustWindowRect(Rect* rect, uint32_t style) {
    if (rect == nullptr) {
        return false;
    }
    if (!HasFrame(style)) {
        return true;
    }
    const detail::DisplayBackend& display = Display();
    const int32_t frame = display.GetFrameSize();
    const int32_t caption = (style & kStyleCaption) == kStyleCaption ? display.GetCaptionHeight() : 0;
    rect->left -= frame;
    rect->right += frame;
    rect->top -= frame + caption;
    rect->bottom += frame;
    return true;
}

// ---- windows ----------------------------------------------------------------------------

bool RegisterWindowClass(const char* name, WindowProc proc, uint32_t classStyle) {
    if (name == nullptr || proc == nullptr) {
        return false;
    }
    for (const WindowClass& c : State().classes) {
        if (c.name == name) {
            return c.proc == proc;
        }
    }
    State().classes.push_back({name, proc, classStyle});
    return true;
}

bool UnregisterWindowClass(const char* name) {
    auto& classes = State().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (name != nullptr && it->name == name) {
            classes.erase(it);
            return true;
        }
    }
    return false;
}

WindowHandle CreateWindow(const char* className, const char* title, uint32_t style, int32_t x,
                          int32_t y, int32_t width, int32_t height, void* createParam) {
    WindowSystem& state = State();
    const WindowClass* windowClass = nullptr;
    for (const WindowClass& c : state.classes) {
        if (className != nullptr && c.name == className) {
            windowClass = &c;
        }
    }
    if (windowClass == nullptr) {
        return nullptr;
    }
    detail::DisplayBackend& display = Display();
    auto window = std::make_unique<WindowObject>();
    window->className = windowClass->name;
    window->proc = windowClass->proc;
    window->classStyle = windowClass->style;
    window->style = style;

    const bool systemPlaced = x == kUseDefault || y == kUseDefault;
    const Rect outer{systemPlaced ? 0 : x, systemPlaced ? 0 : y,
                     (systemPlaced ? 0 : x) + width, (systemPlaced ? 0 : y) + height};
    Rect client = ClientFromOuter(outer, style);
    const bool visible = (style & kStyleVisible) != 0;
    window->id = display.CreateNativeWindow(title != nullptr ? title : "", client, systemPlaced,
                                            visible, HasFrame(style));
    if (window->id == 0) {
        return nullptr;
    }
    display.GetClientRect(window->id, &client);
    window->client = client;
    window->savedClient = client;
    window->visible = visible;
    WindowObject* handle = window.get();
    state.windows.push_back(std::move(window));

    CreateParams params{createParam};
    SendMessage(handle, MessageId::kCreate, 0, reinterpret_cast<int64_t>(&params));
    if (!IsAlive(handle)) {
        return nullptr;
    }
    // The new window reports its first placement, as after any other change.
    SendMessage(handle, MessageId::kSize, kSizeRestored,
                MakeLParam(handle->client.Width(), handle->client.Height()));
    SendMessage(handle, MessageId::kMove, 0, MakeLParam(handle->client.left, handle->client.top));
    if (!IsAlive(handle)) {
        return nullptr;
    }
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    MinimumClientSize(handle, &minWidth, &minHeight);
    display.SetMinimumSize(handle->id, minWidth, minHeight);
    if (visible && display.AppliesAtOnce()) {
        detail::ApplyFocus(handle);
    }
    return handle;
}

bool DestroyWindow(WindowHandle window) {
    if (!IsAlive(window)) {
        return false;
    }
    WindowSystem& state = State();
    if (state.focus == window) {
        detail::ApplyFocus(nullptr);
    }
    SendMessage(window, MessageId::kDestroy, 0, 0);
    if (!IsAlive(window)) {
        return true;  // destroyed again from inside its own kDestroy
    }
    std::erase_if(state.queue, [window](const Message& m) { return m.window == window; });
    std::erase_if(state.timers, [window](const Timer& t) { return t.window == window; });
    if (state.foreground == window) {
        state.foreground = nullptr;
    }
    if (state.display) {
        state.display->DestroyNativeWindow(window->id);
    }
    std::erase_if(state.windows, [window](const auto& w) { return w.get() == window; });
    return true;
}

bool IsWindow(WindowHandle window) { return IsAlive(window); }

void SetWindowUserData(WindowHandle window, void* data) {
    if (IsAlive(window)) {
        window->userData = data;
    }
}

void* GetWindowUserData(WindowHandle window) {
    return IsAlive(window) ? window->userData : nullptr;
}

bool ShowWindow(WindowHandle window, ShowCommand command) {
    if (!IsAlive(window)) {
        return false;
    }
    detail::DisplayBackend& display = Display();
    const bool wasVisible = window->visible;
    const bool atOnce = display.AppliesAtOnce();
    switch (command) {
        case ShowCommand::kHide:
            display.SetVisible(window->id, false);
            window->visible = false;
            window->style &= ~kStyleVisible;
            if (atOnce && State().focus == window) {
                detail::ApplyFocus(nullptr);
            }
            break;
        case ShowCommand::kShow:
            // Showing a window that is already shown changes nothing, its focus included.
            display.SetVisible(window->id, true);
            window->visible = true;
            window->style |= kStyleVisible;
            if (atOnce && !wasVisible) {
                detail::ApplyFocus(window);
            }
            break;
        case ShowCommand::kMinimize:
            display.SetVisible(window->id, true);
            window->visible = true;
            window->style |= kStyleVisible;
            display.Minimize(window->id);
            if (atOnce) {
                if (State().focus == window) {
                    detail::ApplyFocus(nullptr);
                }
                detail::ApplyMinimized(window, true);
            }
            break;
        case ShowCommand::kRestore:
            display.SetVisible(window->id, true);
            window->visible = true;
            window->style |= kStyleVisible;
            display.Restore(window->id);
            if (atOnce) {
                detail::ApplyMinimized(window, false);
                detail::ApplyFocus(window);
            }
            break;
    }
    return wasVisible;
}

bool UpdateWindow(WindowHandle window) { return IsAlive(window); }

bool IsIconic(WindowHandle window) { return IsAlive(window) && window->minimized; }

bool IsWindowVisible(WindowHandle window) { return IsAlive(window) && window->visible; }

bool EnableWindow(WindowHandle window, bool enable) {
    if (!IsAlive(window)) {
        return false;
    }
    const bool wasDisabled = (window->style & kStyleDisabled) != 0;
    if (enable) {
        window->style &= ~kStyleDisabled;
    } else {
        window->style |= kStyleDisabled;
    }
    return wasDisabled;
}

bool IsWindowEnabled(WindowHandle window) {
    return IsAlive(window) && (window->style & kStyleDisabled) == 0;
}

bool GetClientRect(WindowHandle window, Rect* rect) {
    if (!IsAlive(window) || rect == nullptr) {
        return false;
    }
    *rect = window->minimized ? Rect{0, 0, 0, 0}
                              : Rect{0, 0, window->client.Width(), window->client.Height()};
    return true;
}

bool GetWindowRect(WindowHandle window, Rect* rect) {
    if (!IsAlive(window) || rect == nullptr) {
        return false;
    }
    *rect = OuterFromClient(window->client, window->style);
    return true;
}

bool GetClientOrigin(WindowHandle window, Point* origin) {
    if (!IsAlive(window) || origin == nullptr) {
        return false;
    }
    *origin = {window->client.left, window->client.top};
    return true;
}

bool SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags) {
    if (!IsAlive(window)) {
        return false;
    }
    detail::DisplayBackend& display = Display();
    const Rect outer = OuterFromClient(window->client, window->style);
    const int32_t left = (flags & kPosNoMove) != 0 ? outer.left : x;
    const int32_t top = (flags & kPosNoMove) != 0 ? outer.top : y;
    const int32_t outerWidth = (flags & kPosNoSize) != 0 ? outer.Width() : width;
    const int32_t outerHeight = (flags & kPosNoSize) != 0 ? outer.Height() : height;
    Rect client = ClientFromOuter({left, top, left + outerWidth, top + outerHeight}, window->style);
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    MinimumClientSize(window, &minWidth, &minHeight);
    client.right = client.left + std::max(client.Width(), minWidth);
    client.bottom = client.top + std::max(client.Height(), minHeight);
    if ((flags & kPosFrameChanged) != 0) {
        display.SetBordered(window->id, HasFrame(window->style));
        display.SetMinimumSize(window->id, minWidth, minHeight);
    }
    display.SetClientRect(window->id, client);
    Rect actual;
    if (display.GetClientRect(window->id, &actual)) {
        detail::ApplyClientRect(window, actual);
    }
    return true;
}

uint32_t GetWindowStyle(WindowHandle window) { return IsAlive(window) ? window->style : 0; }

uint32_t SetWindowStyle(WindowHandle window, uint32_t style) {
    if (!IsAlive(window)) {
        return 0;
    }
    const uint32_t previous = window->style;
    window->style = style;
    // The client area keeps its place; the outer rectangle follows the new frame.
    return previous;
}

bool SetWindowTitle(WindowHandle window, const char* title) {
    if (!IsAlive(window)) {
        return false;
    }
    Display().SetTitle(window->id, title != nullptr ? title : "");
    SendMessage(window, MessageId::kSetText, 0, reinterpret_cast<int64_t>(title));
    return true;
}

bool SetWindowFullscreen(WindowHandle window, bool exclusive) {
    if (!IsAlive(window)) {
        return false;
    }
    detail::DisplayBackend& display = Display();
    if (exclusive && !window->fullscreen) {
        window->savedClient = window->client;
    }
    if (!display.SetFullscreen(window->id, exclusive)) {
        return false;
    }
    window->fullscreen = exclusive;
    if (display.AppliesAtOnce()) {
        Rect actual;
        if (display.GetClientRect(window->id, &actual)) {
            detail::ApplyClientRect(window, actual);
        }
    }
    return true;
}

bool IsWindowFullscreen(WindowHandle window) { return IsAlive(window) && window->fullscreen; }

bool FillWindow(WindowHandle window, uint8_t red, uint8_t green, uint8_t blue) {
    return IsAlive(window) && Display().Fill(window->id, red, green, blue);
}

void* GetNativeWindow(WindowHandle window) { return IsAlive(window) ? Display().GetNativeWindow(window->id) : nullptr; }

// ---- focus, cursor, icons ---------------------------------------------------------------

WindowHandle GetFocus() { return State().focus; }

WindowHandle GetForegroundWindow() { return State().foreground; }

bool SetFocus(WindowHandle window) {
    if (window != nullptr && !IsAlive(window)) {
        return false;
    }
    detail::DisplayBackend& display = Display();
    if (window != nullptr) {
        display.RequestFocus(window->id);
    }
    if (display.AppliesAtOnce()) {
        detail::ApplyFocus(window);
    }
    return true;
}

bool SetForegroundWindow(WindowHandle window) {
    if (!IsAlive(window)) {
        return false;
    }
    return SetFocus(window);
}

bool ClipCursor(const Rect* rect) {
    WindowSystem& state = State();
    detail::DisplayBackend& display = Display();
    // The display confines the pointer to a window rather than a rectangle: the focused one.
    WindowObject* target = state.focus != nullptr ? state.focus : state.foreground;
    if (rect == nullptr) {
        for (const auto& w : state.windows) {
            display.SetMouseGrab(w->id, false);
        }
        state.cursorClipped = false;
        return true;
    }
    if (target == nullptr) {
        return false;
    }
    display.SetMouseGrab(target->id, true);
    state.cursorClipped = true;
    return true;
}

bool IsCursorClipped() { return State().cursorClipped; }

void SetCursorVisible(bool visible) {
    State().cursorVisible = visible;
    Display().SetCursorVisible(visible);
}

bool IsCursorVisible() { return State().cursorVisible; }

bool GetCursorPos(Point* point) { return point != nullptr && Display().GetCursorPos(point); }

IconHandle LoadIcon(uint32_t resourceId, int32_t width, int32_t height) {
    (void)resourceId;
    (void)width;
    (void)height;
    return nullptr;
}

bool SetWindowIcons(WindowHandle window, IconHandle big, IconHandle small) {
    return IsAlive(window) && big == nullptr && small == nullptr;
}

void DestroyIcon(IconHandle icon) { (void)icon; }

void KeepDisplayAwake() { Display().KeepAwake(); }

// ---- messages -----------------------------------------------------------------------------

bool PeekMessage(Message* message) {
    WindowSystem& state = State();
    detail::DisplayBackend& display = Display();
    const EndRequest endRequest = GetEndRequest();
    if (endRequest != EndRequest::kNone && !state.endDelivered) {
        state.endDelivered = true;
        ReportEndRequest(endRequest);
        PostQuitMessage(0);
    }
    // A display that went away has nothing more to say, and every call to it would fail.
    if (endRequest != EndRequest::kDisplayLost) {
        display.PollEvents(&state.pendingEvents);
    }
    // Both buffers keep their room, so a steady stream of events allocates nothing.
    while (!state.pendingEvents.empty()) {
        state.translating.swap(state.pendingEvents);
        for (const SDL_Event& event : state.translating) {
            detail::TranslateSdlEvent(event);
        }
        state.translating.clear();
    }
    PostDueTimers();
    if (!state.queue.empty()) {
        Message next = state.queue.front();
        state.queue.pop_front();
        NoteKeyMessage(next);
        if (message != nullptr) {
            *message = next;
        }
        return true;
    }
    if (state.quitPending) {
        state.quitPending = false;
        if (message != nullptr) {
            *message = {nullptr, MessageId::kQuit, static_cast<uint64_t>(state.quitCode), 0};
        }
        return true;
    }
    return false;
}

void TranslateMessage(const Message& message) { (void)message; }

int64_t DispatchMessage(const Message& message) {
    if (message.window == nullptr) {
        return 0;
    }
    return SendMessage(message.window, message.id, message.wParam, message.lParam);
}

int64_t SendMessage(WindowHandle window, MessageId id, uint64_t wParam, int64_t lParam) {
    if (!IsAlive(window) || window->proc == nullptr) {
        return 0;
    }
    return window->proc(window, id, wParam, lParam);
}

bool PostMessage(WindowHandle window, MessageId id, uint64_t wParam, int64_t lParam) {
    if (window != nullptr && !IsAlive(window)) {
        return false;
    }
    State().queue.push_back({window, id, wParam, lParam});
    return true;
}

void PostQuitMessage(int32_t exitCode) {
    State().quitPending = true;
    State().quitCode = exitCode;
}

int64_t DefWindowProc(WindowHandle window, MessageId id, uint64_t wParam, int64_t lParam) {
    (void)lParam;
    switch (id) {
        case MessageId::kClose:
            DestroyWindow(window);
            return 0;
        case MessageId::kSysKeyDown:
            if (wParam == vk::kF4 && GetKeyState(vk::kMenu) < 0) {
                PostMessage(window, MessageId::kSysCommand, kSysCommandClose, 0);
            }
            return 0;
        case MessageId::kSysKeyUp:
            if (wParam == vk::kMenu || wParam == vk::kF10) {
                PostMessage(window, MessageId::kSysCommand, kSysCommandKeyMenu, 0);
            }
            return 0;
        case MessageId::kSysCommand:
            if ((wParam & 0xFFF0u) == kSysCommandClose) {
                PostMessage(window, MessageId::kClose, 0, 0);
            } else if ((wParam & 0xFFF0u) == kSysCommandMinimize) {
                ShowWindow(window, ShowCommand::kMinimize);
            }
            return 0;
        case MessageId::kSetCursor:
            if (LowWord(static_cast<uint64_t>(lParam)) == kHitClient) {
                Display().SetCursorVisible(true);
            }
            return 0;
        default:
            return 0;
    }
}

int16_t GetKeyState(uint32_t virtualKey) {
    const bool* keys = State().keyDown;
    bool down = false;
    switch (virtualKey) {
        case vk::kShift: down = keys[vk::kLeftShift] || keys[vk::kRightShift]; break;
        case vk::kControl: down = keys[vk::kLeftControl] || keys[vk::kRightControl]; break;
        case vk::kMenu: down = keys[vk::kLeftMenu] || keys[vk::kRightMenu]; break;
        default: down = keys[virtualKey & 0xFFu]; break;
    }
    return down ? static_cast<int16_t>(0x8000) : 0;
}

bool SetTimer(WindowHandle window, uint32_t id, uint32_t periodMs) {
    if (!IsAlive(window)) {
        return false;
    }
    KillTimer(window, id);
    State().timers.push_back({window, id, periodMs, os::GetTickCount64() + periodMs});
    return true;
}

bool KillTimer(WindowHandle window, uint32_t id) {
    const size_t removed = std::erase_if(State().timers, [window, id](const Timer& t) {
        return t.window == window && t.id == id;
    });
    return removed > 0;
}

void InjectSdlEvent(const SDL_Event& event) { State().pendingEvents.push_back(event); }

uint32_t GetSdlWindowId(WindowHandle window) { return IsAlive(window) ? window->id : 0; }

// ---- the core's side for the event translation ----------------------------------------------

namespace detail {

WindowObject* FindWindowBySdlId(uint32_t id) {
    for (const auto& w : State().windows) {
        if (w->id == id) {
            return w.get();
        }
    }
    return nullptr;
}

WindowObject* GetFocusWindow() { return State().focus; }

void ForEachWindow(void (*visit)(WindowObject* window, void* context), void* context) {
    std::vector<WindowObject*> windows;
    for (const auto& w : State().windows) {
        windows.push_back(w.get());
    }
    for (WindowObject* w : windows) {
        if (IsAlive(w)) {
            visit(w, context);
        }
    }
}

uint32_t GetClassStyle(WindowObject* window) { return IsAlive(window) ? window->classStyle : 0; }

Rect GetDesktopClientRect(WindowObject* window) {
    return IsAlive(window) ? window->client : Rect{};
}

void ApplyClientRect(WindowObject* window, const Rect& client) {
    if (!IsAlive(window)) {
        return;
    }
    const Rect old = window->client;
    window->client = client;
    if (old.left != client.left || old.top != client.top) {
        SendMessage(window, MessageId::kMove, 0, MakeLParam(client.left, client.top));
    }
    if (IsAlive(window) && !window->minimized &&
        (old.Width() != client.Width() || old.Height() != client.Height())) {
        SendMessage(window, MessageId::kSize, kSizeRestored,
                    MakeLParam(client.Width(), client.Height()));
    }
}

void ApplyMinimized(WindowObject* window, bool minimized) {
    if (!IsAlive(window) || window->minimized == minimized) {
        return;
    }
    window->minimized = minimized;
    if (minimized) {
        SendMessage(window, MessageId::kSize, kSizeMinimized, 0);
    } else {
        SendMessage(window, MessageId::kSize, kSizeRestored,
                    MakeLParam(window->client.Width(), window->client.Height()));
    }
}

void ApplyFocus(WindowObject* window) {
    WindowSystem& state = State();
    if (window != nullptr && !IsAlive(window)) {
        return;
    }
    if (state.focus == window) {
        return;
    }
    WindowObject* old = state.focus;
    state.focus = window;
    if (window != nullptr) {
        state.foreground = window;
    }
    if (IsAlive(old)) {
        SendMessage(old, MessageId::kActivate, kActivateInactive, 0);
        SendMessage(old, MessageId::kKillFocus, 0, 0);
        // Keys held while the focus leaves are not seen going up.
        ReleaseKeys();
    }
    if (IsAlive(window) && state.focus == window) {
        SendMessage(window, MessageId::kActivate, kActivateActive, 0);
        SendMessage(window, MessageId::kSetFocus, 0, 0);
    }
}

void QueueMessage(WindowObject* window, MessageId id, uint64_t wParam, int64_t lParam) {
    if (IsAlive(window)) {
        State().queue.push_back({window, id, wParam, lParam});
    }
}

}  // namespace detail

}  // namespace platform::window
