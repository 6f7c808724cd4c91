#include <SDL.h>

#include <cstdio>

#include "platform/os/message_box.h"
#include "platform/sdl/sdl_library.h"
#include "platform/window/window.h"

namespace platform::window {
namespace {

int32_t ShowMessage(void* user, const char* text, const char* caption, uint32_t style) {
    (void)user;
    (void)style;
    const char* safeText = text != nullptr ? text : "";
    const char* safeCaption = caption != nullptr ? caption : "";
    std::fprintf(stderr, "%s: %s\n", safeCaption, safeText);
    std::fflush(stderr);
    // A box on screen only where a display can show one; a failure to show it is not an
    // error, the text is already on standard error.
    const bool onScreen =
        IsWindowSystemInitialized() ? !IsHeadless() : EnvironmentHasDisplay();
    const sdl::SdlLibrary* sdl = onScreen ? sdl::LoadSdl() : nullptr;
    if (sdl != nullptr) {
        sdl->ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, safeCaption, safeText, nullptr);
    }
    return os::kMessageBoxAnswerOk;
}

}  // namespace

void InstallMessageBoxPresenter() {
    os::SetMessageBoxPresenter({&ShowMessage, nullptr});
}

}  // namespace platform::window
