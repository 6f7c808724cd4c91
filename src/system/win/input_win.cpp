#include "src/system/win/input_win.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/config/config_store.h"
#include "engine/framework/app/application.h"
#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/input_manager.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/run/graphics_interface.h"
#include "engine/framework/window/window.h"
#include "engine/hid/device.h"
#include "engine/hid/device_manager.h"
#include "engine/hid/gamepad.h"
#include "engine/hid/mouse.h"
#include "platform/input/dik_key.h"
#include "platform/input/input_backend.h"
#include "platform/window/window.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/param/input_param.h"
#include "src/game/match/main/replay_link.h"
#include "src/graphic/tarvenol/display.h"
#include "src/system/win/match_pad_reader.h"

namespace Input {
namespace {

namespace dik = platform::input::dik;

constexpr uint8_t kKeyDown = 0x80;
constexpr uint32_t kNoPadEntries[kMaxPlayers] = {5, 6, 7, 8};
constexpr uint32_t kDefaultMap[kMaxPlayers] = {InputPf::kKeyboardPlayer, 0, 1, 2};
constexpr int32_t kMenuLongPressFrames = 30;
constexpr int32_t kMovedPixels = 2;
constexpr float kVirtualWidth = 1920.0f;
constexpr float kVirtualHeight = 1080.0f;
constexpr float kWheelDeadZone = 0.1f;
constexpr float kWheelScale = -1.0f;
constexpr float kHeldValue = 0.01f;
constexpr uint32_t kMatchMode = 1;
constexpr uint32_t kMenuMode = 0;
constexpr uint32_t kMessageLayers[] = {3, 4, 5};

// What each match action gives: operation bits for 0 to 6.
constexpr uint8_t kActionOperation[7] = {0x01, 0x02, 0x04, 0x08, 0x20, 0x10, 0x40};

struct MenuShortcut {
    uint32_t bits;
    uint8_t key1;
    uint8_t key2;
};
constexpr MenuShortcut kShortcuts[InputPf::kShortcutCount] = {
    {0x2, 1, 0},     {0x1, 28, 156},  {0x1, 28, 156},  {0x1, 28, 156},  {0x400, 47, 0},  {0x400, 19, 0},
    {0x8, 57, 0},    {0x800, 25, 0},  {0x400, 19, 0},  {0x800, 32, 0},  {0x400, 33, 0},  {0x800, 35, 0},
    {0x400, 19, 0},  {0x8, 57, 0},    {0x400, 34, 0},  {0x800, 38, 0},  {0x800, 46, 0},  {0x400, 19, 0},
    {0x8, 57, 0},    {0x800, 46, 0},  {0x400, 19, 0},  {0x200, 37, 0},  {0x400, 33, 0},  {0x200, 31, 0},
    {0x400, 32, 0},  {0x8, 57, 0},    {0x400, 31, 0},  {0x800, 49, 0},  {0x8, 57, 0},    {0x800, 30, 0},
    {0x1, 28, 156},  {0x800, 30, 0},  {0x400, 33, 0},  {0x100, 35, 0},  {0x200, 46, 0},  {0x100, 18, 0},
    {0x2, 1, 0},     {0x800, 31, 0},  {0x400, 0, 0},   {0x200, 30, 0},  {0x100, 32, 0},  {0, 0, 0},
    {0x200, 203, 0}, {0x100, 205, 0}, {0x100, 31, 0},
};

// The mouse buttons the step reads: their bits and pseudo-keys.
struct MouseButtonRow {
    uint32_t code;
    uint16_t bits;
    uint8_t clickKey;
    uint8_t longPressKey;
};
constexpr MouseButtonRow kMouseRows[InputPf::kMouseButtonCount] = {
    {0x40002, 0x2000, 251, 248}, {0x40003, 0x2, 252, 249}, {0x40004, 0, 253, 250},
    {0x40005, 0, 242, 243},      {0x40006, 0, 244, 245},
};

InputPf* g_platformInstance = nullptr;

// The users the platform reports follow the pads: user 0 has the keyboard and the first pad,
// and every further connected pad brings one more user.
uint32_t FurtherPadsOfInstance() {
    const InputPf* input = g_platformInstance;
    if (input == nullptr) return 0;
    const uint32_t connected = input->GetConnectedPadCount();
    return input->IsPadConnected(0) != 0 ? connected - 1 : connected;
}
MatchPadReader g_matchReader;
const PlayerRecord kZeroRecord = {};

rk::hid::DeviceManager* Devices() { return rk::hid::DeviceManager::GetGlobal(); }

rk::hid::Mouse* EngineMouse() {
    rk::hid::DeviceManager* devices = Devices();
    return devices != nullptr ? devices->GetMouse(0) : nullptr;
}

rk::fw::Window* FrameworkWindow() {
    const rk::fw::Application* application = rk::fw::Application::GetInstance();
    const rk::fw::FrameworkContext* context = application != nullptr ? application->GetContext() : nullptr;
    return context != nullptr ? context->GetWindow() : nullptr;
}

platform::window::WindowHandle GameWindow() {
    const rk::fw::Window* window = FrameworkWindow();
    return window != nullptr ? window->GetSystemHandle() : nullptr;
}

// The game window's client area in screen coordinates; the virtual screen without one.
platform::window::Rect ClientOnScreen() {
    platform::window::Rect rect{0, 0, static_cast<int32_t>(kVirtualWidth), static_cast<int32_t>(kVirtualHeight)};
    const platform::window::WindowHandle window = GameWindow();
    platform::window::Rect client;
    platform::window::Point origin;
    if (window != nullptr && platform::window::GetClientRect(window, &client) &&
        platform::window::GetClientOrigin(window, &origin) && client.right > client.left &&
        client.bottom > client.top) {
        rect = {origin.x, origin.y, origin.x + (client.right - client.left), origin.y + (client.bottom - client.top)};
    }
    return rect;
}

bool IsReplayPlaying() {
    const Gumo::Main::ReplayLink* link = Gumo::Main::ReplayLink::GetCurrent();
    return link != nullptr && link->IsPlayback();
}

bool IsSkillKind() {
    const GameState::MatchSettings* settings = GetGameState();
    return settings != nullptr && Gumo::IsSkillBattleKind(settings->gameKind);
}

}  // namespace

InputPf* InputPf::GetPlatformInstance() { return g_platformInstance; }

InputPf::InputPf(PlayerRecord* players, uint32_t playerCount, PointerRecord* pointers, uint32_t pointerCount)
    : InputPfInterface(players, playerCount, pointers, pointerCount) {
    SetRepeatParams(&keyboardRecord_, kDefaultRepeatDelay, kDefaultRepeatInterval);
    SetRepeatParams(&combinedRecord_, kDefaultRepeatDelay, kDefaultRepeatInterval);
    constexpr size_t kShortcutReserve = 16;
    shortcuts_.reserve(kShortcutReserve);
    g_platformInstance = this;
    gameMouseEnabled_ = rk::fnd::GetConfigBool("app", "enable_game_mouse", false) ? 1 : 0;
}

InputPf::~InputPf() {
    Terminate();
    if (g_platformInstance == this) g_platformInstance = nullptr;
}

void InputPf::Initialize() {
    if (initialized_) return;
    GetDefaultKeySet(reinterpret_cast<uint8_t(&)[Platform::kCustomKeyBytes]>(keySets_[0]), 0);
    GetDefaultKeySet(reinterpret_cast<uint8_t(&)[Platform::kCustomKeyBytes]>(keySets_[1]), 1);
    ReloadKeyConfig();
    inputMode_ = kMenuMode;
    for (MouseButtonState& state : mouseButtons_) state = {};
    keyboardAcquired_ = 0;
    userIds_ = std::make_unique<UserIdManagerWin>(&FurtherPadsOfInstance);
    userIds_->Refresh();
    userEntries_ = std::make_unique<UserEntryManager>();
    userEntries_->SetPlatformUsers(userIds_.get());
    initialized_ = true;
    ReleasePointerBlocks();
    Gumo::Input::SetPadReader(&g_matchReader);
    if (rk::fw::Application* application = rk::fw::Application::GetInstance()) {
        if (rk::fw::FrameworkContext* context = application->GetContext()) context->AddNotificationListener(this);
    }
    SetWindowActive(rk::hid::GameWindowHasFocus());
}

void InputPf::Terminate() {
    if (!initialized_) return;
    if (rk::fw::Application* application = rk::fw::Application::GetInstance()) {
        if (rk::fw::FrameworkContext* context = application->GetContext()) context->RemoveNotificationListener(this);
    }
    if (Gumo::Input::GetPadReader() == &g_matchReader) Gumo::Input::SetPadReader(nullptr);
    userEntries_.reset();
    userIds_.reset();
    initialized_ = false;
    ReleasePointerBlocks();
}

void InputPf::ResetPlayer(uint32_t player) {
    ResetPlayerRecord(player);
    resetWord_ = 0;
}

uint32_t InputPf::GetConnectedPadCount() const {
    uint32_t count = 0;
    for (uint8_t connected : padConnected_) count += connected != 0 ? 1 : 0;
    return count;
}

uint8_t InputPf::IsPadConnected(uint32_t pad) const { return pad < kMaxPlayers ? padConnected_[pad] : 0; }

uint8_t InputPf::IsPadConnectedChecked(int32_t pad) const {
    return pad < 0 ? 0 : IsPadConnected(static_cast<uint32_t>(pad));
}

void InputPf::Vibrate(uint32_t player, uint16_t frames) {
    uint32_t pad = player;
    if (padAssignMode_ != 0) {
        if (player >= kMaxPlayers || playerMap_[player] >= kMaxPlayers) return;
        pad = playerMap_[player];
    } else if (lastInputDevice_ != 0) {
        return;
    }
    InputPfInterface::Vibrate(pad, frames);
}

void InputPf::SetInputMode(uint32_t mode) {
    if (mode == kMatchMode && inputMode_ != kMatchMode) {
        Recentre();
        accumulatorX_ = 0;
    }
    inputMode_ = mode;
}

const PlayerRecord* InputPf::RecordView(uint32_t player) const {
    if (player >= kMaxPlayers) return &kZeroRecord;
    if (padAssignMode_ == 0) {
        return player == 0 ? &combinedRecord_ : &GetPlayerRecord(player);
    }
    const uint32_t entry = playerMap_[player];
    if (entry == kKeyboardPlayer) return &keyboardRecord_;
    if (entry < kMaxPlayers && entry < GetPlayerCount()) return &GetPlayerRecord(entry);
    return &kZeroRecord;
}

bool InputPf::IsHold(uint32_t player, uint32_t mask) const { return (RecordView(player)->hold & mask) != 0; }
bool InputPf::IsTrigger(uint32_t player, uint32_t mask) const { return (RecordView(player)->trigger & mask) != 0; }
bool InputPf::IsRepeat(uint32_t player, uint32_t mask) const { return (RecordView(player)->repeat & mask) != 0; }

bool InputPf::IsAnyTrigger(uint32_t mask) const {
    if ((keyboardRecord_.trigger & mask) != 0) return true;
    for (uint32_t pad = 0; pad < GetPlayerCount(); ++pad) {
        if ((GetPlayerRecord(pad).trigger & mask) != 0) return true;
    }
    return false;
}

uint32_t InputPf::GetHold(uint32_t player) const { return RecordView(player)->hold; }
uint32_t InputPf::GetTrigger(uint32_t player) const { return RecordView(player)->trigger; }
uint32_t InputPf::GetRelease(uint32_t player) const {
    const PlayerRecord* view = RecordView(player);
    return view->previousHold & ~view->hold;
}
uint32_t InputPf::GetRepeat(uint32_t player) const { return RecordView(player)->repeat; }
uint8_t InputPf::GetRepeatDelay(uint32_t player) const { return RecordView(player)->repeatDelay; }
uint8_t InputPf::GetRepeatInterval(uint32_t player) const { return RecordView(player)->repeatInterval; }
uint32_t InputPf::GetDirectionBits(uint32_t player) const { return RecordView(player)->directionSource; }
uint32_t InputPf::IsTriggerDirect(uint32_t player, uint32_t mask) const { return RecordView(player)->trigger & mask; }

uint32_t InputPf::GetArrowPressCount(uint32_t player) const {
    const uint32_t source = RecordView(player)->directionSource;
    uint32_t count = 0;
    for (uint32_t flag : {1u, 2u, 4u, 8u}) count += (source & flag) != 0 ? 1 : 0;
    for (uint32_t key : {dik::kUp, dik::kLeft, dik::kRight, dik::kDown}) {
        if (IsKeyPressed(key)) return count + 1;
    }
    return count;
}

void InputPf::SetLastInputDevice(uint8_t device) {
    if (device == lastInputDevice_) return;
    const uint8_t previous = lastInputDevice_;
    lastInputDevice_ = device;
    TellDeviceChange(previous, device);
}

void InputPf::TellDeviceChange(uint8_t previous, uint8_t device) {
    rk::game::GameApplication* application = rk::game::GameApplication::GetInstance();
    if (rk::game::GameManager* manager = application != nullptr ? application->GetGameManager() : nullptr) {
        for (uint32_t layer : kMessageLayers) {
            app::input::MsgChangeLastInputDevice message(device);
            manager->SendMessageToLayer(static_cast<int32_t>(layer), message);
        }
    }
    // A listener may leave (or another join) while it is told: the round goes to those
    // registered when it began that are still registered.
    listenerCopy_ = listeners_;
    const InputDeviceEvent event{previous, device, 0};
    for (InputListener* listener : listenerCopy_) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) listener->OnInputEvent(event);
    }
}

