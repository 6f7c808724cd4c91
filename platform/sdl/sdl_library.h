#pragma once
#include <SDL.h>

#include <string>

#include "platform/os/shared_library.h"

// Its header brings in the window system's own headers, whose short macro names would reach
// every includer: the one function taking it is declared by hand below.
struct SDL_SysWMinfo;

namespace platform::sdl {

// Every SDL2 function the platform layer calls, by its name without the prefix (and
// GetWindowWMInfo, declared on its own).
#define PLATFORM_SDL_FUNCTIONS(X)                                                                 \
    X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(Quit) X(GetError)                              \
    X(CreateWindow) X(DestroyWindow) X(GetWindowID) X(GetWindowFlags) X(ShowWindow) X(HideWindow) \
    X(MinimizeWindow) X(RestoreWindow) X(RaiseWindow) X(SetWindowPosition) X(GetWindowPosition)   \
    X(SetWindowSize) X(GetWindowSize) X(SetWindowBordered) X(SetWindowMinimumSize)                \
    X(SetWindowTitle) X(SetWindowFullscreen) X(SetWindowMouseGrab) X(GetWindowSurface)            \
    X(UpdateWindowSurface) X(FillRect) X(MapRGB) X(ShowCursor)                 \
    X(GetGlobalMouseState) X(WarpMouseGlobal) X(DisableScreenSaver) X(GetCurrentVideoDriver)      \
    X(GetNumVideoDisplays) X(GetDisplayName) X(GetDisplayBounds) X(GetNumDisplayModes)            \
    X(GetDisplayMode) X(PollEvent) X(AddEventWatch) X(DelEventWatch) X(ShowSimpleMessageBox)          \
    X(GL_SetAttribute) X(GL_CreateContext) X(GL_DeleteContext) X(GL_MakeCurrent)                  \
    X(GL_GetCurrentWindow) X(GL_GetDrawableSize) X(GL_SetSwapInterval) X(GL_SwapWindow)           \
    X(OpenAudioDevice) X(CloseAudioDevice) X(PauseAudioDevice) X(QueueAudio)                      \
    X(GetQueuedAudioSize)                                                                         \
    X(GetKeyboardState) X(GetKeyFromScancode) X(GetKeyName) X(GetScancodeName)                    \
    X(NumJoysticks) X(JoystickGetDeviceInstanceID) X(IsGameController) X(GameControllerOpen)      \
    X(GameControllerClose) X(GameControllerGetJoystick) X(GameControllerGetAttached)              \
    X(GameControllerGetButton) X(GameControllerGetAxis) X(GameControllerRumble) X(JoystickOpen)   \
    X(JoystickClose) X(JoystickName) X(JoystickGetVendor) X(JoystickGetProduct)                   \
    X(JoystickGetAttached) X(JoystickNumAxes) X(JoystickGetAxis) X(JoystickNumHats)               \
    X(JoystickGetHat) X(JoystickNumButtons) X(JoystickGetButton) X(JoystickHasRumble)             \
    X(JoystickRumble)

// The display system's library, bound by name when a display, window, audio device or pad
// is first asked for: a run that asks for none never maps it and its few dozen dependencies.
class SdlLibrary {
public:
    static constexpr const char* kRuntimeName = "libSDL2-2.0.so.0";

    // False with the reason in `error` when the library or one of its functions is missing;
    // then no entry point is set.
    [[nodiscard]] bool Load(const std::string& name, std::string& error);
    // As Load, but only when the process has the library mapped already (linked, or loaded
    // by someone else): it never maps it.
    [[nodiscard]] bool LoadIfMapped(const std::string& name, std::string& error);

#define PLATFORM_SDL_ENTRY(name) decltype(&::SDL_##name) name = nullptr;
    PLATFORM_SDL_FUNCTIONS(PLATFORM_SDL_ENTRY)
#undef PLATFORM_SDL_ENTRY
    SDL_bool (*GetWindowWMInfo)(SDL_Window* window, SDL_SysWMinfo* info) = nullptr;

private:
    [[nodiscard]] bool BindAll(std::string& error);
    void Unbind();

    os::SharedLibrary library_;
};

// The loaded library, or null when it cannot be used: the reason goes to standard error on
// the first failed call only, and later calls do not try again. The entry points stay as
// they were bound for the rest of the process, as a linked library's would.
[[nodiscard]] const SdlLibrary* LoadSdl();
// The library when it was loaded before or the process has it mapped, else null (nothing of
// the display system has started then); never maps it.
[[nodiscard]] const SdlLibrary* LoadedSdl();

}  // namespace platform::sdl
