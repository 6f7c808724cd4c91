#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/gpu_types.h"

namespace platform::gpu {

class Device;

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshNumerator = 0;
    uint32_t refreshDenominator = 1;
    Format format = kFormatR8G8B8A8Unorm;
};

struct OutputInfo {
    std::string name;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    // Ascending by width, then height, then refresh rate.
    std::vector<DisplayMode> modes;
};

struct AdapterInfo {
    std::string description;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint64_t dedicatedVideoMemory = 0;
    uint64_t dedicatedSystemMemory = 0;
    uint64_t sharedSystemMemory = 0;
    std::vector<OutputInfo> outputs;
};

// The PCI vendor id a GL vendor or renderer string names, or 0.
[[nodiscard]] uint32_t VendorIdFromName(const std::string& name);

// The machine's adapters as the device sees them: one adapter for the device's renderer,
// whose outputs are the displays the window system reports (none when its video part is
// not running, as without a display).
[[nodiscard]] std::vector<AdapterInfo> EnumerateAdapters(const Device& device);

}  // namespace platform::gpu
