#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/framework/run/graphics_interface.h"
#include "engine/framework/window/input_event.h"
#include "platform/window/message.h"

namespace rk::fw {

class FrameworkContext;
class Window;

// A handler of one of the window's delegates. Handlers form a list; the newest added is
// invoked first.
class WindowDelegateHandler {
public:
    virtual void Invoke(Window& window) = 0;

protected:
    ~WindowDelegateHandler() = default;

private:
    friend class Window;
    WindowDelegateHandler* next_ = nullptr;
};

// The program's one top-level window: made at the configured client size, pumped once per
// frame, kept in step with the renderer's output in windowed, borderless and exclusive
// fullscreen placement. It turns keyboard and mouse messages into key and mouse events for
// the three input callbacks, and shows every message to one message callback (the
// framework's hook).
class Window final : public fnd::ReferencedObject {
public:
    using SystemHandle = platform::window::WindowHandle;
    using MessageId = platform::window::MessageId;

    static constexpr uint32_t kWindowedStyle = 0x10CE0000u;
    static constexpr uint32_t kBorderlessStyle = 0x90000000u;
    static constexpr uint32_t kKeepAwakeTimerId = 1000;
    static constexpr uint32_t kKeepAwakePeriodMs = 10000;
    static constexpr int32_t kMinTrackWidth = 640;
    static constexpr int32_t kMinTrackHeight = 480;
    static constexpr int32_t kSystemPlaced = static_cast<int32_t>(0x80000000u);

    struct CreateRecord {
        const char* title = "";
        uint32_t clientWidth = 0;
        uint32_t clientHeight = 0;
        int32_t x = kSystemPlaced;
        int32_t y = kSystemPlaced;
        uint8_t showAtCreation = 1;
        uint8_t createdDisabled = 0;
    };

    // How the window is shown: 0 windowed, 1 exclusive fullscreen, 2 borderless fullscreen.
    struct DisplaySettings {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint32_t monitorIndex = 0;
        uint32_t mode = 0;
        uint32_t renderWidth = 0;
        uint32_t renderHeight = 0;
    };

    using KeyCallback = void (*)(KeyEventKind kind, const KeyEvent& event, FrameworkContext* context);
    using CharCallback = void (*)(const KeyEvent& event, FrameworkContext* context);
    using MouseCallback = void (*)(MouseEventKind kind, const MouseEvent& event,
                                   FrameworkContext* context);
    using MessageCallback = void (*)(void* context, Window& window, SystemHandle handle,
                                     MessageId message, uint64_t wParam, int64_t lParam);

    explicit Window(qel::fnd::IAllocator* allocator);
    ~Window() override;

    // Makes the system window. A failure leaves the object without one.
    void Create(const CreateRecord& record);
    // Takes and dispatches every waiting message; true when a quit request was among them.
    bool PumpMessages();

