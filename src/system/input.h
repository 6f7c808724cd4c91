#pragma once
#include <cstdint>
#include <string>

namespace rk::hid {
class Gamepad;
}

// The application's input: per player, 32-bit button words (held, pressed, repeating,
// released) in one bit layout whatever the device, pad vibration by frame counts and the
// pointer position. Menus, screens and matches read these words, never the devices.
namespace Input {

// Out-of-game button bits.
namespace button {
inline constexpr uint32_t kDecide = 0x1;
inline constexpr uint32_t kCancel = 0x2;
inline constexpr uint32_t kStart = 0x8;
inline constexpr uint32_t kRight = 0x10;
inline constexpr uint32_t kLeft = 0x20;
inline constexpr uint32_t kUp = 0x40;
inline constexpr uint32_t kDown = 0x80;
inline constexpr uint32_t kDirections = 0xF0;
inline constexpr uint32_t kRightShoulder = 0x100;
inline constexpr uint32_t kLeftShoulder = 0x200;
inline constexpr uint32_t kFaceTop = 0x400;
inline constexpr uint32_t kFaceLeft = 0x800;
inline constexpr uint32_t kMouseDecide = 0x2000;
inline constexpr uint32_t kLeftTrigger = 0x4000;
inline constexpr uint32_t kRightTrigger = 0x8000;
inline constexpr uint32_t kLeftStickPress = 0x10000;
inline constexpr uint32_t kRightStickPress = 0x20000;
inline constexpr uint32_t kRightStickRight = 0x100000;
inline constexpr uint32_t kRightStickLeft = 0x200000;
inline constexpr uint32_t kRightStickUp = 0x400000;
inline constexpr uint32_t kRightStickDown = 0x800000;
}  // namespace button

// Where a direction came from.
inline constexpr uint32_t kSourceDpad = 1;
inline constexpr uint32_t kSourceLeftStick = 2;
inline constexpr uint32_t kSourceRightStick = 4;

inline constexpr uint32_t kMaxPlayers = 4;
inline constexpr uint32_t kRepeatCounterCount = 24;
inline constexpr uint8_t kDefaultRepeatDelay = 12;
inline constexpr uint8_t kDefaultRepeatInterval = 4;

struct PlayerRecord {
    uint32_t hold;
    uint32_t repeat;
    uint32_t trigger;
    uint32_t previousHold;
    uint32_t previousRepeat;
    uint32_t previousTrigger;
    uint8_t repeatDelay;
    uint8_t repeatInterval;
    // Count in the low 14 bits; kRepeatFired once the first firing happened.
    uint16_t repeatCounters[kRepeatCounterCount];
    uint16_t vibrationFrames[2];
    uint8_t vibrationStrength[2];
    uint32_t directionSource;
};

struct PointerRecord {
    float x;  // pixels of the 1920 x 1080 virtual screen
    float y;
    uint16_t pressed;
};

inline constexpr uint16_t kRepeatFired = 0x4000;
inline constexpr uint16_t kRepeatCountMask = 0x3FFF;

// Rolls a record one frame forward with this frame's word: edges, previous words and the
// repeat counters.
void RollRecord(PlayerRecord* record, uint32_t word, uint32_t directionSource);

// A change of the device the user touched last. Kinds: 0 a pad, 1 the keyboard or mouse; a
// change of the keyboard's language is told with both kinds 1, since its key names change.
struct InputDeviceEvent {
    uint32_t previousKind;
    uint32_t kind;
    // The player whose device changed; the menus follow player 0.
    uint32_t player;
};

// Hears the input layer's device changes, from its registration to its removal.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnInputEvent(const InputDeviceEvent& event) = 0;
};

class InputPfInterface {
public:
    InputPfInterface(PlayerRecord* players, uint32_t playerCount, PointerRecord* pointers, uint32_t pointerCount);
    virtual ~InputPfInterface() = default;
    InputPfInterface(const InputPfInterface&) = delete;
    InputPfInterface& operator=(const InputPfInterface&) = delete;

