#include "engine/hid/gamepad_xinput.h"

#include <cmath>
#include <cstdio>

#include "engine/hid/device_manager.h"
#include "engine/hid/gamepad_feature.h"
#include "engine/hid/pointer_win32.h"
#include "platform/input/input_backend.h"

namespace rk::hid {
namespace {

constexpr int32_t kVibrationSlots[] = {0, 1, 2, 3};
constexpr float kDirectionThreshold = 0.75f;
constexpr float kTriggerScale = 255.0f;
constexpr float kRawTriggerScale = 0.0005f;
constexpr int32_t kMaxPollRetries = 3;

struct PadButtonCode {
    uint16_t mask;
    uint32_t code;
};
constexpr PadButtonCode kPadButtons[] = {
    {platform::input::kPadStart, pad_code::kStart},
    {platform::input::kPadBack, pad_code::kSelect},
    {platform::input::kPadDpadUp, pad_code::kDpadUp},
    {platform::input::kPadDpadDown, pad_code::kDpadDown},
    {platform::input::kPadDpadLeft, pad_code::kDpadLeft},
    {platform::input::kPadDpadRight, pad_code::kDpadRight},
    {platform::input::kPadA, pad_code::kFaceBottom},
    {platform::input::kPadB, pad_code::kFaceRight},
    {platform::input::kPadX, pad_code::kFaceLeft},
    {platform::input::kPadY, pad_code::kFaceTop},
    {platform::input::kPadLeftShoulder, pad_code::kLeftShoulder},
    {platform::input::kPadRightShoulder, pad_code::kRightShoulder},
    {platform::input::kPadLeftThumb, pad_code::kLeftStickPress},
    {platform::input::kPadRightThumb, pad_code::kRightStickPress},
};

float& Value(float (&values)[kPadValueCount], uint32_t code) { return values[code - kGamepadCodeBase]; }

int32_t CutDeadZone(int32_t value, int32_t deadZone) {
    if (value > -deadZone && value < deadZone) return 0;
    return value <= -deadZone ? value + deadZone : value - deadZone;
}

void SetStick(float (&values)[kPadValueCount], std::pair<float, float> stick, uint32_t xCode, uint32_t yCode) {
    Value(values, xCode) = stick.first;
    Value(values, yCode) = stick.second;
}

// The pushed-direction codes from the stick values.
void SetDirections(float (&values)[kPadValueCount]) {
    struct Pair {
        uint32_t axis;
        uint32_t positive;
        uint32_t negative;
    };
    constexpr Pair kPairs[] = {
        {pad_code::kLeftStickY, pad_code::kLeftStickUp, pad_code::kLeftStickDown},
        {pad_code::kLeftStickX, pad_code::kLeftStickRight, pad_code::kLeftStickLeft},
        {pad_code::kRightStickY, pad_code::kRightStickUp, pad_code::kRightStickDown},
        {pad_code::kRightStickX, pad_code::kRightStickRight, pad_code::kRightStickLeft},
    };
    for (const Pair& pair : kPairs) {
        const float axis = Value(values, pair.axis);
        Value(values, pair.positive) = axis > kDirectionThreshold ? 1.0f : 0.0f;
        Value(values, pair.negative) = axis < -kDirectionThreshold ? 1.0f : 0.0f;
    }
}

}  // namespace

std::pair<float, float> ApplyStickDeadZone(int32_t x, int32_t y, int32_t deadZone, int32_t limit) {
    const int32_t range = limit - deadZone;
    if (range <= 0) return {0.0f, 0.0f};
    int64_t cx = CutDeadZone(x, deadZone);
    int64_t cy = CutDeadZone(y, deadZone);
    const int64_t lengthSquared = cx * cx + cy * cy;
    if (lengthSquared > static_cast<int64_t>(range) * range) {
        const int64_t length = static_cast<int64_t>(std::sqrt(static_cast<double>(lengthSquared)));
        cx = cx * range / length;
        cy = cy * range / length;
    }
    return {static_cast<float>(cx) / static_cast<float>(range), static_cast<float>(cy) / static_cast<float>(range)};
}


GamepadXInput::GamepadXInput(qel::fnd::IAllocator* allocator, uint32_t padIndex)
    : Gamepad(allocator),
      vibrationSlot_(padIndex < std::size(kVibrationSlots) ? kVibrationSlots[padIndex] : -1),
      padIndex_(static_cast<int32_t>(padIndex)) {
    mapping_.SetDefaults();
    DeviceManager* manager = DeviceManager::GetGlobal();
    if (padIndex_ < 0 || manager == nullptr) return;
    DeviceRegistry& registry = manager->GetRegistry();
    if (padIndex_ == 0) AddFeature(device_types::Pointing(), registry.Create(device_types::Pointing(), 0, allocator));
    AddFeature(device_types::Vibration(), registry.Create(device_types::Vibration(), padIndex, allocator));
}

GamepadXInput::~GamepadXInput() = default;

void GamepadXInput::TellVibrationTarget(int32_t index) {
    if (GamepadFeature* feature = DeviceCast<GamepadFeature>(FindFeature(device_types::Vibration()))) {
        feature->SetTarget(index >= 0 ? vibrationSlot_ : -1, index);
    }
}

void GamepadXInput::SetXInputIndex(int32_t index) {
    joystick_ = 0;
    if (auto* motors = DeviceCast<VibrationXInput>(FindFeature(device_types::Vibration()))) {
        if (motors->GetForceFeedbackTarget() != 0) motors->Stop();
        motors->SetForceFeedbackTarget(0);
    }
    xinputIndex_ = index;
    TellVibrationTarget(index);
}

void GamepadXInput::SetDirectInputDevice(uint64_t instanceId) {
    TellVibrationTarget(-1);
    joystick_ = instanceId;
    // A raw controller that can push back gets its force-feedback effect: the pad's motor
    // requests drive it as they would a slot's motors.
    if (auto* motors = DeviceCast<VibrationXInput>(FindFeature(device_types::Vibration()))) {
        const bool forceFeedback = instanceId != 0 && platform::input::GetBackend().HasJoystickForceFeedback(instanceId);
        const uint64_t target = forceFeedback ? instanceId : 0;
        // The effect of a controller the pad lets go of is released first.
        if (motors->GetForceFeedbackTarget() != 0 && motors->GetForceFeedbackTarget() != target) motors->Stop();
        motors->SetForceFeedbackTarget(target);
    }
    if (instanceId == 0) return;
    mapping_.SetDefaults();
    mapping_.ApplyDevice(product_);
}

void GamepadXInput::SetProductInfo(const ProductGuid& product, const char* name) {
    product_ = product;
    record_ = FindKnownController(product);
    if (product == ProductGuid{}) record_.kind = ControllerKind::kNone;
    if (name != nullptr) std::snprintf(record_.name, sizeof(record_.name), "%s", name);
    if (joystick_ != 0) {
        mapping_.SetDefaults();
        mapping_.ApplyDevice(product_);
    }
}

bool GamepadXInput::PollDirectInput(float (&values)[kPadValueCount]) {
    platform::input::JoystickState state;
    bool read = false;
    for (int32_t attempt = 0; attempt < kMaxPollRetries && !read; ++attempt) {
        read = platform::input::GetBackend().ReadJoystick(joystick_, &state);
    }
    if (!read) return false;
    mapping_.ReadButtons(state, values);
    const int32_t deadZone = mapping_.deadZone;
    const int32_t limit = static_cast<int16_t>(platform::input::kJoystickAxisRange - deadZone);
    SetStick(values,
             ApplyStickDeadZone(mapping_.ReadAxis(state.axes, 0), -mapping_.ReadAxis(state.axes, 1), deadZone, limit),
             pad_code::kLeftStickX, pad_code::kLeftStickY);
    SetStick(values,
             ApplyStickDeadZone(mapping_.ReadAxis(state.axes, 2), -mapping_.ReadAxis(state.axes, 3), deadZone, limit),
             pad_code::kRightStickX, pad_code::kRightStickY);
    SetDirections(values);
    if (mapping_.axisMap[4] != -1) {
        Value(values, pad_code::kLeftTrigger) = static_cast<float>(mapping_.ReadAxis(state.axes, 4)) * kRawTriggerScale + 0.5f;
    }
    if (mapping_.axisMap[5] != -1) {
        Value(values, pad_code::kRightTrigger) =
            static_cast<float>(mapping_.ReadAxis(state.axes, 5)) * kRawTriggerScale + 0.5f;
    }
    return true;
}

bool GamepadXInput::Poll(float (&values)[kPadValueCount]) {
    if (GamepadFeature* pointer = DeviceCast<GamepadFeature>(FindFeature(device_types::Pointing()))) {
        pointer->Capture(0);
    }
    if (joystick_ != 0) {
        SetConnected(PollDirectInput(values));
        return true;
    }
    if (xinputIndex_ < 0) {
        SetConnected(false);
        return true;
    }
    platform::input::PadState state;
    const platform::input::PadResult result =
        platform::input::GetBackend().GetPadState(static_cast<uint32_t>(xinputIndex_), &state);
    if (result == platform::input::PadResult::kNotConnected) {
        SetConnected(false);
        return true;
    }
    if (result != platform::input::PadResult::kOk) return false;
    for (const PadButtonCode& button : kPadButtons) {
        Value(values, button.code) = (state.buttons & button.mask) != 0 ? 1.0f : 0.0f;
    }
    SetStick(values, ApplyStickDeadZone(state.thumbLX, state.thumbLY, kLeftStickDeadZone, kStickLimit),
             pad_code::kLeftStickX, pad_code::kLeftStickY);
    SetStick(values, ApplyStickDeadZone(state.thumbRX, state.thumbRY, kRightStickDeadZone, kStickLimit),
             pad_code::kRightStickX, pad_code::kRightStickY);
    SetDirections(values);
    Value(values, pad_code::kLeftTrigger) = static_cast<float>(state.leftTrigger) / kTriggerScale;
    Value(values, pad_code::kRightTrigger) = static_cast<float>(state.rightTrigger) / kTriggerScale;
    SetConnected(true);
    return true;
}

}  // namespace rk::hid
