#pragma once
#include <cstdint>

// The graphics device layer. Only what the start-up check of the machine needs is served so
// far: asking for a device's feature level. The layer's device is the reference device, a
// CPU implementation, so every machine reaches feature level 11_0.
namespace platform::gpu {

struct Adapter;
struct Device;
struct DeviceContext;

inline constexpr uint32_t kFeatureLevel10_0 = 0xA000;
inline constexpr uint32_t kFeatureLevel10_1 = 0xA100;
inline constexpr uint32_t kFeatureLevel11_0 = 0xB000;

inline constexpr uint32_t kDriverTypeHardware = 1;
inline constexpr uint32_t kSdkVersion = 7;

// Results in the shape of the calls the engine makes: negative values are failures.
inline constexpr int32_t kResultOk = 0;
inline constexpr int32_t kResultUnsupported = static_cast<int32_t>(0x887A0004u);
inline constexpr int32_t kResultNotImplemented = static_cast<int32_t>(0x80004001u);
inline constexpr int32_t kResultInvalidArgument = static_cast<int32_t>(0x80070057u);

[[nodiscard]] inline bool Succeeded(int32_t result) { return result >= 0; }

// Creates a device on the adapter (null: the default one) with the driver type, reaching
// the highest of the requested feature levels the device supports (with no list, the
// device's own highest). The reached level goes to *reachedLevel when given. The device
// and context themselves cannot be made by this layer yet: asking for either fails with
// kResultNotImplemented. A list holding no supported level fails with kResultUnsupported.
int32_t CreateDevice(Adapter* adapter, uint32_t driverType, void* softwareModule,
                     uint32_t flags, const uint32_t* featureLevels, uint32_t featureLevelCount,
                     uint32_t sdkVersion, Device** device, uint32_t* reachedLevel,
                     DeviceContext** context);

// Presents another machine to CreateDevice, so that the start-up check can be tested on
// machines below the requirements: a failing result makes every creation fail with it;
// otherwise the device's highest level becomes `highestLevel`. Null restores the real
// device.
struct DeviceOverride {
    int32_t result = kResultOk;
    uint32_t highestLevel = kFeatureLevel11_0;
};
void SetDeviceOverride(const DeviceOverride* deviceOverride);

}  // namespace platform::gpu
