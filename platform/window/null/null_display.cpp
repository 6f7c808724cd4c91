#include <algorithm>
#include <map>

#include "platform/window/display_backend.h"

// A display without a screen: windows are rectangles on the configured monitors, and every
// change takes effect at once.
namespace platform::window::detail {
namespace {

class NullDisplayBackend final : public DisplayBackend {
public:
    explicit NullDisplayBackend(const NullDisplay& display) : display_(display) {
        display_.monitorCount = std::min(display_.monitorCount, NullDisplay::kMaxMonitors);
    }

    bool IsHeadless() const override { return true; }
    bool AppliesAtOnce() const override { return true; }

    uint32_t CreateNativeWindow(const char* title, const Rect& client, bool systemPlaced,
                                bool visible, bool bordered) override {
        (void)title;
        NullWindow window;
        window.client = client;
        if (systemPlaced) {
            // The system centres a window it places on the primary monitor.
            Rect monitor{0, 0, client.Width(), client.Height()};
            GetMonitorRect(0, &monitor);
            const int32_t left = monitor.left + (monitor.Width() - client.Width()) / 2;
            const int32_t top = monitor.top + (monitor.Height() - client.Height()) / 2;
            window.client = {left, top, left + client.Width(), top + client.Height()};
        }
        window.visible = visible;
        window.bordered = bordered;
        const uint32_t id = nextId_++;
        windows_[id] = window;
        return id;
    }

    void DestroyNativeWindow(uint32_t id) override { windows_.erase(id); }

    void SetVisible(uint32_t id, bool visible) override {
        if (NullWindow* w = Find(id)) w->visible = visible;
    }
    void Minimize(uint32_t id) override {
        if (NullWindow* w = Find(id)) w->minimized = true;
    }
    void Restore(uint32_t id) override {
        if (NullWindow* w = Find(id)) w->minimized = false;
    }

    void SetClientRect(uint32_t id, const Rect& client) override {
        NullWindow* w = Find(id);
        if (w == nullptr || w->fullscreen) {
            return;
        }
        w->client = client;
        w->client.right = w->client.left + std::max(client.Width(), w->minWidth);
        w->client.bottom = w->client.top + std::max(client.Height(), w->minHeight);
    }

    bool GetClientRect(uint32_t id, Rect* client) override {
        NullWindow* w = Find(id);
        if (w == nullptr) {
            return false;
        }
        *client = w->client;
        return true;
    }

    void SetBordered(uint32_t id, bool bordered) override {
        if (NullWindow* w = Find(id)) w->bordered = bordered;
    }
    void SetMinimumSize(uint32_t id, int32_t width, int32_t height) override {
        if (NullWindow* w = Find(id)) {
            w->minWidth = width;
            w->minHeight = height;
        }
    }
    void SetTitle(uint32_t id, const char* title) override {
        (void)id;
        (void)title;
    }
    void RequestFocus(uint32_t id) override { (void)id; }

    bool SetFullscreen(uint32_t id, bool exclusive) override {
        NullWindow* w = Find(id);
        if (w == nullptr) {
            return false;
        }
        if (exclusive && !w->fullscreen) {
            w->windowed = w->client;
            w->client = MonitorOf(w->client);
        } else if (!exclusive && w->fullscreen) {
            w->client = w->windowed;
        }
        w->fullscreen = exclusive;
        return true;
    }

    bool Fill(uint32_t id, uint8_t red, uint8_t green, uint8_t blue) override {
        (void)red;
        (void)green;
        (void)blue;
        return Find(id) != nullptr;
    }

    void SetMouseGrab(uint32_t id, bool grab) override { (void)id, (void)grab; }
    void SetCursorVisible(bool visible) override { (void)visible; }
    bool GetCursorPos(Point* point) override {
        *point = {0, 0};
        return true;
    }
    void KeepAwake() override {}

    uint32_t GetMonitorCount() override { return display_.monitorCount; }
    bool GetMonitorRect(uint32_t index, Rect* rect) override {
        if (index >= display_.monitorCount) {
            return false;
        }
        *rect = display_.monitors[index];
        return true;
    }
    void GetDisplayModes(uint32_t monitor, std::vector<DisplayMode>* modes) override {
        if (monitor >= display_.monitorCount) {
            return;
        }
        const uint32_t count = std::min(display_.modeCounts[monitor], NullDisplay::kMaxModes);
        if (count == 0) {
            const Rect& own = display_.monitors[monitor];
            modes->push_back({own.Width(), own.Height()});
            return;
        }
        modes->insert(modes->end(), display_.modes[monitor], display_.modes[monitor] + count);
    }
    int32_t GetFrameSize() const override { return display_.frameSize; }
    int32_t GetCaptionHeight() const override { return display_.captionHeight; }

    void PollEvents(std::vector<SDL_Event>* events) override { (void)events; }

private:
    struct NullWindow {
        Rect client;
        Rect windowed;
        bool visible = false;
        bool minimized = false;
        bool bordered = true;
        bool fullscreen = false;
        int32_t minWidth = 0;
        int32_t minHeight = 0;
    };

    NullWindow* Find(uint32_t id) {
        auto it = windows_.find(id);
        return it != windows_.end() ? &it->second : nullptr;
    }

    // The monitor that holds the rectangle's centre, the primary one when none does.
    Rect MonitorOf(const Rect& rect) {
        const int32_t cx = rect.left + rect.Width() / 2;
        const int32_t cy = rect.top + rect.Height() / 2;
        for (uint32_t i = 0; i < display_.monitorCount; ++i) {
            const Rect& m = display_.monitors[i];
            if (cx >= m.left && cx < m.right && cy >= m.top && cy < m.bottom) {
                return m;
            }
        }
        return display_.monitorCount > 0 ? display_.monitors[0] : rect;
    }

    NullDisplay display_;
    std::map<uint32_t, NullWindow> windows_;
    uint32_t nextId_ = 1;
};

}  // namespace

std::unique_ptr<DisplayBackend> CreateNullDisplay(const NullDisplay& display) {
    return std::make_unique<NullDisplayBackend>(display);
}

}  // namespace platform::window::detail
