#include "src/network/platform/connection_check.h"
#include "src/overlay/internet_menu/internet_club_standby_task.h"

#include <chrono>
#include <cstddef>

#include "src/overlay/internet_menu/alert_popup.h"
#include "src/overlay/internet_menu/internet_standby_cheer.h"
#include "src/overlay/internet_menu/internet_standby_greeting.h"
#include "src/overlay/internet_menu/profile_popup.h"
#include "src/overlay/internet_menu/watching_members_popup.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/network_sync_manager.h"
#include "src/network/matching/room_record.h"
#include "src/network/league/authentication_inet_win.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/system/rich_presence.h"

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
// The room's flags, whose bits 4 and 5 ask for a minimum connection level.
constexpr size_t kStandbyRoomFlags = offsetof(OnlineRoomSettings, flags);
constexpr const char* kStandbyWatchingFullKey = "watching_full";
// The key that lists the spectators, beside their balloon: the keyboard's or the pad's.
constexpr const char* kStandbyListKeyKeyboard = "watching_list_keyboard";
constexpr const char* kStandbyListKeyPad = "ADV_subheader_operation_R";
constexpr int32_t kStandbyAnyPlayer = -1;
constexpr const char* kStandbyNoName = "-";
constexpr float kStandbyFrameTime = 1000.0f / 60.0f;
// The rooms' settings kind of the co-op boss battle, the one match a host may start alone.
constexpr uint8_t kStandbyBossBattleKind = 6;
constexpr uint32_t kStandbyMembersToStart = 2;

// The menus' seven actions, then the shoulders (the page keys the greeting selector is
// handed; the room's member pop-ups otherwise) and the top face button (invitations).
constexpr uint32_t kStandbyLeftShoulder = InternetStandbySelector::kSlotPagePrevious;
constexpr uint32_t kStandbyRightShoulder = InternetStandbySelector::kSlotPageNext;
constexpr uint32_t kStandbyTopFace = kStandbyRightShoulder + 1;
constexpr uint32_t kStandbyActionCount = kStandbyTopFace + 1;
constexpr const char* kStandbyActions[kStandbyActionCount] = {
    "MenuAdvance", "MenuBack",         "MenuHint",          "MenuUp",       "MenuDown",
    "MenuLeft",    "MenuRight",        "MenuLeftShoulder",  "MenuRightShoulder", "MenuButtonTop"};
static_assert(InternetStandbySelector::kSlotPagePrevious == action::kCount);

using StandbyButton = InternetClubStandByTask::Button;
// The row of each layout kind: the host's (without and with spectator seats), a guest's and a
// spectator's.
constexpr int32_t kStandbyRowLengths[] = {3, 4, 2, 1};
constexpr StandbyButton kStandbyRows[][InternetClubStandByTask::kButtonSlots] = {
    {StandbyButton::kGreeting, StandbyButton::kReady, StandbyButton::kStart, StandbyButton::kStart},
    {StandbyButton::kGreeting, StandbyButton::kReady, StandbyButton::kStart, StandbyButton::kWait},
    {StandbyButton::kGreeting, StandbyButton::kReady, StandbyButton::kReady, StandbyButton::kReady},
    {StandbyButton::kCheer, StandbyButton::kCheer, StandbyButton::kCheer, StandbyButton::kCheer},
};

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
    // The other objects of the menus may be going too: the pop-up goes without handing the
    // input back.
    if (rk::game::GameObject* popup = popup_.Get()) popup->Kill();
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
    spectatorBalloon_ = layers::MakeLayer(sprite_, kStandbyScene, "watching_num", kPanelCount + 2 + kButtonSlots, false);
    waitingPanel_ = layers::MakeLayer(sprite_, kStandbyScene, "waiting_panel", kPanelCount + 3 + kButtonSlots, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    layers::AddCastShape(collider_, spectatorBalloon_, "balloon", kSpectatorBalloonShape);
    for (int32_t slot = 0; slot < kButtonSlots; ++slot) {
        layers::AddCastShape(collider_, buttons_[static_cast<size_t>(slot)], StandbyElement("button_shadow_", slot).c_str(),
                             kFirstButtonShape + static_cast<uint32_t>(slot));
    }
    layers::SetColliderEnabled(collider_, true);
    layers::Play(messagePanel_, "in");
    Attach();
    RefreshPanels();
    RefreshSpectatorListKey();
    UpdateFooterLabel();
    screen_widgets::ShowReturnButton(manager, true, false);
    screen_widgets::SetReturnButtonInput(manager, true);
    RegisterFooterTouchListener(manager, this);
    // Waiting in a room shows as being in the menus; the match's own presence comes with it.
    RichPresence::GetInstance().SetActivity(RichPresence::kMenuActivity);
    RichPresence::GetInstance().Publish();
}

