#pragma once
#include <cstdint>
#include <utility>

#include "engine/hid/gamepad.h"
#include "engine/hid/known_controller.h"

namespace rk::hid {

// Stick values from raw readings: the dead zone is cut away and readings beyond the circle
// of the remaining range are pulled onto it.
[[nodiscard]] std::pair<float, float> ApplyStickDeadZone(int32_t x, int32_t y, int32_t deadZone, int32_t limit);

// A pad read from a platform pad slot or, for a controller the slots do not serve, from a
// raw joystick through the known-controller mapping.
class GamepadXInput final : public Gamepad {
public:
    static constexpr int32_t kLeftStickDeadZone = 7849;
    static constexpr int32_t kRightStickDeadZone = 8689;
    static constexpr int32_t kStickLimit = 32767;

    GamepadXInput(qel::fnd::IAllocator* allocator, uint32_t padIndex);
    ~GamepadXInput() override;

    [[nodiscard]] const DeviceClass* GetClass() const override { return GetDeviceClass(); }
    [[nodiscard]] int32_t GetPadIndex() const override { return padIndex_; }
    bool Poll(float (&values)[kPadValueCount]) override;

    void SetXInputIndex(int32_t index);
    [[nodiscard]] int32_t GetXInputIndex() const { return xinputIndex_; }
    // Reads the raw joystick of that instance (0: none).
    void SetDirectInputDevice(uint64_t instanceId);
    [[nodiscard]] bool HasDirectInputDevice() const { return joystick_ != 0; }
    void SetInstanceGuid(uint64_t instance) { instance_ = instance; }
    [[nodiscard]] uint64_t GetInstanceGuid() const { return instance_; }
    void SetProductInfo(const ProductGuid& product, const char* name);
    [[nodiscard]] const KnownController& GetControllerRecord() const { return record_; }
    [[nodiscard]] const ControllerInfo& GetControllerInfo() const { return mapping_; }

    static constexpr DeviceClass kClassRecord{&Gamepad::kClassRecord};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }

private:
    bool PollDirectInput(float (&values)[kPadValueCount]);
    void TellVibrationTarget(int32_t index);

    int32_t vibrationSlot_;
    int32_t padIndex_;
    int32_t xinputIndex_ = -1;
    uint64_t joystick_ = 0;
    ControllerInfo mapping_;
    uint64_t instance_ = 0;
    ProductGuid product_;
    KnownController record_{};
};

}  // namespace rk::hid
