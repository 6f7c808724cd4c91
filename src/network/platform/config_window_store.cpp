#include "src/network/platform/config_window_store.h"

#include "src/network/platform/config_ini.h"

namespace Platform {

Tarvenol::WindowConfig ConfigWindowStore::Get() const {
    const GraphicsConfig& graphics = config_.GetGraphicsConfig();
    Tarvenol::WindowConfig window;
    window.x = graphics.X;
    window.y = graphics.Y;
    window.width = graphics.Width;
    window.height = graphics.Height;
    window.fullScreen = graphics.FullScreen != 0;
    window.borderless = graphics.Borderless != 0;
    window.fullScreenWidth = graphics.FullScreenWidth;
    window.fullScreenHeight = graphics.FullScreenHeight;
    window.vsync = graphics.VSync != 0;
    return window;
}

void ConfigWindowStore::Set(const Tarvenol::WindowConfig& window) {
    GraphicsConfig graphics = config_.GetGraphicsConfig();
    graphics.X = window.x;
    graphics.Y = window.y;
    graphics.Width = window.width;
    graphics.Height = window.height;
    graphics.FullScreen = window.fullScreen ? 1 : 0;
    graphics.Borderless = window.borderless ? 1 : 0;
    graphics.FullScreenWidth = window.fullScreenWidth;
    graphics.FullScreenHeight = window.fullScreenHeight;
    graphics.VSync = window.vsync ? 1 : 0;
    config_.SetGraphicsConfig(graphics);
}

}  // namespace Platform
