#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/hid/device.h"

namespace rk::hid {

// Key indexes beyond the keyboard usages: either Control, Shift, Alt and GUI key.
inline constexpr uint32_t kKeyEitherControl = 0xF0;
inline constexpr uint32_t kKeyEitherShift = 0xF1;
inline constexpr uint32_t kKeyEitherAlt = 0xF2;
inline constexpr uint32_t kKeyEitherGui = 0xF3;
inline constexpr uint32_t kKeyIndexCount = 256;

// The keyboard as named actions read it: key states by usage, the codes active this frame.
class Keyboard : public Device {
public:
    static constexpr size_t kMaxActiveCodes = 16;

    explicit Keyboard(qel::fnd::IAllocator* allocator);
    [[nodiscard]] const DeviceClass* GetClass() const override { return GetDeviceClass(); }
    [[nodiscard]] uint32_t GetCapabilities() const override { return kCapabilityKeyboard; }
    [[nodiscard]] float GetAnalog(uint32_t code) const override;
    void Update(float deltaTime) override;
    [[nodiscard]] bool HasInput() const override { return hasInput_ != 0; }
    // Marks the keys that are down; false when the keyboard cannot be read.
    virtual bool ReadKeys(uint8_t (&states)[kKeyIndexCount]) = 0;
    [[nodiscard]] virtual std::string_view GetKeyName(uint32_t /*code*/) const { return {}; }

    [[nodiscard]] const std::vector<uint32_t>& GetActiveCodes() const { return activeCodes_; }
    static constexpr DeviceClass kClassRecord{&Device::kClassRecord};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }

private:
    // The codes of the keys down, in code order, as many as the list holds.
    void ListActiveCodes();

    uint8_t hasInput_ = 0;
    std::vector<uint32_t> activeCodes_;
    uint8_t keyStates_[kKeyIndexCount] = {};
};

}  // namespace rk::hid
