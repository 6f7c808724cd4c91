#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/message/message.h"
#include "engine/framework/input/pointer_block.h"
#include "engine/framework/run/framework_listener.h"
#include "src/network/platform/input_config.h"
#include "src/system/input.h"
#include "src/system/user_entry_manager.h"

namespace app::rfl {
struct InputParam;
}

namespace app::input {

// Sent to game-object layers 3, 4 and 5 when the device the user touched last changes
// (0 pad, 1 keyboard or mouse).
class MsgChangeLastInputDevice final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 8542;
    explicit MsgChangeLastInputDevice(uint32_t device) : Message(kId), device_(device) {}
    [[nodiscard]] uint32_t GetDevice() const { return device_; }

private:
    uint32_t device_;
};

}  // namespace app::input

namespace Input {

// The input of this platform: pads through the interface's sampling, the keyboard by
// classic key number, the mouse, a merged player-0 record, player-to-pad assignment, the
// last-used device and the key sets that turn keys into the match operation byte.
class InputPf final : public InputPfInterface, public rk::fw::FrameworkNotificationListener {
public:
    static constexpr uint32_t kKeyboardPlayer = 99;
    static constexpr uint32_t kKeySetCount = 3;
    static constexpr uint32_t kActionCount = 11;
    static constexpr uint32_t kKeysPerAction = 3;
    static constexpr uint32_t kFirstMousePseudoKey = 242;
    static constexpr uint32_t kMouseButtonCount = 5;
    static constexpr uint32_t kFixedKeyCount = 22;
    static constexpr uint32_t kShortcutCount = 45;
    static constexpr uint32_t kLanguageOther = 8;
    // Pointer blocks: while the window is inactive; while pads or the keyboard alone are in
    // use; and one nothing holds yet.
    static constexpr uint32_t kBlockInactiveWindow = 0;
    static constexpr uint32_t kBlockNoPointerUse = 1;
    static constexpr uint32_t kPointerBlockCount = 3;

    InputPf(PlayerRecord* players, uint32_t playerCount, PointerRecord* pointers, uint32_t pointerCount);
    ~InputPf() override;

    void Initialize() override;
    void Terminate() override;
    void ResetPlayer(uint32_t player) override;
    void UpdateFrame() override;
    [[nodiscard]] uint32_t GetConnectedPadCount() const override;
    [[nodiscard]] uint8_t IsPadConnected(uint32_t pad) const override;
    void Vibrate(uint32_t player, uint16_t frames) override;
    void SetInputMode(uint32_t mode) override;
    [[nodiscard]] uint32_t GetUnnamedQuery() const override { return 0xFFFFFFFFu; }
    [[nodiscard]] bool IsHold(uint32_t player, uint32_t mask) const override;
    [[nodiscard]] bool IsTrigger(uint32_t player, uint32_t mask) const override;
    [[nodiscard]] bool IsAnyTrigger(uint32_t mask) const override;
    [[nodiscard]] bool IsRepeat(uint32_t player, uint32_t mask) const override;
    [[nodiscard]] uint32_t GetHold(uint32_t player) const override;
    [[nodiscard]] uint32_t GetTrigger(uint32_t player) const override;
    [[nodiscard]] uint32_t GetRelease(uint32_t player) const override;
    [[nodiscard]] uint32_t GetRepeat(uint32_t player) const override;
    [[nodiscard]] uint8_t GetRepeatDelay(uint32_t player) const override;
    [[nodiscard]] uint8_t GetRepeatInterval(uint32_t player) const override;
    [[nodiscard]] bool IsDecideOnRightButton() const override { return false; }
    void SetLastInputDevice(uint8_t device) override;
    [[nodiscard]] bool GetLastInputDevice() const override { return lastInputDevice_ != 0; }
    [[nodiscard]] bool IsKeyboardOnly() const override { return keyboardOnly_ != 0; }
    [[nodiscard]] bool IsPlayerUsingKeyboard(int32_t player) const override;
    [[nodiscard]] int32_t GetKeyboardLanguage() const override;
    bool GetKeyAssignLabel(std::string* out, uint32_t action, uint32_t slot, uint32_t set) override;
    bool GetFixedKeyName(std::string* out, uint32_t index) override;
    [[nodiscard]] uint8_t GetFirstAssignedKey(uint32_t action) const override;
    void ApplyMenuShortcut(uint32_t id) override;
    void AddMenuShortcut(uint32_t id) override;
    void ClearMenuShortcuts() override { shortcuts_.clear(); }
    // Listeners hear every change of the last-used device; each is kept once.
    void AddInputListener(InputListener* listener) override;
    void RemoveInputListener(InputListener* listener) override;
    [[nodiscard]] bool IsMouseActive() const override;
    bool MapPlayerToPad(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex) const override;
    [[nodiscard]] bool IsPadAssignMode() const override { return padAssignMode_ != 0; }
    void SetCursorFollowsAnyKeyboardPlayer(uint8_t flag) override { cursorFollowsAnyKeyboardPlayer_ = flag; }
    void SetMouseOwnerPlayer(uint32_t player) override { mouseOwnerPlayer_ = player; }
    [[nodiscard]] bool IsWindowActive() const override { return windowActive_ != 0; }
    [[nodiscard]] uint32_t GetInputMode() const { return inputMode_; }

