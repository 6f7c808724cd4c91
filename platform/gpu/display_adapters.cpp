#include "platform/gpu/display_adapters.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/gpu/gpu_device.h"
#include "platform/sdl/sdl_library.h"

namespace platform::gpu {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Before(const DisplayMode& a, const DisplayMode& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    return a.refreshNumerator < b.refreshNumerator;
}

std::vector<OutputInfo> SdlOutputs() {
    std::vector<OutputInfo> outputs;
    // A process that never mapped the display system has no monitors to list, and asking
    // must not map it.
    const sdl::SdlLibrary* sdl = sdl::LoadedSdl();
    if (sdl == nullptr || sdl->WasInit(SDL_INIT_VIDEO) == 0) return outputs;
    const int displays = sdl->GetNumVideoDisplays();
    for (int d = 0; d < displays; ++d) {
        OutputInfo output;
        const char* name = sdl->GetDisplayName(d);
        output.name = name != nullptr ? name : "";
        SDL_Rect bounds{};
        if (sdl->GetDisplayBounds(d, &bounds) == 0) {
            output.left = bounds.x;
            output.top = bounds.y;
            output.right = bounds.x + bounds.w;
            output.bottom = bounds.y + bounds.h;
        }
        const int modes = sdl->GetNumDisplayModes(d);
        for (int m = 0; m < modes; ++m) {
            SDL_DisplayMode mode{};
            if (sdl->GetDisplayMode(d, m, &mode) != 0) continue;
            output.modes.push_back({static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                                    static_cast<uint32_t>(mode.refresh_rate), 1, kFormatR8G8B8A8Unorm});
        }
        std::sort(output.modes.begin(), output.modes.end(), Before);
        outputs.push_back(std::move(output));
    }
    return outputs;
}

}  // namespace

uint32_t VendorIdFromName(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower.find("nvidia") != std::string::npos) return 0x10DE;
    if (lower.find("intel") != std::string::npos) return 0x8086;
    if (lower.find("amd") != std::string::npos || lower.find("ati ") != std::string::npos ||
        lower.find("radeon") != std::string::npos) {
        return 0x1002;
    }
    return 0;
}

std::vector<AdapterInfo> EnumerateAdapters(const Device& device) {
    AdapterInfo adapter;
    adapter.description = device.GetAdapterName();
    adapter.vendorId = VendorIdFromName(adapter.description);
    adapter.outputs = SdlOutputs();
    return {adapter};
}

}  // namespace platform::gpu