void InputPf::AddInputListener(InputListener* listener) {
    if (listener == nullptr || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
}

void InputPf::RemoveInputListener(InputListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end()) return;
    *found = listeners_.back();
    listeners_.pop_back();
}

bool InputPf::IsPlayerUsingKeyboard(int32_t player) const {
    if (player < 0) return lastInputDevice_ == 1;
    if (padAssignMode_ != 0) return player < static_cast<int32_t>(kMaxPlayers) && playerMap_[player] == kKeyboardPlayer;
    return player == 0 && lastInputDevice_ == 1;
}

void InputPf::ApplyMenuShortcut(uint32_t id) {
    for (PlayerRecord* record : {&keyboardRecord_, &combinedRecord_}) {
        record->hold &= ~button::kMouseDecide;
        record->repeat &= ~button::kMouseDecide;
        record->trigger &= ~button::kMouseDecide;
    }
    if (id < kShortcutCount) forcedButtons_ |= kShortcuts[id].bits;
}

void InputPf::AddMenuShortcut(uint32_t id) {
    if (std::find(shortcuts_.begin(), shortcuts_.end(), id) == shortcuts_.end()) shortcuts_.push_back(id);
}

void InputPf::SetKeyFlags(uint32_t bits) {
    for (PlayerRecord* record : {&keyboardRecord_, &combinedRecord_}) {
        record->hold &= ~button::kMouseDecide;
        record->repeat &= ~button::kMouseDecide;
        record->trigger &= ~button::kMouseDecide;
    }
    forcedButtons_ |= bits;
}

