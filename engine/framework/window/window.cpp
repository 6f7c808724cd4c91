#include "engine/framework/window/window.h"

#include <cstdint>

#include "engine/framework/window/key_code.h"
#include "platform/window/virtual_key.h"
#include "platform/window/window.h"

namespace rk::fw {
namespace {

namespace pw = platform::window;

Window* g_window = nullptr;
// Set during a size or move loop and while switching back to windowed.
uint8_t g_geometryChanging = 0;
uint8_t g_sizeChangedDuringChange = 0;

bool IsOutside(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const int64_t vx = pw::GetSystemMetric(pw::Metric::kVirtualScreenX);
    const int64_t vy = pw::GetSystemMetric(pw::Metric::kVirtualScreenY);
    const int64_t vw = pw::GetSystemMetric(pw::Metric::kVirtualScreenWidth);
    const int64_t vh = pw::GetSystemMetric(pw::Metric::kVirtualScreenHeight);
    return right <= vx || left >= vx + vw || bottom <= vy || top >= vy + vh;
}

DisplayOutputInterface* GetOutput() {
    GraphicsInterface* graphics = GetGraphicsInterface();
    return graphics != nullptr ? graphics->GetDisplayOutput() : nullptr;
}

// The desktop rectangle of a monitor: the renderer's output when it has one, else the
// display's own monitor.
bool MonitorRect(uint32_t index, OutputRect* rect) {
    if (DisplayOutputInterface* output = GetOutput()) {
        return output->GetOutputDesktopRect(index, rect);
    }
    pw::Rect r;
    if (!pw::GetMonitorRect(index, &r)) {
        return false;
    }
    *rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

uint32_t MonitorCount() {
    if (DisplayOutputInterface* output = GetOutput()) {
        return output->GetOutputCount();
    }
    return pw::GetMonitorCount();
}

}  // namespace

Window::Window(qel::fnd::IAllocator* allocator)
    : fnd::ReferencedObject(allocator), className_(nullptr, allocator), rendererPart_(*this) {}

Window::~Window() {
    if (g_window == this) {
        g_window = nullptr;
    }
    if (handle_ != nullptr) {
        // The object is going: its procedure no longer answers for the system window.
        pw::SetWindowUserData(handle_, nullptr);
        pw::KillTimer(handle_, kKeepAwakeTimerId);
        pw::DestroyWindow(handle_);
        handle_ = nullptr;
    }
    pw::DestroyIcon(bigIcon_);
    pw::DestroyIcon(smallIcon_);
}

Window* Window::GetInstance() { return g_window; }

void Window::Create(const CreateRecord& record) {
    clientWidth_ = static_cast<int32_t>(record.clientWidth);
    clientHeight_ = static_cast<int32_t>(record.clientHeight);
    x_ = record.x;
    y_ = record.y;
    // A saved position whose caption would lie off every monitor is given up.
    const int64_t frame = pw::GetSystemMetric(pw::Metric::kFrameHeight);
    const int64_t caption = pw::GetSystemMetric(pw::Metric::kCaptionHeight);
    const int64_t left = static_cast<int64_t>(x_) + frame;
    const int64_t top = static_cast<int64_t>(y_) + frame;
    if (IsOutside(left, top, left + clientWidth_, top + caption)) {
        x_ = kSystemPlaced;
        y_ = kSystemPlaced;
    }

    const char* title = record.title != nullptr ? record.title : "";
    className_.Assign(title);
    if (!pw::RegisterWindowClass(title, &WindowProcedure, pw::kClassDoubleClicks)) {
        return;
    }
    uint32_t style = kWindowedStyle;
    if (record.showAtCreation == 0) {
        style &= ~pw::kStyleVisible;
    }
    if (record.createdDisabled != 0) {
        style |= pw::kStyleDisabled;
    }
    pw::Rect outer{0, 0, clientWidth_, clientHeight_};
    pw::AdjustWindowRect(&outer, style);
    const SystemHandle handle =
        pw::CreateWindow(title, title, style, x_, y_, outer.Width(), outer.Height(), this);
    if (handle == nullptr) {
        handle_ = nullptr;
        return;
    }
    if (record.showAtCreation != 0) {
        pw::ShowWindow(handle, pw::ShowCommand::kShow);
        pw::UpdateWindow(handle);
    }
    pw::SetTimer(handle, kKeepAwakeTimerId, kKeepAwakePeriodMs);
}

bool Window::PumpMessages() {
    if (rendererRegistered_ == 0) {
        if (GraphicsInterface* graphics = GetGraphicsInterface()) {
            rendererRegistered_ = 1;
            graphics->AddWindowData(&rendererPart_);
        }
    }
    bool quit = false;
    pw::Message message;
    while (pw::PeekMessage(&message)) {
        if (message.id == MessageId::kQuit) {
            quit = true;
            continue;
        }
        pw::TranslateMessage(message);
        pw::DispatchMessage(message);
    }
    if (changePending_ != 0) {
        ApplyPendingDisplayMode();
    }
    return quit;
}

int64_t Window::WindowProcedure(SystemHandle handle, MessageId message, uint64_t wParam,
                                int64_t lParam) {
    auto* self = static_cast<Window*>(pw::GetWindowUserData(handle));
    if (self == nullptr) {
        if (message == MessageId::kCreate && lParam != 0) {
            const auto* params = reinterpret_cast<const pw::CreateParams*>(lParam);
            self = static_cast<Window*>(params->createParam);
            if (self != nullptr) {
                pw::SetWindowUserData(handle, self);
                self->handle_ = handle;
                g_window = self;
            }
        }
        return pw::DefWindowProc(handle, message, wParam, lParam);
    }
    int64_t result = 0;
    if (self->HandleMessage(message, wParam, lParam, &result)) {
        return result;
    }
    if (self->messageCallback_ != nullptr) {
        self->messageCallback_(self->messageCallbackContext_, *self, handle, message, wParam,
                               lParam);
    }
    return pw::DefWindowProc(handle, message, wParam, lParam);
}

bool Window::HandleMessage(MessageId message, uint64_t wParam, int64_t lParam, int64_t* result) {
    switch (message) {
        case MessageId::kDestroy:
            pw::PostQuitMessage(0);
            pw::SetWindowUserData(handle_, nullptr);
            handle_ = nullptr;
            *result = 0;
            return true;
        case MessageId::kMove:
        case MessageId::kActivate:
        case MessageId::kSetText:
            ClipOrRelease();
            return false;
        case MessageId::kSize:
            if (g_geometryChanging == 0) {
                ClipOrRelease();
                const int32_t oldWidth = clientWidth_;
                const int32_t oldHeight = clientHeight_;
                ReadPlacement();
                if (fullscreen_ == 0 && (oldWidth != clientWidth_ || oldHeight != clientHeight_)) {
                    InvokeDelegate(clientSizeChanged_);
                }
            } else {
                g_sizeChangedDuringChange = 1;
                pw::ClipCursor(nullptr);
            }
            return false;
        case MessageId::kSetFocus:
            if (fullscreen_ != 0) {
                fullscreen_ = 1;
                changePending_ = 1;
                Layout();
                InvokeDelegate(displayModeApplied_);
            }
            ReadPlacement();
            return false;
        case MessageId::kKillFocus:
            if (fullscreen_ != 0 && !IsBorderless() && pw::IsWindowEnabled(handle_)) {
                Minimize();
            }
            pw::ClipCursor(nullptr);
            return false;
        case MessageId::kSetCursor:
            if (pw::LowWord(static_cast<uint64_t>(lParam)) == pw::kHitClient && IsForeground() &&
                cursorVisible_ == 0) {
                pw::SetCursorVisible(false);
                *result = 1;
                return true;
            }
            return false;
        case MessageId::kGetMinMaxInfo:
            if (lParam != 0) {
                auto* info = reinterpret_cast<pw::MinMaxInfo*>(lParam);
                info->minTrackWidth = kMinTrackWidth;
                info->minTrackHeight = kMinTrackHeight;
            }
            return false;
        case MessageId::kKeyDown:
        case MessageId::kSysKeyDown:
        case MessageId::kKeyUp:
        case MessageId::kSysKeyUp: {
            bool done = false;
            HandleKey(message, wParam, result, &done);
            return done;
        }
        case MessageId::kChar:
            if (charCallback_ != nullptr) {
                KeyEvent event = MakeKeyEvent(0);
                event.code = static_cast<uint16_t>(wParam & 0xFFu);
                charCallback_(event, context_);
            }
            return false;
        case MessageId::kSysCommand: {
            const uint64_t command = wParam & 0xFFF0u;
            if (fullscreen_ != 0 &&
                (command == pw::kSysCommandSize || command == pw::kSysCommandMove ||
                 command == pw::kSysCommandMaximize)) {
                *result = 0;
                return true;
            }
            return false;
        }
        case MessageId::kTimer:
            if (HasFocus()) {
                pw::KeepDisplayAwake();
            }
            return false;
        case MessageId::kMouseMove:
            HandleMouse(MouseEventKind::kMove, MouseEvent::kNoButton, lParam, 0, 1);
            return false;
        case MessageId::kLButtonDown:
        case MessageId::kLButtonDoubleClick:
            HandleMouse(MouseEventKind::kDown, MouseEvent::kLeft, lParam, 0, 1);
            ClipToWindow();
            return false;
        case MessageId::kLButtonUp:
            HandleMouse(MouseEventKind::kUp, MouseEvent::kLeft, lParam, 0, 1);
            ClipOrRelease();
            return false;
        case MessageId::kRButtonDown:
            HandleMouse(MouseEventKind::kDown, MouseEvent::kRight, lParam, 0, 1);
            return false;
        case MessageId::kRButtonUp:
            HandleMouse(MouseEventKind::kUp, MouseEvent::kRight, lParam, 0, 1);
            return false;
        case MessageId::kMButtonDown:
            HandleMouse(MouseEventKind::kDown, MouseEvent::kMiddle, lParam, 0, 1);
            return false;
        case MessageId::kMButtonUp:
            HandleMouse(MouseEventKind::kUp, MouseEvent::kMiddle, lParam, 0, 1);
            return false;
        case MessageId::kXButtonDown:
        case MessageId::kXButtonUp: {
            const uint32_t extra = pw::HighWord(wParam);
            if (extra >= 1 && extra <= 5) {
                const auto button = static_cast<uint8_t>(MouseEvent::kExtra1 + extra - 1);
                HandleMouse(message == MessageId::kXButtonDown ? MouseEventKind::kDown
                                                                : MouseEventKind::kUp,
                            button, lParam, 0, 1);
            }
            return false;
        }
        case MessageId::kMouseWheel:
            HandleMouse(MouseEventKind::kWheel, MouseEvent::kNoButton, lParam,
                        pw::SignedHighWord(wParam), pw::kWheelDelta);
            return false;
        case MessageId::kEnterSizeMove:
            g_geometryChanging = 1;
            g_sizeChangedDuringChange = 0;
            return false;
        case MessageId::kExitSizeMove: {
            g_geometryChanging = 0;
            const int32_t oldWidth = clientWidth_;
            const int32_t oldHeight = clientHeight_;
            ReadPlacement();
            ClipOrRelease();
            const bool changed = g_sizeChangedDuringChange != 0 || oldWidth != clientWidth_ ||
                                 oldHeight != clientHeight_;
            if (fullscreen_ == 0 && changed) {
                InvokeDelegate(clientSizeChanged_);
            }
            return false;
        }
        default:
            return false;
    }
}

void Window::HandleKey(MessageId message, uint64_t wParam, int64_t* result, bool* done) {
    const bool down = message == MessageId::kKeyDown || message == MessageId::kSysKeyDown;
    const auto virtualKey = static_cast<uint32_t>(wParam);
    const KeyEvent event = MakeKeyEvent(virtualKey);
    if (keyCallback_ != nullptr) {
        keyCallback_(down ? KeyEventKind::kDown : KeyEventKind::kUp, event, context_);
    }
    // Alt and F10 never reach the system: it would open the window's system menu.
    if (virtualKey == pw::vk::kMenu || virtualKey == pw::vk::kF10) {
        *result = 1;
        *done = true;
        return;
    }
    const bool fullscreenToggle = (event.alt != 0 && event.enter != 0) || virtualKey == pw::vk::kF11;
    if (down && fullscreenToggle) {
        SetFullscreen(fullscreen_ == 0);
    }
}

void Window::HandleMouse(MouseEventKind kind, uint8_t button, int64_t lParam, int32_t wheelDelta,
                         int32_t wheelStep) {
    if (mouseCallback_ == nullptr) {
        return;
    }
    int32_t x = pw::SignedLowWord(static_cast<uint64_t>(lParam));
    int32_t y = pw::SignedHighWord(static_cast<uint64_t>(lParam));
    ClientToRenderPoint(&x, &y);
    MouseEvent event;
    event.button = button;
    event.x = static_cast<int16_t>(x);
    event.y = static_cast<int16_t>(y);
    event.wheelDelta = wheelDelta;
    event.wheelStep = wheelStep;
    mouseCallback_(kind, event, context_);
}

void Window::ReadPlacement() {
    if (handle_ == nullptr || pw::IsIconic(handle_)) {
        return;  // a minimised window keeps the placement it will be restored to
    }
    pw::Rect client;
    pw::Point origin;
    if (pw::GetClientRect(handle_, &client) && pw::GetClientOrigin(handle_, &origin)) {
        OnPlacementChanged(origin.x, origin.y, client.Width(), client.Height());
    }
}

void Window::OnPlacementChanged(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (fullscreen_ == 0) {
        x_ = x;
        y_ = y;
        clientWidth_ = width;
        clientHeight_ = height;
    } else if (!IsBorderless()) {
        return;
    }
    if (DisplayOutputInterface* output = GetOutput()) {
        output->ResizeBuffers(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                              monitorIndex_);
    }
}

void Window::Layout() {
    // The monitor is the one that holds the centre of the windowed placement.
    monitorIndex_ = 0;
    const int64_t cx = static_cast<int64_t>(x_) + clientWidth_ / 2;
    const int64_t cy = static_cast<int64_t>(y_) + clientHeight_ / 2;
    const uint32_t count = MonitorCount();
    for (uint32_t i = 0; i < count; ++i) {
        OutputRect r;
        if (MonitorRect(i, &r) && cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom) {
            monitorIndex_ = i;
            break;
        }
    }
    DisplayOutputInterface* output = GetOutput();
    if (fullscreen_ == 0) {
        ApplyPendingDisplayMode();
        if (output != nullptr) {
            output->ResizeBuffers(static_cast<uint32_t>(clientWidth_),
                                  static_cast<uint32_t>(clientHeight_), monitorIndex_);
        }
        SetPlacement(x_, y_, clientWidth_, clientHeight_, !IsBorderless());
    } else if (IsBorderless()) {
        ApplyPendingDisplayMode();
        OutputRect monitor;
        if (handle_ != nullptr && MonitorRect(monitorIndex_, &monitor)) {
            pw::SetWindowPos(handle_, monitor.left, monitor.top, monitor.right - monitor.left,
                             monitor.bottom - monitor.top, pw::kPosNoZOrder);
        }
    } else {
        int32_t width = 0;
        int32_t height = 0;
        GetMonitorRect(&width, &height);
        if (output != nullptr) {
            output->ResizeBuffers(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                  monitorIndex_);
        }
        ApplyPendingDisplayMode();
    }
    ShowAndUpdate();
    Activate();
}

void Window::ApplyPendingDisplayMode() {
    if (changePending_ == 0) {
        return;
    }
    DisplayOutputInterface* output = GetOutput();
    if (output == nullptr) {
        changePending_ = 0;  // nothing presents yet, so there is nothing to switch
        return;
    }
    const bool exclusive = fullscreen_ != 0 && !IsBorderless();
    if (output->SetFullscreenState(fullscreen_ != 0, exclusive) >= 0) {
        changePending_ = 0;
    }
}

void Window::SetFullscreen(bool fullscreen) {
    const bool leaving = !fullscreen;
    if (leaving) {
        g_geometryChanging = 1;
    }
    changePending_ = 1;
    fullscreen_ = fullscreen ? 1 : 0;
    Layout();
    InvokeDelegate(displayModeApplied_);
    if (leaving) {
        g_geometryChanging = 0;
    }
}

void Window::SetBorderless(bool borderless) {
    const uint8_t selector = borderless ? 1 : 0;
    if (selector == styleSelector_) {
        return;
    }
    styleSelector_ = selector;
    if (handle_ != nullptr) {
        const uint32_t kept = pw::GetWindowStyle(handle_) & pw::kStyleDisabled;
        pw::SetWindowStyle(handle_, (borderless ? kBorderlessStyle : kWindowedStyle) | kept);
        pw::SetWindowPos(handle_, 0, 0, 0, 0,
                         pw::kPosNoMove | pw::kPosNoSize | pw::kPosNoZOrder |
                             pw::kPosFrameChanged);
        pw::UpdateWindow(handle_);
    }
    if (fullscreen_ != 0) {
        changePending_ = 1;
    }
    Layout();
}

void Window::ShowAndUpdate() {
    if (handle_ != nullptr) {
        pw::ShowWindow(handle_, pw::ShowCommand::kShow);
        pw::UpdateWindow(handle_);
    }
}

void Window::Minimize() {
    if (handle_ != nullptr) {
        pw::ShowWindow(handle_, pw::ShowCommand::kShow);
        pw::ShowWindow(handle_, pw::ShowCommand::kMinimize);
    }
}

bool Window::IsMinimized() const { return handle_ != nullptr && pw::IsIconic(handle_); }

void Window::GetMonitorRect(int32_t* width, int32_t* height) const {
    OutputRect r;
    if (!MonitorRect(monitorIndex_, &r)) {
        r = {0, 0, clientWidth_, clientHeight_};
    }
    if (width != nullptr) *width = r.right - r.left;
    if (height != nullptr) *height = r.bottom - r.top;
}

void Window::SetPlacement(int32_t x, int32_t y, int32_t width, int32_t height,
                          bool adjustForFrame) {
    if (handle_ == nullptr) {
        return;
    }
    pw::Rect rect{x, y, x + width, y + height};
    if (adjustForFrame) {
        pw::AdjustWindowRect(&rect, pw::GetWindowStyle(handle_));
    }
    pw::SetWindowPos(handle_, rect.left, rect.top, rect.Width(), rect.Height(), pw::kPosNoZOrder);
}

void Window::Enable(bool enable) {
    if (handle_ != nullptr) {
        pw::EnableWindow(handle_, enable);
    }
}

bool Window::HasFocus() const { return handle_ != nullptr && pw::GetFocus() == handle_; }

void Window::Activate() {
    if (handle_ != nullptr) {
        pw::SetFocus(handle_);
        pw::SetForegroundWindow(handle_);
    }
}

void Window::SetCursorVisible(bool visible) {
    cursorVisible_ = visible ? 1 : 0;
    pw::SetCursorVisible(visible);
}

bool Window::IsGeometryChanging() { return g_geometryChanging != 0; }

void Window::GetDisplaySettings(DisplaySettings* settings) const {
    if (settings == nullptr) {
        return;
    }
    settings->x = x_;
    settings->y = y_;
    settings->width = clientWidth_;
    settings->height = clientHeight_;
    settings->monitorIndex = monitorIndex_;
    settings->mode = fullscreen_ == 0 ? 0u : (IsBorderless() ? 2u : 1u);
    uint32_t renderWidth = static_cast<uint32_t>(clientWidth_);
    uint32_t renderHeight = static_cast<uint32_t>(clientHeight_);
    if (GraphicsInterface* graphics = GetGraphicsInterface()) {
        graphics->GetMainViewSize(&renderWidth, &renderHeight);
    }
    settings->renderWidth = renderWidth;
    settings->renderHeight = renderHeight;
}

void Window::SetCursorClip(bool clip) {
    clipCursor_ = clip ? 1 : 0;
    if (IsForeground()) {
        ClipOrRelease();
    }
}

void Window::ClientToRenderPoint(int32_t* x, int32_t* y) const {
    pw::Rect client{0, 0, clientWidth_, clientHeight_};
    if (handle_ != nullptr) {
        pw::GetClientRect(handle_, &client);
    }
    const float cw = static_cast<float>(client.Width());
    const float ch = static_cast<float>(client.Height());
    uint32_t renderWidth = static_cast<uint32_t>(client.Width());
    uint32_t renderHeight = static_cast<uint32_t>(client.Height());
    if (GraphicsInterface* graphics = GetGraphicsInterface()) {
        graphics->GetMainViewSize(&renderWidth, &renderHeight);
    }
    const float rw = static_cast<float>(renderWidth);
    const float rh = static_cast<float>(renderHeight);
    if (cw <= 0.0f || ch <= 0.0f || rw <= 0.0f || rh <= 0.0f) {
        return;
    }
    const float scale = cw / ch > rw / rh ? rh / ch : rw / cw;
    *x = static_cast<int32_t>(rw / 2.0f + (static_cast<float>(*x) - cw / 2.0f) * scale);
    *y = static_cast<int32_t>(rh / 2.0f + (static_cast<float>(*y) - ch / 2.0f) * scale);
}

void Window::DesktopToRenderPoint(int32_t* x, int32_t* y) const {
    pw::Point origin{};
    if (handle_ != nullptr) {
        (void)pw::GetClientOrigin(handle_, &origin);
    }
    *x -= origin.x;
    *y -= origin.y;
    ClientToRenderPoint(x, y);
}

void Window::SetIcon(uint32_t resourceId) {
    const int32_t bigSize = pw::GetSystemMetric(pw::Metric::kIconWidth);
    const int32_t smallSize = pw::GetSystemMetric(pw::Metric::kSmallIconWidth);
    pw::IconObject* big = pw::LoadIcon(resourceId, bigSize, bigSize);
    pw::IconObject* small = pw::LoadIcon(resourceId, smallSize, smallSize);
    if (handle_ != nullptr) {
        pw::SetWindowIcons(handle_, big, small);
    }
    pw::DestroyIcon(bigIcon_);
    pw::DestroyIcon(smallIcon_);
    bigIcon_ = big;
    smallIcon_ = small;
}

void Window::SetMessageCallback(MessageCallback callback, void* context) {
    messageCallback_ = callback;
    messageCallbackContext_ = context;
}

void Window::SetInputCallbacks(KeyCallback key, CharCallback character, MouseCallback mouse) {
    keyCallback_ = key;
    charCallback_ = character;
    mouseCallback_ = mouse;
}

void Window::AddClientSizeChangedHandler(WindowDelegateHandler* handler) {
    if (handler != nullptr) {
        handler->next_ = clientSizeChanged_;
        clientSizeChanged_ = handler;
    }
}

void Window::AddDisplayModeAppliedHandler(WindowDelegateHandler* handler) {
    if (handler != nullptr) {
        handler->next_ = displayModeApplied_;
        displayModeApplied_ = handler;
    }
}

void Window::RemoveClientSizeChangedHandler(WindowDelegateHandler* handler) {
    RemoveHandler(&clientSizeChanged_, handler);
}

void Window::RemoveDisplayModeAppliedHandler(WindowDelegateHandler* handler) {
    RemoveHandler(&displayModeApplied_, handler);
}

void Window::RemoveHandler(WindowDelegateHandler** head, WindowDelegateHandler* handler) {
    for (WindowDelegateHandler** link = head; *link != nullptr; link = &(*link)->next_) {
        if (*link == handler) {
            *link = handler->next_;
            handler->next_ = nullptr;
            return;
        }
    }
}

void Window::InvokeDelegate(WindowDelegateHandler* head) {
    for (WindowDelegateHandler* h = head; h != nullptr;) {
        WindowDelegateHandler* next = h->next_;
        h->Invoke(*this);
        h = next;
    }
}

void Window::ClipOrRelease() {
    if (clipCursor_ != 0) {
        ClipToWindow();
    } else {
        pw::ClipCursor(nullptr);
    }
}

void Window::ClipToWindow() {
    pw::Rect rect;
    if (handle_ != nullptr && pw::GetWindowRect(handle_, &rect)) {
        pw::ClipCursor(&rect);
    }
}

bool Window::IsForeground() const {
    return handle_ != nullptr && pw::GetForegroundWindow() == handle_;
}

}  // namespace rk::fw
