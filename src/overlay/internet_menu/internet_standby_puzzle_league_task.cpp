#include "src/network/platform/connection_check.h"
#include "src/overlay/internet_menu/internet_standby_puzzle_league_task.h"

#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/resource/pack/packfile.h"
#include "src/game/character_info.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/big_bang_rules.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/party_rules.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/network/league/league_records.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/overlay/internet_menu/online_text_keys.h"
#include "src/overlay/internet_menu/standby_greetings.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/resource_lookup.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;
using Task = InternetStandbyPuzzleLeagueTask;

constexpr uint8_t kLeagueStandbyPriority = 40;
constexpr const char* kLeagueStandbyProject = "ui_int_standby_puzzleleague";
constexpr const char* kLeagueStandbyScene = "ui_int_standby_puzzleleague";
constexpr uint32_t kLeagueStandbyHeaderMain = 35;
constexpr uint32_t kLeagueStandbyBackground = 4;
constexpr int32_t kLeagueStandbyFooter = 0;
// The room flags that name the league of the coming match (blob, four-block, skill).
constexpr uint32_t kLeagueStandbyFirstLeagueFlag = 14;
// The match is played online as a club room's is; the league word says it is rated.
constexpr int32_t kLeagueStandbyLeagueLink = Gumo::kLinkOnline;

// The menus' seven actions, then the page keys the greeting selector is handed.
constexpr uint32_t kLeagueStandbyActionCount = InternetStandbySelector::kSlotPageNext + 1;
constexpr const char* kLeagueStandbyActions[kLeagueStandbyActionCount] = {
    "MenuAdvance", "MenuBack",  "MenuHint",         "MenuUp",           "MenuDown",
    "MenuLeft",    "MenuRight", "MenuLeftShoulder", "MenuRightShoulder"};
static_assert(InternetStandbySelector::kSlotPagePrevious == action::kCount);
constexpr const char* kLeagueStandbySide[Task::kPlayerCount] = {"1p", "2p"};
// Each balloon draws its greeting's picture through a placeholder of its own, so that the two
// players' pictures differ.
constexpr const char* kLeagueStandbyGreetingPlaceholder[Task::kPlayerCount] = {"uiMIRVEK_dummy_chr_img05",
                                                                               "uiMIRVEK_dummy_chr_img05_1"};
constexpr const char* kLeagueStandbyPictureList = "ui_int_common_img";
// Each card shows its player's character through a placeholder of its own; the pictures are
// the standby rooms' own pack's.
constexpr const char* kLeagueStandbyCharacterPlaceholder[Task::kPlayerCount] = {"uiMIRVEK_dummy_chr_img03",
                                                                                "uiMIRVEK_dummy_chr_img03_1"};
constexpr const char* kLeagueStandbyCharacterPack = "standby_club_2p";
constexpr const char* kLeagueStandbyCharacterCast[Task::kPlayerCount] = {"1p_chara", "2p_chara"};
constexpr int32_t kLeagueStandbyDivisionCount = 7;
constexpr const char* kLeagueStandbyBlankText = "common_blank_text";

const rk::game::GameObjectClass kLeagueStandbyClass("InternetStandbyPuzzleLeagueTask",
                                                    sizeof(InternetStandbyPuzzleLeagueTask),
                                                    &InternetStandbyPuzzleLeagueTask::Create);

std::string LeagueStandbyName(const char* stem, int32_t player) {
    return std::string(stem) + kLeagueStandbySide[player == 1 ? 1 : 0];
}

// The match each room rule plays: versus, mixed, swap, party, big bang, skill; anything else
// the versus game. Each mode starts from its own default rules.
int32_t LeagueStandbyGameKind(uint8_t rule) {
    switch (rule) {
        case 1:
            KloGumo::ResetActiveRuleSettings();
            return 9;
        case 2:
            Gumo::GameMode::Swap::ResetRuleSettings();
            return 2;
        case 3:
            Gumo::GameMode::Party::ResetRuleSettings();
            return 4;
        case 4:
            Gumo::GameMode::BigBang::ResetRuleSettings();
            return 3;
        case 5:
            Gumo::GameMode::AbilityMode::ResetRuleSettings();
            return 5;
        default:
            Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
            return 1;
    }
}

// The league of the match by the room flags the league screen set: the blob, four-block or
// skill league, else the puzzle league.
int32_t LeagueStandbyLeagueOfFlags() {
    for (uint32_t league = 1; league <= 3; ++league) {
        if (OnlineMenuState::GetRoomFlag(kLeagueStandbyFirstLeagueFlag + league - 1) != 0) {
            return static_cast<int32_t>(league);
        }
    }
    return 0;
}

}  // namespace

rk::game::GameObject* InternetStandbyPuzzleLeagueTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetStandbyPuzzleLeagueTask(allocator);
}

const rk::game::GameObjectClass* InternetStandbyPuzzleLeagueTask::GetStaticClass() { return &kLeagueStandbyClass; }

InternetStandbyPuzzleLeagueTask::InternetStandbyPuzzleLeagueTask(qel::fnd::IAllocator* allocator)
    : TopMenuScreen(allocator, false), allocator_(allocator) {}

InternetStandbyPuzzleLeagueTask::~InternetStandbyPuzzleLeagueTask() {
    CloseGreetingSelector();
    Detach();
}

net::MatchingInet_Win* InternetStandbyPuzzleLeagueTask::Matching() const { return matchingSource_.Get(); }

