#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/input/input_backend.h"
#include "platform/input/key_tap_latch.h"

namespace platform::input {

// Devices set by hand or by a script, for tests and headless runs. A pad script hands one
// state to its slot per Update; when it ends the pad stays connected with nothing held. As a
// real keyboard, a key set down and up again between two Updates reads down for one frame.
class VirtualInputBackend final : public InputBackend {
public:
    VirtualInputBackend();

    void Update() override;
    bool ConsumeDeviceChange() override;

    PadResult GetPadState(uint32_t slot, PadState* state) override;
    void SetPadRumble(uint32_t slot, uint16_t lowFrequency, uint16_t highFrequency) override;
    uint32_t EnumeratePadIds(uint32_t* ids, uint32_t capacity) override;
    uint32_t EnumerateJoysticks(JoystickInfo* infos, uint32_t capacity) override;
    bool ReadJoystick(uint64_t instanceId, JoystickState* state) override;
    bool HasJoystickForceFeedback(uint64_t instanceId) override;
    void SetJoystickForce(uint64_t instanceId, uint16_t lowFrequency, uint16_t highFrequency) override;
    bool ReadKeyboard(uint8_t states[kKeyCount]) override;
    bool GetKeyName(uint32_t key, char* name, size_t size) override;
    uint16_t GetKeyboardLanguageId() override { return languageId_; }
    bool ReadMouse(MouseState* state) override;
    uint32_t GetMouseButtons() override { return mouseButtons_; }
    bool GetCursorPos(CursorPoint* point) override;
    void SetCursorPos(int32_t x, int32_t y) override;

    // Pads. Connecting or disconnecting counts as a device change.
    void ConnectPad(uint32_t slot, uint16_t vendorId = 0x045E, uint16_t productId = 0x028E);
    void DisconnectPad(uint32_t slot);
    void SetPadState(uint32_t slot, const PadState& state);
    // The slot answers an error (no state this frame) until set otherwise.
    void SetPadFailing(uint32_t slot, bool failing);
    void PlayPadScript(uint32_t slot, std::vector<PadState> frames);
    [[nodiscard]] bool IsPadScriptDone(uint32_t slot) const;
    struct Rumble {
        uint16_t lowFrequency = 0;
        uint16_t highFrequency = 0;
        uint32_t sends = 0;
    };
    [[nodiscard]] const Rumble& GetRumble(uint32_t slot) const { return pads_[slot % kPadSlotCount].rumble; }

    // Joysticks that the slots do not serve.
    void AttachJoystick(const JoystickInfo& info, bool forceFeedback = false);
    void DetachJoystick(uint64_t instanceId);
    void SetJoystickState(uint64_t instanceId, const JoystickState& state);
    // The force last sent to a joystick (all zero for one that is not attached).
    [[nodiscard]] Rumble GetJoystickForce(uint64_t instanceId) const;

    void SetKey(uint32_t key, bool down);
    void ReleaseAllKeys() { keys_.fill(0); }
    void SetKeyboardReadable(bool readable) { keyboardReadable_ = readable; }
    void SetKeyboardLanguageId(uint16_t id) { languageId_ = id; }

    void SetMouseButton(uint32_t button, bool down);
    void MoveMouse(int32_t dx, int32_t dy);
    [[nodiscard]] CursorPoint GetCursor() const { return cursor_; }

private:
    struct VirtualPad {
        bool connected = false;
        bool failing = false;
        uint16_t vendorId = 0;
        uint16_t productId = 0;
        PadState state;
        std::deque<PadState> script;
        bool scriptRunning = false;
        Rumble rumble;
    };
    struct VirtualJoystick {
        JoystickInfo info;
        JoystickState state;
        bool forceFeedback = false;
        Rumble force;
    };

    std::array<VirtualPad, kPadSlotCount> pads_;
    std::vector<VirtualJoystick> joysticks_;
    std::array<uint8_t, kKeyCount> keys_{};
    KeyTapLatch taps_;
    bool keyboardReadable_ = true;
    uint16_t languageId_ = 0x0409;
    uint32_t mouseButtons_ = 0;
    int32_t pendingMoveX_ = 0;
    int32_t pendingMoveY_ = 0;
    CursorPoint cursor_;
    bool deviceChanged_ = false;
};

}  // namespace platform::input
