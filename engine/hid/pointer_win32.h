#pragma once
#include <vector>

#include "engine/hid/gamepad_feature.h"

namespace rk::hid {

// Turns the mouse's left button and cursor into a touch-like point under pad 0.
class PointerWin32 final : public GamepadFeature {
public:
    static constexpr uint32_t kPointCode = 0x200000;

    explicit PointerWin32(qel::fnd::IAllocator* allocator);
    [[nodiscard]] const DeviceClass* GetClass() const override { return GetDeviceClass(); }
    [[nodiscard]] uint32_t GetCapabilities() const override { return kCapabilityPointer; }
    [[nodiscard]] DeviceVector GetVector(uint32_t code) const override;
    void Reset() override { points_.clear(); }
    bool Capture(int32_t index) override;
    [[nodiscard]] uint32_t GetPointCount(int32_t index) const;
    bool GetPoints(int32_t index, std::vector<DeviceVector>* out) const;
    [[nodiscard]] DeviceVector GetCursorPoint() const;

    static constexpr DeviceClass kClassRecord{&GamepadFeature::kClassRecord};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }

private:
    std::vector<DeviceVector> points_;
};

// Drives a pad slot's motors.
class VibrationXInput final : public Vibration {
public:
    explicit VibrationXInput(qel::fnd::IAllocator* allocator) : Vibration(allocator) {}
    [[nodiscard]] const DeviceClass* GetClass() const override { return GetDeviceClass(); }
    bool SetTarget(int32_t slot, int32_t index) override;
    // A raw controller's force-feedback effect to drive instead of a slot's motors (0: none).
    void SetForceFeedbackTarget(uint64_t joystick) { joystick_ = joystick; }
    [[nodiscard]] uint64_t GetForceFeedbackTarget() const { return joystick_; }
    void SetMotorLevels(const float (&levels)[kLevelCount]) override;
    void SetPaused(bool paused) override;
    void Stop() override;

    [[nodiscard]] uint16_t GetLeftMotor() const { return left_; }
    [[nodiscard]] uint16_t GetRightMotor() const { return right_; }
    static constexpr DeviceClass kClassRecord{&Vibration::kClassRecord};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }

private:
    [[nodiscard]] bool HasTarget() const { return slot_ >= 0 && index_ != kNoIndex; }
    void Send(uint16_t left, uint16_t right) const;

    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
    int32_t slot_ = -1;
    uint32_t index_ = kNoIndex;
    uint16_t left_ = 0;
    uint16_t right_ = 0;
    uint64_t joystick_ = 0;
};

}  // namespace rk::hid
