#include "src/overlay/internet_menu/internet_club_standby_task.h"

#include <chrono>

#include "src/overlay/internet_menu/internet_standby_cheer.h"
#include "src/overlay/internet_menu/internet_standby_greeting.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/network_sync_manager.h"
#include "src/network/matching/room_record.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kStandbyPriority = 40;
constexpr const char* kStandbyProject = "ui_int_club_standby";
constexpr const char* kStandbyScene = "ui_int_club_standby";
// The header's waiting-room title and the online menus' background.
constexpr uint32_t kStandbyHeaderMain = 35;
constexpr uint32_t kStandbyBackground = 4;
constexpr int32_t kStandbyFooter = 0;
constexpr const char* kStandbyNoName = "-";
constexpr float kStandbyFrameTime = 1000.0f / 60.0f;
// A character greeting speaks: the character's greeting voices start at this number.
constexpr uint32_t kStandbyGreetingVoiceBase = 45;
// The rooms' settings kind of the co-op boss battle, the one match a host may start alone.
constexpr uint8_t kStandbyBossBattleKind = 6;
constexpr uint32_t kStandbyMembersToStart = 2;

// The menus' seven actions, then the page keys the greeting selector is handed.
constexpr uint32_t kStandbyActionCount = InternetStandbySelector::kSlotPageNext + 1;
constexpr const char* kStandbyActions[kStandbyActionCount] = {
    "MenuAdvance", "MenuBack", "MenuHint", "MenuUp", "MenuDown", "MenuLeft", "MenuRight", "MenuLeftShoulder",
    "MenuRightShoulder"};
static_assert(InternetStandbySelector::kSlotPagePrevious == action::kCount);

const rk::game::GameObjectClass kStandbyClass("InternetClubStandByTask", sizeof(InternetClubStandByTask),
                                              &InternetClubStandByTask::Create);

std::string StandbyElement(const char* element, int32_t slot) { return element + std::to_string(slot); }

// A member record's name (up to its first zero of 18 UTF-16 units) as UTF-8.
std::string StandbyMemberName(const net::UserRecord& record) {
    std::string name;
    for (uint32_t unit = 0; unit < net::user::kNameUnits; ++unit) {
        const uint32_t code = record.bytes[net::user::kName + 2 * unit] |
                              (static_cast<uint32_t>(record.bytes[net::user::kName + 2 * unit + 1]) << 8);
        if (code == 0) break;
        if (code < 0x80) {
            name += static_cast<char>(code);
        } else if (code < 0x800) {
            name += static_cast<char>(0xC0 | (code >> 6));
            name += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            name += static_cast<char>(0xE0 | (code >> 12));
            name += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            name += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return name;
}

}  // namespace

rk::game::GameObject* InternetClubStandByTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetClubStandByTask(allocator);
}

const rk::game::GameObjectClass* InternetClubStandByTask::GetStaticClass() { return &kStandbyClass; }

InternetClubStandByTask::InternetClubStandByTask(qel::fnd::IAllocator* allocator)
    : TopMenuScreen(allocator, true), allocator_(allocator) {}

InternetClubStandByTask::~InternetClubStandByTask() {
    CloseSelector();
    Detach();
}

net::MatchingInet_Win* InternetClubStandByTask::Matching() const { return matchingSource_.Get(); }

// The room's records come to this screen while it shows. A session that ends takes its
// matching object with it: the screen then lets go of it and of the flow over it.
void InternetClubStandByTask::Attach() {
    net::MatchingInet_Win* matching = Matching();
    if (attached_ && matching == attachedTo_) return;
    if (attached_) {
        attached_ = false;
        attachedTo_ = nullptr;
        flow_.reset();
    }
    if (matching == nullptr) return;
    matching->SetGamePacketCallback(&InternetClubStandByTask::ReceiveStandbyPacket, this);
    flow_ = std::make_unique<ClubStandbyFlow>(matching);
    attachedTo_ = matching;
    attached_ = true;
}

void InternetClubStandByTask::Detach() {
    if (!attached_) return;
    if (net::MatchingInet_Win* matching = Matching(); matching != nullptr && matching == attachedTo_) {
        matching->SetGamePacketCallback(nullptr, nullptr);
    }
    attached_ = false;
    attachedTo_ = nullptr;
}