bool InputPf::ConsumeMouseDecide(bool clear) {
    if (mouseDecide_ == 0) return false;
    if (clear) {
        for (PlayerRecord* record : {&keyboardRecord_, &combinedRecord_}) {
            record->hold &= ~button::kDecide;
            record->repeat &= ~button::kDecide;
            record->trigger &= ~button::kDecide;
        }
    }
    return true;
}

bool InputPf::ConsumeMouseCancel(bool clear) {
    if (mouseCancel_ == 0) return false;
    if (clear) {
        for (PlayerRecord* record : {&keyboardRecord_, &combinedRecord_}) {
            record->hold &= ~button::kCancel;
            record->repeat &= ~button::kCancel;
            record->trigger &= ~button::kCancel;
        }
    }
    return true;
}

bool InputPf::IsMouseInUse() const { return lastInputDevice_ == 1 && keyboardOnly_ == 0; }
bool InputPf::IsMouseActive() const { return IsMouseInUse() && mouseMoved_ != 0; }

bool InputPf::MapPlayerToPad(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex) const {
    if (padAssignMode_ == 0) {
        *pad = player;
        *subIndex = -1;
        return player == 0;
    }
    const uint32_t entry = player < kMaxPlayers ? playerMap_[player] : kKeyboardPlayer;
    if (entry != kKeyboardPlayer) {
        *pad = entry;
        *subIndex = 1;
        return false;
    }
    *pad = padCount - 1;
    *subIndex = 2;
    return true;
}