    virtual void Initialize() = 0;
    virtual void Terminate() = 0;
    virtual void ResetPlayer(uint32_t player) = 0;
    virtual void ClearPlayerState(uint32_t player);
    virtual void SetRepeatParams(PlayerRecord* record, uint8_t delay, uint8_t interval);
    virtual void SetPlayerRepeat(uint32_t player, uint8_t delay, uint8_t interval);
    virtual void UpdateFrame() = 0;
    virtual void ResetAllPlayers();
    virtual void ClearAllPlayerStates();
    virtual void AddInputListener(InputListener* /*listener*/) {}
    virtual void RemoveInputListener(InputListener* /*listener*/) {}
    [[nodiscard]] virtual uint32_t GetConnectedPadCount() const = 0;
    [[nodiscard]] virtual uint8_t IsPadConnected(uint32_t pad) const = 0;
    [[nodiscard]] virtual bool IsPadConnectedBool(uint32_t pad) const { return IsPadConnected(pad) != 0; }
    virtual void Vibrate(uint32_t player, uint16_t frames);
    virtual void SetVibration(uint32_t player, uint32_t motor, uint16_t frames, uint8_t strength);
    virtual void ResetVibration(uint32_t player);
    virtual void StopAllPadVibrations();
    virtual void PauseAllPadVibrations(bool paused);
    virtual void SetInputMode(uint32_t /*mode*/) {}
    [[nodiscard]] virtual uint32_t GetUnnamedQuery() const { return 0; }
    [[nodiscard]] virtual bool IsHold(uint32_t player, uint32_t mask) const;
    [[nodiscard]] virtual bool IsTrigger(uint32_t player, uint32_t mask) const;
    [[nodiscard]] virtual bool IsAnyTrigger(uint32_t mask) const;
    [[nodiscard]] virtual bool IsRepeat(uint32_t player, uint32_t mask) const;
    [[nodiscard]] virtual uint32_t GetHold(uint32_t player) const;
    [[nodiscard]] virtual uint32_t GetTrigger(uint32_t player) const;
    [[nodiscard]] virtual uint32_t GetRelease(uint32_t player) const;
    [[nodiscard]] virtual uint32_t GetRepeat(uint32_t player) const;
    [[nodiscard]] virtual uint8_t GetRepeatDelay(uint32_t player) const;
    [[nodiscard]] virtual uint8_t GetRepeatInterval(uint32_t player) const;
    [[nodiscard]] virtual bool IsDecideOnRightButton() const { return true; }
    virtual void SetLastInputDevice(uint8_t /*device*/) {}
    [[nodiscard]] virtual bool GetLastInputDevice() const { return false; }
    [[nodiscard]] virtual bool IsKeyboardOnly() const { return false; }
    [[nodiscard]] virtual bool IsPlayerUsingKeyboard(int32_t /*player*/) const { return false; }
    [[nodiscard]] virtual int32_t GetKeyboardLanguage() const { return 8; }
    virtual bool GetKeyAssignLabel(std::string* /*out*/, uint32_t /*action*/, uint32_t /*slot*/, uint32_t /*set*/) {
        return false;
    }
    virtual bool GetFixedKeyName(std::string* /*out*/, uint32_t /*index*/) { return false; }
    [[nodiscard]] virtual uint8_t GetFirstAssignedKey(uint32_t /*action*/) const { return 0; }
    virtual void ApplyMenuShortcut(uint32_t /*id*/) {}
    virtual void AddMenuShortcut(uint32_t /*id*/) {}
    virtual void ClearMenuShortcuts() {}
    [[nodiscard]] virtual bool IsMouseActive() const { return false; }
    virtual bool MapPlayerToPad(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex) const;
    [[nodiscard]] virtual bool IsPadAssignMode() const { return false; }
    // Whether a player slot may take a new person: outside pad assignment only slot 0,
    // inside it a slot without a pad.
    [[nodiscard]] virtual bool IsPlayerFree(uint32_t player) const { return player == 0; }
    virtual void SetCursorFollowsAnyKeyboardPlayer(uint8_t /*flag*/) {}
    virtual void SetMouseOwnerPlayer(uint32_t /*player*/) {}
    [[nodiscard]] virtual bool IsWindowActive() const { return true; }

    // Samples the pads into the player records, then runs UpdateFrame.
    void Update();