void InternetClubStandByTask::ReceiveStandbyPacket(void* context, int32_t sender, const uint8_t* payload,
                                                   uint32_t length) {
    (void)static_cast<InternetClubStandByTask*>(context)->packets_.OnStandbyPacket(sender, payload, length);
}

void InternetClubStandByTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    AddHeader(kStandbyHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindOnline);
    screen_widgets::ChangeFooterLabel(manager, kStandbyFooter);
    MsgMenuBgDrawBg background(kStandbyBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kStandbyActions, kStandbyActionCount, true);
    sprite_ = layers::MakeSprite(this, kStandbyProject, kStandbyPriority);
    for (int32_t slot = 0; slot < kPanelCount; ++slot) {
        panels_[slot] = layers::MakeLayer(sprite_, kStandbyScene, StandbyElement("player_panel_", slot).c_str(),
                                          static_cast<uint16_t>(slot), true);
    }
    time_ = layers::MakeLayer(sprite_, kStandbyScene, "time", kPanelCount, false);
    messagePanel_ = layers::MakeLayer(sprite_, kStandbyScene, "mess_panel", kPanelCount + 1, true);
    for (int32_t slot = 0; slot < kButtonSlots; ++slot) {
        buttons_[static_cast<size_t>(slot)] = layers::MakeLayer(
            sprite_, kStandbyScene, StandbyElement("button_", slot).c_str(), static_cast<uint16_t>(kPanelCount + 2 + slot), false);
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::Play(messagePanel_, "in");
    Attach();
    RefreshPanels();
    screen_widgets::ShowReturnButton(manager, true, false);
    screen_widgets::SetReturnButtonInput(manager, true);
}

void InternetClubStandByTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void InternetClubStandByTask::Step(uint32_t pressedSlots) {
    ++frameCounter_;
    Attach();
    net::MatchingInet_Win* matching = Matching();
    switch (state_) {
        case State::kRoom:
            StepRoom(pressedSlots);
            return;
        case State::kLeaveRoom:
            if (matching != nullptr && matching->IsBusy()) return;
            if (matching != nullptr) matching->LeaveRoom();
            state_ = State::kLeaving;
            return;
        case State::kLeaving:
            if (matching != nullptr && matching->IsBusy()) return;
            Detach();
            state_ = State::kDone;
            MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
            return;
        case State::kDone:
            return;
    }
}

void InternetClubStandByTask::StepRoom(uint32_t pressedSlots) {
    cheers_.Tick();
    if (flow_ == nullptr) {
        if (TakeKeys(pressedSlots).back) Leave();
        return;
    }
    flow_->Step();
    if (flow_->GetState() == ClubStandbyFlow::State::kHandedOver) {
        CloseSelector();
        Detach();
        state_ = State::kDone;
        return;
    }
    const bool waiting = flow_->GetState() == ClubStandbyFlow::State::kWaiting;
    packets_.SetLeavingOrStarting(!waiting);
    if (waiting && !attachedTo_->IsBusy()) packets_.SendPingRequests(attachedTo_->GetOwnPlayerNo(), frameCounter_);
    RefreshPanels();
    ShowCountdown();
    RefreshButtons();
    if (StepSelector(pressedSlots)) return;
    const Keys keys = TakeKeys(pressedSlots);
    if (!waiting) return;
    if (action::Pressed(pressedSlots, action::kLeft)) MoveButtonCursor(-1);
    if (action::Pressed(pressedSlots, action::kRight)) MoveButtonCursor(1);
    if (keys.back) {
        PlayMenuCue(sounds_, kCueCancel);
        // A ready player's back takes the ready back first; the next one leaves.
        if (ownReady_) {
            ownReady_ = false;
            flow_->SetReady(false);
            return;
        }
        Leave();
        return;
    }
    if (keys.decide) {
        UseButton();
        return;
    }
    if (keys.hint) StartAsHost();
}

void InternetClubStandByTask::StartAsHost() {
    if (attachedTo_ == nullptr || !attachedTo_->IsHost() || !IsButtonEnabled(Button::kStart)) return;
    flow_->StartAsHost();
    PlayMenuCue(sounds_, kCueStart);
}