void InternetClubStandByTask::OnRemovedFromGame(rk::game::GameManager* manager) {
    UnregisterFooterTouchListener(manager, this);
    TopMenuScreen::OnRemovedFromGame(manager);
}

// Only the room's own guides are taken here; while a pop-up or a selector shows its guide the
// tap goes on to the input layer as that button's key.
bool InternetClubStandByTask::OnFooterButton(uint32_t button) {
    const bool host = footerLabel_ == kHostFooterLabel;
    if (!host && footerLabel_ != kMemberFooterLabel) return false;
    uint32_t slot = 0;
    switch (button) {
        case kFooterBack: slot = action::kBack; break;
        case kFooterDecide: slot = action::kAdvance; break;
        case kFooterProfiles: slot = action::kHint; break;
        case kFooterInvite: slot = kStandbyTopFace; break;
        case kFooterRemove:
            if (!host) return false;
            slot = kStandbyLeftShoulder;
            break;
        case kFooterSpectators:
            if (host) return false;
            slot = kStandbyRightShoulder;
            break;
        default: return false;
    }
    footerSlots_ |= 1u << slot;
    return true;
}

void InternetClubStandByTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void InternetClubStandByTask::Step(uint32_t pressedSlots) {
    // Each frame offline in an internet connection reports the lost connection; the error screen
    // takes over.
    (void)app::net::CheckInternetConnection(app::net::NetworkManager::GetInstance(), OutgameContext::Current().onlineConnectivity);
    ++frameCounter_;
    pressedSlots |= footerSlots_;
    footerSlots_ = 0;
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
    // The notice that every spectator seat is taken holds the match until it has gone.
    flow_->HoldHandOver(popupKind_ == Popup::kWatchingFull && popup_.Get() != nullptr);
    flow_->Step();
    if (flow_->GetState() == ClubStandbyFlow::State::kHandedOver) {
        CloseSelector();
        ClosePopup();
        Detach();
        state_ = State::kDone;
        return;
    }
    const bool waiting = flow_->GetState() == ClubStandbyFlow::State::kWaiting;
    packets_.SetLeavingOrStarting(!waiting);
    if (waiting && !attachedTo_->IsBusy()) packets_.SendPingRequests(attachedTo_->GetOwnPlayerNo(), frameCounter_);
    if (waiting) {
        // A start that fell back takes its notice with it: the room waits again.
        if (!wasWaiting_ && popupKind_ == Popup::kWatchingFull) ClosePopup();
        StepHostWait();
        StepMinimumConnection();
    } else {
        // The agreed start closes the member pop-ups and takes back a press not yet done.
        CloseMemberPopups();
        if (wasWaiting_) OnStartAgreed();
        if (pressedButton_ >= 0) shownButtons_ = -1;
        pressedButton_ = -1;
    }
    wasWaiting_ = waiting;
    RefreshPanels();
    RefreshLatencyIcons();
    RefreshSpectatorBalloon();
    RefreshWaitingPanel();
    RefreshSpectatorListKey();
    ShowCountdown();
    RefreshButtons();
    StepPress();
    StepWatchingFull();
    UpdateFooterLabel();
    if (StepPopup()) {
        (void)TakeKeys(pressedSlots);
        return;
    }
    if (StepSelector(pressedSlots)) return;
    const Keys keys = TakeKeys(pressedSlots);
    if (!waiting || pressedButton_ >= 0) return;
    if (!IsSpectator()) {
        if (action::Pressed(pressedSlots, action::kLeft)) MoveButtonCursor(-1);
        if (action::Pressed(pressedSlots, action::kRight)) MoveButtonCursor(1);
    }
    if (keys.back) {
        PlayMenuCue(sounds_, kCueCancel);
        // A ready player's back takes the ready back first (and the host's wait with it); the
        // next one leaves.
        if (ownReady_) {
            ToggleReady();
            if (attachedTo_->IsHost()) SendHostWaitFlag(false);
            return;
        }
        Leave();
        return;
    }
    if (keys.decide) {
        Decide();
        return;
    }
    HandleFaceButtons(pressedSlots);
}

