#include "platform/gpu/gl/sdl_gl_host.h"

#include <SDL.h>

#include "platform/gpu/gl_error_report.h"

namespace platform::gpu::gl {

SdlGlHost::~SdlGlHost() {
    if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

bool SdlGlHost::Create(void* window, std::string* error) {
    auto* sdlWindow = static_cast<SDL_Window*>(window);
    if (sdlWindow == nullptr) {
        *error = "No window for the OpenGL context";
        return false;
    }
    if ((SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL) == 0) {
        *error = "The window was not made for OpenGL";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, IsGlErrorReportingOn() ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr) {
        *error = std::string("Creating an OpenGL 4.5 core context failed: ") + SDL_GetError();
        return false;
    }
    window_ = sdlWindow;
    context_ = context;
    if (!MakeCurrent()) {
        *error = std::string("Making the OpenGL context current failed: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool SdlGlHost::MakeCurrent() {
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) == 0;
}

void SdlGlHost::GetDrawableSize(uint32_t* width, uint32_t* height) const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    *width = static_cast<uint32_t>(w > 0 ? w : 0);
    *height = static_cast<uint32_t>(h > 0 ? h : 0);
}

void SdlGlHost::SwapBuffers(uint32_t interval) {
    // Waiting for more than one blank is not offered everywhere: one is the closest.
    SDL_GL_SetSwapInterval(interval > 0 ? 1 : 0);
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

bool SdlGlHost::IsOccluded() const {
    const uint32_t flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(window_));
    return (flags & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlGlHost::SetFullscreen(bool fullscreen) {
    return SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), fullscreen ? SDL_WINDOW_FULLSCREEN : 0) == 0;
}

bool SdlGlHost::IsFullscreen() const {
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlGlHost::ResizeWindow(uint32_t width, uint32_t height) {
    constexpr uint32_t kLargestSide = 16384;
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return false;
    SDL_SetWindowSize(static_cast<SDL_Window*>(window_), static_cast<int>(width), static_cast<int>(height));
    return true;
}

}  // namespace platform::gpu::gl
