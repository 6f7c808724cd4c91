#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/hid/device.h"

namespace rk::hid {

class VibrationController;

// Gamepad codes 0x10000 + i.
namespace pad_code {
inline constexpr uint32_t kDpadLeft = 0x10000;
inline constexpr uint32_t kDpadUp = 0x10001;
inline constexpr uint32_t kDpadRight = 0x10002;
inline constexpr uint32_t kDpadDown = 0x10003;
inline constexpr uint32_t kFaceLeft = 0x10004;
inline constexpr uint32_t kFaceTop = 0x10005;
inline constexpr uint32_t kFaceRight = 0x10006;
inline constexpr uint32_t kFaceBottom = 0x10007;
inline constexpr uint32_t kLeftStickX = 0x10008;
inline constexpr uint32_t kLeftStickY = 0x10009;
inline constexpr uint32_t kRightStickX = 0x1000A;
inline constexpr uint32_t kRightStickY = 0x1000B;
inline constexpr uint32_t kLeftShoulder = 0x1000C;
inline constexpr uint32_t kLeftTrigger = 0x1000D;
inline constexpr uint32_t kLeftStickPress = 0x1000E;
inline constexpr uint32_t kRightShoulder = 0x1000F;
inline constexpr uint32_t kRightTrigger = 0x10010;
inline constexpr uint32_t kRightStickPress = 0x10011;
inline constexpr uint32_t kLeftStickUp = 0x10012;
inline constexpr uint32_t kLeftStickDown = 0x10013;
inline constexpr uint32_t kLeftStickLeft = 0x10014;
inline constexpr uint32_t kLeftStickRight = 0x10015;
inline constexpr uint32_t kRightStickUp = 0x10016;
inline constexpr uint32_t kRightStickDown = 0x10017;
inline constexpr uint32_t kRightStickLeft = 0x10018;
inline constexpr uint32_t kRightStickRight = 0x10019;
inline constexpr uint32_t kStart = 0x1001A;
inline constexpr uint32_t kSelect = 0x1001B;
}  // namespace pad_code

inline constexpr uint32_t kPadValueCount = 32;

// A controller: one value per gamepad code, the connection state, the codes active this
// frame, its sub-devices and its vibration controller. A platform class fills the values.
class Gamepad : public Device {
public:
    static constexpr uint16_t kFlagValid = 0x1;
    static constexpr uint16_t kFlagConnected = 0x2;
    static constexpr uint16_t kFlagHasInput = 0x8;
    static constexpr uint16_t kFlagWasConnected = 0x10;
    static constexpr uint16_t kFlagConnectionKnown = 0x20;
    static constexpr uint16_t kFlagIgnoreConnection = 0x40;

    explicit Gamepad(qel::fnd::IAllocator* allocator);
    ~Gamepad() override;

    [[nodiscard]] const DeviceClass* GetClass() const override { return GetDeviceClass(); }
    [[nodiscard]] uint32_t GetCapabilities() const override;
    [[nodiscard]] float GetAnalog(uint32_t code) const override;
    [[nodiscard]] DeviceVector GetVector(uint32_t code) const override;
    [[nodiscard]] DeviceVector GetOrientation(uint32_t code) const override;
    void Update(float deltaTime) override;
    [[nodiscard]] bool IsValid() const override { return (flags_ & kFlagValid) != 0; }
    [[nodiscard]] bool HasInput() const override { return (flags_ & kFlagHasInput) != 0; }
    [[nodiscard]] virtual bool IsConnected() const { return (flags_ & kFlagConnected) != 0; }
    [[nodiscard]] virtual bool WasConnected() const { return (flags_ & kFlagWasConnected) != 0; }
    virtual void Reset();
    [[nodiscard]] virtual int32_t GetPadIndex() const { return -1; }
    // Writes the current values; true when a state was read.
    virtual bool Poll(float (&values)[kPadValueCount]) = 0;

    void AddFeature(const DeviceType* type, Device* device);
    [[nodiscard]] Device* FindFeature(const DeviceType* type) const;
    void SetConnected(bool connected);
    [[nodiscard]] VibrationController* GetVibrationController() const { return vibration_; }
    [[nodiscard]] bool IgnoresConnectionChanges() const { return (flags_ & kFlagIgnoreConnection) != 0; }
    [[nodiscard]] const std::vector<uint32_t>& GetActiveCodes() const { return activeCodes_; }
    [[nodiscard]] uint16_t GetFlags() const { return flags_; }

    static constexpr DeviceClass kClassRecord{&Device::kClassRecord};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }

protected:
    float values_[kPadValueCount] = {};

private:
    static constexpr uint32_t kFeatureReserve = 6;
    static constexpr float kActiveEpsilon = 1e-6f;

    std::vector<std::pair<const DeviceType*, Device*>> features_;
    VibrationController* vibration_ = nullptr;
    std::vector<uint32_t> activeCodes_;
    uint16_t flags_ = 0;
};

}  // namespace rk::hid