    [[nodiscard]] uint32_t GetPlayerCount() const { return playerCount_; }
    [[nodiscard]] uint32_t GetRequestedPlayerCount() const { return requestedPlayers_; }
    [[nodiscard]] const PlayerRecord& GetPlayerRecord(uint32_t player) const { return players_[player]; }
    [[nodiscard]] PointerRecord* GetPointers() const { return pointers_; }
    [[nodiscard]] uint32_t GetPointerCount() const { return pointerCount_; }

protected:
    [[nodiscard]] PlayerRecord* PlayerRecords() const { return players_; }
    void ResetPlayerRecord(uint32_t player);
    static constexpr float kAnalogThreshold = 0.5f;

private:
    void SamplePad(uint32_t player);
    void StepVibration(uint32_t player, rk::hid::Gamepad* pad);

    PlayerRecord* players_;
    PointerRecord* pointers_;
    uint32_t playerCount_;
    uint32_t pointerCount_;
    uint32_t requestedPlayers_;
    uint32_t requestedPointers_;
    uint16_t directionWord_ = 0;
    uint32_t buttonWord_ = 0;
};

// The process's instance.
void Initialize();
void Terminate();
[[nodiscard]] bool IsInitialized();
void Update();
[[nodiscard]] InputPfInterface* GetInstance();

bool IsHold(uint32_t player, uint32_t mask);
bool IsTrigger(uint32_t player, uint32_t mask);
bool IsRepeat(uint32_t player, uint32_t mask);
bool IsAnyTrigger(uint32_t mask);
// The menus' names for the two tests they move and decide on: a masked button newly pressed
// this frame, and a masked button pressed now or auto-repeating.
inline bool IsNewlyPressed(uint32_t player, uint32_t mask) { return IsTrigger(player, mask); }
inline bool IsPressedOrRepeated(uint32_t player, uint32_t mask) { return IsRepeat(player, mask); }
uint32_t GetHold(uint32_t player);
uint32_t GetTrigger(uint32_t player);
uint32_t GetRepeat(uint32_t player);
void ClearPlayerState(uint32_t player);
void ClearAllPlayerStates();
void ResetRepeatParams(uint32_t player);
uint8_t IsPadConnectedRaw(uint32_t pad);
bool IsPadConnected(uint32_t pad);
void Vibrate(uint32_t player, uint16_t frames);
void SetVibration(uint32_t player, uint32_t motor, uint16_t frames, uint8_t strength);
void SetInputMode(uint32_t mode);
void SetMouseOwnerPlayer(uint32_t player);
// Safe without the instance: nothing is registered, and nothing is there to remove.
void AddInputListener(InputListener* listener);
void RemoveInputListener(InputListener* listener);
bool IsDecideOnRightButton();
bool IsKeyboardOnly();
bool GetLastInputDevice();
bool IsMouseActive();
bool IsPlayerUsingKeyboard(int32_t player);
// Which pad a player's input reads and whether that player has the keyboard and mouse; safe
// without the instance, where the pad is the player and only player 0 has them.
bool MapPlayerToPad(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex);
uint8_t GetFirstAssignedKey(uint32_t action);
int32_t GetKeyboardLanguage();
bool GetKeyAssignLabel(std::string* out, uint32_t action, uint32_t slot, uint32_t set);
bool GetFixedKeyName(std::string* out, uint32_t index);
// The menus' name for the text of a keyboard glyph: the fixed key of that number.
inline bool GetKeyAssignGlyph(std::string* out, uint32_t glyph) { return GetFixedKeyName(out, glyph); }
void ApplyMenuShortcut(uint32_t id);
// A button code a screen hands over (a tap on a footer button) as if its key were pressed.
void ApplyKeyFlags(uint32_t code);
void AddMenuShortcut(uint32_t id);
void ClearMenuShortcuts();
uint32_t GetArrowPressCount(uint32_t player);
uint32_t GetDirectionBits(uint32_t player);
uint32_t GetCurrentPointer();
void GetPointerPosition(float* x, float* y);
int32_t GetPointerX();
int32_t GetPointerY();
bool IsPointerInRect(float x, float y, float width, float height);
rk::hid::Gamepad* GetGamepadByPort(uint32_t port);
uint32_t GetUserCountPlusOne();

// Hands the legacy layer the entry points above.
void InstallLayer();

}  // namespace Input
