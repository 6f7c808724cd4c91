#pragma once
#include <cstdint>

#include "engine/hid/device.h"

namespace rk::hid {

// The base of a gamepad's sub-devices (vibration motors, pointer).
class GamepadFeature : public Device {
public:
    using Device::Device;
    [[nodiscard]] const DeviceClass* GetClass() const override { return GetDeviceClass(); }
    virtual void Reset() {}
    // Reads the feature's input for one source; the pointer overrides it.
    virtual bool Capture(int32_t /*index*/) { return false; }
    // Binds the feature to a pad slot of the platform; answers whether it took it.
    virtual bool SetTarget(int32_t /*slot*/, int32_t /*index*/) { return false; }

    static constexpr DeviceClass kClassRecord{&Device::kClassRecord};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }
};

// Vibration motors of a pad. This base drives nothing.
class Vibration : public GamepadFeature {
public:
    static constexpr uint32_t kLevelCount = 4;

    using GamepadFeature::GamepadFeature;
    [[nodiscard]] const DeviceClass* GetClass() const override { return GetDeviceClass(); }
    [[nodiscard]] uint32_t GetCapabilities() const override { return kCapabilityVibration; }
    virtual void SetMotorLevels(const float (&/*levels*/)[kLevelCount]) {}
    virtual void SetPaused(bool /*paused*/) {}
    virtual void Stop() {}

    static constexpr DeviceClass kClassRecord{&GamepadFeature::kClassRecord};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }
};

}  // namespace rk::hid