bool InputPf::IsPlayerUnassigned(uint32_t player) const {
    return player < kMaxPlayers && playerMap_[player] == kKeyboardPlayer;
}
bool InputPf::IsPlayerMappedTo(uint32_t player, uint32_t pad) const {
    return player < kMaxPlayers && playerMap_[player] == pad;
}
void InputPf::UnassignPlayer(uint32_t player) {
    if (player < kMaxPlayers) playerMap_[player] = kKeyboardPlayer;
}
bool InputPf::IsPlayerFree(uint32_t player) const {
    return padAssignMode_ == 0 ? player == 0 : IsPlayerUnassigned(player);
}

void InputPf::SetPadAssignMode(uint32_t mode, uint32_t keyboardPlayer) {
    if (mode == 0) {
        std::copy(std::begin(kDefaultMap), std::end(kDefaultMap), playerMap_);
        padAssignMode_ = 0;
        return;
    }
    padAssignMode_ = 1;
    std::copy(std::begin(kNoPadEntries), std::end(kNoPadEntries), playerMap_);
    uint32_t next = 0;
    for (uint32_t player = 0; player < kMaxPlayers; ++player) {
        if (player == keyboardPlayer) {
            playerMap_[player] = kKeyboardPlayer;
            continue;
        }
        while (next < kMaxPlayers && padConnected_[next] == 0) ++next;
        if (next < kMaxPlayers) playerMap_[player] = next++;
    }
}

void InputPf::SetPadAssignModeFromConfig(uint32_t mode) {
    if (mode == 0) {
        SetPadAssignMode(0, 0);
        return;
    }
    padAssignMode_ = 1;
    Platform::InputConfig config;
    Platform::GetInputConfig(&config);
    uint32_t next = 0;
    for (uint32_t player = 0; player < kMaxPlayers; ++player) {
        if (config.padFlags[player] == 0) {
            playerMap_[player] = kKeyboardPlayer;
            continue;
        }
        while (next < kMaxPlayers && padConnected_[next] == 0) ++next;
        if (next < kMaxPlayers) playerMap_[player] = next++;
    }
}

void InputPf::SetPadAssignModeEx(InputPf* input, uint32_t mode) {
    if (input != nullptr) input->SetPadAssignMode(mode, kMaxPlayers);
}

void InputPf::OnPauseChanged(rk::fw::FrameworkContext* /*context*/, bool paused) { SetWindowActive(!paused); }

void InputPf::SetWindowActive(bool active) {
    if (!rk::fnd::GetConfigBool("app", "diable_input_pad_window_nonactive", true)) {
        windowActive_ = 1;
        return;
    }
    const uint8_t value = active ? 1 : 0;
    if (value == windowActive_) return;
    windowActive_ = value;
    HoldPointerBlock(kBlockInactiveWindow, !active);
    if (active) {
        captureBaselineX_ = 0;
        captureBaselineY_ = 0;
        ReadCursor(&lastCursorX_, &lastCursorY_);
    }
    rk::game::GameApplication* application = rk::game::GameApplication::GetInstance();
    rk::game::GameManager* manager = application != nullptr ? application->GetGameManager() : nullptr;
    auto* input = manager != nullptr ? static_cast<rk::game::InputManager*>(
                                           manager->GetService(rk::game::InputManager::GetStaticClass()))
                                     : nullptr;
    if (input != nullptr) {
        for (int32_t player = 0; player < static_cast<int32_t>(rk::game::InputManager::kMaxActivePlayers); ++player) {
            input->SetPlayerActive(player, active);
        }
    }
    if (rk::fw::Window* window = FrameworkWindow()) {
        window->SetSizingFlag(active ? 0 : 1);
    }
}