// Each seat's member and whether it is ready, as the room and its synchronisation say.
void InternetClubStandByTask::RefreshPanels() {
    net::MatchingInet_Win* matching = attachedTo_;
    const int32_t seats = matching != nullptr ? static_cast<int32_t>(matching->GetMaxPlayers()) : 0;
    for (int32_t slot = 0; slot < kPanelCount; ++slot) {
        net::UserRecord record{};
        const bool member = slot < seats && matching->GetMemberData(slot, &record);
        std::string name = member ? StandbyMemberName(record) : std::string();
        const bool ready = member && matching->GetSyncManager().IsPlayerReady(slot);
        if (name != names_[static_cast<size_t>(slot)] || ready != ready_[static_cast<size_t>(slot)] ||
            frameCounter_ <= 1) {
            names_[static_cast<size_t>(slot)] = name;
            layers::SetLiteralPreferIn(composition_, "", StandbyElement("sysf_player_name_", slot).c_str(),
                                       member ? (name.empty() ? kStandbyNoName : name) : kStandbyNoName);
            SetReadyMark(slot, ready);
            layers::Play(panels_[static_cast<size_t>(slot)],
                         !member ? "loop_no_entry" : (slot == matching->GetOwnPlayerNo() ? "loop_on" : "loop_off"));
        }
    }
}

// The seconds left less one while the countdown shows.
void InternetClubStandByTask::ShowCountdown() {
    const int32_t digits = flow_->GetCountdownDigits();
    if (digits == shownDigits_) return;
    if (digits >= 0 && shownDigits_ < 0) {
        layers::SetVisible(time_, true);
        layers::Play(time_, "in");
    }
    if (digits < 0 && shownDigits_ >= 0) layers::Play(time_, "out");
    shownDigits_ = digits;
    if (digits >= 0) {
        const char text[3] = {static_cast<char>('0' + digits / 10 % 10), static_cast<char>('0' + digits % 10), 0};
        layers::SetLiteralPreferIn(composition_, "", "sysf_time", text);
    }
}

void InternetClubStandByTask::Leave() {
    CloseSelector();
    layers::Play(messagePanel_, "out");
    PlayHeaderOut();
    screen_widgets::PressReturnButton(GetManager(), false);
    state_ = State::kLeaveRoom;
}

bool InternetClubStandByTask::IsPlayerSlot(int32_t playerNo) const {
    return attachedTo_ != nullptr && playerNo >= 0 && playerNo < static_cast<int32_t>(attachedTo_->GetMaxPlayers()) &&
           playerNo < kPanelCount;
}

bool InternetClubStandByTask::IsReadyMarkShown(int32_t playerNo) const {
    return playerNo >= 0 && playerNo < kPanelCount && ready_[static_cast<size_t>(playerNo)];
}

void InternetClubStandByTask::SetReadyMark(int32_t playerNo, bool shown) {
    if (playerNo < 0 || playerNo >= kPanelCount) return;
    ready_[static_cast<size_t>(playerNo)] = shown;
    rk::ui::LayerController* panel = panels_[static_cast<size_t>(playerNo)];
    layers::SetCastVisible(panel, StandbyElement("ready_mark_", playerNo).c_str(), shown);
    layers::SetCastVisible(panel, StandbyElement("sysf_ready_", playerNo).c_str(), shown);
}

// The greeting's words on the seat's panel, until the next one.
void InternetClubStandByTask::ShowPanelGreeting(int32_t playerNo, int32_t greeting) {
    if (playerNo < 0 || playerNo >= kPanelCount) return;
    greetings_[static_cast<size_t>(playerNo)] = greeting;
    std::string key;
    const bool known = FormatGreetingKey(&key, greeting);
    rk::ui::LayerController* panel = panels_[static_cast<size_t>(playerNo)];
    layers::SetCastVisible(panel, StandbyElement("greeting_", playerNo).c_str(), known);
    layers::SetCastVisible(panel, StandbyElement("sysf_greeting_", playerNo).c_str(), known);
    if (known) layers::SetTextPreferIn(composition_, "", StandbyElement("sysf_greeting_", playerNo).c_str(), key.c_str());
    if (!known || !IsCharacterGreeting(greeting)) return;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) {
        const int32_t character = (greeting - kBasicGreetingCount) / kGreetingsPerCharacter;
        const auto variant = static_cast<uint32_t>(greeting % kGreetingsPerCharacter);
        sound->PlayVoice(static_cast<uint32_t>(playerNo), GreetingVoiceCharacter(character),
                         kStandbyGreetingVoiceBase + variant, false);
    }
}

