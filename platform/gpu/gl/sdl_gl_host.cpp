#include "platform/gpu/gl/sdl_gl_host.h"

#include <SDL.h>

#include "platform/gpu/gl_error_report.h"
#include "platform/sdl/sdl_library.h"

namespace platform::gpu::gl {

SdlGlHost::~SdlGlHost() {
    if (context_ != nullptr) sdl_->GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

bool SdlGlHost::Create(void* window, std::string* error) {
    auto* sdlWindow = static_cast<SDL_Window*>(window);
    if (sdlWindow == nullptr) {
        *error = "No window for the OpenGL context";
        return false;
    }
    // A window of the display system means its library is mapped already.
    sdl_ = sdl::LoadedSdl();
    if (sdl_ == nullptr) {
        *error = "The display system library is not loaded";
        return false;
    }
    if ((sdl_->GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL) == 0) {
        *error = "The window was not made for OpenGL";
        return false;
    }
    sdl_->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    sdl_->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    sdl_->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl_->GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, IsGlErrorReportingOn() ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GLContext context = sdl_->GL_CreateContext(sdlWindow);
    if (context == nullptr) {
        *error = std::string("Creating an OpenGL 4.5 core context failed: ") + sdl_->GetError();
        return false;
    }
    window_ = sdlWindow;
    context_ = context;
    if (!MakeCurrent()) {
        *error = std::string("Making the OpenGL context current failed: ") + sdl_->GetError();
        return false;
    }
    return true;
}

bool SdlGlHost::MakeCurrent() {
    if (sdl_ == nullptr) return false;
    return sdl_->GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) == 0;
}

void SdlGlHost::GetDrawableSize(uint32_t* width, uint32_t* height) const {
    int w = 0;
    int h = 0;
    if (sdl_ != nullptr) sdl_->GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    *width = static_cast<uint32_t>(w > 0 ? w : 0);
    *height = static_cast<uint32_t>(h > 0 ? h : 0);
}

void SdlGlHost::SwapBuffers(uint32_t interval) {
    if (sdl_ == nullptr) return;
    // Waiting for more than one blank is not offered everywhere: one is the closest.
    sdl_->GL_SetSwapInterval(interval > 0 ? 1 : 0);
    sdl_->GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

bool SdlGlHost::IsOccluded() const {
    if (sdl_ == nullptr) return false;
    const uint32_t flags = sdl_->GetWindowFlags(static_cast<SDL_Window*>(window_));
    return (flags & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlGlHost::SetFullscreen(bool fullscreen) {
    if (sdl_ == nullptr) return false;
    return sdl_->SetWindowFullscreen(static_cast<SDL_Window*>(window_), fullscreen ? SDL_WINDOW_FULLSCREEN : 0) == 0;
}

bool SdlGlHost::IsFullscreen() const {
    if (sdl_ == nullptr) return false;
    return (sdl_->GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlGlHost::ResizeWindow(uint32_t width, uint32_t height) {
    constexpr uint32_t kLargestSide = 16384;
    if (sdl_ == nullptr || width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return false;
    sdl_->SetWindowSize(static_cast<SDL_Window*>(window_), static_cast<int>(width), static_cast<int>(height));
    return true;
}

}  // namespace platform::gpu::gl
