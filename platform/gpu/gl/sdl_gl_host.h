#pragma once
#include <string>

#include "platform/gpu/gl/context_host.h"

namespace platform::sdl {
class SdlLibrary;
}

namespace platform::gpu::gl {

// A GL 4.5 core context of an SDL window created with the OpenGL flag.
class SdlGlHost final : public ContextHost {
public:
    SdlGlHost() = default;
    ~SdlGlHost() override;
    SdlGlHost(const SdlGlHost&) = delete;
    SdlGlHost& operator=(const SdlGlHost&) = delete;

    [[nodiscard]] bool Create(void* window, std::string* error);
    [[nodiscard]] bool MakeCurrent() override;
    [[nodiscard]] bool HasWindow() const override { return true; }
    void GetDrawableSize(uint32_t* width, uint32_t* height) const override;
    void SwapBuffers(uint32_t interval) override;
    [[nodiscard]] bool IsOccluded() const override;
    [[nodiscard]] bool SetFullscreen(bool fullscreen) override;
    [[nodiscard]] bool IsFullscreen() const override;
    [[nodiscard]] bool ResizeWindow(uint32_t width, uint32_t height) override;

private:
    // Set by a Create that got a window; every other call does nothing without it.
    const sdl::SdlLibrary* sdl_ = nullptr;
    void* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace platform::gpu::gl