bool InternetClubStandByTask::IsSpectator() const {
    return attachedTo_ != nullptr && attachedTo_->GetOwnPlayerNo() >= static_cast<int32_t>(attachedTo_->GetMaxPlayers());
}

// A spectator has only the cheer; a player greeting and ready, and the host start too.
int32_t InternetClubStandByTask::ButtonCount() const {
    if (IsSpectator()) return 1;
    return attachedTo_ != nullptr && attachedTo_->IsHost() ? 3 : 2;
}

InternetClubStandByTask::Button InternetClubStandByTask::ButtonAt(int32_t index) const {
    if (IsSpectator()) return Button::kCheer;
    return static_cast<Button>(index);
}

InternetClubStandByTask::Button InternetClubStandByTask::GetCursorButton() const { return ButtonAt(buttonCursor_); }

InternetStandbySelector* InternetClubStandByTask::GetSelector() const {
    return static_cast<InternetStandbySelector*>(selector_.Get());
}

bool InternetClubStandByTask::IsButtonEnabled(Button button) const {
    if (button != Button::kStart) return true;
    if (attachedTo_ == nullptr || !attachedTo_->IsHost()) return false;
    if (attachedTo_->GetMemberCount() >= kStandbyMembersToStart) return true;
    net::RoomRecord room{};
    attachedTo_->GetRoomInfo(&room);
    return room.bytes[net::room::kRule] == kStandbyBossBattleKind;
}

// A button that stops taking the cursor (the second member left) hands it to ready.
void InternetClubStandByTask::MoveCursorOffDisabled() {
    if (IsButtonEnabled(GetCursorButton())) return;
    buttonCursor_ = static_cast<int32_t>(Button::kReady);
}

void InternetClubStandByTask::RefreshButtons() {
    const int32_t count = ButtonCount();
    if (buttonCursor_ >= count) buttonCursor_ = count - 1;
    MoveCursorOffDisabled();
    uint32_t enabledMask = 0;
    for (int32_t slot = 0; slot < count; ++slot) {
        if (IsButtonEnabled(ButtonAt(slot))) enabledMask |= 1u << slot;
    }
    const int32_t shown = (static_cast<int32_t>(enabledMask) * kButtonSlots + count) * kButtonSlots + buttonCursor_;
    if (shownButtons_ == shown) return;
    shownButtons_ = shown;
    static constexpr const char* kLabels[] = {"club_standby_greet", "club_standby_ready", "club_standby_start"};
    for (int32_t slot = 0; slot < kButtonSlots; ++slot) {
        rk::ui::LayerController* button = buttons_[static_cast<size_t>(slot)];
        layers::SetVisible(button, slot < count);
        if (slot >= count) continue;
        const Button what = ButtonAt(slot);
        const char* label = what == Button::kCheer ? "club_standby_cheer" : kLabels[static_cast<size_t>(what)];
        layers::SetTextPreferIn(composition_, "", StandbyElement("sysf_button_", slot).c_str(), label);
        const char* idle = (enabledMask & (1u << slot)) == 0 ? "loop_black" : "loop_off";
        layers::Play(button, slot == buttonCursor_ ? "loop_on" : idle);
    }
}

void InternetClubStandByTask::MoveButtonCursor(int32_t step) {
    const int32_t count = ButtonCount();
    if (count < 2) return;
    // The cursor passes over the buttons that take no decide now, wrapping at the ends.
    int32_t cursor = buttonCursor_;
    for (int32_t tries = 0; tries < count; ++tries) {
        cursor = (cursor + step + count) % count;
        if (IsButtonEnabled(ButtonAt(cursor))) break;
    }
    if (cursor == buttonCursor_) return;
    buttonCursor_ = cursor;
    PlayMenuCue(sounds_, kCueCursor);
    RefreshButtons();
}

