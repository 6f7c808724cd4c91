#include "platform/sdl/sdl_library.h"

#include <cstdio>
#include <mutex>

namespace platform::sdl {
namespace {

// The process's one binding: the library keeps its own state process-wide anyway, and the
// table holds only its fixed entry points.
struct ProcessBinding {
    std::mutex mutex;
    SdlLibrary library;
    bool loaded = false;
    bool unusable = false;
};

ProcessBinding& Binding() {
    static ProcessBinding binding;
    return binding;
}

}  // namespace

bool SdlLibrary::Load(const std::string& name, std::string& error) {
    return library_.Open(name, error) && BindAll(error);
}

bool SdlLibrary::LoadIfMapped(const std::string& name, std::string& error) {
    return library_.OpenIfMapped(name, error) && BindAll(error);
}

bool SdlLibrary::BindAll(std::string& error) {
    bool bound = true;
#define PLATFORM_SDL_BIND(name) bound = bound && library_.Bind(name, "SDL_" #name, error);
    PLATFORM_SDL_FUNCTIONS(PLATFORM_SDL_BIND)
#undef PLATFORM_SDL_BIND
    bound = bound && library_.Bind(GetWindowWMInfo, "SDL_GetWindowWMInfo", error);
    if (!bound) {
        Unbind();
        library_.Close();
    }
    return bound;
}

void SdlLibrary::Unbind() {
#define PLATFORM_SDL_UNBIND(name) name = nullptr;
    PLATFORM_SDL_FUNCTIONS(PLATFORM_SDL_UNBIND)
#undef PLATFORM_SDL_UNBIND
    GetWindowWMInfo = nullptr;
}

const SdlLibrary* LoadSdl() {
    ProcessBinding& binding = Binding();
    std::lock_guard lock(binding.mutex);
    if (!binding.loaded && !binding.unusable) {
        std::string error;
        binding.loaded = binding.library.Load(SdlLibrary::kRuntimeName, error);
        if (!binding.loaded) {
            binding.unusable = true;
            std::fprintf(stderr, "The display system library %s cannot be used (%s); no display, sound device or pad.\n",
                         SdlLibrary::kRuntimeName, error.c_str());
        }
    }
    return binding.loaded ? &binding.library : nullptr;
}

const SdlLibrary* LoadedSdl() {
    ProcessBinding& binding = Binding();
    std::lock_guard lock(binding.mutex);
    if (!binding.loaded && !binding.unusable) {
        std::string error;
        binding.loaded = binding.library.LoadIfMapped(SdlLibrary::kRuntimeName, error);
    }
    return binding.loaded ? &binding.library : nullptr;
}

}  // namespace platform::sdl
