#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/input/input_source.h"

namespace rk::hid {

// Input codes: the device kind in bits 16 and up, the control in the low bits.
inline constexpr uint32_t kGamepadCodeBase = 0x10000;
inline constexpr uint32_t kKeyboardCodeBase = 0x20000;
inline constexpr uint32_t kMouseCodeBase = 0x40000;
inline constexpr uint32_t kPointingCodeBit = 0x200000;
inline constexpr uint32_t kMotionCodeBit = 0x100000;

// Capability bits.
inline constexpr uint32_t kCapabilityGamepad = 0x1;
inline constexpr uint32_t kCapabilityKeyboard = 0x2;
inline constexpr uint32_t kCapabilityMouse = 0x4;
inline constexpr uint32_t kCapabilityPointer = 0x20;
inline constexpr uint32_t kCapabilityVibration = 0x40;

struct DeviceVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// One record per device class; kind tests walk the parents instead of asking the language.
struct DeviceClass {
    const DeviceClass* parent;
};

// A role a device can fill ("Gamepad", "Vibration", ...). Its address is its identity.
struct DeviceType {
    const char* name;
    const DeviceType* parent;
};

namespace device_types {
[[nodiscard]] const DeviceType* Gamepad();
[[nodiscard]] const DeviceType* Pointing();
[[nodiscard]] const DeviceType* MotionSensor();
[[nodiscard]] const DeviceType* Vibration();
[[nodiscard]] const DeviceType* Devpad();
[[nodiscard]] const DeviceType* Keyboard();
[[nodiscard]] const DeviceType* Mouse();
// The seven, in the registry's order, ending with null.
[[nodiscard]] const DeviceType* const* All();
}  // namespace device_types

// Also an input source of the framework's input services.
class Device : public fnd::ReferencedObject, public fw::InputSource {
public:
    explicit Device(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}
    ~Device() override = default;

    [[nodiscard]] virtual const DeviceClass* GetClass() const { return GetDeviceClass(); }
    [[nodiscard]] virtual uint32_t GetCapabilities() const { return 0; }
    [[nodiscard]] virtual float GetAnalog(uint32_t /*code*/) const { return 0.0f; }
    [[nodiscard]] virtual DeviceVector GetVector(uint32_t /*code*/) const { return {}; }
    [[nodiscard]] virtual DeviceVector GetOrientation(uint32_t /*code*/) const { return {}; }
    virtual void Update(float /*deltaTime*/) {}
    [[nodiscard]] virtual bool IsValid() const { return true; }
    [[nodiscard]] virtual bool HasInput() const { return false; }

    [[nodiscard]] uint32_t GetKindMask() const override { return GetCapabilities(); }
    [[nodiscard]] float GetControlValue(uint32_t code) const override { return GetAnalog(code); }
    [[nodiscard]] bool WasUsedThisFrame() const override { return HasInput(); }

    static constexpr DeviceClass kClassRecord{nullptr};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }
};

[[nodiscard]] bool IsKindOf(const Device* device, const DeviceClass* record);

// Casts after the kind test; null when the device is not of that class.
template <class T>
[[nodiscard]] T* DeviceCast(Device* device) {
    return IsKindOf(device, T::GetDeviceClass()) ? static_cast<T*>(device) : nullptr;
}

// Whether the game's window has the focus. Devices read their input only then; tests and
// headless runs install their own answer. Without an answer installed, the framework's
// window is asked, and a program without a window counts as focused.
using FocusQuery = bool (*)();
void SetFocusQuery(FocusQuery query);
[[nodiscard]] bool GameWindowHasFocus();

}  // namespace rk::hid
