#pragma once
#include <cstdint>

namespace platform::gpu::gl {

// Where a GL context comes from: EGL without a window, or a window's own context, which
// can also show frames.
class ContextHost {
public:
    virtual ~ContextHost() = default;
    [[nodiscard]] virtual bool MakeCurrent() = 0;
    [[nodiscard]] virtual bool HasWindow() const { return false; }
    // The window's drawable size in pixels.
    virtual void GetDrawableSize(uint32_t* width, uint32_t* height) const {
        *width = 0;
        *height = 0;
    }
    // Shows the default framebuffer, waiting for `interval` vertical blanks (0: none).
    virtual void SwapBuffers(uint32_t interval) { (void)interval; }
    // Whether nothing of the window can be seen (minimised).
    [[nodiscard]] virtual bool IsOccluded() const { return false; }
    [[nodiscard]] virtual bool SetFullscreen(bool fullscreen) { return !fullscreen; }
    [[nodiscard]] virtual bool IsFullscreen() const { return false; }
    [[nodiscard]] virtual bool ResizeWindow(uint32_t width, uint32_t height) {
        (void)width;
        (void)height;
        return false;
    }
};

}  // namespace platform::gpu::gl
