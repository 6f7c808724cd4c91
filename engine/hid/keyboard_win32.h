#pragma once
#include <cstdint>
#include <string>

#include "engine/hid/keyboard.h"

namespace rk::hid {

// The keyboard read from the platform by classic key number, turned into usages.
class KeyboardWin32 final : public Keyboard {
public:
    static constexpr uint32_t kMaxNameBytes = 256;

    explicit KeyboardWin32(qel::fnd::IAllocator* allocator);
    [[nodiscard]] const DeviceClass* GetClass() const override { return GetDeviceClass(); }
    bool ReadKeys(uint8_t (&states)[kKeyIndexCount]) override;
    [[nodiscard]] std::string_view GetKeyName(uint32_t code) const override;

    // Binds the keyboard to the platform's keyboard (false unbinds it) and builds its names.
    void SetDevice(bool bound);
    void ReloadKeyNames();
    [[nodiscard]] uint64_t GetInstanceGuid() const { return instance_; }
    void SetInstanceGuid(uint64_t instance) { instance_ = instance; }
    [[nodiscard]] bool IsBound() const { return bound_; }

    // The usage index a classic key number gives, -1 for keys without one.
    [[nodiscard]] static int32_t KeyIndexOfKeyNumber(uint32_t keyNumber);
    static constexpr DeviceClass kClassRecord{&Keyboard::kClassRecord};
    [[nodiscard]] static const DeviceClass* GetDeviceClass() { return &kClassRecord; }

private:
    void BuildKeyNames();

    bool bound_ = false;
    int32_t nameOffsets_[kKeyIndexCount];
    int32_t keyOfKeyNumber_[kKeyIndexCount];
    std::string names_;
    uint64_t instance_ = 0;
};

}  // namespace rk::hid
