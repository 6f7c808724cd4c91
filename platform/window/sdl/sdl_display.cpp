#include <map>

#include "platform/sdl/sdl_library.h"
#include "platform/window/display_backend.h"
#include "platform/window/end_request.h"

// The display system's windows. Placement, focus and minimising are requested here and come
// back as events, which the translation turns into messages.
namespace platform::window::detail {
namespace {

class SdlDisplayBackend final : public DisplayBackend {
public:
    explicit SdlDisplayBackend(const sdl::SdlLibrary& sdl) : sdl_(sdl) {}
    ~SdlDisplayBackend() override {
        // Taking down windows of a lost display would wait for its answers for ever; the
        // process is ending, and what they held goes with it.
        if (IsDisplayLost()) return;
        for (auto& [id, window] : windows_) {
            sdl_.DestroyWindow(window);
        }
        windows_.clear();
        sdl_.QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool IsHeadless() const override { return false; }
    bool AppliesAtOnce() const override { return false; }

    uint32_t CreateNativeWindow(const char* title, const Rect& client, bool systemPlaced,
                                bool visible, bool bordered) override {
        uint32_t flags = SDL_WINDOW_RESIZABLE | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
        if (!bordered) {
            flags |= SDL_WINDOW_BORDERLESS;
        }
        const int x = systemPlaced ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : client.left;
        const int y = systemPlaced ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : client.top;
        // A window the GPU device can make its GL context on; where the display offers no
        // OpenGL the window is made without it and shows only its fill colour.
        SDL_Window* window =
            sdl_.CreateWindow(title, x, y, client.Width(), client.Height(), flags | SDL_WINDOW_OPENGL);
        if (window == nullptr) {
            window = sdl_.CreateWindow(title, x, y, client.Width(), client.Height(), flags);
        }
        if (window == nullptr) {
            return 0;
        }
        WatchDisplayConnection(sdl_, window);
        const uint32_t id = sdl_.GetWindowID(window);
        windows_[id] = window;
        return id;
    }

    void DestroyNativeWindow(uint32_t id) override {
        if (SDL_Window* w = Find(id)) sdl_.DestroyWindow(w);
        windows_.erase(id);
    }

    void SetVisible(uint32_t id, bool visible) override {
        if (SDL_Window* w = Find(id)) {
            visible ? sdl_.ShowWindow(w) : sdl_.HideWindow(w);
        }
    }
    void Minimize(uint32_t id) override {
        if (SDL_Window* w = Find(id)) sdl_.MinimizeWindow(w);
    }
    void Restore(uint32_t id) override {
        if (SDL_Window* w = Find(id)) sdl_.RestoreWindow(w);
    }

    void SetClientRect(uint32_t id, const Rect& client) override {
        if (SDL_Window* w = Find(id)) {
            sdl_.SetWindowPosition(w, client.left, client.top);
            sdl_.SetWindowSize(w, client.Width(), client.Height());
        }
    }

    bool GetClientRect(uint32_t id, Rect* client) override {
        SDL_Window* w = Find(id);
        if (w == nullptr) {
            return false;
        }
        int x = 0, y = 0, width = 0, height = 0;
        sdl_.GetWindowPosition(w, &x, &y);
        sdl_.GetWindowSize(w, &width, &height);
        *client = {x, y, x + width, y + height};
        return true;
    }

    void SetBordered(uint32_t id, bool bordered) override {
        if (SDL_Window* w = Find(id)) sdl_.SetWindowBordered(w, bordered ? SDL_TRUE : SDL_FALSE);
    }
    void SetMinimumSize(uint32_t id, int32_t width, int32_t height) override {
        if (SDL_Window* w = Find(id)) sdl_.SetWindowMinimumSize(w, width, height);
    }
    void SetTitle(uint32_t id, const char* title) override {
        if (SDL_Window* w = Find(id)) sdl_.SetWindowTitle(w, title);
    }
    void RequestFocus(uint32_t id) override {
        if (SDL_Window* w = Find(id)) sdl_.RaiseWindow(w);
    }

    bool SetFullscreen(uint32_t id, bool exclusive) override {
        SDL_Window* w = Find(id);
        return w != nullptr && sdl_.SetWindowFullscreen(w, exclusive ? SDL_WINDOW_FULLSCREEN : 0) == 0;
    }

    bool Fill(uint32_t id, uint8_t red, uint8_t green, uint8_t blue) override {
        SDL_Window* w = Find(id);
        // A window surface over a window that shows GL frames would make a second context
        // current behind the device's back.
        if (w != nullptr && sdl_.GL_GetCurrentWindow() == w) {
            return false;
        }
        SDL_Surface* surface = w != nullptr ? sdl_.GetWindowSurface(w) : nullptr;
        if (surface == nullptr) {
            return false;
        }
        sdl_.FillRect(surface, nullptr, sdl_.MapRGB(surface->format, red, green, blue));
        return sdl_.UpdateWindowSurface(w) == 0;
    }

    void* GetNativeWindow(uint32_t id) override { return Find(id); }

    void SetMouseGrab(uint32_t id, bool grab) override {
        if (SDL_Window* w = Find(id)) sdl_.SetWindowMouseGrab(w, grab ? SDL_TRUE : SDL_FALSE);
    }
    void SetCursorVisible(bool visible) override {
        sdl_.ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
    bool GetCursorPos(Point* point) override {
        int x = 0, y = 0;
        sdl_.GetGlobalMouseState(&x, &y);
        *point = {x, y};
        return true;
    }
    void KeepAwake() override { sdl_.DisableScreenSaver(); }

    uint32_t GetMonitorCount() override {
        const int count = sdl_.GetNumVideoDisplays();
        return count > 0 ? static_cast<uint32_t>(count) : 0;
    }
    bool GetMonitorRect(uint32_t index, Rect* rect) override {
        SDL_Rect bounds;
        if (sdl_.GetDisplayBounds(static_cast<int>(index), &bounds) != 0) {
            return false;
        }
        *rect = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        return true;
    }
    void GetDisplayModes(uint32_t monitor, std::vector<DisplayMode>* modes) override {
        const int count = sdl_.GetNumDisplayModes(static_cast<int>(monitor));
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (sdl_.GetDisplayMode(static_cast<int>(monitor), i, &mode) == 0) {
                modes->push_back({mode.w, mode.h});
            }
        }
    }
    // The display system's window sizes and positions are those of the client area.
    int32_t GetFrameSize() const override { return 0; }
    int32_t GetCaptionHeight() const override { return 0; }

    void PollEvents(std::vector<SDL_Event>* events) override {
        SDL_Event event;
        while (sdl_.PollEvent(&event) != 0) {
            events->push_back(event);
        }
    }

private:
    static bool IsDisplayLost() { return GetEndRequest() == EndRequest::kDisplayLost; }

    // Null once the display is lost: every request to it would fail or wait for an answer
    // that never comes.
    SDL_Window* Find(uint32_t id) {
        if (IsDisplayLost()) return nullptr;
        auto it = windows_.find(id);
        return it != windows_.end() ? it->second : nullptr;
    }

    const sdl::SdlLibrary& sdl_;
    std::map<uint32_t, SDL_Window*> windows_;
};

}  // namespace

std::unique_ptr<DisplayBackend> CreateSdlDisplay() {
    const sdl::SdlLibrary* sdl = sdl::LoadSdl();
    if (sdl == nullptr || sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return nullptr;
    }
    // When no display answers, the display system may fall back to a driver that shows
    // nothing; a window there can never be seen or closed, so that counts as no display.
    if (!IsShowingVideoDriver(sdl->GetCurrentVideoDriver())) {
        sdl->QuitSubSystem(SDL_INIT_VIDEO);
        // Nothing else of the display system in use: let it release what it opened with the
        // video part (its message-bus connection), as a program that runs headless would.
        if (sdl->WasInit(SDL_INIT_EVERYTHING) == 0) sdl->Quit();
        return nullptr;
    }
    return std::make_unique<SdlDisplayBackend>(*sdl);
}

}  // namespace platform::window::detail