// Member events come from set-up on, deferred until the first synchronisation step; the
// room's records only from that step on. A matching object that goes takes both with it.
void InternetStandbyPuzzleLeagueTask::Attach() {
    net::MatchingInet_Win* matching = Matching();
    if (matching == attachedTo_) return;
    Detach();
    if (matching == nullptr || state_ >= State::kLaunching) return;
    matching->SetMemberEventCallback(&Task::ReceiveMemberEvent, this);
    if (state_ != State::kFirstSync) matching->SetGamePacketCallback(&Task::ReceiveRecord, this);
    attachedTo_ = matching;
}

void InternetStandbyPuzzleLeagueTask::Detach() {
    if (attachedTo_ == nullptr) return;
    if (Matching() == attachedTo_) {
        attachedTo_->SetMemberEventCallback(nullptr, nullptr);
        attachedTo_->SetGamePacketCallback(nullptr, nullptr);
    }
    attachedTo_ = nullptr;
}

bool InternetStandbyPuzzleLeagueTask::IsMatchingIdle() const { return attachedTo_ != nullptr && !attachedTo_->IsBusy(); }

int32_t InternetStandbyPuzzleLeagueTask::MemberCount() const {
    return attachedTo_ != nullptr ? static_cast<int32_t>(attachedTo_->GetRoomPlayerCount()) : 0;
}

void InternetStandbyPuzzleLeagueTask::ReceiveRecord(void* context, int32_t sender, const uint8_t* payload,
                                                    uint32_t length) {
    static_cast<Task*>(context)->OnCommandRecord(sender, payload, length);
}

void InternetStandbyPuzzleLeagueTask::ReceiveMemberEvent(int32_t event, int32_t player, const net::UserRecord* record,
                                                         void* context) {
    if (record != nullptr) static_cast<Task*>(context)->OnMemberEvent(event, player, *record);
}

void InternetStandbyPuzzleLeagueTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    MsgMenuBgDrawBg background(kLeagueStandbyBackground);
    SendToLayer(background);
    AddHeader(kLeagueStandbyHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindOnline);
    screen_widgets::ChangeFooterLabel(manager, kLeagueStandbyFooter);
    input_ = layers::MakeInput(this, kLeagueStandbyActions, kLeagueStandbyActionCount, false);
    Attach();
    if (attachedTo_ != nullptr) {
        localPlayer_ = attachedTo_->GetOwnPlayerNo() == 1 ? 1 : 0;
        if (localPlayer_ == 1) present_[1] = true;
    }
    MakeLayout();
    PlayStandbyTransition(true);
    screen_widgets::ShowReturnButton(manager, true, false);
}