    void OnPauseChanged(rk::fw::FrameworkContext* context, bool paused) override;

    // Direct functions.
    [[nodiscard]] bool IsKeyDown(uint32_t key) const;
    [[nodiscard]] bool IsKeyPressed(uint32_t key) const;
    [[nodiscard]] bool IsAnyKeyPressed() const;
    [[nodiscard]] uint8_t GetKeyboardOperation(uint32_t player) const;
    [[nodiscard]] uint32_t GetDirectionBits(uint32_t player) const;
    [[nodiscard]] uint32_t GetArrowPressCount(uint32_t player) const;
    [[nodiscard]] uint32_t IsTriggerDirect(uint32_t player, uint32_t mask) const;
    // Drops a pending mouse click and presses the given buttons until the next frame.
    void SetKeyFlags(uint32_t flags);
    bool ConsumeMouseDecide(bool clear);
    bool ConsumeMouseCancel(bool clear);
    [[nodiscard]] bool IsMouseInUse() const;
    [[nodiscard]] bool IsPlayerUnassigned(uint32_t player) const;
    [[nodiscard]] bool IsPlayerMappedTo(uint32_t player, uint32_t pad) const;
    void UnassignPlayer(uint32_t player);
    [[nodiscard]] bool IsPlayerFree(uint32_t player) const override;
    [[nodiscard]] uint8_t IsPadConnectedChecked(int32_t pad) const;
    void SetPadAssignMode(uint32_t mode, uint32_t keyboardPlayer);
    void SetPadAssignModeFromConfig(uint32_t mode);
    // The pad-assignment mode with the connected pads taken in order and no player on the
    // keyboard; mode 0 leaves it. Nothing without a platform input.
    static void SetPadAssignModeEx(InputPf* input, uint32_t mode);
    void SetWindowActive(bool active);
    void SetTextTarget(void* target, uint32_t value) {
        textTarget_ = target;
        textValue_ = value;
    }
    [[nodiscard]] uint32_t GetPlayerMapEntry(uint32_t player) const { return player < kMaxPlayers ? playerMap_[player] : 0; }

    // Key configuration.
    static void GetDefaultKeySet(uint8_t (&out)[Platform::kCustomKeyBytes], uint32_t index);
    void GetCustomKeySet(Platform::InputConfig* config) const;
    void ReloadKeyConfig();
    void AssignCustomKey(uint8_t key, uint32_t action, uint32_t slot);
    bool GetKeyName(uint32_t key, std::u16string* out) const;
    [[nodiscard]] uint32_t CaptureKey();
    [[nodiscard]] uint8_t GetKey(uint32_t set, uint32_t action, uint32_t slot) const {
        return keySets_[set][action][slot];
    }

    // Mouse.
    void SetMouseCursorRequest(int32_t x, int32_t y);
    void RequestCancel() { cancelRequest_ = 1; }
    [[nodiscard]] bool IsGameMouseEnabled() const { return gameMouseEnabled_ != 0; }
    // Screens that take the pointer turn the mouse step on while they are up.
    void SetMouseMoveEnabled(bool enabled) { gameMouseEnabled_ = enabled ? 1 : 0; }
    [[nodiscard]] uint32_t GetMoveThreshold() const { return static_cast<uint32_t>(moveThreshold_); }
    [[nodiscard]] int32_t GetWheelThreshold() const { return wheelThreshold_; }
    [[nodiscard]] int32_t GetLongPressThreshold() const { return longPressThreshold_; }
    [[nodiscard]] uint16_t GetMouseWord() const { return mouseWord_; }
    [[nodiscard]] uint16_t GetKeyboardWord() const { return keyboardWord_; }
    // The display's cursor, normalised to the render area (0.5, 0.5 at start).
    [[nodiscard]] float GetCursorX() const { return cursorX_; }
    [[nodiscard]] float GetCursorY() const { return cursorY_; }

    // The loaded input parameters (key names, mouse tuning); null while none is loaded.
    void SetInputParam(const app::rfl::InputParam* param) { inputParam_ = param; }

    [[nodiscard]] static InputPf* GetPlatformInstance();

    // The platform's users and the local user entries, made by Initialize and refreshed
    // every frame; null while the layer is not initialised.
    [[nodiscard]] UserIdManagerWin* GetUserIdManager() const { return userIds_.get(); }
    [[nodiscard]] UserEntryManager* GetUserEntryManager() const { return userEntries_.get(); }
    [[nodiscard]] bool IsPointerBlockHeld(uint32_t block) const {
        return block < kPointerBlockCount && pointerBlocks_[block] != nullptr;
    }

private:
    struct MouseButtonState {
        int32_t framesHeld = 0;
        uint8_t click = 0;
        uint8_t longPress = 0;
        uint8_t down = 0;
    };