bool InputPf::IsKeyDown(uint32_t key) const { return key < 256 && (keyboard_[key] & kKeyDown) != 0; }

bool InputPf::IsKeyPressed(uint32_t key) const {
    return key < 256 && (keyboard_[key] & kKeyDown) != 0 && (previousKeyboard_[key] & kKeyDown) == 0;
}

bool InputPf::IsAnyKeyPressed() const {
    for (uint32_t key = 0; key < 256; ++key) {
        if (IsKeyPressed(key)) return true;
    }
    return false;
}

uint8_t InputPf::GetKeyboardOperation(uint32_t player) const {
    return player < kMaxPlayers && playerMap_[player] == kKeyboardPlayer ? keyboardOperation_ : 0;
}

void InputPf::ReadCursor(int32_t* x, int32_t* y) const {
    *x = 0;
    *y = 0;
    if (const rk::hid::Mouse* mouse = EngineMouse()) mouse->GetCursorPosition(x, y);
}

void InputPf::UpdatePointer() {
    if (GetPointerCount() == 0) return;
    PointerRecord& pointer = GetPointers()[0];
    pointer.pressed = (platform::input::GetBackend().GetMouseButtons() & 0x1u) != 0 ? 1 : 0;
    pointer.x = std::floor(cursorX_ * kVirtualWidth);
    pointer.y = std::floor(cursorY_ * kVirtualHeight);
}

void InputPf::ReadKeyboardState() {
    std::memcpy(previousKeyboard_, keyboard_, sizeof(keyboard_));
    if (!platform::input::GetBackend().ReadKeyboard(keyboard_)) {
        keyboardAcquired_ = 0;
        std::memset(keyboard_, 0, sizeof(keyboard_));
        return;
    }
    keyboardAcquired_ = 1;
}

void InputPf::ReadMenuKeys() {
    uint32_t word = 0;
    if (IsKeyDown(dik::kUp) || IsKeyDown(dik::kNumpad8)) word |= button::kUp;
    if (IsKeyDown(dik::kDown) || IsKeyDown(dik::kNumpad2)) word |= button::kDown;
    if (IsKeyDown(dik::kLeft) || IsKeyDown(dik::kNumpad4)) word |= button::kLeft;
    if (IsKeyDown(dik::kRight) || IsKeyDown(dik::kNumpad6)) word |= button::kRight;
    if (IsKeyDown(dik::kEscape)) word |= button::kCancel;
    if ((IsKeyDown(dik::kReturn) || IsKeyDown(dik::kNumpadEnter)) && !IsKeyDown(dik::kLeftAlt)) {
        word |= button::kDecide;
    }
    if (IsKeyDown(dik::kNumpadEnter)) word |= button::kStart;
    keyboardActivity_ = IsKeyDown(dik::kA) || IsKeyDown(dik::kG) ? 1 : 0;
    for (uint32_t id : shortcuts_) {
        const MenuShortcut& shortcut = id < kShortcutCount ? kShortcuts[id] : MenuShortcut{0, 0, 0};
        if ((shortcut.key1 != 0 && IsKeyDown(shortcut.key1)) || (shortcut.key2 != 0 && IsKeyDown(shortcut.key2))) {
            word |= shortcut.bits;
            break;
        }
    }
    keyboardWord_ = static_cast<uint16_t>(word | mouseWord_ | forcedButtons_);
}

uint32_t InputPf::ConfiguredKeySet() const { return IsReplayPlaying() ? 0 : std::min<uint32_t>(configuredKeySet_, 2); }

bool InputPf::IsMatchKeyDown(uint8_t key) const {
    if (key == 0) return false;
    if (key >= kFirstMousePseudoKey) return IsPseudoKeyDown(key);
    if (IsKeyDown(key)) return true;
    if (key == dik::kLeftShift && IsKeyDown(dik::kRightShift)) return true;
    if (key == dik::kLeftControl && IsKeyDown(dik::kRightControl)) return true;
    return key == dik::kReturn && IsKeyDown(dik::kNumpadEnter);
}

void InputPf::ReadMatchKeys() {
    const uint32_t set = ConfiguredKeySet();
    const bool skills = IsSkillKind();
    uint32_t word = 0;
    uint8_t operation = 0;
    for (uint32_t action = 0; action < kActionCount; ++action) {
        bool down = false;
        for (uint8_t key : keySets_[set][action]) down = down || IsMatchKeyDown(key);
        if (!down) continue;
        if (action < 7) operation |= kActionOperation[action];
        else if (action == 7) word |= button::kStart;
        else if (skills && action == 8) operation = static_cast<uint8_t>((operation & 0xCF) | 0x80);
        else if (skills && action == 9) operation = static_cast<uint8_t>((operation & 0xDF) | 0x90);
        else if (skills && action == 10) operation = static_cast<uint8_t>((operation & 0xEF) | 0xA0);
    }
    keyboardOperation_ = operation;
    keyboardWord_ = static_cast<uint16_t>(word | forcedButtons_);
}