void InternetStandbyPuzzleLeagueTask::MakeLayout() {
    sprite_ = layers::MakeSprite(this, kLeagueStandbyProject, kLeagueStandbyPriority);
    uint16_t id = 0;
    for (int32_t player = 0; player < kPlayerCount; ++player) {
        panels_[player] = layers::MakeLayer(sprite_, kLeagueStandbyScene,
                                            LeagueStandbyName("machiuke_panel_", player).c_str(), id++, false);
        greetingBalloons_[player] =
            layers::MakeLayer(sprite_, kLeagueStandbyScene, LeagueStandbyName("greeting_", player).c_str(), id++, false);
        gradePanels_[player] = layers::MakeLayer(sprite_, kLeagueStandbyScene,
                                                 LeagueStandbyName("syoukaku_koukaku_", player).c_str(), id++, false);
        leagueTypePanels_[player] = layers::MakeLayer(sprite_, kLeagueStandbyScene,
                                                      LeagueStandbyName("league_comp_", player).c_str(), id++, false);
    }
    banner_ = layers::MakeLayer(sprite_, kLeagueStandbyScene, "sankauketuke", id++, false);
    vsPanel_ = layers::MakeLayer(sprite_, kLeagueStandbyScene, "vs_panel", id++, true);
    time_ = layers::MakeLayer(sprite_, kLeagueStandbyScene, "time", id++, false);
    buttonBar_ = layers::MakeLayer(sprite_, kLeagueStandbyScene, "pos_button_2", id++, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    for (int32_t player = 0; player < kPlayerCount; ++player) FillPlayerPanel(player);
    RefreshButtons();
    collider_ = layers::MakeCollider(this);
    layers::AddCastShape(collider_, buttonBar_, "button_0", kFirstButtonShape + static_cast<uint32_t>(kGreetingButton));
    layers::AddCastShape(collider_, buttonBar_, "button_1", kFirstButtonShape + static_cast<uint32_t>(kReadyButton));
}

void InternetStandbyPuzzleLeagueTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void InternetStandbyPuzzleLeagueTask::Step(uint32_t pressedSlots) {
    ++frameCounter_;
    Attach();
    UpdateTimers();
    // Each frame offline in an internet connection reports the lost connection; the error screen
    // takes over.
    (void)app::net::CheckInternetConnection(app::net::NetworkManager::GetInstance(), OutgameContext::Current().onlineConnectivity);
    UpdateGreetingTimers();
    UpdateTransitions();
    if (reopenPending_) {
        if (!IsMatchingIdle()) return;
        attachedTo_->OpenRoom();
        reopenPending_ = false;
    }
    StepState(pressedSlots);
    if (state_ == State::kStandby || state_ == State::kStarting) ResendState();
    CountTimeout();
}

// The countdown's step every 61 frames; player 0 tells the opponent each new time above 1.
// The step after 0 takes the time away and gives the input back.
void InternetStandbyPuzzleLeagueTask::UpdateTimers() {
    const LeagueStandbyCountdown::Tick tick = countdown_.Advance(localPlayer_ == 0);
    if (tick.shown) ShowTime();
    if (tick.send) Send(league_standby::MakeTime(localReady_, countdown_.GetTime()));
    if (tick.stopped) {
        HideTime();
        blockInput_ = false;
    }
}

void InternetStandbyPuzzleLeagueTask::UpdateGreetingTimers() {
    for (int32_t player = 0; player < kPlayerCount; ++player) {
        uint32_t& timer = greetingTimer_[player];
        if (timer == 0 || --timer != 0) continue;
        HideGreeting(player);
    }
}

// The way in ends with the centre panel's; the way out likewise hands over or leaves.
void InternetStandbyPuzzleLeagueTask::UpdateTransitions() {
    if ((setupFlags_ & kSetupEntered) == 0 && !exitPending_ && layers::IsEnded(vsPanel_)) {
        setupFlags_ |= kSetupEntered;
        layers::Play(vsPanel_, "loop");
        if (!present_[1]) layers::Play(banner_, "loop");
        EnableInput(true);
    }
    if (exitPending_ && layers::IsEnded(vsPanel_)) {
        exitPending_ = false;
        OnExitTransitionEnded();
    }
}

void InternetStandbyPuzzleLeagueTask::StepState(uint32_t pressedSlots) {
    switch (state_) {
        case State::kFirstSync:
            // Without a session there is no room to wait in: back still leaves.
            if (attachedTo_ == nullptr && inputEnabled_ && TakeKeys(pressedSlots).back) {
                LeaveStandby();
                break;
            }
            StepFirstSync();
            break;
        case State::kStandby:
            if (!StepGreetingSelector(pressedSlots)) HandleInput(pressedSlots);
            StepStandby();
            break;
        case State::kStartReceived:
            StepStartReceived();
            break;
        case State::kStarting:
            if (!StepGreetingSelector(pressedSlots)) HandleInput(pressedSlots);
            StepStarting();
            break;
        case State::kLaunching:
            StepLaunching();
            break;
        case State::kLeaving:
            if (attachedTo_ != nullptr && attachedTo_->IsBusy()) break;
            state_ = State::kDone;
            MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
            break;
        case State::kClosed:
        case State::kDone:
            break;
    }
    (void)TakeKeys(0);
}

// Once the matching object is idle the room's records are heard, the shared frames held
// until the match, the cards read and a member event kept since set-up applied.
void InternetStandbyPuzzleLeagueTask::StepFirstSync() {
    if (!IsMatchingIdle()) return;
    attachedTo_->SetGamePacketCallback(&Task::ReceiveRecord, this);
    attachedTo_->HoldDataSharing();
    state_ = State::kStandby;
    localPlayer_ = attachedTo_->GetOwnPlayerNo() == 1 ? 1 : 0;
    RefreshPlayers();
    deferEvents_ = false;
    if (deferred_.stored) {
        deferred_.stored = false;
        ApplyMemberEvent(deferred_.event, deferred_.player, deferred_.record);
    }
    setupFlags_ |= kSetupSynced;
}

void InternetStandbyPuzzleLeagueTask::StepStandby() {
    if (sendPending_ && IsMatchingIdle()) {
        Send(league_standby::MakeReadyState(localReady_));
        sendPending_ = false;
    }
    StepCountdown();
    if (localPlayer_ != 0 || !readyMark_[0] || !readyMark_[1] || !BeginMatch()) return;
    const bool changed = ShowLeagueResults();
    SetTimeDisplay(changed, changed ? kResultCountdown : kPlainStartCountdown, true);
    Send(league_standby::MakeStart(localReady_));
    sendPending_ = false;
    ShowReadyMark(0, true);
    ShowReadyMark(1, true);
    state_ = State::kStarting;
    // With a class change the host waits for the opponent to have seen the start.
    startMatch_ = !changed;
}

// Both members in, both cards in: 30 seconds to get ready, after which whoever is not ready
// is made so. A member leaving takes the countdown away until two are in again.
void InternetStandbyPuzzleLeagueTask::StepCountdown() {
    const bool bothIn = MemberCount() > 1;
    if (countdownStep_ != Countdown::kWaitingForMembers && !bothIn) {
        HideTime();
        countdown_.Stop();
        blockInput_ = false;
        countdownStep_ = Countdown::kWaitingForMembers;
        return;
    }
    switch (countdownStep_) {
        case Countdown::kWaitingForMembers:
            if (bothIn) countdownStep_ = Countdown::kWaitingForPanels;
            return;
        case Countdown::kWaitingForPanels:
            if (!present_[0] || !present_[1] || !layers::IsEnded(panels_[0]) || !layers::IsEnded(panels_[1])) return;
            SetTimeDisplay(true, kReadyCountdown, false);
            countdownStep_ = Countdown::kRunning;
            return;
        case Countdown::kRunning:
            if (!countdown_.IsRunning()) countdownStep_ = Countdown::kRanOut;
            return;
        case Countdown::kRanOut:
            if (!readyMark_[localPlayer_]) {
                SetLocalReady(true);
                sendPending_ = true;
            }
            return;
    }
}

void InternetStandbyPuzzleLeagueTask::StepStartReceived() {
    if (!IsMatchingIdle()) return;
    attachedTo_->BeginMatch(1);
    timeoutCounting_ = true;
    startingFirstFrame_ = true;
    const bool changed = ShowLeagueResults();
    SetTimeDisplay(changed, changed ? kResultCountdown : kPlainStartCountdown, true);
    Send(league_standby::MakeStartAcknowledgement(localReady_));
    sendPending_ = false;
    ShowReadyMark(0, true);
    ShowReadyMark(1, true);
    state_ = State::kStarting;
    startMatch_ = true;
}

void InternetStandbyPuzzleLeagueTask::StepStarting() {
    if (startingFirstFrame_) {
        startingFirstFrame_ = false;
        buttonCursor_ = kGreetingButton;
        RefreshButtons();
    }
    if (countdown_.IsRunning() || !IsMatchingIdle()) return;
    if (!startMatch_) {
        ReturnToStandby();
        return;
    }
    attachedTo_->CloseRoom();
    state_ = State::kClosed;
    started_ = true;
    EnableInput(false);
    PlayStandbyTransition(false);
    TakeGradePanelsOut();
}

void InternetStandbyPuzzleLeagueTask::TakeGradePanelsOut() {
    for (int32_t player = 0; player < kPlayerCount; ++player) {
        const LeagueClassChange change = classChange_[player];
        if (change == LeagueClassChange::kNone || !layers::IsVisible(gradePanels_[player])) continue;
        layers::Play(gradePanels_[player], change == LeagueClassChange::kPromotion ? "out_syoukaku" : "out_koukaku");
    }
}

// The room's rule becomes the match's and the menus leave for it; an opponent gone by now
// is a lost connection.
void InternetStandbyPuzzleLeagueTask::StepLaunching() {
    if (!IsMatchingIdle()) return;
    state_ = State::kDone;
    if (MemberCount() < kPlayerCount) {
        if (attachedTo_->GetResult() != nullptr) {
            attachedTo_->GetResult()->Post(net::error::kTimeout, net::level::kConnectionLost);
        }
        return;
    }
    net::RoomRecord room{};
    attachedTo_->GetRoomInfo(&room);
    GameState::MatchSettings settings = *GetGameState();
    settings.gameKind = LeagueStandbyGameKind(room.bytes[net::room::kRule]);
    settings.leagueKind = LeagueStandbyLeagueOfFlags();
    settings.link = kLeagueStandbyLeagueLink;
    settings.playerCount = static_cast<uint8_t>(kPlayerCount);
    settings.localPlayerIndex = static_cast<uint8_t>(localPlayer_);
    SetMatchSettings(&settings);
    Detach();
    MainMenuSeq::RequestScreen(kMatchMenuId);
}

// The ready state again every second, and the league type shown, so that a record lost on
// the way is made up for.
void InternetStandbyPuzzleLeagueTask::ResendState() {
    if (frameCounter_ % kResendFrames != 0 || attachedTo_ == nullptr) return;
    Send(league_standby::MakeReadyState(localReady_));
    Send(league_standby::MakeLeagueType(localReady_, leagueType_[localPlayer_]));
}

// A begun match whose start never comes in time is the network's time-out.
void InternetStandbyPuzzleLeagueTask::CountTimeout() {
    if (!timeoutCounting_ || attachedTo_ == nullptr) return;
    if (++timeoutFrames_ <= kTimeoutFrames) return;
    timeoutCounting_ = false;
    if (net::NetworkManager* manager = net::NetworkManager::GetInstance(); manager != nullptr) manager->NotifyTimeout();
}

void InternetStandbyPuzzleLeagueTask::HandleInput(uint32_t pressedSlots) {
    if (!inputEnabled_ || reopenPending_ || setupFlags_ != (kSetupSynced | kSetupEntered)) return;
    const Keys keys = TakeKeys(pressedSlots);
    if (!blockInput_ &&
        (action::Pressed(pressedSlots, action::kLeft) || action::Pressed(pressedSlots, action::kRight))) {
        MoveButtonCursor();
    }
    if (keys.back && !blockInput_) {
        Cancel();
    } else if (keys.decide) {
        Decide();
    }
}

void InternetStandbyPuzzleLeagueTask::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (!inputEnabled_ || reopenPending_ || setupFlags_ != (kSetupSynced | kSetupEntered)) return;
    if (GetGreetingSelector() != nullptr) return;
    // While the countdown holds the input only the greeting button answers.
    const uint32_t enabled = blockInput_ ? 1u << kGreetingButton : EntryPointer::kAllEntries;
    const EntryPointer::Step step = EntryPointer{kButtonCount, kFirstButtonShape, EntryPointer::kNoShape, enabled}.Read(
        messageId, shape, static_cast<uint32_t>(buttonCursor_));
    if (step.action != EntryPointer::kFocus && step.action != EntryPointer::kDecide) return;
    if (static_cast<int32_t>(step.entry) != buttonCursor_) MoveButtonCursor();
    if (step.action == EntryPointer::kDecide) Decide();
}

