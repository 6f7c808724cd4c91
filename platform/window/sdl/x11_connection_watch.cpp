// Kept out of the folder's shared translation unit: Xlib's headers define short macro names
// (None, Bool, Status) that would collide with the window layer's own.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#include "platform/window/display_backend.h"
#include "platform/window/end_request.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace platform::window::detail {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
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
    XSetIOErrorExitHandler(display, &OnConnectionExit, nullptr);
    return 0;
}
#endif

}  // namespace

void WatchDisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(&OnConnectionBroken);
    XSetIOErrorExitHandler(info.info.x11.display, &OnConnectionExit, nullptr);
#else
    (void)window;
#endif
}

}  // namespace platform::window::detail
