#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/window/window.h"

namespace platform::sdl {
class SdlLibrary;
}

// What the window layer asks of the display it runs on. Rectangles are client areas in
// desktop coordinates; the layer adds and removes the frame itself.
namespace platform::window::detail {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    [[nodiscard]] virtual bool IsHeadless() const = 0;
    // A headless display changes placement, focus and minimising at once and the layer
    // reports the change itself; a real one reports it later through its events.
    [[nodiscard]] virtual bool AppliesAtOnce() const = 0;

    // Answers the window's id, 0 when it cannot be made. With systemPlaced the display
    // chooses the position (read it back with GetClientRect).
    virtual uint32_t CreateNativeWindow(const char* title, const Rect& client, bool systemPlaced,
                                        bool visible, bool bordered) = 0;
    virtual void DestroyNativeWindow(uint32_t id) = 0;
    virtual void SetVisible(uint32_t id, bool visible) = 0;
    virtual void Minimize(uint32_t id) = 0;
    virtual void Restore(uint32_t id) = 0;
    virtual void SetClientRect(uint32_t id, const Rect& client) = 0;
    virtual bool GetClientRect(uint32_t id, Rect* client) = 0;
    virtual void SetBordered(uint32_t id, bool bordered) = 0;
    virtual void SetMinimumSize(uint32_t id, int32_t width, int32_t height) = 0;
    virtual void SetTitle(uint32_t id, const char* title) = 0;
    virtual void RequestFocus(uint32_t id) = 0;
    virtual bool SetFullscreen(uint32_t id, bool exclusive) = 0;
    virtual bool Fill(uint32_t id, uint8_t red, uint8_t green, uint8_t blue) = 0;
    // The display system's own window, for a GL context made on it; null without one.
    [[nodiscard]] virtual void* GetNativeWindow(uint32_t id) {
        (void)id;
        return nullptr;
    }

    virtual void SetMouseGrab(uint32_t id, bool grab) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual bool GetCursorPos(Point* point) = 0;
    virtual void KeepAwake() = 0;

    [[nodiscard]] virtual uint32_t GetMonitorCount() = 0;
    virtual bool GetMonitorRect(uint32_t index, Rect* rect) = 0;
    // Appends the monitor's full-screen sizes in the display's order, repeats included.
    virtual void GetDisplayModes(uint32_t monitor, std::vector<DisplayMode>* modes) = 0;
    [[nodiscard]] virtual int32_t GetFrameSize() const = 0;
    [[nodiscard]] virtual int32_t GetCaptionHeight() const = 0;

    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<SDL_Event>* events) = 0;
};

// Null when the display system's video part does not start or starts only a driver that
// shows nothing.
std::unique_ptr<DisplayBackend> CreateSdlDisplay();
// Whether windows of the named video driver reach a screen ("offscreen" and "dummy" do not).
[[nodiscard]] bool IsShowingVideoDriver(const char* driverName);
std::unique_ptr<DisplayBackend> CreateNullDisplay(const NullDisplay& display);
// Turns the loss of the connection behind the display system's window into an end request
// (EndRequest::kDisplayLost) instead of the process's abrupt end; nothing on other systems.
void WatchDisplayConnection(const sdl::SdlLibrary& sdl, SDL_Window* window);

// The core's side that the event translation calls.
WindowObject* FindWindowBySdlId(uint32_t id);
WindowObject* GetFocusWindow();
void ForEachWindow(void (*visit)(WindowObject* window, void* context), void* context);
uint32_t GetClassStyle(WindowObject* window);
// The client area in desktop coordinates, also while minimised.
Rect GetDesktopClientRect(WindowObject* window);
void ApplyClientRect(WindowObject* window, const Rect& client);
void ApplyMinimized(WindowObject* window, bool minimized);
void ApplyFocus(WindowObject* window);
void QueueMessage(WindowObject* window, MessageId id, uint64_t wParam, int64_t lParam);

// Turns one event into messages.
void TranslateSdlEvent(const SDL_Event& event);
// The key tables of the translation: the virtual key a scan code's message carries, and
// the key whose state it changes (the left or right variant where there are two).
uint32_t ScancodeToVirtualKey(uint32_t scancode);
uint32_t ScancodeToStateKey(uint32_t scancode);
// Forgets what the translation keeps between events (held Alt, the pointer position).
void ResetTranslation();

}  // namespace platform::window::detail