void InternetStandbyPuzzleLeagueTask::MoveButtonCursor() {
    buttonCursor_ = buttonCursor_ == kGreetingButton ? kReadyButton : kGreetingButton;
    RefreshButtons();
    PlayMenuCue(sounds_, kCueCursor);
}

void InternetStandbyPuzzleLeagueTask::Decide() {
    if (sendPending_) return;
    if (buttonCursor_ == kGreetingButton) {
        PlayMenuCue(sounds_, kCueDecide);
        OpenGreetingSelector();
        return;
    }
    // Once the countdown has run out the ready mark is the countdown's.
    if (state_ != State::kStandby || countdownStep_ == Countdown::kRanOut) return;
    PlayMenuCue(sounds_, kCueDecide);
    SetLocalReady(!readyMark_[localPlayer_]);
    sendPending_ = true;
}

void InternetStandbyPuzzleLeagueTask::Cancel() {
    if (readyMark_[localPlayer_] && state_ == State::kStandby && countdownStep_ != Countdown::kRanOut) {
        SetLocalReady(false);
        sendPending_ = true;
        PlayMenuCue(sounds_, kCueCancel);
        return;
    }
    if (state_ != State::kStandby || readyMark_[localPlayer_]) return;
    LeaveStandby();
}

void InternetStandbyPuzzleLeagueTask::LeaveStandby() {
    CloseGreetingSelector();
    started_ = false;
    EnableInput(false);
    PlayStandbyTransition(false);
    PlayHeaderOut();
    screen_widgets::PressReturnButton(GetManager(), false);
    PlayMenuCue(sounds_, kCueCancel);
    state_ = State::kClosed;
}

