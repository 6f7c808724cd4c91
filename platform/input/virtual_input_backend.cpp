#include "platform/input/virtual_input_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::input {
namespace {

constexpr uint8_t kDown = 0x80;

// English names of the common keys, as a layout would give them.
struct KeyName {
    uint8_t key;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {1, "Esc"},      {2, "1"},        {3, "2"},      {4, "3"},       {5, "4"},        {6, "5"},
    {7, "6"},        {8, "7"},        {9, "8"},      {10, "9"},      {11, "0"},       {14, "Backspace"},
    {15, "Tab"},     {16, "Q"},       {17, "W"},     {18, "E"},      {19, "R"},       {20, "T"},
    {21, "Y"},       {22, "U"},       {23, "I"},     {24, "O"},      {25, "P"},       {28, "Enter"},
    {29, "Ctrl"},    {30, "A"},       {31, "S"},     {32, "D"},      {33, "F"},       {34, "G"},
    {35, "H"},       {36, "J"},       {37, "K"},     {38, "L"},      {42, "Shift"},   {44, "Z"},
    {45, "X"},       {46, "C"},       {47, "V"},     {48, "B"},      {49, "N"},       {50, "M"},
    {54, "Right Shift"}, {56, "Alt"}, {57, "Space"}, {59, "F1"},     {60, "F2"},      {71, "Num 7"},
    {72, "Num 8"},   {73, "Num 9"},   {75, "Num 4"}, {76, "Num 5"},  {77, "Num 6"},   {79, "Num 1"},
    {80, "Num 2"},   {81, "Num 3"},   {82, "Num 0"}, {156, "Num Enter"}, {157, "Right Ctrl"},
    {200, "Up"},     {203, "Left"},   {205, "Right"}, {208, "Down"},
};

}  // namespace

VirtualInputBackend::VirtualInputBackend() = default;

void VirtualInputBackend::Update() {
    taps_.StartFrame();
    for (VirtualPad& pad : pads_) {
        if (!pad.script.empty()) {
            pad.state = pad.script.front();
            pad.script.pop_front();
            pad.scriptRunning = true;
        } else if (pad.scriptRunning) {
            pad.state = {};
            pad.scriptRunning = false;
        }
    }
}

bool VirtualInputBackend::ConsumeDeviceChange() {
    const bool changed = deviceChanged_;
    deviceChanged_ = false;
    return changed;
}

PadResult VirtualInputBackend::GetPadState(uint32_t slot, PadState* state) {
    if (slot >= kPadSlotCount) return PadResult::kNotConnected;
    const VirtualPad& pad = pads_[slot];
    if (pad.failing) return PadResult::kError;
    if (!pad.connected) return PadResult::kNotConnected;
    *state = pad.state;
    return PadResult::kOk;
}

void VirtualInputBackend::SetPadRumble(uint32_t slot, uint16_t lowFrequency, uint16_t highFrequency) {
    if (slot >= kPadSlotCount) return;
    Rumble& rumble = pads_[slot].rumble;
    rumble.lowFrequency = lowFrequency;
    rumble.highFrequency = highFrequency;
    ++rumble.sends;
}

uint32_t VirtualInputBackend::EnumeratePadIds(uint32_t* ids, uint32_t capacity) {
    uint32_t count = 0;
    for (const VirtualPad& pad : pads_) {
        if (!pad.connected || count >= capacity) continue;
        ids[count++] = (static_cast<uint32_t>(pad.productId) << 16) | pad.vendorId;
    }
    return count;
}

uint32_t VirtualInputBackend::EnumerateJoysticks(JoystickInfo* infos, uint32_t capacity) {
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < kPadSlotCount && count < capacity; ++slot) {
        const VirtualPad& pad = pads_[slot];
        if (!pad.connected) continue;
        JoystickInfo& info = infos[count++];
        info = {};
        info.instanceId = 0x100 + slot;
        info.vendorId = pad.vendorId;
        info.productId = pad.productId;
        std::snprintf(info.name, sizeof(info.name), "Virtual Pad %u", slot);
    }
    for (const VirtualJoystick& stick : joysticks_) {
        if (count >= capacity) break;
        infos[count++] = stick.info;
    }
    return count;
}

bool VirtualInputBackend::ReadJoystick(uint64_t instanceId, JoystickState* state) {
    for (const VirtualJoystick& stick : joysticks_) {
        if (stick.info.instanceId == instanceId) {
            *state = stick.state;
            return true;
        }
    }
    return false;
}

bool VirtualInputBackend::ReadKeyboard(uint8_t states[kKeyCount]) {
    if (!keyboardReadable_) return false;
    std::memcpy(states, keys_.data(), kKeyCount);
    taps_.MarkPressedKeys(states);
    return true;
}

