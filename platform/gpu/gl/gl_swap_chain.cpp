#include "platform/gpu/gl/gl_swap_chain.h"

namespace platform::gpu::gl {

GlSwapChain::GlSwapChain(Device* device, ContextHost& host, const SwapChainDesc& desc)
    : SwapChain(nullptr), device_(device), host_(host), desc_(desc) {
    device_->AddRef();
    glCreateFramebuffers(1, &framebuffer_);
}

GlSwapChain::~GlSwapChain() {
    ReleaseObject(backBuffer_);
    glDeleteFramebuffers(1, &framebuffer_);
    device_->Release();
}

bool GlSwapChain::ResizeBuffers(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return false;
    TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = desc_.format;
    desc.bindFlags = kBindRenderTarget | kBindShaderResource;
    Texture* made = nullptr;
    if (!IsOk(device_->CreateTexture(desc, nullptr, &made))) return false;
    ReleaseObject(backBuffer_);
    backBuffer_ = made;
    desc_.width = width;
    desc_.height = height;
    glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, backBuffer_->handle, 0);
    return true;
}

int32_t GlSwapChain::GetBuffer(Texture** buffer) {
    if (buffer == nullptr) return kErrorInvalidArgument;
    *buffer = backBuffer_;
    if (backBuffer_ != nullptr) backBuffer_->AddRef();
    return backBuffer_ != nullptr ? kOk : kErrorFail;
}

int32_t GlSwapChain::Present(uint32_t syncInterval, uint32_t flags) {
    if (backBuffer_ == nullptr) return kErrorFail;
    if (host_.IsOccluded()) return kStatusOccluded;
    if ((flags & kPresentTest) != 0 || !host_.HasWindow()) return kOk;
    uint32_t width = 0;
    uint32_t height = 0;
    host_.GetDrawableSize(&width, &height);
    const auto w = static_cast<GLint>(desc_.width);
    const auto h = static_cast<GLint>(desc_.height);
    // The blit copies texels as they are: no scissor, no sRGB encoding.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glBlitNamedFramebuffer(framebuffer_, 0, 0, 0, w, h, 0, static_cast<GLint>(height), static_cast<GLint>(width), 0,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glEnable(GL_FRAMEBUFFER_SRGB);
    host_.SwapBuffers(syncInterval);
    return kOk;
}

int32_t GlSwapChain::ResizeTarget(const SwapChainDesc& mode) {
    if (mode.width == 0 || mode.height == 0) return kErrorInvalidArgument;
    if (!host_.HasWindow()) return kOk;
    return host_.ResizeWindow(mode.width, mode.height) ? kOk : kErrorFail;
}

int32_t GlSwapChain::SetFullscreenState(bool fullscreen) {
    return host_.SetFullscreen(fullscreen) ? kOk : kErrorUnsupported;
}

int32_t GlSwapChain::GetFullscreenState(bool* fullscreen) const {
    if (fullscreen == nullptr) return kErrorInvalidArgument;
    *fullscreen = host_.IsFullscreen();
    return kOk;
}

}  // namespace platform::gpu::gl
