#include "engine/hid/gamepad.h"

#include <cmath>

#include "engine/hid/gamepad_feature.h"
#include "engine/hid/vibration_controller.h"

namespace rk::hid {
namespace {
}  // namespace


Gamepad::Gamepad(qel::fnd::IAllocator* allocator) : Device(allocator) {
    features_.reserve(kFeatureReserve);
    activeCodes_.reserve(kPadValueCount);
    vibration_ = new VibrationController(this);
}

Gamepad::~Gamepad() {
    delete vibration_;
    vibration_ = nullptr;
    for (auto& [type, device] : features_) device->Release();
}

uint32_t Gamepad::GetCapabilities() const {
    uint32_t capabilities = kCapabilityGamepad;
    for (const auto& [type, device] : features_) capabilities |= device->GetCapabilities();
    return capabilities;
}

float Gamepad::GetAnalog(uint32_t code) const {
    if ((code & kGamepadCodeBase) == 0) return 0.0f;
    return values_[(code - kGamepadCodeBase) % kPadValueCount];
}

DeviceVector Gamepad::GetVector(uint32_t code) const {
    const DeviceType* type = nullptr;
    if ((code & kPointingCodeBit) != 0) type = device_types::Pointing();
    else if ((code & kMotionCodeBit) != 0) type = device_types::MotionSensor();
    const Device* feature = type != nullptr ? FindFeature(type) : nullptr;
    return feature != nullptr ? feature->GetVector(code) : DeviceVector{};
}

DeviceVector Gamepad::GetOrientation(uint32_t code) const {
    if ((code & kMotionCodeBit) == 0) return {};
    const Device* feature = FindFeature(device_types::MotionSensor());
    return feature != nullptr ? feature->GetOrientation(code) : DeviceVector{};
}

void Gamepad::Reset() {
    for (float& value : values_) value = 0.0f;
    for (auto& [type, device] : features_) {
        if (GamepadFeature* feature = DeviceCast<GamepadFeature>(device)) feature->Reset();
    }
}

void Gamepad::Update(float deltaTime) {
    Reset();
    const bool ok = Poll(values_);
    flags_ = static_cast<uint16_t>((flags_ & ~(kFlagValid | kFlagHasInput)) | (ok ? kFlagValid : 0));
    activeCodes_.clear();
    if (vibration_ != nullptr) vibration_->Update(deltaTime);
    if (!ok) {
        flags_ &= static_cast<uint16_t>(~kFlagConnectionKnown);
        return;
    }
    for (uint32_t i = 0; i < kPadValueCount; ++i) {
        if (std::fabs(values_[i]) > kActiveEpsilon) activeCodes_.push_back(kGamepadCodeBase + i);
    }
    if (!activeCodes_.empty() && GameWindowHasFocus()) flags_ |= kFlagHasInput;
}

void Gamepad::AddFeature(const DeviceType* type, Device* device) {
    if (device == nullptr || FindFeature(type) != nullptr) return;
    device->AddRef();
    features_.emplace_back(type, device);
}

Device* Gamepad::FindFeature(const DeviceType* type) const {
    for (const auto& [featureType, device] : features_) {
        if (featureType == type) return device;
    }
    return nullptr;
}

void Gamepad::SetConnected(bool connected) {
    bool previous = (flags_ & kFlagConnected) != 0;
    if ((flags_ & kFlagConnectionKnown) == 0) {
        previous = connected;
        flags_ |= kFlagConnectionKnown;
    }
    flags_ = static_cast<uint16_t>(flags_ & ~(kFlagWasConnected | kFlagConnected));
    if (previous) flags_ |= kFlagWasConnected;
    if (connected) flags_ |= kFlagConnected;
}

}  // namespace rk::hid