void InternetStandbyPuzzleLeagueTask::OpenGreetingSelector() {
    ++greetingSelectorRequests_;
    if (GetGreetingSelector() != nullptr || GetManager() == nullptr) return;
    rk::game::GameObject* selector = InternetStandbyGreeting::Create(allocator_);
    GetManager()->AddGameObject(selector);
    greetingSelector_ = rk::game::GameObjectHandle(selector);
}

InternetStandbyGreeting* InternetStandbyPuzzleLeagueTask::GetGreetingSelector() const {
    return static_cast<InternetStandbyGreeting*>(greetingSelector_.Get());
}

// The selector takes the keys (back and the return button's touch cancel it, not the room)
// until its result is there.
bool InternetStandbyPuzzleLeagueTask::StepGreetingSelector(uint32_t pressedSlots) {
    InternetStandbyGreeting* selector = GetGreetingSelector();
    if (selector == nullptr) return false;
    const Keys keys = TakeKeys(pressedSlots);
    if (selector->StepInRoom(pressedSlots, keys.back, keys.decide)) return true;
    if (selector->GetResult() == InternetStandbySelector::kResultChosen) ChooseGreeting(selector->GetSelectedGreeting());
    CloseGreetingSelector();
    return true;
}

void InternetStandbyPuzzleLeagueTask::CloseGreetingSelector() {
    if (rk::game::GameObject* selector = greetingSelector_.Get()) selector->Kill();
    greetingSelector_ = rk::game::GameObjectHandle();
}

void InternetStandbyPuzzleLeagueTask::ChooseGreeting(int32_t greeting) {
    if (greeting < 0 || greeting >= kGreetingCount || attachedTo_ == nullptr) return;
    ShowGreeting(localPlayer_, greeting);
    Send(league_standby::MakeGreeting(localReady_, greeting));
}

// The opponent's records; anything not from the opponent's seat or not a whole record is
// dropped.
void InternetStandbyPuzzleLeagueTask::OnCommandRecord(int32_t sender, const uint8_t* payload, uint32_t length) {
    LeagueStandbyCommand command;
    if (length == 0 || sender == localPlayer_ || !ReadLeagueStandbyCommand(sender, payload, length, &command)) return;
    using Kind = LeagueStandbyCommand::Kind;
    switch (command.kind) {
        case Kind::kGreeting:
            ShowGreeting(sender, command.value);
            return;
        case Kind::kReadyMark:
            if (state_ != State::kStarting) ShowReadyMark(sender, command.value != 0);
            return;
        case Kind::kLeagueType:
            ShowLeagueType(sender, command.value);
            return;
        case Kind::kStartAcknowledged:
            startMatch_ = true;
            return;
        case Kind::kStart:
            // Only player 1 follows a start; the host gives it.
            if (localPlayer_ == 1 && state_ == State::kStandby) state_ = State::kStartReceived;
            return;
        case Kind::kTime:
            if (state_ == State::kStarting || countdownStep_ == Countdown::kRunning) {
                countdown_.SetTime(command.value);
                ShowTime();
            }
            return;
    }
}

// Until the first synchronisation step only the last event is kept; during the way out none
// is taken.
void InternetStandbyPuzzleLeagueTask::OnMemberEvent(int32_t event, int32_t player, const net::UserRecord& record) {
    if (deferEvents_) {
        deferred_ = DeferredMemberEvent{true, event, player, record};
        return;
    }
    if (exitPending_ || state_ >= State::kClosed) return;
    ApplyMemberEvent(event, player, record);
}

void InternetStandbyPuzzleLeagueTask::ApplyMemberEvent(int32_t event, int32_t player, const net::UserRecord& record) {
    if (player < 0 || player >= kPlayerCount) return;
    if (event == net::MatchingInet_Win::kNumberGivenUp) {
        // A number this machine gives up is a renumbering, not this player leaving: its own
        // ready state stays with it.
        SetReadyMarkShown(player, false);
        ShowLeagueType(player, -1);
        HideGreeting(player);
        SetPresent(player, false);
    } else {
        SetPlayerEntry(player, &record);
        SetPresent(player, true);
        if (event == net::MatchingInet_Win::kNumberTaken && player != localPlayer_) PlayMenuCue(sounds_, kCueChime);
    }
    const int32_t own = attachedTo_ != nullptr ? attachedTo_->GetOwnPlayerNo() : localPlayer_;
    if (own != 0 && own != 1) return;
    if (own == localPlayer_) return;
    // The host left: this player takes seat 0 with its own mark and type, and the other seat
    // waits for an opponent again.
    for (int32_t seat = 0; seat < kPlayerCount; ++seat) {
        SetReadyMarkShown(seat, false);
        ShowLeagueType(seat, -1);
        HideGreeting(seat);
    }
    localPlayer_ = own;
    RefreshPlayers();
    ShowReadyMark(localPlayer_, localReady_);
    FillPlayerPanel(0);
    FillPlayerPanel(1);
}

