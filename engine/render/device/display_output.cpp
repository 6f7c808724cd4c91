#include "engine/render/device/display_output.h"

#include "platform/window/window.h"

namespace rk::vadrel {

uint32_t DisplayOutput::GetOutputCount() { return platform::window::GetMonitorCount(); }

bool DisplayOutput::GetOutputDesktopRect(uint32_t index, fw::OutputRect* rect) {
    platform::window::Rect r;
    if (rect == nullptr || !platform::window::GetMonitorRect(index, &r)) {
        return false;
    }
    *rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

void DisplayOutput::ResizeBuffers(uint32_t width, uint32_t height, uint32_t monitor) {
    (void)monitor;
    bufferWidth_ = width;
    bufferHeight_ = height;
}

int32_t DisplayOutput::SetFullscreenState(bool fullscreen, bool exclusive) {
    // Borderless fullscreen is the window's own placement; only exclusive takes the monitor.
    const bool take = fullscreen && exclusive;
    if (platform::window::IsWindowFullscreen(window_) == take) {
        return 0;
    }
    return platform::window::SetWindowFullscreen(window_, take) ? 0 : -1;
}

}  // namespace rk::vadrel