    [[nodiscard]] const PlayerRecord* RecordView(uint32_t player) const;
    void ReadKeyboardState();
    void ReadKeyboardWord();
    void ReadMenuKeys();
    void ReadMatchKeys();
    [[nodiscard]] bool IsMatchKeyDown(uint8_t key) const;
    [[nodiscard]] bool IsPseudoKeyDown(uint8_t key) const;
    void UpdatePointer();
    void UpdateMouse();
    void UpdateLastInputDevice();
    void FollowConnectedPads(bool padActive);
    void ComputeMouseThresholds(const Platform::InputConfig& config);
    void Recentre();
    void HandCursorToDisplay(int32_t x, int32_t y);
    [[nodiscard]] bool IsDisplayCursorInside() const;
    void ReadCursor(int32_t* x, int32_t* y) const;
    [[nodiscard]] uint32_t ConfiguredKeySet() const;
    void HoldPointerBlock(uint32_t block, bool hold);
    // Tells the screens (by message) and the listeners that the device changed.
    void TellDeviceChange(uint8_t previous, uint8_t device);
    void ReleasePointerBlocks();

    uint8_t keySets_[kKeySetCount][kActionCount][kKeysPerAction] = {};
    uint8_t previousKeyboard_[256] = {};
    uint8_t keyboard_[256] = {};
    uint8_t padConnected_[kMaxPlayers] = {};
    uint8_t keyboardOnly_ = 0;
    uint8_t lastInputDevice_ = 0;
    // The keyboard was taken as the device in use only because no pad was connected: a pad
    // that arrives before any key or mouse use takes the place back.
    uint8_t keyboardForLackOfPad_ = 0;
    int32_t moveThreshold_ = 1;
    int32_t wheelThreshold_ = 1;
    int32_t wheelCounter_ = 0;
    int32_t longPressThreshold_ = 20;
    int32_t cursorRequestX_ = 0;
    int32_t cursorRequestY_ = 0;
    uint8_t cursorRequestPending_ = 0;
    uint32_t forcedButtons_ = 0;
    uint8_t cancelRequest_ = 0;
    uint8_t mouseDecide_ = 0;
    uint8_t mouseCancel_ = 0;
    uint8_t padAssignMode_ = 0;
    uint8_t keyboardAcquired_ = 0;
    uint32_t inputMode_ = 0;
    uint8_t windowActive_ = 1;
    uint8_t mouseMoved_ = 0;
    void* textTarget_ = nullptr;
    uint32_t textValue_ = 0;
    int32_t accumulatorX_ = 0;
    int32_t accumulatorY_ = 0;
    uint16_t mouseWord_ = 0;
    uint8_t keyboardOperation_ = 0;
    uint8_t keyboardActivity_ = 0;
    uint16_t keyboardWord_ = 0;
    PlayerRecord keyboardRecord_ = {};
    PlayerRecord combinedRecord_ = {};
    uint8_t gameMouseEnabled_ = 0;
    std::vector<uint32_t> shortcuts_;
    MouseButtonState mouseButtons_[kMouseButtonCount];
    uint8_t positiveWheelStep_ = 0;
    uint8_t negativeWheelStep_ = 0;
    int32_t keyboardLanguage_ = static_cast<int32_t>(kLanguageOther);
    int32_t captureBaselineX_ = 0;
    int32_t captureBaselineY_ = 0;
    int32_t lastCursorX_ = 0;
    int32_t lastCursorY_ = 0;
    uint8_t cursorFollowsAnyKeyboardPlayer_ = 0;
    uint32_t mouseOwnerPlayer_ = 0;
    uint8_t cursorFlag_ = 0;
    float cursorX_ = 0.5f;
    float cursorY_ = 0.5f;
    uint32_t playerMap_[kMaxPlayers] = {kKeyboardPlayer, 0, 1, 2};
    bool initialized_ = false;
    uint32_t resetWord_ = 0;
    uint32_t configuredKeySet_ = 0;  // as the configuration stores it
    const app::rfl::InputParam* inputParam_ = nullptr;
    std::unique_ptr<UserIdManagerWin> userIds_;
    std::unique_ptr<UserEntryManager> userEntries_;
    rk::fw::PointerBlockRef pointerBlocks_[kPointerBlockCount];
    std::vector<InputListener*> listeners_;
    std::vector<InputListener*> listenerCopy_;
};

}  // namespace Input

namespace rk::game {
class InputManager;
}

// The first of the four pads the input manager reports active; kNoActivePad when none is
// (or there is no input manager).
inline constexpr uint8_t kNoActivePad = 255;
[[nodiscard]] uint8_t FindFirstActivePad(const rk::game::InputManager* input);