void InputPf::ReadKeyboardWord() {
    ReadKeyboardState();
    keyboardOperation_ = 0;
    keyboardActivity_ = 0;
    if (windowActive_ == 0) {
        keyboardWord_ = 0;
        return;
    }
    if (keyboardAcquired_ == 0) {
        keyboardWord_ = static_cast<uint16_t>(forcedButtons_);
        return;
    }
    if (inputMode_ == kMenuMode) ReadMenuKeys();
    else if (inputMode_ == kMatchMode) ReadMatchKeys();
    else keyboardWord_ = static_cast<uint16_t>(forcedButtons_);
}

void InputPf::UpdateFrame() {
    if (userIds_ != nullptr) userIds_->Refresh();
    if (userEntries_ != nullptr) userEntries_->Update();
    for (uint32_t pad = 0; pad < kMaxPlayers; ++pad) {
        const rk::hid::Gamepad* gamepad = GetGamepadByPort(pad);
        // A pad without a controller still reads a state (nothing connected), so being
        // connected counts as well as having been read.
        padConnected_[pad] = gamepad != nullptr && gamepad->IsValid() && gamepad->IsConnected() ? 1 : 0;
    }
    UpdatePointer();
    for (uint32_t player = 0; player < GetPlayerCount(); ++player) {
        if (windowActive_ == 0) ResetVibration(player);
    }
    if (gameMouseEnabled_ != 0) UpdateMouse();

    ReadKeyboardWord();
    RollRecord(&keyboardRecord_, keyboardWord_, (keyboardWord_ & button::kDirections) != 0 ? 1 : 0);

    uint32_t combined = keyboardWord_;
    if (inputMode_ != kMatchMode) combined |= mouseWord_;
    uint32_t source = 0;
    for (uint32_t pad = 0; pad < kMaxPlayers && pad < GetPlayerCount(); ++pad) {
        if (padConnected_[pad] == 0) continue;
        combined |= GetPlayerRecord(pad).hold;
        source = GetPlayerRecord(pad).directionSource;
        break;
    }
    RollRecord(&combinedRecord_, combined, source);

    UpdateLastInputDevice();
    if (inputMode_ == kMatchMode) {
        cursorFlag_ = 0;
    } else if (padAssignMode_ != 0) {
        bool keyboardPlayer = false;
        if (cursorFollowsAnyKeyboardPlayer_ != 0) {
            for (uint32_t entry : playerMap_) keyboardPlayer = keyboardPlayer || entry == kKeyboardPlayer;
        } else {
            keyboardPlayer = mouseOwnerPlayer_ < kMaxPlayers && playerMap_[mouseOwnerPlayer_] == kKeyboardPlayer;
        }
        cursorFlag_ = keyboardPlayer ? 1 : 0;
    } else {
        cursorFlag_ = lastInputDevice_;
    }
    forcedButtons_ = 0;
}

void InputPf::UpdateLastInputDevice() {
    bool padActive = false;
    for (uint32_t pad = 0; pad < kMaxPlayers && pad < GetPlayerCount(); ++pad) {
        if (padConnected_[pad] == 0) continue;
        padActive = padActive || GetPlayerRecord(pad).hold != 0;
        if (padAssignMode_ == 0) break;
    }
    const int32_t language = GetKeyboardLanguage();
    const bool languageChanged = language != keyboardLanguage_;
    keyboardLanguage_ = language;
    if (lastInputDevice_ == 1) {
        if (padActive && mouseWord_ == 0 && forcedButtons_ == 0 && mouseDecide_ == 0 && mouseCancel_ == 0) {
            SetLastInputDevice(0);
            keyboardOnly_ = 0;
        } else if (languageChanged) {
            TellDeviceChange(1, 1);
        }
    }
    if (lastInputDevice_ == 0 && !padActive) {
        bool anyHeld = false;
        for (const MouseButtonState& state : mouseButtons_) anyHeld = anyHeld || state.framesHeld >= 1;
        if (mouseMoved_ != 0 || mouseWord_ != 0 || keyboardWord_ != 0 || keyboardOperation_ != 0 ||
            keyboardActivity_ != 0 || anyHeld) {
            SetLastInputDevice(1);
        }
    }
    if (lastInputDevice_ == 1) {
        if (keyboardWord_ != 0 && forcedButtons_ == 0) keyboardOnly_ = 1;
        if (mouseMoved_ != 0 || mouseWord_ != 0) keyboardOnly_ = 0;
    }
    FollowConnectedPads(padActive);
    HoldPointerBlock(kBlockNoPointerUse, lastInputDevice_ == 0 || keyboardOnly_ != 0);
}

