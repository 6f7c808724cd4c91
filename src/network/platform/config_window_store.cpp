#include "src/network/platform/config_window_store.h"

#include "src/network/platform/config_ini.h"

namespace Platform {

namespace {

bool SameWindowSettings(const GraphicsConfig& a, const GraphicsConfig& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height && a.FullScreen == b.FullScreen &&
           a.Borderless == b.Borderless && a.FullScreenWidth == b.FullScreenWidth &&
           a.FullScreenHeight == b.FullScreenHeight && a.VSync == b.VSync;
}

}  // namespace

void ConfigWindowStore::SetRunWindowSize(int32_t width, int32_t height) {
    runSizeGiven_ = width > 0 && height > 0;
    runWidth_ = runSizeGiven_ ? width : 0;
    runHeight_ = runSizeGiven_ ? height : 0;
}

Tarvenol::WindowConfig ConfigWindowStore::Get() const {
    const GraphicsConfig& graphics = config_.GetGraphicsConfig();
    Tarvenol::WindowConfig window;
    window.x = graphics.X;
    window.y = graphics.Y;
    window.width = runSizeGiven_ ? runWidth_ : graphics.Width;
    window.height = runSizeGiven_ ? runHeight_ : graphics.Height;
    window.fullScreen = graphics.FullScreen != 0;
    window.borderless = graphics.Borderless != 0;
    window.fullScreenWidth = graphics.FullScreenWidth;
    window.fullScreenHeight = graphics.FullScreenHeight;
    window.vsync = graphics.VSync != 0;
    return window;
}

void ConfigWindowStore::Set(const Tarvenol::WindowConfig& window) {
    const GraphicsConfig& stored = config_.GetGraphicsConfig();
    GraphicsConfig graphics = stored;
    graphics.X = window.x;
    graphics.Y = window.y;
    // A size the command line gave stays this run's: the run follows the window's new size,
    // the file keeps the player's.
    if (runSizeGiven_) {
        runWidth_ = window.width;
        runHeight_ = window.height;
    } else {
        graphics.Width = window.width;
        graphics.Height = window.height;
    }
    graphics.FullScreen = window.fullScreen ? 1 : 0;
    graphics.Borderless = window.borderless ? 1 : 0;
    graphics.FullScreenWidth = window.fullScreenWidth;
    graphics.FullScreenHeight = window.fullScreenHeight;
    graphics.VSync = window.vsync ? 1 : 0;
    // The window reports its size at every resize, its own start included: an unchanged
    // setting is not written again.
    if (SameWindowSettings(graphics, stored)) return;
    (void)config_.SetGraphicsConfig(graphics);
}

}  // namespace Platform
