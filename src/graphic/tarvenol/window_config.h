#pragma once

#include <cstdint>

#include "engine/framework/window/window.h"

// The window settings of the user's settings file and the two window callbacks that keep
// the window and the render size at 16:9. The settings file belongs to a higher layer: it
// fills a WindowConfigStore at start-up, through which the legacy layer reads and writes it.
namespace Tarvenol {

struct WindowConfig {
    int32_t x = 0;  // the window's centre
    int32_t y = 0;
    int32_t width = 0;  // client size
    int32_t height = 0;
    bool fullScreen = false;
    bool borderless = false;
    int32_t fullScreenWidth = 0;
    int32_t fullScreenHeight = 0;
    bool vsync = true;
};

class WindowConfigStore {
public:
    virtual ~WindowConfigStore() = default;
    [[nodiscard]] virtual WindowConfig Get() const = 0;
    virtual void Set(const WindowConfig& config) = 0;
};

// The registered store, or null (the callbacks then keep no settings).
void SetWindowConfigStore(WindowConfigStore* store);
[[nodiscard]] WindowConfigStore* GetWindowConfigStore();

// What the fitting needs of the window; WindowFitter::ForWindow adapts the framework's.
class WindowPort {
public:
    virtual ~WindowPort() = default;
    [[nodiscard]] virtual int32_t GetClientWidth() const = 0;
    [[nodiscard]] virtual int32_t GetClientHeight() const = 0;
    [[nodiscard]] virtual int32_t GetX() const = 0;
    [[nodiscard]] virtual int32_t GetY() const = 0;
    // The monitor holding the window; false when it cannot be read.
    virtual bool GetMonitorSize(int32_t* width, int32_t* height) const = 0;
    virtual void SetPlacement(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void SetBorderless(bool borderless) = 0;
    [[nodiscard]] virtual bool IsBorderlessStyle() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    [[nodiscard]] virtual bool IsFullscreen() const = 0;
    virtual void SetCursorClip(bool clip) = 0;
};

// Keeps the window at 16:9: its two callbacks registered with the framework window (when it
// was given one) and the settings applied to the window and the render size.
class WindowFitter {
public:
    // `port` must outlive the fitter; `window`, when given, gets the two callbacks, which the
    // destructor takes back.
    explicit WindowFitter(WindowPort* port, rk::fw::Window* window = nullptr);
    ~WindowFitter();
    WindowFitter(const WindowFitter&) = delete;
    WindowFitter& operator=(const WindowFitter&) = delete;

    // The client size changed in windowed mode.
    void OnWindowResized();
    // Full screen was switched, or the window regained focus in full screen.
    void OnFullscreenChanged();
    // Applies the settings (the stored ones for null) to the window, the render size and the
    // present interval.
    void ApplyGraphicsConfig(const WindowConfig* config);
    [[nodiscard]] bool IsApplying() const { return applying_; }
    // The window it fits (null for none), as the options read it back.
    [[nodiscard]] const WindowPort* GetPort() const { return port_; }

private:
    class Callback final : public rk::fw::WindowDelegateHandler {
    public:
        Callback(WindowFitter& owner, void (WindowFitter::*call)()) : owner_(owner), call_(call) {}
        void Invoke(rk::fw::Window&) override { (owner_.*call_)(); }

    private:
        WindowFitter& owner_;
        void (WindowFitter::*call_)();
    };

    void PlaceWindowed(const WindowConfig& config);

    WindowPort* port_;
    rk::fw::Window* window_;
    Callback resized_{*this, &WindowFitter::OnWindowResized};
    Callback fullscreen_{*this, &WindowFitter::OnFullscreenChanged};
    bool applying_ = false;
};

// The options screens' monitor choices, on the display's monitors (a headless display has
// the monitors it was described with, one of 1,920 x 1,080 by default).
// The monitor whose desktop rectangle holds the window's centre; 0 when none does.
[[nodiscard]] uint32_t FindConfigMonitor(const WindowConfig& config);
// Puts the window's centre on the centre of the monitor; a monitor past the last one changes
// nothing.
void MoveConfigToMonitor(WindowConfig* config, uint32_t monitor);
// The full-screen size becomes the size of the monitor holding the window; 0 x 0 without a
// window or when that monitor cannot be read.
void ReadConfigMonitorSize(WindowConfig* config, const WindowPort* window);
// Moves the full-screen size from the display mode nearest to it to the next larger one
// (`up`) or the next smaller one of the window's monitor, wrapping around at either end.
void StepConfigFullScreenSize(WindowConfig* config, bool up);
void ToggleConfigVSync(WindowConfig* config);

// The framework window as a port.
class FrameworkWindowPort final : public WindowPort {
public:
    explicit FrameworkWindowPort(rk::fw::Window& window) : window_(window) {}
    [[nodiscard]] int32_t GetClientWidth() const override { return window_.GetClientWidth(); }
    [[nodiscard]] int32_t GetClientHeight() const override { return window_.GetClientHeight(); }
    [[nodiscard]] int32_t GetX() const override { return window_.GetX(); }
    [[nodiscard]] int32_t GetY() const override { return window_.GetY(); }
    bool GetMonitorSize(int32_t* width, int32_t* height) const override;
    void SetPlacement(int32_t x, int32_t y, int32_t width, int32_t height) override {
        window_.SetPlacement(x, y, width, height, true);
    }
    void SetBorderless(bool borderless) override { window_.SetBorderless(borderless); }
    [[nodiscard]] bool IsBorderlessStyle() const override { return window_.IsBorderless(); }
    void SetFullscreen(bool fullscreen) override { window_.SetFullscreen(fullscreen); }
    [[nodiscard]] bool IsFullscreen() const override { return window_.IsFullscreen(); }
    void SetCursorClip(bool clip) override { window_.SetCursorClip(clip); }

private:
    rk::fw::Window& window_;
};

}  // namespace Tarvenol