// Until a device is used, the screens name the one there is: with no pad connected a pad's
// buttons would name nothing the player has, so the keyboard (not the mouse: the pointer
// stays hidden until it moves) is taken as in use, and a pad plugged in before any key or
// mouse use takes its place again.
void InputPf::FollowConnectedPads(bool padActive) {
    const bool keyboardOrMouseUsed = mouseMoved_ != 0 || mouseWord_ != 0 || keyboardWord_ != 0 ||
                                     keyboardOperation_ != 0 || keyboardActivity_ != 0;
    if (padActive || keyboardOrMouseUsed) keyboardForLackOfPad_ = 0;
    const bool anyPad = GetConnectedPadCount() != 0;
    if (lastInputDevice_ == 0 && !anyPad) {
        keyboardOnly_ = 1;
        keyboardForLackOfPad_ = 1;
        SetLastInputDevice(1);
    } else if (lastInputDevice_ == 1 && keyboardForLackOfPad_ != 0 && anyPad) {
        keyboardOnly_ = 0;
        keyboardForLackOfPad_ = 0;
        SetLastInputDevice(0);
    }
}

void InputPf::HoldPointerBlock(uint32_t block, bool hold) {
    rk::fw::PointerBlockRef& token = pointerBlocks_[block];
    if (!hold) {
        token.reset();
    } else if (token == nullptr) {
        if (rk::fw::PointerBlockSource* source = rk::fw::GetPointerBlockSource()) token = source->AcquirePointerBlock();
    }
}

void InputPf::ReleasePointerBlocks() {
    for (rk::fw::PointerBlockRef& token : pointerBlocks_) token.reset();
}

// Mouse.

void InputPf::SetMouseCursorRequest(int32_t x, int32_t y) {
    cursorRequestX_ = x;
    cursorRequestY_ = y;
    cursorRequestPending_ = 1;
    captureBaselineX_ = 0;
    ReadCursor(&captureBaselineX_, &captureBaselineY_);
}

void InputPf::Recentre() {
    const platform::window::Rect client = ClientOnScreen();
    const int32_t x = client.left + (client.right - client.left) / 2;
    const int32_t y = client.top + (client.bottom - client.top) / 2;
    if (windowActive_ != 0) {
        if (rk::hid::Mouse* mouse = EngineMouse()) mouse->SetCursorPosition(x, y);
    }
    lastCursorX_ = x;
    lastCursorY_ = y;
}

// The screens are drawn in the 16:9 picture fitted into the render target, which the window
// shows fitted into its client area: the cursor is read back through both fits, so that
// the virtual screen's pixels are the picture's, and the bars lie outside it.
void InputPf::HandCursorToDisplay(int32_t x, int32_t y) {
    const platform::window::Rect client = ClientOnScreen();
    int32_t targetX = x - client.left;
    int32_t targetY = y - client.top;
    auto targetWidth = static_cast<uint32_t>(client.right - client.left);
    auto targetHeight = static_cast<uint32_t>(client.bottom - client.top);
    rk::fw::GraphicsInterface* graphics = rk::fw::GetGraphicsInterface();
    if (const rk::fw::Window* window = FrameworkWindow(); window != nullptr && graphics != nullptr) {
        uint32_t renderWidth = 0;
        uint32_t renderHeight = 0;
        graphics->GetMainViewSize(&renderWidth, &renderHeight);
        if (renderWidth != 0 && renderHeight != 0) {
            window->ClientToRenderPoint(&targetX, &targetY);
            targetWidth = renderWidth;
            targetHeight = renderHeight;
        }
    }
    float picture[2];
    TargetToPicture(static_cast<float>(targetX), static_cast<float>(targetY), targetWidth, targetHeight, picture);
    cursorX_ = std::clamp(picture[0], 0.0f, 1.0f);
    cursorY_ = std::clamp(picture[1], 0.0f, 1.0f);
}

bool InputPf::IsDisplayCursorInside() const {
    return cursorX_ > 0.0f && cursorX_ < 1.0f && cursorY_ > 0.0f && cursorY_ < 1.0f;
}

