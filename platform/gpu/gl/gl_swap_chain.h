#pragma once
#include "platform/gpu/gl/context_host.h"
#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gpu_device.h"

namespace platform::gpu::gl {

// The back buffer is a texture the renderer draws into with its top row first; Present
// copies it to the window's framebuffer upside down (GL windows keep their bottom row
// first) and swaps. Without a window the chain keeps its back buffer and presents nowhere,
// so the program's frames can be read back where no display exists.
class GlSwapChain final : public SwapChain {
public:
    GlSwapChain(Device* device, ContextHost& host, const SwapChainDesc& desc);
    ~GlSwapChain() override;

    [[nodiscard]] int32_t GetBuffer(Texture** buffer) override;
    [[nodiscard]] int32_t Present(uint32_t syncInterval, uint32_t flags) override;
    [[nodiscard]] bool ResizeBuffers(uint32_t width, uint32_t height) override;
    [[nodiscard]] const SwapChainDesc& GetDesc() const override { return desc_; }
    [[nodiscard]] int32_t ResizeTarget(const SwapChainDesc& mode) override;
    [[nodiscard]] int32_t SetFullscreenState(bool fullscreen) override;
    [[nodiscard]] int32_t GetFullscreenState(bool* fullscreen) const override;

private:
    Device* device_;
    ContextHost& host_;
    SwapChainDesc desc_;
    Texture* backBuffer_ = nullptr;
    GLuint framebuffer_ = 0;
};

}  // namespace platform::gpu::gl