net::BaseAuthentication* InternetClubStandByTask::SignIn() const {
    if (signInGiven_) return givenSignIn_;
    net::NetworkManager* manager = net::NetworkManager::GetInstance();
    return manager != nullptr ? dynamic_cast<net::BaseAuthentication*>(manager->GetSignIn()) : nullptr;
}

// The top face button invites friends to the room; the left face button shows the members'
// profiles; the host's left shoulder sends a member away; the right shoulder, in a room with
// spectator seats, lists the spectators.
void InternetClubStandByTask::HandleFaceButtons(uint32_t pressedSlots) {
    if (action::Pressed(pressedSlots, kStandbyTopFace)) {
        if (net::BaseAuthentication* signIn = SignIn()) {
            PlayMenuCue(sounds_, kCueDecide);
            signIn->InviteFriends();
            ++inviteRequests_;
        }
        return;
    }
    if (action::Pressed(pressedSlots, action::kHint)) {
        OpenPopup(Popup::kProfile);
    } else if (action::Pressed(pressedSlots, kStandbyLeftShoulder)) {
        if (attachedTo_->IsHost()) OpenPopup(Popup::kRemoveMember);
    } else if (action::Pressed(pressedSlots, kStandbyRightShoulder)) {
        if (RoomHasSpectatorSeats()) OpenPopup(Popup::kSpectators);
    }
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
        // A waiting host shows ready on every machine, although the room counts it as not
        // ready until the spectator seats are taken; this machine shows its own ready at once.
        const bool ready = member && (matching->GetSyncManager().IsPlayerReady(slot) ||
                                      (slot == matching->GetOwnPlayerNo() && ownReady_) ||
                                      (slot == matching->GetHostPlayerNo() && IsHostWaiting()));
        // Another member in the seat: the pings answered for the one before count no more.
        if (member != members_[static_cast<size_t>(slot)] || name != names_[static_cast<size_t>(slot)]) {
            packets_.ClearRoundTrips(slot);
        }
        members_[static_cast<size_t>(slot)] = member;
        if (name != names_[static_cast<size_t>(slot)] || ready != ready_[static_cast<size_t>(slot)] ||
            frameCounter_ <= 1) {
            // The members' pop-up shows the names too.
            if (name != names_[static_cast<size_t>(slot)] && popupKind_ != Popup::kSpectators) {
                if (auto* members = static_cast<ProfilePopup*>(popup_.Get())) members->RequestNameRefresh();
            }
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
    ClosePopup();
    layers::Play(messagePanel_, "out");
    if (waitingShown_) layers::Play(waitingPanel_, "out");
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
    if (known) PlayGreetingVoice(static_cast<uint32_t>(playerNo), greeting);
}

bool InternetClubStandByTask::IsSpectator() const {
    return attachedTo_ != nullptr && attachedTo_->GetOwnPlayerNo() >= static_cast<int32_t>(attachedTo_->GetMaxPlayers());
}

InternetClubStandByTask::LayoutKind InternetClubStandByTask::GetLayoutKind() const {
    if (IsSpectator()) return LayoutKind::kSpectator;
    if (attachedTo_ == nullptr || !attachedTo_->IsHost()) return LayoutKind::kGuest;
    return RoomHasSpectatorSeats() ? LayoutKind::kHostWithSeats : LayoutKind::kHost;
}

int32_t InternetClubStandByTask::ButtonCount() const {
    return kStandbyRowLengths[static_cast<size_t>(GetLayoutKind())];
}

InternetClubStandByTask::Button InternetClubStandByTask::ButtonAt(int32_t index) const {
    if (index < 0 || index >= ButtonCount()) return Button::kReady;
    return kStandbyRows[static_cast<size_t>(GetLayoutKind())][static_cast<size_t>(index)];
}

InternetClubStandByTask::Button InternetClubStandByTask::GetCursorButton() const { return ButtonAt(buttonCursor_); }

InternetStandbySelector* InternetClubStandByTask::GetSelector() const {
    return static_cast<InternetStandbySelector*>(selector_.Get());
}

uint32_t InternetClubStandByTask::RoomSpectatorSeats() const {
    if (attachedTo_ == nullptr) return 0;
    net::RoomRecord room{};
    attachedTo_->GetRoomInfo(&room);
    return room.bytes[net::room::kMaxSpectators];
}

bool InternetClubStandByTask::RoomHasSpectatorSeats() const { return RoomSpectatorSeats() > 0; }

bool InternetClubStandByTask::AreSpectatorSeatsFilled() const {
    const uint32_t seats = RoomSpectatorSeats();
    return seats == 0 || attachedTo_->GetRoomSpectatorCount() >= seats;
}

bool InternetClubStandByTask::IsHostWaiting() const {
    return attachedTo_ != nullptr && attachedTo_->GetSyncManager().GetRoomFlag() != 0;
}

// The host's start needs a second player (spectators play no match), but in the co-op boss
// battle, which one player may start alone; waiting for spectators needs a second player
// always.
bool InternetClubStandByTask::IsButtonEnabled(Button button) const {
    if (button != Button::kStart && button != Button::kWait) return true;
    if (attachedTo_ == nullptr || !attachedTo_->IsHost()) return false;
    if (attachedTo_->GetRoomPlayerCount() >= kStandbyMembersToStart) return true;
    if (button == Button::kWait) return false;
    net::RoomRecord room{};
    attachedTo_->GetRoomInfo(&room);
    return room.bytes[net::room::kRule] == kStandbyBossBattleKind;
}

// A button that stops taking the cursor (the second member left) hands it to ready.
void InternetClubStandByTask::MoveCursorOffDisabled() {
    if (IsButtonEnabled(GetCursorButton())) return;
    buttonCursor_ = static_cast<int32_t>(Button::kReady);
}

uint32_t InternetClubStandByTask::EnabledButtonMask() const {
    uint32_t mask = 0;
    for (int32_t slot = 0; slot < ButtonCount(); ++slot) {
        if (IsButtonEnabled(ButtonAt(slot))) mask |= 1u << slot;
    }
    return mask;
}

void InternetClubStandByTask::RefreshButtons() {
    const int32_t count = ButtonCount();
    if (buttonCursor_ >= count) buttonCursor_ = count - 1;
    MoveCursorOffDisabled();
    const uint32_t enabledMask = EnabledButtonMask();
    const int32_t shown =
        ((static_cast<int32_t>(enabledMask) * 2 + (ownReady_ ? 1 : 0)) * (kButtonSlots + 1) + count) * kButtonSlots +
        buttonCursor_;
    if (shownButtons_ == shown) return;
    shownButtons_ = shown;
    static constexpr const char* kLabels[] = {"club_standby_greet", "club_standby_ready", "club_standby_start",
                                              "club_standby_wait", "club_standby_cheer"};
    for (int32_t slot = 0; slot < kButtonSlots; ++slot) {
        rk::ui::LayerController* button = buttons_[static_cast<size_t>(slot)];
        layers::SetVisible(button, slot < count);
        if (slot >= count) continue;
        const Button what = ButtonAt(slot);
        const char* label =
            what == Button::kReady && ownReady_ ? "club_standby_unready" : kLabels[static_cast<size_t>(what)];
        layers::SetTextPreferIn(composition_, "", StandbyElement("sysf_button_", slot).c_str(), label);
        // A press plays to its end before the row's looks come back.
        if (slot == pressedButton_) continue;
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

// The decided button plays its press; what it does follows when the press has ended.
void InternetClubStandByTask::Decide() {
    if (pressedButton_ >= 0 || !IsButtonEnabled(GetCursorButton())) return;
    pressedButton_ = buttonCursor_;
    layers::Play(buttons_[static_cast<size_t>(pressedButton_)], "press");
    PlayMenuCue(sounds_, kCueDecide);
    StepPress();
}

void InternetClubStandByTask::StepPress() {
    if (pressedButton_ < 0) return;
    rk::ui::LayerController* button = buttons_[static_cast<size_t>(pressedButton_)];
    if (!layers::IsEnded(button)) return;
    const int32_t pressed = pressedButton_;
    pressedButton_ = -1;
    shownButtons_ = -1;
    layers::Play(button, "loop_on");
    // A press that ends while a selector is open does nothing more.
    if (GetSelector() == nullptr) UseButton(ButtonAt(pressed));
}

void InternetClubStandByTask::UseButton(Button button) {
    const bool host = attachedTo_ != nullptr && attachedTo_->IsHost();
    switch (button) {
        case Button::kGreeting:
        case Button::kCheer:
            OpenSelector();
            return;
        case Button::kReady:
            ToggleReady();
            if (!ownReady_ && host) SendHostWaitFlag(false);
            return;
        case Button::kStart: StartAsHost(); return;
        case Button::kWait: {
            // Waiting makes the host ready, and no longer waiting takes the ready back.
            const bool waiting = IsHostWaiting();
            if (waiting == ownReady_) ToggleReady();
            if (host) SendHostWaitFlag(!waiting);
            return;
        }
    }
}

void InternetClubStandByTask::ToggleReady() {
    ownReady_ = !ownReady_;
    shownButtons_ = -1;
    QueueReadySend();
}

// A waiting host counts as not ready until every spectator seat is taken, although its own
// ready mark shows.
void InternetClubStandByTask::QueueReadySend() {
    const bool holdBack = IsHostWaiting() && attachedTo_ != nullptr && attachedTo_->IsHost() &&
                          attachedTo_->GetRoomPlayerCount() >= kStandbyMembersToStart && !AreSpectatorSeatsFilled();
    flow_->SetReady(ownReady_ && !holdBack);
}

void InternetClubStandByTask::SendHostWaitFlag(bool waiting) {
    if (attachedTo_ == nullptr) return;
    attachedTo_->GetSyncManager().SetRoomFlag(waiting && RoomHasSpectatorSeats() ? 1 : 0);
    if (attachedTo_->IsHost()) QueueReadySend();
}

// The host's wait: a room left with one member stops waiting (and takes the host's ready
// back); once every spectator seat is taken the host's machine starts by itself.
void InternetClubStandByTask::StepHostWait() {
    if (!attachedTo_->IsHost() || !IsHostWaiting()) return;
    if (attachedTo_->GetRoomPlayerCount() < kStandbyMembersToStart) {
        if (ownReady_) ToggleReady();
        SendHostWaitFlag(false);
        return;
    }
    if (AreSpectatorSeatsFilled() && attachedTo_->GetSyncManager().GetForceFlag() == 0) flow_->StartAsHost();
}

void InternetClubStandByTask::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kRoom || flow_ == nullptr || flow_->GetState() != ClubStandbyFlow::State::kWaiting) return;
    if (popup_.Get() != nullptr || GetSelector() != nullptr || pressedButton_ >= 0) return;
    if (shape == kSpectatorBalloonShape) {
        if (messageId == rk::ui::UIPointerMessage::kTapped && RoomHasSpectatorSeats()) OpenPopup(Popup::kSpectators);
        return;
    }
    const EntryPointer::Step step = EntryPointer{static_cast<uint32_t>(ButtonCount()), kFirstButtonShape,
                                                 EntryPointer::kNoShape, EnabledButtonMask()}
                                        .Read(messageId, shape, static_cast<uint32_t>(buttonCursor_));
    if (step.action != EntryPointer::kFocus && step.action != EntryPointer::kDecide) return;
    const auto target = static_cast<int32_t>(step.entry);
    if (target != buttonCursor_ && !IsSpectator()) {
        buttonCursor_ = target;
        PlayMenuCue(sounds_, kCueCursor);
        RefreshButtons();
    }
    if (step.action == EntryPointer::kDecide) Decide();
}

// The member pop-ups take the keys and the pointer while they are open: the room's own
// input, its row's pointer and the return button wait.
void InternetClubStandByTask::OpenPopup(Popup kind) {
    if (popup_.Get() != nullptr || GetManager() == nullptr || attachedTo_ == nullptr) return;
    rk::game::GameObject* popup = nullptr;
    if (kind == Popup::kWatchingFull) {
        popup = AlertPopup::Create(allocator_, kStandbyWatchingFullKey);
        GetManager()->AddGameObject(popup);
    } else if (kind == Popup::kSpectators) {
        spectatorSource_ = std::make_unique<SessionSpectatorSource>(attachedTo_);
        auto* list = static_cast<InternetSpectatorListPopup*>(InternetSpectatorListPopup::Create(allocator_));
        list->SetSource(spectatorSource_.get());
        GetManager()->AddGameObject(list);
        list->Open();
        popup = list;
    } else {
        auto* members = static_cast<ProfilePopup*>(ProfilePopup::Create(allocator_, kind == Popup::kRemoveMember));
        members->SetMatching(attachedTo_);
        GetManager()->AddGameObject(members);
        members->Open();
        popup = members;
    }
    // The notice comes by itself with the start: only the pop-ups a key opens sound.
    if (kind != Popup::kWatchingFull) PlayMenuCue(sounds_, kCueDecide);
    popup_ = rk::game::GameObjectHandle(popup);
    popupKind_ = kind;
    EnableRoomInput(false);
}

bool InternetClubStandByTask::StepPopup() {
    rk::game::GameObject* popup = popup_.Get();
    if (popup == nullptr) return false;
    bool closed = false;
    switch (popupKind_) {
        case Popup::kSpectators: closed = static_cast<InternetSpectatorListPopup*>(popup)->IsClosed(); break;
        case Popup::kWatchingFull: closed = static_cast<AlertPopup*>(popup)->IsClosed(); break;
        case Popup::kProfile:
        case Popup::kRemoveMember: closed = static_cast<ProfilePopup*>(popup)->IsClosed(); break;
        case Popup::kNone: break;
    }
    if (closed) ClosePopup();
    return true;
}

// A profile asked for in the pop-up is counted as it closes.
void InternetClubStandByTask::ClosePopup() {
    rk::game::GameObject* popup = popup_.Get();
    if (popup == nullptr) return;
    int32_t request = -1;
    if (popupKind_ == Popup::kSpectators) {
        request = static_cast<InternetSpectatorListPopup*>(popup)->GetProfileRequest();
    } else if (popupKind_ == Popup::kProfile || popupKind_ == Popup::kRemoveMember) {
        request = static_cast<ProfilePopup*>(popup)->GetProfileRequest();
    }
    if (request >= 0) ++profileRequests_;
    popup->Kill();
    popup_ = rk::game::GameObjectHandle();
    popupKind_ = Popup::kNone;
    EnableRoomInput(state_ == State::kRoom);
}

// In a room with spectator seats the balloon counts the spectators against the seats, and
// swells when one more has come.
void InternetClubStandByTask::RefreshSpectatorBalloon() {
    const uint32_t seats = RoomSpectatorSeats();
    const int32_t spectators = seats > 0 ? static_cast<int32_t>(attachedTo_->GetRoomSpectatorCount()) : -1;
    if (spectators == shownSpectators_) return;
    if (seats == 0) {
        layers::SetVisible(spectatorBalloon_, false);
    } else {
        const std::string text = std::to_string(spectators) + "/" + std::to_string(seats);
        layers::SetLiteralPreferIn(composition_, "watching_num", "sysf_watching_num", text);
        if (!layers::IsVisible(spectatorBalloon_)) {
            layers::SetVisible(spectatorBalloon_, true);
            layers::Play(spectatorBalloon_, "in");
        } else if (spectators > shownSpectators_ && spectators > 0) {
            layers::Play(spectatorBalloon_, "num_count");
        }
    }
    shownSpectators_ = spectators;
}

void InternetClubStandByTask::EnableRoomInput(bool enabled) {
    layers::SetInputEnabled(input_, enabled);
    layers::SetColliderEnabled(collider_, enabled);
    screen_widgets::SetReturnButtonInput(GetManager(), enabled);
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

void InternetClubStandByTask::CloseMemberPopups() {
    if (popupKind_ != Popup::kWatchingFull) ClosePopup();
}

// A start the host's wait for spectators brought (every seat is taken): every machine says so
// until the match begins.
void InternetClubStandByTask::OnStartAgreed() {
    if (IsHostWaiting() && attachedTo_->GetRoomPlayerCount() >= kStandbyMembersToStart && AreSpectatorSeatsFilled()) {
        OpenPopup(Popup::kWatchingFull);
    }
}

// The notice goes once the countdown has gone and the match's data sharing is up; the match
// follows when it has gone.
void InternetClubStandByTask::StepWatchingFull() {
    if (popupKind_ != Popup::kWatchingFull) return;
    auto* notice = static_cast<AlertPopup*>(popup_.Get());
    if (notice != nullptr && notice->IsOpen() && flow_->IsReadyToHandOver()) notice->Close();
}

// The footer names the host's keys or a member's; while a member pop-up or the greeting
// selector takes the keys, only deciding and going back.
void InternetClubStandByTask::UpdateFooterLabel() {
    int32_t label = attachedTo_ != nullptr && attachedTo_->IsHost() ? kHostFooterLabel : kMemberFooterLabel;
    const bool memberPopup =
        popup_.Get() != nullptr && (popupKind_ == Popup::kProfile || popupKind_ == Popup::kRemoveMember);
    const InternetStandbySelector* selector = GetSelector();
    if (memberPopup || (selector != nullptr && !IsSpectator() && selector->HasNoResult())) label = kPopupFooterLabel;
    if (label == footerLabel_) return;
    footerLabel_ = label;
    screen_widgets::ChangeFooterLabel(GetManager(), label);
}

// Each member's connection icon by the average of its answered pings; this machine's own seat
// is never pinged, so it shows none.
void InternetClubStandByTask::RefreshLatencyIcons() {
    for (int32_t slot = 0; slot < kPanelCount; ++slot) {
        const auto index = static_cast<size_t>(slot);
        const int32_t level = members_[index] ? ClubStandbyPackets::SignalLevel(packets_.GetAverageRoundTrip(slot)) : 0;
        if (level == signalLevels_[index] && frameCounter_ > 1) continue;
        signalLevels_[index] = level;
        rk::ui::LayerController* panel = panels_[index];
        const std::string icon = StandbyElement("latency_icon_", slot);
        if (level > 0 && panel != nullptr) (void)panel->SetCastCropIndex(icon, 0, level - 1);
        layers::SetCastVisible(panel, icon.c_str(), level > 0);
    }
}

// A guest whose connection to the host stays below the room's minimum level leaves the room
// with the network's error.
void InternetClubStandByTask::StepMinimumConnection() {
    if (attachedTo_->IsHost()) return;
    net::RoomRecord room{};
    attachedTo_->GetRoomInfo(&room);
    if (!packets_.StepMinimumConnection(room.bytes[kStandbyRoomFlags])) return;
    if (net::NetworkResult* result = attachedTo_->GetResult()) result->Post(kPoorConnectionError, net::level::kRoomFailed);
}

// While the host waits for every spectator seat, every machine says so.
void InternetClubStandByTask::RefreshWaitingPanel() {
    const bool waiting = RoomHasSpectatorSeats() && IsHostWaiting();
    if (waiting) {
        if (!waitingShown_ || layers::IsCurrent(waitingPanel_, "out")) {
            layers::SetVisible(waitingPanel_, true);
            layers::Play(waitingPanel_, "in");
        } else if (layers::IsCurrent(waitingPanel_, "in") && layers::IsEnded(waitingPanel_)) {
            layers::Play(waitingPanel_, "loop");
        }
    } else if (waitingShown_ && !layers::IsCurrent(waitingPanel_, "out")) {
        layers::Play(waitingPanel_, "out");
    }
    waitingShown_ = waiting;
}

// The key beside the balloon follows the device last used.
void InternetClubStandByTask::RefreshSpectatorListKey() {
    const int32_t keyboard =
        screen_widgets::CurrentInputDevice(kStandbyAnyPlayer) == screen_widgets::kKeyboardDevice ? 1 : 0;
    if (keyboard == shownListKeyboard_) return;
    shownListKeyboard_ = keyboard;
    listKeyText_ = keyboard != 0 ? kStandbyListKeyKeyboard : kStandbyListKeyPad;
    layers::SetTextPreferIn(composition_, "watching_num", "sysf_watching_list_key", listKeyText_);
}

}  // namespace app::ui