// Each seat's card from its member's record, as the room has it now.
void InternetStandbyPuzzleLeagueTask::RefreshPlayers() {
    if (attachedTo_ == nullptr) return;
    for (int32_t player = 0; player < kPlayerCount; ++player) {
        net::UserRecord record{};
        const bool member = attachedTo_->GetMemberData(player, &record);
        if (member) SetPlayerEntry(player, &record);
        SetPresent(player, member);
    }
}

void InternetStandbyPuzzleLeagueTask::SetPlayerEntry(int32_t player, const net::UserRecord* record) {
    players_[player] = record != nullptr ? ReadLeagueStandbyPlayer(*record, GetGameState()->leagueKind)
                                         : LeagueStandbyPlayer{};
    ShowLeagueType(player, players_[player].leagueType);
    FillPlayerPanel(player);
}

void InternetStandbyPuzzleLeagueTask::SetPresent(int32_t player, bool present) {
    if (present_[player] == present) return;
    present_[player] = present;
    if (!present) players_[player] = LeagueStandbyPlayer{};
    FillPlayerPanel(player);
    layers::SetVisible(panels_[player], present);
    if (present) layers::Play(panels_[player], "in");
    if (player != 1) return;
    layers::SetVisible(banner_, true);
    layers::PlaySequence(banner_, present ? "out" : "in", present ? "out" : "loop");
}

void InternetStandbyPuzzleLeagueTask::Send(const LeagueStandbyRecord& record) {
    if (attachedTo_ == nullptr) return;
    uint8_t bytes[LeagueStandbyRecord::kSize];
    league_standby::WriteRecord(record, bytes);
    (void)attachedTo_->SendGameDataReliableToAll(bytes, sizeof bytes);
}

void InternetStandbyPuzzleLeagueTask::SetLocalReady(bool ready) {
    localReady_ = ready;
    ShowReadyMark(localPlayer_, ready);
    RefreshButtons();
}

void InternetStandbyPuzzleLeagueTask::ShowReadyMark(int32_t player, bool shown) {
    if (player == localPlayer_) localReady_ = shown;
    SetReadyMarkShown(player, shown);
}

void InternetStandbyPuzzleLeagueTask::SetReadyMarkShown(int32_t player, bool shown) {
    readyMark_[player] = shown;
    layers::SetCastVisible(panels_[player], LeagueStandbyName("mark_ok_", player).c_str(), shown);
    layers::SetCastVisible(panels_[player], LeagueStandbyName("sysf_ready_", player).c_str(), shown);
    RefreshButtons();
}

// The type's plate comes in posed as its icon and then breathes; no type takes it out.
void InternetStandbyPuzzleLeagueTask::ShowLeagueType(int32_t player, int32_t type) {
    const int32_t shown = type >= 0 && type < league_member::kLeagueTypeCount ? type : -1;
    if (leagueType_[player] == shown) return;
    leagueType_[player] = shown;
    rk::ui::LayerController* panel = leagueTypePanels_[player];
    if (shown < 0) {
        if (layers::IsVisible(panel) && !layers::IsCurrent(panel, "out")) layers::Play(panel, "out");
        return;
    }
    layers::SetVisible(panel, true);
    layers::ApplyPattern(panel, "typ_icon" + std::to_string(shown + 1));
    layers::PlaySequence(panel, "in", "loop");
}

// A greeting stays 300 frames in the player's balloon.
void InternetStandbyPuzzleLeagueTask::ShowGreeting(int32_t player, int32_t greeting) {
    if (greeting < 0 || greeting >= kGreetingCount) return;
    greeting_[player] = greeting;
    greetingTimer_[player] = kGreetingFrames;
    std::string key;
    (void)FormatGreetingKey(&key, greeting);
    layers::SetTextPreferIn(composition_, LeagueStandbyName("greeting_", player),
                            LeagueStandbyName("sysf_greeting_", player).c_str(), key.c_str());
    ShowGreetingPicture(player, greeting);
    // A character's greeting brings its own figure: the card's character steps aside for it.
    ShowCharacterCast(player);
    layers::SetVisible(greetingBalloons_[player], true);
    layers::Play(greetingBalloons_[player], "in");
    PlayGreetingVoice(static_cast<uint32_t>(player), greeting);
}

// The greeting's own picture over the balloon's placeholder; a picture the image lacks
// leaves the last one shown.
void InternetStandbyPuzzleLeagueTask::ShowGreetingPicture(int32_t player, int32_t greeting) {
    std::string name;
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    rk::ui::ProjectInstance* instance = sprite_ != nullptr ? sprite_->GetProjectInstance() : nullptr;
    if (!FormatGreetingPictureName(&name, greeting) || manager == nullptr || instance == nullptr) return;
    const auto* picture = static_cast<const rk::gfnd::ResTexture*>(
        manager->GetRequiredResource(name.c_str(), rk::gfnd::ResTexture::GetTypeInfo()));
    if (picture == nullptr) return;
    const char* placeholder = kLeagueStandbyGreetingPlaceholder[Slot(player)];
    if (!rk::ui::SetProjectTexture(picture, *instance, kLeagueStandbyPictureList, placeholder)) {
        (void)rk::ui::SetProjectTexture(picture, *instance, "", placeholder);
    }
}

