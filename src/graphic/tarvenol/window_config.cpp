#include "src/graphic/tarvenol/window_config.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/framework/timer/frame_timer.h"
#include "platform/window/window.h"
#include "src/graphic/graphic.h"
#include "src/graphic/tarvenol/display.h"
#include "src/graphic/tarvenol/render_bridge.h"

namespace Tarvenol {

namespace {

WindowConfigStore* gStore = nullptr;

// The 16:9 height of a width.
constexpr float kTallRatio = 0.5625f;

uint32_t TallHeight(int32_t width) { return static_cast<uint32_t>(static_cast<float>(width) * kTallRatio); }

void SetRenderSize(uint32_t width, uint32_t height) {
    if (RenderBridge* bridge = GetRenderBridge()) bridge->SetRenderSize(width, height);
}

// Farther than any display mode from a stored size.
constexpr int32_t kNoModeDistance = 100000;

}  // namespace

void SetWindowConfigStore(WindowConfigStore* store) { gStore = store; }

WindowConfigStore* GetWindowConfigStore() { return gStore; }

bool FrameworkWindowPort::GetMonitorSize(int32_t* width, int32_t* height) const {
    window_.GetMonitorRect(width, height);
    return *width > 0 && *height > 0;
}

WindowFitter::WindowFitter(WindowPort* port, rk::fw::Window* window) : port_(port), window_(window) {
    if (window_ != nullptr) {
        window_->AddClientSizeChangedHandler(&resized_);
        window_->AddDisplayModeAppliedHandler(&fullscreen_);
    }
}

WindowFitter::~WindowFitter() {
    if (window_ != nullptr) {
        window_->RemoveClientSizeChangedHandler(&resized_);
        window_->RemoveDisplayModeAppliedHandler(&fullscreen_);
    }
}

void WindowFitter::OnWindowResized() {
    if (port_ == nullptr) return;
    const int32_t x = port_->GetX();
    const int32_t y = port_->GetY();
    int32_t monitorWidth = 0;
    int32_t monitorHeight = 0;
    if (!port_->GetMonitorSize(&monitorWidth, &monitorHeight)) monitorWidth = monitorHeight = 0;
    const WindowFit fit =
        FitWindowClient(static_cast<uint32_t>(std::max(port_->GetClientWidth(), 0)),
                        static_cast<uint32_t>(std::max(port_->GetClientHeight(), 0)),
                        static_cast<uint32_t>(monitorWidth), static_cast<uint32_t>(monitorHeight));
    const auto width = static_cast<int32_t>(fit.width);
    const auto height = static_cast<int32_t>(fit.height);
    if (gStore != nullptr) {
        WindowConfig config = gStore->Get();
        config.x = width / 2 + x;
        config.y = height / 2 + y;
        config.width = width;
        config.height = height;
        gStore->Set(config);
    }
    SetRenderSize(fit.width, fit.height);
    port_->SetPlacement(x + fit.offsetX, y + fit.offsetY, width, height);
    port_->SetBorderless(false);
}

void WindowFitter::OnFullscreenChanged() {
    if (port_ == nullptr || gStore == nullptr) return;
    WindowConfig config = gStore->Get();
    const int32_t centreX = port_->GetX() + port_->GetClientWidth() / 2;
    const int32_t centreY = port_->GetY() + port_->GetClientHeight() / 2;
    if (!port_->IsFullscreen()) {
        if (config.fullScreen && !applying_) {
            config.fullScreen = false;
            config.x = centreX;
            config.y = centreY;
            gStore->Set(config);
        }
        SetRenderSize(static_cast<uint32_t>(config.width), TallHeight(config.width));
        port_->SetBorderless(false);
        port_->SetCursorClip(false);
        return;
    }
    if (!applying_) {
        config.x = centreX;
        config.y = centreY;
        config.fullScreen = true;
        gStore->Set(config);
    }
    SetRenderSize(static_cast<uint32_t>(config.fullScreenWidth), TallHeight(config.fullScreenWidth));
    port_->SetBorderless(config.borderless);
    port_->SetCursorClip(!port_->IsBorderlessStyle());
}

void WindowFitter::PlaceWindowed(const WindowConfig& config) {
    port_->SetPlacement(config.x - config.width / 2, config.y - config.height / 2, config.width, config.height);
}

void WindowFitter::ApplyGraphicsConfig(const WindowConfig* config) {
    if (config == nullptr && gStore == nullptr) return;
    const WindowConfig applied = config != nullptr ? *config : gStore->Get();
    Graphic* graphic = Graphic::GetInstance();
    applying_ = true;
    if (graphic != nullptr) graphic->SetModeChangeInProgress(true);
    if (rk::fw::FrameTimer* timer = rk::fw::FrameTimer::GetInstance()) timer->SetVSyncInterval(applied.vsync ? 1 : 0);
    if (port_ != nullptr) {
        if (applied.fullScreen) {
            port_->SetFullscreen(false);
            port_->SetCursorClip(false);
            PlaceWindowed(applied);
        }
        port_->SetFullscreen(applied.fullScreen);
        port_->SetCursorClip(applied.fullScreen);
        if (port_->IsBorderlessStyle() != applied.borderless) {
            port_->SetBorderless(applied.fullScreen && applied.borderless);
        }
        if (port_->IsBorderlessStyle()) port_->SetCursorClip(false);
        if (!applied.fullScreen) PlaceWindowed(applied);
    }
    // A windowed size reaches the render size through the resize callback.
    if (applied.fullScreen) {
        SetRenderSize(static_cast<uint32_t>(applied.fullScreenWidth), TallHeight(applied.fullScreenWidth));
    }
    if (graphic != nullptr) graphic->SetModeChangeInProgress(false);
    applying_ = false;
}

uint32_t FindConfigMonitor(const WindowConfig& config) {
    const uint32_t count = platform::window::GetMonitorCount();
    for (uint32_t i = 0; i < count; ++i) {
        platform::window::Rect rect;
        if (!platform::window::GetMonitorRect(i, &rect)) continue;
        if (config.x >= rect.left && config.x < rect.right && config.y >= rect.top && config.y < rect.bottom) return i;
    }
    return 0;
}

void MoveConfigToMonitor(WindowConfig* config, uint32_t monitor) {
    platform::window::Rect rect;
    if (config == nullptr || !platform::window::GetMonitorRect(monitor, &rect)) return;
    config->x = rect.left + rect.Width() / 2;
    config->y = rect.top + rect.Height() / 2;
}

void ReadConfigMonitorSize(WindowConfig* config, const WindowPort* window) {
    if (config == nullptr) return;
    int32_t width = 0;
    int32_t height = 0;
    if (window == nullptr || !window->GetMonitorSize(&width, &height)) width = height = 0;
    config->fullScreenWidth = width;
    config->fullScreenHeight = height;
}

void StepConfigFullScreenSize(WindowConfig* config, bool up) {
    if (config == nullptr) return;
    std::vector<platform::window::DisplayMode> modes;
    platform::window::GetDisplayModes(FindConfigMonitor(*config), &modes);
    if (modes.empty()) return;
    const auto count = static_cast<int32_t>(modes.size());
    int32_t nearest = 0;
    int32_t best = kNoModeDistance;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t distance = std::abs(modes[static_cast<size_t>(i)].width - config->fullScreenWidth) +
                                 std::abs(modes[static_cast<size_t>(i)].height - config->fullScreenHeight);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    const int32_t next = (nearest + (up ? 1 : count - 1)) % count;
    config->fullScreenWidth = modes[static_cast<size_t>(next)].width;
    config->fullScreenHeight = modes[static_cast<size_t>(next)].height;
}

void ToggleConfigVSync(WindowConfig* config) {
    if (config != nullptr) config->vsync = !config->vsync;
}

}  // namespace Tarvenol