void InternetClubStandByTask::UseButton() {
    switch (GetCursorButton()) {
        case Button::kGreeting:
        case Button::kCheer:
            OpenSelector();
            return;
        case Button::kReady:
            ownReady_ = !ownReady_;
            flow_->SetReady(ownReady_);
            PlayMenuCue(sounds_, kCueDecide);
            return;
        case Button::kStart: StartAsHost(); return;
    }
}

void InternetClubStandByTask::OpenSelector() {
    if (GetSelector() != nullptr || GetManager() == nullptr) return;
    rk::game::GameObject* selector = IsSpectator() ? InternetStandbyCheer::Create(allocator_)
                                                   : InternetStandbyGreeting::Create(allocator_);
    PlayMenuCue(sounds_, kCueDecide);
    GetManager()->AddGameObject(selector);
    selector_ = rk::game::GameObjectHandle(selector);
}

// The selector takes the keys until its result is there; a choice goes to the others and
// shows on this machine as it shows on theirs.
bool InternetClubStandByTask::StepSelector(uint32_t pressedSlots) {
    InternetStandbySelector* selector = GetSelector();
    if (selector == nullptr) return false;
    // The return button and the footer act on the selector, and are not kept for the room.
    const Keys keys = TakeKeys(pressedSlots);
    if (selector->StepInRoom(pressedSlots, keys.back, keys.decide)) return true;
    if (selector->GetResult() == InternetStandbySelector::kResultChosen && attachedTo_ != nullptr) {
        const int32_t own = attachedTo_->GetOwnPlayerNo();
        if (IsSpectator()) {
            const int32_t stamp = static_cast<InternetStandbyCheer*>(selector)->GetSelectedStamp();
            packets_.SendGreeting(stamp);
            ShowSpectatorCheer(own, stamp);
        } else {
            const int32_t greeting = static_cast<InternetStandbyGreeting*>(selector)->GetSelectedGreeting();
            packets_.SendGreeting(greeting);
            ShowPanelGreeting(own, greeting);
        }
    }
    CloseSelector();
    return true;
}

void InternetClubStandByTask::CloseSelector() {
    if (rk::game::GameObject* selector = selector_.Get()) selector->Kill();
    selector_ = rk::game::GameObjectHandle();
}

// A spectator's cheer, by its place among the spectators; the frame count picks the slot.
void InternetClubStandByTask::ShowSpectatorCheer(int32_t playerNo, int32_t cheer) {
    if (attachedTo_ == nullptr || cheer >= kCheerStampCount) return;
    net::UserRecord record{};
    const std::string name = attachedTo_->GetMemberData(playerNo, &record) ? StandbyMemberName(record) : std::string();
    const int32_t spectator = playerNo - static_cast<int32_t>(attachedTo_->GetMaxPlayers());
    (void)cheers_.Show(spectator, name, cheer, frameCounter_);
}

void InternetClubStandByTask::SendReliable(int32_t playerNo, const StandbyPacket& packet) {
    uint8_t bytes[StandbyPacket::kSize];
    WriteStandbyPacket(packet, bytes);
    if (attachedTo_ != nullptr && playerNo != attachedTo_->GetOwnPlayerNo()) {
        (void)attachedTo_->SendGameDataReliable(playerNo, bytes, sizeof bytes);
    }
}

void InternetClubStandByTask::SendReliableToAll(const StandbyPacket& packet) {
    uint8_t bytes[StandbyPacket::kSize];
    WriteStandbyPacket(packet, bytes);
    if (attachedTo_ != nullptr) (void)attachedTo_->SendGameDataReliableToAll(bytes, sizeof bytes);
}

void InternetClubStandByTask::SendUnreliableToAllWithSpectators(const StandbyPacket& packet) {
    uint8_t bytes[StandbyPacket::kSize];
    WriteStandbyPacket(packet, bytes);
    if (attachedTo_ != nullptr) (void)attachedTo_->SendGameDataUnreliableToAllWithSpectators(bytes, sizeof bytes);
}

// Only differences of two stamps of this machine are used: a steady clock, wrapping.
uint32_t InternetClubStandByTask::NowMicroseconds() const {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

float InternetClubStandByTask::GetAverageFrameTime() const { return kStandbyFrameTime; }

}  // namespace app::ui