void InternetStandbyPuzzleLeagueTask::HideGreeting(int32_t player) {
    greetingTimer_[player] = 0;
    if (greeting_[player] < 0) return;
    greeting_[player] = -1;
    layers::Play(greetingBalloons_[player], "out");
    ShowCharacterCast(player);
}

bool InternetStandbyPuzzleLeagueTask::IsCharacterShown(int32_t player) const {
    const int32_t greeting = greeting_[Slot(player)];
    return greeting < 0 || !IsCharacterGreeting(greeting);
}

void InternetStandbyPuzzleLeagueTask::ShowCharacterCast(int32_t player) {
    layers::SetCastVisible(panels_[Slot(player)], kLeagueStandbyCharacterCast[Slot(player)], IsCharacterShown(player));
}

// The player's character (and costume) from the standby rooms' pack over the card's
// placeholder; without the pack or the picture the card keeps the last one shown.
void InternetStandbyPuzzleLeagueTask::ShowCharacterPicture(int32_t player) {
    const LeagueStandbyPlayer& entry = players_[Slot(player)];
    rk::ui::ProjectInstance* instance = sprite_ != nullptr ? sprite_->GetProjectInstance() : nullptr;
    const rk::fnd::Packfile* pack = GetPackfileResource(kLeagueStandbyCharacterPack);
    std::string key;
    if (instance == nullptr || pack == nullptr ||
        !CharacterInfo::FormatCharacterImageKey(&key, entry.character, entry.skin != 0, false)) {
        return;
    }
    const auto* picture =
        static_cast<const rk::gfnd::ResTexture*>(pack->GetResource(rk::gfnd::ResTexture::GetTypeInfo(), key.c_str()));
    if (picture == nullptr) return;
    const char* placeholder = kLeagueStandbyCharacterPlaceholder[Slot(player)];
    if (!rk::ui::SetProjectTexture(picture, *instance, kLeagueStandbyPictureList, placeholder)) {
        (void)rk::ui::SetProjectTexture(picture, *instance, "", placeholder);
    }
    shownCharacter_[Slot(player)] = key;
}

// The time runs whenever it is above 0, shown or not; input waits for it when asked.
void InternetStandbyPuzzleLeagueTask::SetTimeDisplay(bool show, int32_t time, bool blockInput) {
    layers::SetVisible(time_, show);
    if (show) layers::Play(time_, "in");
    countdown_.Start(time);
    blockInput_ = blockInput && time > 0;
    if (time > 0) ShowTime();
}

void InternetStandbyPuzzleLeagueTask::ShowTime() {
    layers::SetLiteralPreferIn(composition_, "time", "sysf_time", std::to_string(countdown_.GetTime()));
}

void InternetStandbyPuzzleLeagueTask::HideTime() {
    if (!layers::IsVisible(time_)) return;
    if (!layers::IsCurrent(time_, "out")) layers::Play(time_, "out");
    layers::SetVisible(time_, false);
}

bool InternetStandbyPuzzleLeagueTask::BeginMatch() {
    if (!IsMatchingIdle()) return false;
    attachedTo_->BeginMatch(1);
    timeoutCounting_ = true;
    startingFirstFrame_ = true;
    return true;
}

// What the last match did to each player's class, from the two published cards; the panels
// show it, and the local player hears its own change (or the opponent's when only that).
bool InternetStandbyPuzzleLeagueTask::ShowLeagueResults() {
    net::UserRecord records[kPlayerCount]{};
    const bool known = attachedTo_ != nullptr && attachedTo_->GetMemberData(0, &records[0]) &&
                       attachedTo_->GetMemberData(1, &records[1]);
    bool changed = false;
    for (int32_t player = 0; player < kPlayerCount; ++player) {
        classChange_[player] = known ? ReadLeagueClassChange(records[player], records[1 - player]) : LeagueClassChange::kNone;
        if (classChange_[player] == LeagueClassChange::kNone) continue;
        changed = true;
        ShowGradeChange(player, classChange_[player] == LeagueClassChange::kPromotion);
    }
    if (changed) PlayMenuCue(sounds_, kCueChime);
    return changed;
}

// The panel shows the class before (left) and after (right) the change, each on its
// division's badge.
void InternetStandbyPuzzleLeagueTask::ShowGradeChange(int32_t player, bool promoted) {
    const uint8_t now = players_[player].leagueClass;
    const uint8_t next = LeagueClassAfter(now, promoted);
    layers::SetVisible(gradePanels_[player], true);
    layers::Play(gradePanels_[player], promoted ? "in_syoukaku" : "in_koukaku");
    ShowGradeSide(player, "left", now, "league_grade_Current", "league_grade_Current");
    ShowGradeSide(player, "right", next, promoted ? "league_gradeUP_name" : "league_gradeDOWN_name",
                  promoted ? "league_gradeUP" : "league_gradeDOWN");
}