void InputPf::UpdateMouse() {
    mouseWord_ = 0;
    mouseMoved_ = 0;
    if (windowActive_ == 0) return;
    int32_t x = 0;
    int32_t y = 0;
    ReadCursor(&x, &y);
    const int32_t dx = x - lastCursorX_;
    const int32_t dy = y - lastCursorY_;
    const bool moveInMatch = rk::fnd::GetConfigBool("app", "enable_ingame_mouse_move", true);
    if (inputMode_ == kMatchMode) {
        if (x == 0 && y == 0) return;
        if (moveInMatch) {
            Recentre();
        } else {
            lastCursorX_ = x;
            lastCursorY_ = y;
        }
        if (!IsDisplayCursorInside()) HandCursorToDisplay(x, y);
    } else {
        lastCursorX_ = x;
        lastCursorY_ = y;
    }
    mouseMoved_ = std::abs(dx) > kMovedPixels || std::abs(dy) > kMovedPixels ? 1 : 0;
    for (MouseButtonState& state : mouseButtons_) state.click = state.longPress = state.down = 0;
    positiveWheelStep_ = negativeWheelStep_ = 0;

    const rk::hid::Mouse* mouse = EngineMouse();
    float wheel = mouse != nullptr ? mouse->GetAnalog(rk::hid::mouse_code::kWheel) * kWheelScale : 0.0f;
    if (std::fabs(wheel) <= kWheelDeadZone) wheel = 0.0f;
    if (wheel > 0.0f) wheelCounter_ = wheelCounter_ >= 0 ? wheelCounter_ + 1 : 1;
    else if (wheel < 0.0f) wheelCounter_ = wheelCounter_ <= 0 ? wheelCounter_ - 1 : -1;
    if (wheelCounter_ > wheelThreshold_) {
        positiveWheelStep_ = 1;
        wheelCounter_ = 0;
    } else if (wheelCounter_ < -wheelThreshold_) {
        negativeWheelStep_ = 1;
        wheelCounter_ = 0;
    }

    mouseDecide_ = mouseCancel_ = 0;
    const int32_t threshold = inputMode_ == kMatchMode ? longPressThreshold_ : kMenuLongPressFrames;
    if (IsDisplayCursorInside()) {
        for (uint32_t b = 0; b < kMouseButtonCount; ++b) {
            MouseButtonState& state = mouseButtons_[b];
            state.down = mouse != nullptr && std::fabs(mouse->GetAnalog(kMouseRows[b].code)) > kHeldValue ? 1 : 0;
            if (state.down != 0) {
                ++state.framesHeld;
                if (state.framesHeld >= threshold) state.longPress = 1;
            } else if (state.framesHeld > 0) {
                if (state.framesHeld < threshold) state.click = 1;
                state.framesHeld = 0;
            }
        }
    }
    if (inputMode_ != kMatchMode) {
        HandCursorToDisplay(x, y);
        if (mouseButtons_[0].click != 0) mouseDecide_ = 1;
        if (mouseButtons_[1].click != 0) mouseCancel_ = 1;
    } else if (moveInMatch) {
        accumulatorX_ += dx;
        accumulatorY_ += dy;
        if (accumulatorX_ > moveThreshold_) {
            mouseWord_ |= button::kRight;
            accumulatorX_ = 0;
        }
        if (accumulatorX_ < -moveThreshold_) {
            mouseWord_ |= button::kLeft;
            accumulatorX_ = 0;
        }
    }
    for (uint32_t b = 0; b < kMouseButtonCount; ++b) {
        if (mouseButtons_[b].down != 0) mouseWord_ |= kMouseRows[b].bits;
    }
    if (cancelRequest_ != 0) {
        mouseWord_ |= button::kCancel;
        cancelRequest_ = 0;
    }
    if (forcedButtons_ != 0) mouseWord_ &= static_cast<uint16_t>(~button::kMouseDecide);
}

bool InputPf::IsPseudoKeyDown(uint8_t key) const {
    switch (key) {
        case 242: return mouseButtons_[3].click != 0;
        case 243: return mouseButtons_[3].longPress != 0;
        case 244: return mouseButtons_[4].click != 0;
        case 245: return mouseButtons_[4].longPress != 0;
        case 246: return negativeWheelStep_ != 0;
        case 247: return positiveWheelStep_ != 0;
        case 248: return mouseButtons_[0].longPress != 0;
        case 249: return mouseButtons_[1].longPress != 0;
        case 250: return mouseButtons_[2].longPress != 0;
        case 251: return mouseButtons_[0].click != 0;
        case 252: return mouseButtons_[1].click != 0;
        case 253: return mouseButtons_[2].click != 0;
        case 254: return (mouseWord_ & button::kLeft) != 0;
        case 255: return (mouseWord_ & button::kRight) != 0;
        default: return false;
    }
}

void InputPf::ComputeMouseThresholds(const Platform::InputConfig& config) {
    constexpr int32_t kDefaultMove = 20;
    constexpr int32_t kDefaultHold = 25;
    constexpr int32_t kDefaultWheel = 10;
    constexpr int32_t kLongPressBase = 5;
    int32_t move = kDefaultMove;
    int32_t hold = kDefaultHold;
    int32_t wheel = kDefaultWheel;
    if (inputParam_ != nullptr) {
        move = inputParam_->optionMouseParam.moveThreshould;
        hold = inputParam_->optionMouseParam.holdThreshould;
        wheel = inputParam_->optionMouseParam.wheelThreshould;
    }
    moveThreshold_ = 1 - static_cast<int32_t>((config.mouse[0] - 1.0f) * static_cast<float>(move));
    wheelThreshold_ = 1 - static_cast<int32_t>((config.mouse[1] - 1.0f) * static_cast<float>(wheel));
    longPressThreshold_ = static_cast<int32_t>(static_cast<float>(hold) * config.mouse[2]) + kLongPressBase;
}

}  // namespace Input

uint8_t FindFirstActivePad(const rk::game::InputManager* input) {
    constexpr uint8_t kPadCount = 4;
    if (input == nullptr) return kNoActivePad;
    for (uint8_t pad = 0; pad < kPadCount; ++pad) {
        if ((input->GetActivePlayerMask() & (1u << pad)) != 0) return pad;
    }
    return kNoActivePad;
}
