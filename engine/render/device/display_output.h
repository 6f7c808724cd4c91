#pragma once
#include <cstdint>

#include "engine/framework/run/graphics_interface.h"
#include "platform/window/message.h"

namespace rk::vadrel {

// The display outputs (the monitors) and the presented buffers of one window. Fullscreen
// takes the window's monitor; the buffers are only sizes so far.
class DisplayOutput final : public fw::DisplayOutputInterface {
public:
    explicit DisplayOutput(platform::window::WindowHandle window) : window_(window) {}

    uint32_t GetOutputCount() override;
    bool GetOutputDesktopRect(uint32_t index, fw::OutputRect* rect) override;
    void SelectOutput(uint32_t index) override { selected_ = index; }
    void ResizeBuffers(uint32_t width, uint32_t height, uint32_t monitor) override;
    int32_t SetFullscreenState(bool fullscreen, bool exclusive) override;

    [[nodiscard]] uint32_t GetBufferWidth() const { return bufferWidth_; }
    [[nodiscard]] uint32_t GetBufferHeight() const { return bufferHeight_; }

private:
    platform::window::WindowHandle window_;
    uint32_t selected_ = 0;
    uint32_t bufferWidth_ = 0;
    uint32_t bufferHeight_ = 0;
};

}  // namespace rk::vadrel