void InternetStandbyPuzzleLeagueTask::ShowGradeSide(int32_t player, const char* side, uint8_t leagueClass,
                                                    const char* key, const char* variable) {
    const int32_t division = LeagueDivisionOf(leagueClass);
    const std::string group = LeagueStandbyName("syoukaku_koukaku_", player);
    for (int32_t d = 1; d <= kLeagueStandbyDivisionCount; ++d) {
        const std::string cast = "league_" + std::string(side) + "_" + std::to_string(Slot(player) + 1) + "p_div" +
                                 std::to_string(d);
        const bool ours = d == division;
        layers::SetCastVisible(gradePanels_[player], cast.c_str(), ours);
        if (ours) {
            SetCompositionTextKeyWithVariableKey(composition_, group, "sysf_" + cast, key, variable,
                                                 GetLeagueClassKey(leagueClass));
        } else {
            // A hidden badge's words would still be drawn.
            layers::SetTextPreferIn(composition_, group, ("sysf_" + cast).c_str(), kLeagueStandbyBlankText);
        }
    }
}

// The start did not come: the begun match is ended unplayed (its record is no longer in a
// match, so the next sign-in does not punish it), the room opened again and both players
// start over not ready.
void InternetStandbyPuzzleLeagueTask::ReturnToStandby() {
    if (!IsMatchingIdle() || reopenPending_) return;
    attachedTo_->StopDataSharing();
    attachedTo_->FinishMatch(0, 0, 1);
    reopenPending_ = true;
    timeoutCounting_ = false;
    state_ = State::kStandby;
    ShowReadyMark(0, false);
    ShowReadyMark(1, false);
    TakeGradePanelsOut();
}

void InternetStandbyPuzzleLeagueTask::PlayStandbyTransition(bool in) {
    exitPending_ = !in;
    layers::SetVisible(vsPanel_, true);
    layers::Play(vsPanel_, in ? "in" : "out");
    layers::Play(buttonBar_, in ? "in" : "out");
    for (int32_t player = 0; player < kPlayerCount; ++player) {
        if (present_[player]) {
            layers::SetVisible(panels_[player], true);
            layers::Play(panels_[player], in ? "in" : "out");
        }
        if (!in && leagueType_[player] >= 0) layers::Play(leagueTypePanels_[player], "out");
    }
    if (!present_[1]) {
        layers::SetVisible(banner_, true);
        layers::Play(banner_, in ? "in" : "out");
    }
    if (!in && countdown_.IsRunning()) layers::Play(time_, "out");
}

// The way out has ended: into the match once it was started, else out of the room.
void InternetStandbyPuzzleLeagueTask::OnExitTransitionEnded() {
    if (started_) {
        state_ = State::kLaunching;
        return;
    }
    if (attachedTo_ != nullptr) attachedTo_->LeaveRoom();
    Detach();
    state_ = State::kLeaving;
}

// A card's seven rows, its player label and, for a seat nobody holds, the empty entry's.
void InternetStandbyPuzzleLeagueTask::FillPlayerPanel(int32_t player) {
    const LeagueStandbyPlayer& entry = players_[player];
    const std::string group = LeagueStandbyName("machiuke_panel_", player);
    auto row = [this, &group, player](const char* stem, const char* key, const char* variable, const std::string& value,
                                      bool valueIsKey) {
        std::string element = LeagueStandbyName(stem, player);
        if (player == 0 && std::string_view(stem) == "sysf_rank_info_") element += "1";
        if (valueIsKey) {
            SetCompositionTextKeyWithVariableKey(composition_, group, element, key, variable, value);
        } else {
            SetCompositionTextKeyWithVariable(composition_, group, element, key, variable, value);
        }
    };
    row("sysf_user_name_", "User_info_NAME_tag", "user_name", entry.name, false);
    row("sysf_rank_info_", "User_info_grade_tag", "user_grade", LeagueStandbyRankKey(entry), true);
    row("sysf_rate_info_", "User_info_rate_tag", "user_rate", std::to_string(entry.rating), false);
    row("sysf_origin_info_", "User_info_division_tag", "user_division", net::GetRegionNameKey(entry.region), true);
    row("sysf_league_info_", "User_info_league_tag", "user_league", GetLeagueClassKey(entry.leagueClass), true);
    row("sysf_region_info_", "User_info_rank_division_tag", "user_rank_division", std::to_string(entry.regionalRank),
        false);
    row("sysf_zenkoku_info_", "User_info_rank_world_tag", "user_rank_world", std::to_string(entry.worldRank), false);
    const std::string label = player == localPlayer_ ? "player_num_sub00" : "player_num0" + std::to_string(player);
    layers::SetTextPreferIn(composition_, group, LeagueStandbyName("sysf_player_", player).c_str(), label.c_str());
    ShowCharacterPicture(player);
    ShowCharacterCast(player);
}

// The button under the cursor lit; the ready button says what a press does now.
void InternetStandbyPuzzleLeagueTask::RefreshButtons() {
    if (buttonBar_ != nullptr) {
        (void)buttonBar_->SetCastCropIndex("button_0", 0, buttonCursor_ == kGreetingButton ? 1 : 0);
        (void)buttonBar_->SetCastCropIndex("button_1", 0, buttonCursor_ == kReadyButton ? 1 : 0);
    }
    layers::SetTextPreferIn(composition_, "pos_button_2", "sysf_button_logo_0", "waiting_greeting");
    layers::SetTextPreferIn(composition_, "pos_button_2", "sysf_button_logo_1",
                            localReady_ ? "waiting_ready01" : "waiting_ready00");
}

void InternetStandbyPuzzleLeagueTask::EnableInput(bool enabled) {
    inputEnabled_ = enabled;
    layers::SetInputEnabled(input_, enabled);
    layers::SetColliderEnabled(collider_, enabled);
    screen_widgets::SetReturnButtonInput(GetManager(), enabled);
}

}  // namespace app::ui