    void OnPlacementChanged(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetBorderless(bool borderless);
    [[nodiscard]] bool IsBorderless() const { return styleSelector_ != 0; }
    void ShowAndUpdate();
    void Minimize();
    [[nodiscard]] bool IsMinimized() const;
    void GetMonitorRect(int32_t* width, int32_t* height) const;
    // Places the window so that its client area is the rectangle (the outer rectangle
    // grown by the frame when adjustForFrame).
    void SetPlacement(int32_t x, int32_t y, int32_t width, int32_t height, bool adjustForFrame);
    void Enable(bool enable);
    [[nodiscard]] bool HasFocus() const;
    void Activate();
    void SetCursorVisible(bool visible);
    // A byte the input layer sets to "not active" whenever the window's activity changes.
    void SetSizingFlag(uint8_t flag) { sizingFlag_ = flag; }
    [[nodiscard]] uint8_t GetSizingFlag() const { return sizingFlag_; }
    [[nodiscard]] static bool IsGeometryChanging();
    void GetDisplaySettings(DisplaySettings* settings) const;

    void SetFullscreen(bool fullscreen);
    [[nodiscard]] bool IsFullscreen() const { return fullscreen_ != 0; }
    void SetCursorClip(bool clip);
    [[nodiscard]] uint32_t GetMonitorIndex() const { return monitorIndex_; }
    // Maps a client-area point into the render target, which is fitted into the client area
    // keeping its aspect, centred.
    void ClientToRenderPoint(int32_t* x, int32_t* y) const;
    // Maps a desktop point (where the system's cursor is) into the render target: less the
    // client area's place on the desktop, then as ClientToRenderPoint.
    void DesktopToRenderPoint(int32_t* x, int32_t* y) const;
    void SetIcon(uint32_t resourceId);
    void SetMessageCallback(MessageCallback callback, void* context);

    void SetContext(FrameworkContext* context) { context_ = context; }
    void SetInputCallbacks(KeyCallback key, CharCallback character, MouseCallback mouse);

    // Invoked when the windowed client size changed, and when a display mode was applied.
    void AddClientSizeChangedHandler(WindowDelegateHandler* handler);
    void AddDisplayModeAppliedHandler(WindowDelegateHandler* handler);
    void RemoveClientSizeChangedHandler(WindowDelegateHandler* handler);
    void RemoveDisplayModeAppliedHandler(WindowDelegateHandler* handler);

    [[nodiscard]] SystemHandle GetSystemHandle() const { return handle_; }
    [[nodiscard]] int32_t GetClientWidth() const { return clientWidth_; }
    [[nodiscard]] int32_t GetClientHeight() const { return clientHeight_; }
    [[nodiscard]] int32_t GetX() const { return x_; }
    [[nodiscard]] int32_t GetY() const { return y_; }
    [[nodiscard]] bool IsCursorVisible() const { return cursorVisible_ != 0; }
    [[nodiscard]] bool IsDisplayModeChangePending() const { return changePending_ != 0; }

    // The one window, from its creation until its destruction.
    [[nodiscard]] static Window* GetInstance();

private:
    class RendererWindowPart final : public RendererWindow {
    public:
        explicit RendererWindowPart(Window& owner) : owner_(owner) {}
        void ApplyLayout() override { owner_.Layout(); }

    private:
        Window& owner_;
    };

    static int64_t WindowProcedure(SystemHandle handle, MessageId message, uint64_t wParam,
                                   int64_t lParam);
    // Handles a message of the table; true when it answers at once with *result.
    bool HandleMessage(MessageId message, uint64_t wParam, int64_t lParam, int64_t* result);
    void HandleKey(MessageId message, uint64_t wParam, int64_t* result, bool* done);
    void HandleMouse(MouseEventKind kind, uint8_t button, int64_t lParam, int32_t wheelDelta,
                     int32_t wheelStep);

    void Layout();
    void ApplyPendingDisplayMode();
    void ReadPlacement();
    void ClipOrRelease();
    void ClipToWindow();
    [[nodiscard]] bool IsForeground() const;
    void InvokeDelegate(WindowDelegateHandler* head);
    static void RemoveHandler(WindowDelegateHandler** head, WindowDelegateHandler* handler);

    SystemHandle handle_ = nullptr;
    int32_t clientWidth_ = 0;
    int32_t clientHeight_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
    FrameworkContext* context_ = nullptr;
    KeyCallback keyCallback_ = nullptr;
    CharCallback charCallback_ = nullptr;
    MouseCallback mouseCallback_ = nullptr;
    qel::ut::DynamicString className_;
    RendererWindowPart rendererPart_;
    WindowDelegateHandler* clientSizeChanged_ = nullptr;
    WindowDelegateHandler* displayModeApplied_ = nullptr;
    uint8_t rendererRegistered_ = 0;
    MessageCallback messageCallback_ = nullptr;
    void* messageCallbackContext_ = nullptr;
    uint8_t styleSelector_ = 0;  // 0 windowed frame, 1 borderless
    uint32_t monitorIndex_ = 0;
    uint8_t fullscreen_ = 0;
    uint8_t changePending_ = 0;
    uint8_t clipCursor_ = 0;
    uint8_t cursorVisible_ = 1;
    uint8_t sizingFlag_ = 0;
    platform::window::IconObject* bigIcon_ = nullptr;
    platform::window::IconObject* smallIcon_ = nullptr;
};

}  // namespace rk::fw
