#include "src/system/input.h"

#include <cstring>

#include "engine/hid/device_manager.h"
#include "engine/hid/gamepad.h"
#include "engine/hid/gamepad_feature.h"
#include "engine/hid/vibration_controller.h"
#include "src/system/input_layer.h"
#include "src/system/win/input_win.h"

namespace Input {
namespace {

namespace code = rk::hid::pad_code;

// The pad codes that set each button bit, in sampling order, and where a direction came from.
struct PadBit {
    uint32_t code;
    uint32_t bit;
    uint32_t source;
};
constexpr PadBit kPadBits[] = {
    {code::kDpadUp, button::kUp, kSourceDpad},
    {code::kDpadDown, button::kDown, kSourceDpad},
    {code::kDpadLeft, button::kLeft, kSourceDpad},
    {code::kDpadRight, button::kRight, kSourceDpad},
    {code::kFaceLeft, button::kFaceLeft, 0},
    {code::kFaceTop, button::kFaceTop, 0},
    {code::kFaceRight, button::kCancel, 0},
    {code::kFaceBottom, button::kDecide, 0},
    {code::kLeftShoulder, button::kLeftShoulder, 0},
    {code::kRightShoulder, button::kRightShoulder, 0},
    {code::kLeftTrigger, button::kLeftTrigger, 0},
    {code::kRightTrigger, button::kRightTrigger, 0},
    {code::kLeftStickPress, button::kLeftStickPress, 0},
    {code::kRightStickPress, button::kRightStickPress, 0},
    {code::kStart, button::kStart, 0},
    {code::kLeftStickLeft, button::kLeft, kSourceLeftStick},
    {code::kLeftStickRight, button::kRight, kSourceLeftStick},
    {code::kLeftStickUp, button::kUp, kSourceLeftStick},
    {code::kLeftStickDown, button::kDown, kSourceLeftStick},
    {code::kRightStickLeft, button::kRightStickLeft, kSourceRightStick},
    {code::kRightStickRight, button::kRightStickRight, kSourceRightStick},
    {code::kRightStickUp, button::kRightStickUp, kSourceRightStick},
    {code::kRightStickDown, button::kRightStickDown, kSourceRightStick},
};

constexpr uint32_t kMaxPointers = 1;
constexpr float kStrengthScale = 255.0f;
constexpr uint8_t kWeakMotorStrength = 1;
constexpr uint8_t kStrongMotorStrength = 255;

PlayerRecord g_players[kMaxPlayers];
PointerRecord g_pointers[kMaxPointers];
InputPfInterface* g_instance = nullptr;

rk::hid::DeviceManager* Devices() { return rk::hid::DeviceManager::GetGlobal(); }

}  // namespace

void RollRecord(PlayerRecord* record, uint32_t word, uint32_t directionSource) {
    const uint32_t oldHold = record->hold;
    record->previousHold = record->hold;
    record->previousRepeat = record->repeat;
    record->previousTrigger = record->trigger;
    record->trigger = ~oldHold & word;
    record->hold = word;
    record->directionSource = directionSource;
    record->repeat = 0;
    for (uint32_t k = 0; k < kRepeatCounterCount; ++k) {
        uint16_t& counter = record->repeatCounters[k];
        const uint32_t bit = 1u << k;
        if ((word & bit) == 0) {
            counter = 0;
            continue;
        }
        if ((counter & kRepeatCountMask) == 0) {
            const uint8_t frames = (counter & kRepeatFired) != 0 ? record->repeatInterval : record->repeatDelay;
            counter = static_cast<uint16_t>(frames | kRepeatFired);
            record->repeat |= bit;
        }
        counter = static_cast<uint16_t>(counter - 1);
    }
}

InputPfInterface::InputPfInterface(PlayerRecord* players, uint32_t playerCount, PointerRecord* pointers,
                                   uint32_t pointerCount)
    : players_(players),
      pointers_(pointers),
      playerCount_(playerCount < kMaxPlayers ? playerCount : kMaxPlayers),
      pointerCount_(pointerCount != 0 ? 1 : 0),
      requestedPlayers_(playerCount),
      requestedPointers_(pointerCount) {
    std::memset(players_, 0, sizeof(PlayerRecord) * playerCount_);
    if (pointerCount_ != 0) std::memset(pointers_, 0, sizeof(PointerRecord) * pointerCount_);
}

void InputPfInterface::ClearPlayerState(uint32_t player) {
    if (player >= playerCount_) return;
    PlayerRecord& record = players_[player];
    record.hold = record.repeat = record.trigger = 0;
    record.previousHold = record.previousRepeat = record.previousTrigger = 0;
    std::memset(record.repeatCounters, 0, sizeof(record.repeatCounters));
}

void InputPfInterface::SetRepeatParams(PlayerRecord* record, uint8_t delay, uint8_t interval) {
    record->repeatDelay = delay;
    record->repeatInterval = interval;
}

void InputPfInterface::SetPlayerRepeat(uint32_t player, uint8_t delay, uint8_t interval) {
    if (player < playerCount_) SetRepeatParams(&players_[player], delay, interval);
}

void InputPfInterface::ResetAllPlayers() {
    for (uint32_t player = 0; player < playerCount_; ++player) ResetPlayer(player);
}

void InputPfInterface::ClearAllPlayerStates() {
    for (uint32_t player = 0; player < playerCount_; ++player) ClearPlayerState(player);
}

void InputPfInterface::ResetPlayerRecord(uint32_t player) {
    if (player < playerCount_) {
        std::memset(&players_[player], 0, sizeof(PlayerRecord));
        ClearPlayerState(player);
        SetPlayerRepeat(player, kDefaultRepeatDelay, kDefaultRepeatInterval);
        ResetVibration(player);
    }
    if (player < pointerCount_) std::memset(&pointers_[player], 0, sizeof(PointerRecord));
}

void InputPfInterface::Vibrate(uint32_t player, uint16_t frames) {
    SetVibration(player, 0, frames, kWeakMotorStrength);
    SetVibration(player, 1, frames, kStrongMotorStrength);
}

void InputPfInterface::SetVibration(uint32_t player, uint32_t motor, uint16_t frames, uint8_t strength) {
    if (player >= playerCount_ || motor > 1) return;
    players_[player].vibrationFrames[motor] = frames;
    players_[player].vibrationStrength[motor] = strength;
}

void InputPfInterface::ResetVibration(uint32_t player) {
    rk::hid::Gamepad* pad = GetGamepadByPort(player);
    if (pad == nullptr || player >= playerCount_) return;
    PlayerRecord& record = players_[player];
    record.vibrationFrames[0] = record.vibrationFrames[1] = 0;
    record.vibrationStrength[0] = record.vibrationStrength[1] = 0;
    if (rk::hid::VibrationController* controller = pad->GetVibrationController()) controller->StopAll(true);
}

void InputPfInterface::StopAllPadVibrations() { rk::hid::StopAllPadVibrations(true); }

void InputPfInterface::PauseAllPadVibrations(bool paused) { rk::hid::PauseAllPadVibrations(paused); }

bool InputPfInterface::IsHold(uint32_t player, uint32_t mask) const { return (GetHold(player) & mask) != 0; }
bool InputPfInterface::IsTrigger(uint32_t player, uint32_t mask) const { return (GetTrigger(player) & mask) != 0; }
bool InputPfInterface::IsRepeat(uint32_t player, uint32_t mask) const { return (GetRepeat(player) & mask) != 0; }

bool InputPfInterface::IsAnyTrigger(uint32_t mask) const {
    for (uint32_t player = 0; player < playerCount_; ++player) {
        if ((players_[player].trigger & mask) != 0) return true;
    }
    return false;
}

uint32_t InputPfInterface::GetHold(uint32_t player) const { return player < playerCount_ ? players_[player].hold : 0; }
uint32_t InputPfInterface::GetTrigger(uint32_t player) const {
    return player < playerCount_ ? players_[player].trigger : 0;
}
uint32_t InputPfInterface::GetRelease(uint32_t player) const {
    if (player >= playerCount_) return 0;
    return players_[player].previousHold & ~players_[player].hold;
}
uint32_t InputPfInterface::GetRepeat(uint32_t player) const {
    return player < playerCount_ ? players_[player].repeat : 0;
}
uint8_t InputPfInterface::GetRepeatDelay(uint32_t player) const {
    return player < playerCount_ ? players_[player].repeatDelay : 0;
}
uint8_t InputPfInterface::GetRepeatInterval(uint32_t player) const {
    return player < playerCount_ ? players_[player].repeatInterval : 0;
}

bool InputPfInterface::MapPlayerToPad(uint32_t player, uint32_t /*padCount*/, uint32_t* pad, int32_t* subIndex) const {
    *pad = player;
    *subIndex = -1;
    return true;
}

void InputPfInterface::SamplePad(uint32_t player) {
    rk::hid::Gamepad* pad = GetGamepadByPort(player);
    if (pad == nullptr) return;
    buttonWord_ = 0;
    directionWord_ = 0;
    if (!IsWindowActive()) return;
    for (const PadBit& entry : kPadBits) {
        if (pad->GetAnalog(entry.code) > kAnalogThreshold) {
            buttonWord_ |= entry.bit;
            directionWord_ = static_cast<uint16_t>(directionWord_ | entry.source);
        }
    }
    RollRecord(&players_[player], buttonWord_, directionWord_);
    StepVibration(player, pad);
}

void InputPfInterface::StepVibration(uint32_t player, rk::hid::Gamepad* pad) {
    auto* motors = rk::hid::DeviceCast<rk::hid::Vibration>(pad->FindFeature(rk::hid::device_types::Vibration()));
    if (motors == nullptr) return;
    PlayerRecord& record = players_[player];
    float levels[rk::hid::Vibration::kLevelCount] = {};
    bool counting = false;
    for (uint32_t motor = 0; motor < 2; ++motor) {
        if (record.vibrationFrames[motor] == 0) continue;
        counting = true;
        --record.vibrationFrames[motor];
        levels[motor] = record.vibrationFrames[motor] == 0
                            ? 0.0f
                            : static_cast<float>(record.vibrationStrength[motor]) / kStrengthScale;
    }
    if (counting) motors->SetMotorLevels(levels);
}

void InputPfInterface::Update() {
    for (uint32_t player = 0; player < playerCount_; ++player) SamplePad(player);
    UpdateFrame();
}

void Initialize() {
    if (g_instance != nullptr) return;
    auto* instance = new InputPf(g_players, kMaxPlayers, g_pointers, kMaxPointers);
    g_instance = instance;
    instance->Initialize();
    instance->ResetAllPlayers();
}

void Terminate() {
    if (g_instance == nullptr) return;
    g_instance->Terminate();
    delete g_instance;
    g_instance = nullptr;
}

bool IsInitialized() { return g_instance != nullptr; }

void Update() {
    if (g_instance != nullptr) g_instance->Update();
}

InputPfInterface* GetInstance() { return g_instance; }

bool IsHold(uint32_t player, uint32_t mask) { return g_instance->IsHold(player, mask); }
bool IsTrigger(uint32_t player, uint32_t mask) { return g_instance->IsTrigger(player, mask); }
bool IsRepeat(uint32_t player, uint32_t mask) { return g_instance->IsRepeat(player, mask); }
bool IsAnyTrigger(uint32_t mask) { return g_instance->IsAnyTrigger(mask); }
uint32_t GetHold(uint32_t player) { return g_instance->GetHold(player); }
uint32_t GetTrigger(uint32_t player) { return g_instance->GetTrigger(player); }
uint32_t GetRepeat(uint32_t player) { return g_instance->GetRepeat(player); }
void ClearPlayerState(uint32_t player) { g_instance->ClearPlayerState(player); }
void ClearAllPlayerStates() { g_instance->ClearAllPlayerStates(); }
void ResetRepeatParams(uint32_t player) {
    g_instance->SetPlayerRepeat(player, kDefaultRepeatDelay, kDefaultRepeatInterval);
}
uint8_t IsPadConnectedRaw(uint32_t pad) { return g_instance->IsPadConnected(pad); }
bool IsPadConnected(uint32_t pad) { return g_instance->IsPadConnectedBool(pad); }
void Vibrate(uint32_t player, uint16_t frames) { g_instance->Vibrate(player, frames); }
void SetVibration(uint32_t player, uint32_t motor, uint16_t frames, uint8_t strength) {
    g_instance->SetVibration(player, motor, frames, strength);
}
void SetInputMode(uint32_t mode) { g_instance->SetInputMode(mode); }
void SetMouseOwnerPlayer(uint32_t player) { g_instance->SetMouseOwnerPlayer(player); }
void AddInputListener(InputListener* listener) {
    if (g_instance != nullptr) g_instance->AddInputListener(listener);
}
void RemoveInputListener(InputListener* listener) {
    if (g_instance != nullptr) g_instance->RemoveInputListener(listener);
}
bool IsDecideOnRightButton() { return g_instance == nullptr || g_instance->IsDecideOnRightButton(); }
bool IsKeyboardOnly() { return g_instance != nullptr && g_instance->IsKeyboardOnly(); }
bool GetLastInputDevice() { return g_instance != nullptr && g_instance->GetLastInputDevice(); }
bool IsMouseActive() { return g_instance != nullptr && g_instance->IsMouseActive(); }
bool IsPlayerUsingKeyboard(int32_t player) {
    return g_instance != nullptr && g_instance->IsPlayerUsingKeyboard(player);
}
bool MapPlayerToPad(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex) {
    if (pad == nullptr || subIndex == nullptr) return false;
    if (g_instance != nullptr) return g_instance->MapPlayerToPad(player, padCount, pad, subIndex);
    *pad = player;
    *subIndex = -1;
    return player == 0;
}
uint8_t GetFirstAssignedKey(uint32_t action) {
    return g_instance != nullptr ? g_instance->GetFirstAssignedKey(action) : 0;
}
int32_t GetKeyboardLanguage() { return g_instance != nullptr ? g_instance->GetKeyboardLanguage() : 8; }
bool GetKeyAssignLabel(std::string* out, uint32_t action, uint32_t slot, uint32_t set) {
    return g_instance != nullptr && g_instance->GetKeyAssignLabel(out, action, slot, set);
}
bool GetFixedKeyName(std::string* out, uint32_t index) {
    return g_instance != nullptr && g_instance->GetFixedKeyName(out, index);
}
void ApplyMenuShortcut(uint32_t id) {
    if (g_instance != nullptr) g_instance->ApplyMenuShortcut(id);
}
void ApplyKeyFlags(uint32_t code) {
    ApplyMenuShortcut(code);
}
void AddMenuShortcut(uint32_t id) {
    if (g_instance != nullptr) g_instance->AddMenuShortcut(id);
}
void ClearMenuShortcuts() {
    if (g_instance != nullptr) g_instance->ClearMenuShortcuts();
}
uint32_t GetArrowPressCount(uint32_t player) { return InputPf::GetPlatformInstance()->GetArrowPressCount(player); }
uint32_t GetDirectionBits(uint32_t player) { return InputPf::GetPlatformInstance()->GetDirectionBits(player); }
uint32_t GetCurrentPointer() { return 0; }

void GetPointerPosition(float* x, float* y) {
    *x = g_pointers[GetCurrentPointer()].x;
    *y = g_pointers[GetCurrentPointer()].y;
}
int32_t GetPointerX() { return static_cast<int32_t>(g_pointers[GetCurrentPointer()].x); }
int32_t GetPointerY() { return static_cast<int32_t>(g_pointers[GetCurrentPointer()].y); }

bool IsPointerInRect(float x, float y, float width, float height) {
    const PointerRecord& pointer = g_pointers[GetCurrentPointer()];
    return pointer.x >= x && pointer.x <= x + width && pointer.y >= y && pointer.y <= y + height;
}

rk::hid::Gamepad* GetGamepadByPort(uint32_t port) {
    rk::hid::DeviceManager* devices = Devices();
    return devices != nullptr ? devices->GetGamepadByPort(port) : nullptr;
}

uint32_t GetUserCountPlusOne() {
    uint32_t count = 1;
    for (uint32_t port = 0; port < kMaxPlayers; ++port) {
        const rk::hid::Gamepad* pad = GetGamepadByPort(port);
        if (pad != nullptr && pad->IsConnected()) ++count;
    }
    return count;
}

void InstallLayer() {
    static const InputLayer::Hooks kHooks{&Initialize, &Update, &Terminate};
    InputLayer::Install(&kHooks);
}

}  // namespace Input
