// Kept out of the folder's shared translation unit: Xlib's headers define short macro names
// (None, Bool, Status) that would collide with the window layer's own. For the same reason
// the layer's headers come first here (Xlib's names include some of the SDL table's).
#include "platform/sdl/sdl_library.h"
#include "platform/window/display_backend.h"
#include "platform/window/end_request.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstring>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

#include "platform/os/shared_library.h"
#endif

namespace platform::window::detail {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's two handler setters, bound when the first window is watched: only a windowed run
// needs them, and by then the display system has mapped the library for its own use.
struct XlibHandlerSetters {
    os::SharedLibrary library;
    decltype(&XSetIOErrorHandler) setIOErrorHandler = nullptr;
    decltype(&XSetIOErrorExitHandler) setIOErrorExitHandler = nullptr;
};

XlibHandlerSetters BindXlib() {
    constexpr const char* kXlibName = "libX11.so.6";
    XlibHandlerSetters xlib;
    std::string error;
    const bool bound = xlib.library.Open(kXlibName, error) &&
                       xlib.library.Bind(xlib.setIOErrorHandler, "XSetIOErrorHandler", error) &&
                       xlib.library.Bind(xlib.setIOErrorExitHandler, "XSetIOErrorExitHandler", error);
    if (!bound) {
        xlib.setIOErrorHandler = nullptr;
        xlib.setIOErrorExitHandler = nullptr;
        std::fprintf(stderr, "%s cannot be used (%s); a lost display connection ends the program at once.\n",
                     kXlibName, error.c_str());
    }
    return xlib;
}

// Bound once for the process, as a linked library's entry points would be.
const XlibHandlerSetters& Xlib() {
    static const XlibHandlerSetters xlib = BindXlib();
    return xlib;
}

// Xlib's own answer to a broken connection ends the process from whichever thread noticed,
// while the others run on. Here the loss only asks for the program's orderly end.
// Returning marks the connection dead: Xlib answers every later call on it with a failure
// instead of ending the process, so the main loop gets to shut down and save.
void OnConnectionExit(Display* display, void* context) {
    (void)display;
    (void)context;
    RequestEnd(EndRequest::kDisplayLost);
}

int OnConnectionBroken(Display* display) {
    RequestEnd(EndRequest::kDisplayLost);
    // The display system holds connections of its own besides the windows' one (to wake its
    // event wait from other threads); whichever broke gets the exit that returns.
    Xlib().setIOErrorExitHandler(display, &OnConnectionExit, nullptr);
    return 0;
}
#endif

}  // namespace

void WatchDisplayConnection(const sdl::SdlLibrary& sdl, SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdl.GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    const XlibHandlerSetters& xlib = Xlib();
    if (xlib.setIOErrorHandler == nullptr) return;
    xlib.setIOErrorHandler(&OnConnectionBroken);
    xlib.setIOErrorExitHandler(info.info.x11.display, &OnConnectionExit, nullptr);
#else
    (void)sdl;
    (void)window;
#endif
}

}  // namespace platform::window::detail
