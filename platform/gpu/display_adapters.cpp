#include "platform/gpu/display_adapters.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/gpu/gpu_device.h"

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
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return outputs;
    const int displays = SDL_GetNumVideoDisplays();
    for (int d = 0; d < displays; ++d) {
        OutputInfo output;
        const char* name = SDL_GetDisplayName(d);
        output.name = name != nullptr ? name : "";
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(d, &bounds) == 0) {
            output.left = bounds.x;
            output.top = bounds.y;
            output.right = bounds.x + bounds.w;
            output.bottom = bounds.y + bounds.h;
        }
        const int modes = SDL_GetNumDisplayModes(d);
        for (int m = 0; m < modes; ++m) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(d, m, &mode) != 0) continue;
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