bool VirtualInputBackend::GetKeyName(uint32_t key, char* name, size_t size) {
    if (size == 0) return false;
    for (const KeyName& entry : kKeyNames) {
        if (entry.key == key) {
            std::snprintf(name, size, "%s", entry.name);
            return true;
        }
    }
    return false;
}

bool VirtualInputBackend::ReadMouse(MouseState* state) {
    state->buttons = mouseButtons_;
    state->moveX = pendingMoveX_;
    state->moveY = pendingMoveY_;
    pendingMoveX_ = 0;
    pendingMoveY_ = 0;
    return true;
}

bool VirtualInputBackend::GetCursorPos(CursorPoint* point) {
    *point = cursor_;
    return true;
}

void VirtualInputBackend::SetCursorPos(int32_t x, int32_t y) { cursor_ = {x, y}; }

void VirtualInputBackend::ConnectPad(uint32_t slot, uint16_t vendorId, uint16_t productId) {
    if (slot >= kPadSlotCount) return;
    VirtualPad& pad = pads_[slot];
    pad.connected = true;
    pad.vendorId = vendorId;
    pad.productId = productId;
    deviceChanged_ = true;
}

void VirtualInputBackend::DisconnectPad(uint32_t slot) {
    if (slot >= kPadSlotCount) return;
    pads_[slot].connected = false;
    pads_[slot].state = {};
    pads_[slot].script.clear();
    deviceChanged_ = true;
}

void VirtualInputBackend::SetPadState(uint32_t slot, const PadState& state) {
    if (slot < kPadSlotCount) pads_[slot].state = state;
}

void VirtualInputBackend::SetPadFailing(uint32_t slot, bool failing) {
    if (slot < kPadSlotCount) pads_[slot].failing = failing;
}

void VirtualInputBackend::PlayPadScript(uint32_t slot, std::vector<PadState> frames) {
    if (slot >= kPadSlotCount) return;
    pads_[slot].script.assign(frames.begin(), frames.end());
}

bool VirtualInputBackend::IsPadScriptDone(uint32_t slot) const {
    return slot >= kPadSlotCount || pads_[slot].script.empty();
}

void VirtualInputBackend::AttachJoystick(const JoystickInfo& info, bool forceFeedback) {
    joysticks_.push_back({info, JoystickState{}, forceFeedback, Rumble{}});
    deviceChanged_ = true;
}

void VirtualInputBackend::DetachJoystick(uint64_t instanceId) {
    const auto gone = std::remove_if(joysticks_.begin(), joysticks_.end(),
                                     [&](const VirtualJoystick& s) { return s.info.instanceId == instanceId; });
    if (gone != joysticks_.end()) {
        joysticks_.erase(gone, joysticks_.end());
        deviceChanged_ = true;
    }
}

bool VirtualInputBackend::HasJoystickForceFeedback(uint64_t instanceId) {
    for (const VirtualJoystick& stick : joysticks_) {
        if (stick.info.instanceId == instanceId) return stick.forceFeedback;
    }
    return false;
}

void VirtualInputBackend::SetJoystickForce(uint64_t instanceId, uint16_t lowFrequency, uint16_t highFrequency) {
    for (VirtualJoystick& stick : joysticks_) {
        if (stick.info.instanceId != instanceId || !stick.forceFeedback) continue;
        stick.force.lowFrequency = lowFrequency;
        stick.force.highFrequency = highFrequency;
        ++stick.force.sends;
    }
}

VirtualInputBackend::Rumble VirtualInputBackend::GetJoystickForce(uint64_t instanceId) const {
    for (const VirtualJoystick& stick : joysticks_) {
        if (stick.info.instanceId == instanceId) return stick.force;
    }
    return {};
}

void VirtualInputBackend::SetJoystickState(uint64_t instanceId, const JoystickState& state) {
    for (VirtualJoystick& stick : joysticks_) {
        if (stick.info.instanceId == instanceId) stick.state = state;
    }
}

void VirtualInputBackend::SetKey(uint32_t key, bool down) {
    if (key >= kKeyCount) return;
    if (down && keys_[key] == 0) taps_.NoteKeyDown(key);
    keys_[key] = down ? kDown : 0;
}

void VirtualInputBackend::SetMouseButton(uint32_t button, bool down) {
    if (button >= 32) return;
    if (down) mouseButtons_ |= 1u << button;
    else mouseButtons_ &= ~(1u << button);
}

void VirtualInputBackend::MoveMouse(int32_t dx, int32_t dy) {
    cursor_.x += dx;
    cursor_.y += dy;
    pendingMoveX_ += dx;
    pendingMoveY_ += dy;
}

}  // namespace platform::input
