#include "platform/gpu/device.h"

#include <atomic>

namespace platform::gpu {
namespace {

struct OverrideState {
    std::atomic<bool> active{false};
    std::atomic<int32_t> result{kResultOk};
    std::atomic<uint32_t> highestLevel{kFeatureLevel11_0};
};

OverrideState g_override;

// The levels the reference device implements, highest first.
constexpr uint32_t kReferenceLevels[] = {kFeatureLevel11_0, kFeatureLevel10_1, kFeatureLevel10_0};

}  // namespace

int32_t CreateDevice(Adapter* adapter, uint32_t driverType, void* softwareModule,
                     uint32_t flags, const uint32_t* featureLevels, uint32_t featureLevelCount,
                     uint32_t sdkVersion, Device** device, uint32_t* reachedLevel,
                     DeviceContext** context) {
    (void)adapter;
    (void)softwareModule;
    (void)flags;
    if (device != nullptr) {
        *device = nullptr;
    }
    if (context != nullptr) {
        *context = nullptr;
    }
    if (driverType != kDriverTypeHardware || sdkVersion != kSdkVersion ||
        (featureLevels == nullptr && featureLevelCount != 0)) {
        return kResultInvalidArgument;
    }

    uint32_t highest = kReferenceLevels[0];
    if (g_override.active.load(std::memory_order_acquire)) {
        const int32_t result = g_override.result.load(std::memory_order_relaxed);
        if (!Succeeded(result)) {
            return result;
        }
        highest = g_override.highestLevel.load(std::memory_order_relaxed);
    }

    uint32_t reached = 0;
    if (featureLevelCount == 0) {
        reached = highest;
    } else {
        for (uint32_t i = 0; i < featureLevelCount && reached == 0; ++i) {
            if (featureLevels[i] <= highest) {
                reached = featureLevels[i];
            }
        }
        if (reached == 0) {
            return kResultUnsupported;
        }
    }
    if (device != nullptr || context != nullptr) {
        return kResultNotImplemented;
    }
    if (reachedLevel != nullptr) {
        *reachedLevel = reached;
    }
    return kResultOk;
}

void SetDeviceOverride(const DeviceOverride* deviceOverride) {
    if (deviceOverride == nullptr) {
        g_override.active.store(false, std::memory_order_release);
        return;
    }
    g_override.result.store(deviceOverride->result, std::memory_order_relaxed);
    g_override.highestLevel.store(deviceOverride->highestLevel, std::memory_order_relaxed);
    g_override.active.store(true, std::memory_order_release);
}

}  // namespace platform::gpu
