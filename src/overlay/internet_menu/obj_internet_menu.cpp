#include "src/overlay/internet_menu/obj_internet_menu.h"

#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/network/league/authentication_inet_win.h"
#include "src/network/network_manager.h"
#include "src/overlay/internet_menu/internet_menu_popup_connect_internet.h"
#include "src/overlay/internet_menu/internet_menu_popup_disconnect_main_menu.h"
#include "src/overlay/internet_menu/internet_menu_popup_home_town.h"
#include "src/overlay/internet_menu/internet_room_making_task.h"
#include "src/overlay/internet_menu/menu_panel_steps.h"
#include "src/overlay/internet_menu/room_rule_items.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kNetTopPriority = 40;
constexpr const char* kNetTopProject = "ui_nettop";
constexpr const char* kNetTopScene = "ui_nettop";
constexpr const char* kNetTopMessageLayer = "mess_panel";
constexpr const char* kNetTopHelpElement = "sysf_mess";
// The shared menu background and the screen header of the online screens.
constexpr uint32_t kNetTopBackground = 4;
constexpr uint32_t kNetTopHeaderMain = 4;
constexpr uint32_t kNetTopFirstShape = 0;
constexpr int32_t kClubRule = 1;
constexpr int32_t kClubSelectRule = 7;
// The player-data menu changes the menu background as it opens.
constexpr uint32_t kNetTopPlayerDataMenu = 7;
constexpr uint32_t kNetTopClubRuleSelect = 28;
constexpr uint32_t kNetTopRoomMaking = 29;
// The clubs' two panels; with the friends panel they first have the session send a command.
constexpr int32_t kNetTopClubItem = 1;
constexpr int32_t kNetTopClubSelectItem = 6;
constexpr const char* kNetTopPenaltyKeys[ObjInternetMenu::kLeagueCount] = {
    "error_disconnect_penalty_puzzle", "error_disconnect_penalty_gumo", "error_disconnect_penalty_klotan",
    "error_disconnect_penalty_skill"};

constexpr const char* kNetTopActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                     "MenuDown",    "MenuLeft", "MenuRight"};

// Three panels above, four below; the help keys of the rankings and the club select are
// crossed on purpose, as the text tables number them.
constexpr ObjInternetMenu::Item kNetTopItems[ObjInternetMenu::kItemCount] = {
    {"puzzleleague_panel", "internet_note00", 0, 24, 3, 3, 2, 1},
    {"club_panel", "internet_note01", kClubRule, kNetTopClubRuleSelect, 4, 5, 0, 2},
    {"gumoklotbs_panel", "internet_note02", 0, 40, 6, 6, 1, 0},
    {"kakunin_panel", "internet_note03", 0, ObjInternetMenu::kNoMenuId, 0, 0, 6, 4},
    {"mydata_panel", "internet_note04", 0, kNetTopPlayerDataMenu, 1, 1, 3, 5},
    {"ranking_panel", "internet_note06", 0, 38, 1, 1, 4, 6},
    {"onlineshop_panel", "internet_note05", kClubSelectRule, 26, 2, 2, 5, 3},
};

// The animation sets of the menu's pages: the cursor item's and the others'.
struct NetTopPageLook {
    const char* chosen;
    const char* others;
};
constexpr NetTopPageLook kNetTopPages[] = {
    {"in_on", "in_off"},
    {"out_on", "out_off"},
    {"next_on", "next_off"},
    {"back_in_on", "back_in_off"},
};

constexpr uint32_t kNetTopMainSaveBlock = 0;
// The home region asked for here is the player's own; the window starts on the first area.
constexpr int32_t kNetTopHomeTownLocale = 0;

bool IsNetTopItem(int32_t index) { return index >= 0 && index < ObjInternetMenu::kItemCount; }

const rk::game::GameObjectClass kNetTopClass("ObjInternetMenu", sizeof(ObjInternetMenu), &ObjInternetMenu::Create);

CommonMenuTask* CreateInternetMenu(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                   const MenuScreenSetup& /*setup*/) {
    if (manager == nullptr) return nullptr;
    rk::game::GameObject* screen = ObjInternetMenu::Create(manager->GetAllocator());
    if (screen == nullptr) return nullptr;
    manager->AddGameObject(screen);
    return new ObjectMenuScreen(parent, screen);
}

}  // namespace

rk::game::GameObject* ObjInternetMenu::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjInternetMenu(allocator);
}

const rk::game::GameObjectClass* ObjInternetMenu::GetStaticClass() { return &kNetTopClass; }

const ObjInternetMenu::Item& ObjInternetMenu::GetItem(int32_t index) { return kNetTopItems[IsNetTopItem(index) ? index : 0]; }

ObjInternetMenu::ObjInternetMenu(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) { animations_.fill(""); }

ObjInternetMenu::~ObjInternetMenu() {
    for (rk::game::GameObjectHandle* handle : {&leavePopup_, &connectPopup_, &homeTownPopup_, &messagePopup_}) {
        if (rk::game::GameObject* popup = handle->Get()) popup->Kill();
    }
}

InternetMenuPopupConnectInternet* ObjInternetMenu::GetConnectPopup() const {
    return static_cast<InternetMenuPopupConnectInternet*>(connectPopup_.Get());
}

InternetMenuPopupHomeTown* ObjInternetMenu::GetHomeTownPopup() const {
    return static_cast<InternetMenuPopupHomeTown*>(homeTownPopup_.Get());
}

InternetMenuPopupDisconnectMainMenu* ObjInternetMenu::GetLeavePopup() const {
    return static_cast<InternetMenuPopupDisconnectMainMenu*>(leavePopup_.Get());
}

void ObjInternetMenu::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    // A new visit sets up no room yet and restores no room-making edits.
    OnlineMenuState::SetRoomRule(0);
    OnlineMenuState::SetRoomMakingReturn(0);
    const int32_t remembered = OnlineMenuState::GetTopMenuItem();
    cursor_ = IsNetTopItem(remembered) ? remembered : 0;
    AddHeader(kNetTopHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindOnline);
    MsgMenuBgDrawBg background(kNetTopBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kNetTopActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, kNetTopProject, kNetTopPriority);
    for (int32_t i = 0; i < kItemCount; ++i) {
        items_[i] = layers::MakeLayer(sprite_, kNetTopScene, kNetTopItems[i].layer, static_cast<uint16_t>(i), true);
    }
    messagePanel_ = layers::MakeLayer(sprite_, kNetTopScene, kNetTopMessageLayer, kItemCount, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    for (int32_t i = 0; i < kItemCount; ++i) {
        const std::string shadow = std::string(kNetTopItems[i].layer) + "_shadow";
        layers::AddCastShape(collider_, items_[i], shadow.c_str(), kNetTopFirstShape + static_cast<uint32_t>(i));
    }
    screen_widgets::ChangeFooterLabel(manager, 0);
    const bool returning = OnlineMenuState::GetMenuPage() == OnlineMenuState::kPageFromOnlineScreen;
    PlayPage(returning ? OnlineMenuState::kPageFromOnlineScreen : OnlineMenuState::kPageFromMainMenu);
    layers::SetVisible(messagePanel_, true);
    layers::Play(messagePanel_, "in");
    ShowHelp(cursor_);
    state_ = State::kOpening;
}

void ObjInternetMenu::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void ObjInternetMenu::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kOpening:
            if (AdvanceOpening(items_[cursor_])) FinishEntry();
            return;
        case State::kSelection:
            StepSelection(pressedSlots);
            return;
        case State::kPressing:
            if (layers::IsEnded(items_[cursor_])) FinishPress();
            return;
        case State::kNotice:
            if (IsNoticeShown()) return;
            PlayItem(cursor_, "loop_on");
            state_ = State::kSelection;
            EnableInput(true);
            return;
        case State::kLeaveQuestion:
            StepLeaveQuestion();
            return;
        case State::kLeaving:
            if (layers::IsEnded(items_[cursor_])) FinishLeaving();
            return;
        case State::kIdle:
            return;
        case State::kConnecting:
            StepConnecting();
            return;
        case State::kHomeRegion:
            StepHomeRegion();
            return;
        case State::kTutorial:
            StepTutorial();
            return;
        case State::kFriendsNote:
            if (messagePopup_.Get() != nullptr) return;
            messagePopup_ = {};
            PlayItem(cursor_, "loop_on");
            state_ = State::kSelection;
            EnableInput(true);
            return;
        case State::kConnectionError:
            StepConnectionError();
            return;
        case State::kCommandRequest:
            StepCommandRequest();
            return;
        case State::kPenaltyNotice:
            StepPenaltyNotice();
            return;
    }
}

void ObjInternetMenu::PlayPage(int32_t page) {
    pageAnimation_ = 1;
    const NetTopPageLook& look = kNetTopPages[page];
    for (int32_t i = 0; i < kItemCount; ++i) {
        layers::SetVisible(items_[i], true);
        PlayItem(i, i == cursor_ ? look.chosen : look.others);
    }
}

// The panels settle; unless an internet session runs already, it is started and the player
// signed in before they take input.
void ObjInternetMenu::FinishEntry() {
    for (int32_t i = 0; i < kItemCount; ++i) PlayItem(i, i == cursor_ ? "loop_on" : "loop_off");
    if (NeedsConnection() && OpenConnectPopup()) {
        EnableInput(false);
        screen_widgets::ShowReturnButton(GetManager(), false, false);
        state_ = State::kConnecting;
        return;
    }
    EnterSelection();
}

void ObjInternetMenu::EnterSelection() {
    if (ShowPendingNotice()) return;
    state_ = State::kSelection;
    EnableInput(true);
}

net::BaseAuthentication* ObjInternetMenu::SignIn() const {
    if (signInGiven_) return givenSignIn_;
    net::NetworkManager* manager = net::NetworkManager::GetInstance();
    return manager != nullptr ? dynamic_cast<net::BaseAuthentication*>(manager->GetSignIn()) : nullptr;
}

const char* ObjInternetMenu::GetPenaltyNoticeKey(int32_t league) {
    return league >= 0 && league < kLeagueCount ? kNetTopPenaltyKeys[league] : nullptr;
}

bool ObjInternetMenu::ItemSendsCommand(int32_t item) {
    return item == kNetTopClubItem || item == kFriendsItem || item == kNetTopClubSelectItem;
}

// One notice at a time, in league order; each is cleared once it has been read.
bool ObjInternetMenu::ShowPendingNotice() {
    net::BaseAuthentication* signIn = SignIn();
    if (signIn == nullptr) return false;
    for (int32_t league = 0; league < kLeagueCount; ++league) {
        if (!signIn->HasPenaltyNotice(static_cast<uint32_t>(league))) continue;
        if (!OpenMessagePopup(kNetTopPenaltyKeys[league])) return false;
        EnableInput(false);
        noticeLeague_ = league;
        state_ = State::kPenaltyNotice;
        return true;
    }
    return false;
}

void ObjInternetMenu::StepPenaltyNotice() {
    if (messagePopup_.Get() != nullptr) return;
    messagePopup_ = {};
    if (net::BaseAuthentication* signIn = SignIn(); signIn != nullptr && noticeLeague_ >= 0) {
        signIn->ClearPenaltyNotice(static_cast<uint32_t>(noticeLeague_));
    }
    noticeLeague_ = -1;
    EnterSelection();
}

// A build that names no hub has no session to start: its panels run without one, as the
// screens behind them say.
bool ObjInternetMenu::NeedsConnection() {
    const net::NetworkManager* manager = net::NetworkManager::GetInstance();
    if (manager != nullptr) return !manager->IsInternetMode();
    return OutgameContext::Current().connectOnlineHub != nullptr;
}

bool ObjInternetMenu::OpenConnectPopup() {
    rk::game::GameManager* manager = GetManager();
    rk::game::GameObject* popup = manager != nullptr ? InternetMenuPopupConnectInternet::Create(GetAllocator()) : nullptr;
    if (popup == nullptr) return false;
    manager->AddGameObject(popup);
    connectPopup_ = rk::game::GameObjectHandle(popup);
    return true;
}

void ObjInternetMenu::StepConnecting() {
    InternetMenuPopupConnectInternet* popup = GetConnectPopup();
    if (popup != nullptr && !popup->IsClosed()) return;
    const int32_t result = popup != nullptr ? popup->GetResult() : InternetMenuPopupConnectInternet::kResultFailed;
    const bool asksForHomeRegion = popup != nullptr && popup->AsksForHomeRegion();
    if (popup != nullptr) popup->Kill();
    connectPopup_ = {};
    screen_widgets::ShowReturnButton(GetManager(), true, false);
    if (result == InternetMenuPopupConnectInternet::kResultTimedOut) {
        if (OpenMessagePopup(kConnectionErrorKey)) {
            state_ = State::kConnectionError;
            return;
        }
        LeaveAfterFailedConnection();
        return;
    }
    if (result != InternetMenuPopupConnectInternet::kResultSignedIn) {
        LeaveAfterFailedConnection();
        return;
    }
    if (asksForHomeRegion) {
        rk::game::GameManager* manager = GetManager();
        rk::game::GameObject* homeTown =
            manager != nullptr ? InternetMenuPopupHomeTown::Create(GetAllocator(), kNetTopHomeTownLocale) : nullptr;
        if (homeTown != nullptr) {
            manager->AddGameObject(homeTown);
            homeTownPopup_ = rk::game::GameObjectHandle(homeTown);
            state_ = State::kHomeRegion;
            return;
        }
    }
    OpenTutorialOrSelect();
}

// Once the region is stored the save remembers that it was chosen, and the record is fetched
// on the next connection.
void ObjInternetMenu::StepHomeRegion() {
    InternetMenuPopupHomeTown* popup = GetHomeTownPopup();
    if (popup != nullptr && !popup->IsClosed()) return;
    if (popup != nullptr) popup->Kill();
    homeTownPopup_ = {};
    // The option word is kept least significant byte first: its bit 8 is in its second byte.
    if (uint8_t* options = GetSaveOptionsBlock()) {
        options[1] = static_cast<uint8_t>(options[1] | (InternetMenuPopupConnectInternet::kHomeRegionChosenBit >> 8));
    }
    if (SaveMainBlock* main = GetPrimarySaveMain()) {
        (void)SaveData::WriteBlock(kNetTopMainSaveBlock, main, sizeof(SaveMainBlock), true);
    }
    OpenTutorialOrSelect();
}

// The tutorial shows once per save; the mark is written before it shows.
void ObjInternetMenu::OpenTutorialOrSelect() {
    uint8_t* profile = GetPrimarySaveProfile();
    uint8_t* flags = profile != nullptr ? profile + 4 * kTutorialProfileWord : nullptr;
    if (flags == nullptr || (*flags & kTutorialProfileBit) != 0) {
        EnterSelection();
        return;
    }
    *flags = static_cast<uint8_t>(*flags | kTutorialProfileBit);
    if (SaveMainBlock* main = GetPrimarySaveMain()) {
        (void)SaveData::WriteBlock(kNetTopMainSaveBlock, main, sizeof(SaveMainBlock), true);
    }
    if (!OpenMessagePopup(kTutorialKey)) {
        EnterSelection();
        return;
    }
    state_ = State::kTutorial;
}

bool ObjInternetMenu::OpenMessagePopup(const char* key) {
    messagePopup_ = menu_panel_steps::OpenHelpPopup(GetManager(), GetAllocator(), key);
    return messagePopup_.Get() != nullptr;
}

void ObjInternetMenu::StepTutorial() {
    if (messagePopup_.Get() != nullptr) return;
    messagePopup_ = {};
    EnterSelection();
}

// The session that gave no answer is stopped at once before the menu leaves.
void ObjInternetMenu::StepConnectionError() {
    if (messagePopup_.Get() != nullptr) return;
    messagePopup_ = {};
    if (net::NetworkManager* manager = net::NetworkManager::GetInstance()) manager->StopAndWait();
    LeaveAfterFailedConnection();
}

void ObjInternetMenu::LeaveAfterFailedConnection() {
    leave_ = 1;
    EnableInput(false);
    OnlineMenuState::SetMenuPage(OnlineMenuState::kPageToMainMenu);
    PlayHeaderOut();
    layers::Play(messagePanel_, "out");
    PlayPage(OnlineMenuState::kPageToMainMenu);
    state_ = State::kLeaving;
}

void ObjInternetMenu::StepSelection(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (keys.decide) {
        Decide(cursor_);
        return;
    }
    if (keys.back) {
        AskToLeave();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        const int32_t next = menu_panel_steps::ArrowNeighbour(kNetTopItems[cursor_], slot);
        MoveTo(next);
        return true;
    });
}

void ObjInternetMenu::MoveTo(int32_t item) {
    if (!IsNetTopItem(item) || item == cursor_) return;
    PlayItem(cursor_, "off");
    PlayItem(item, "on");
    cursor_ = item;
    ShowHelp(item);
    PlayMenuCue(sounds_, kCueCursor);
}

bool ObjInternetMenu::ItemOpensScreen(int32_t item) const {
    const uint32_t id = GetItemMenuId(item);
    return id != kNoMenuId && MainMenuSeq::HasScreenCreator(id);
}

uint32_t ObjInternetMenu::GetItemMenuId(int32_t item) {
    const uint32_t id = kNetTopItems[IsNetTopItem(item) ? item : 0].menuId;
    // Until the club rule select is built, the club panel makes a room straight away.
    if (id == kNetTopClubRuleSelect && !MainMenuSeq::HasScreenCreator(id) && MainMenuSeq::HasScreenCreator(kNetTopRoomMaking)) {
        return kNetTopRoomMaking;
    }
    return id;
}

void ObjInternetMenu::Decide(int32_t item) {
    if (!IsNetTopItem(item) || state_ != State::kSelection) return;
    cursor_ = item;
    leave_ = 0;
    OnlineMenuState::SetTopMenuItem(item);
    PlayItem(item, "press");
    EnableInput(false);
    PlayMenuCue(sounds_, kCueDecide);
    state_ = State::kPressing;
}

// The press has played: the clubs and the friends overlay first have the session send a
// command; without a session they go on at once.
void ObjInternetMenu::FinishPress() {
    if (ItemSendsCommand(cursor_) && SignIn() != nullptr) {
        commandRequest_.Start(SignIn());
        state_ = State::kCommandRequest;
        return;
    }
    LeaveForItem();
}

// A command that could not be sent leaves the menu where it was.
void ObjInternetMenu::StepCommandRequest() {
    commandRequest_.Update(SignIn());
    switch (commandRequest_.GetState()) {
        case MatchingCommandRequest::State::kSucceeded:
            commandRequest_.Reset();
            LeaveForItem();
            return;
        case MatchingCommandRequest::State::kFailed:
            commandRequest_.Reset();
            PlayItem(cursor_, "loop_on");
            state_ = State::kSelection;
            EnableInput(true);
            return;
        case MatchingCommandRequest::State::kIdle:
        case MatchingCommandRequest::State::kWaitingToSend:
        case MatchingCommandRequest::State::kSent:
            return;
    }
}

// On to the item's screen, or the notice for what is not built yet.
void ObjInternetMenu::LeaveForItem() {
    // Friends meet through the hub: its rooms and the program's lobby invitation stand in for
    // the platform's friends overlay.
    if (cursor_ == kFriendsItem && OpenMessagePopup(kFriendsNoteKey)) {
        state_ = State::kFriendsNote;
        return;
    }
    if (!ItemOpensScreen(cursor_)) {
        state_ = OpenLaterNotice() ? State::kNotice : State::kSelection;
        if (state_ == State::kSelection) EnableInput(true);
        return;
    }
    const Item& item = kNetTopItems[cursor_];
    if (item.roomRule != 0) OnlineMenuState::SetRoomRule(item.roomRule);
    if (item.menuId == kNetTopPlayerDataMenu) {
        MsgMenuBgChange change;
        SendToLayer(change);
    }
    OnlineMenuState::SetMenuPage(OnlineMenuState::kPageToOnlineScreen);
    PlayHeaderOut();
    layers::Play(messagePanel_, "out");
    PlayPage(OnlineMenuState::kPageToOnlineScreen);
    state_ = State::kLeaving;
}

void ObjInternetMenu::AskToLeave() {
    leave_ = 1;
    EnableInput(false);
    PlayMenuCue(sounds_, kCueCancel);
    state_ = State::kLeaveQuestion;
    if (InternetMenuPopupDisconnectMainMenu* popup = GetLeavePopup()) {
        popup->Reopen();
        return;
    }
    rk::game::GameObject* popup = InternetMenuPopupDisconnectMainMenu::Create(GetAllocator());
    if (popup == nullptr) return;
    if (rk::game::GameManager* manager = GetManager()) manager->AddGameObject(popup);
    leavePopup_ = rk::game::GameObjectHandle(popup);
}

// YES leaves for the main menu; NO or cancel come back to the panels, the leave still asked.
void ObjInternetMenu::StepLeaveQuestion() {
    InternetMenuPopupDisconnectMainMenu* popup = GetLeavePopup();
    if (popup == nullptr) {
        Leave();
        return;
    }
    if (!popup->IsClosed()) return;
    if (popup->IsAnswered() && popup->GetSelection() == InternetMenuPopupDisconnectMainMenu::kYes) {
        // Leaving online play ends the internet session.
        if (net::NetworkManager* manager = net::NetworkManager::GetInstance(); manager != nullptr && manager->IsActive()) {
            manager->Stop();
        }
        Leave();
        return;
    }
    state_ = State::kSelection;
    EnableInput(true);
}

void ObjInternetMenu::Leave() {
    OnlineMenuState::SetMenuPage(OnlineMenuState::kPageToMainMenu);
    MsgMenuBgChange change;
    SendToLayer(change);
    PlayHeaderOut();
    layers::Play(messagePanel_, "out");
    PlayPage(OnlineMenuState::kPageToMainMenu);
    screen_widgets::PressReturnButton(GetManager(), true);
    state_ = State::kLeaving;
}

void ObjInternetMenu::FinishLeaving() {
    state_ = State::kIdle;
    if (leave_ != 0) {
        OnlineMenuState::SetTopMenuItem(0);
        MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
        return;
    }
    MainMenuSeq::RequestScreen(GetItemMenuId(cursor_));
    // Whatever screen comes back here plays the return set.
    OnlineMenuState::SetMenuPage(OnlineMenuState::kPageFromOnlineScreen);
}

void ObjInternetMenu::ShowHelp(int32_t item) {
    if (!IsNetTopItem(item) || item == helpItem_) return;
    helpItem_ = item;
    layers::SetText(composition_, kNetTopHelpElement, kNetTopItems[item].helpKey);
}

void ObjInternetMenu::PlayItem(int32_t index, const char* animation) {
    animations_[index] = animation;
    layers::Play(items_[index], animation);
}

const char* ObjInternetMenu::GetItemAnimation(int32_t index) const { return IsNetTopItem(index) ? animations_[index] : ""; }

void ObjInternetMenu::EnableInput(bool enabled) {
    layers::SetInputEnabled(input_, enabled);
    layers::SetColliderEnabled(collider_, enabled);
    screen_widgets::SetReturnButtonInput(GetManager(), enabled);
}

void ObjInternetMenu::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kSelection) return;
    const EntryPointer::Step step =
        EntryPointer{kItemCount, kNetTopFirstShape}.Read(messageId, shape, static_cast<uint32_t>(cursor_));
    const auto item = static_cast<int32_t>(step.entry);
    if (step.action == EntryPointer::kFocus) {
        MoveTo(item);
        return;
    }
    if (step.action != EntryPointer::kDecide) return;
    if (step.focusMoves) MoveTo(item);
    Decide(item);
}

void RegisterInternetMenu() {
    (void)MainMenuSeq::SetScreenCreator(ObjInternetMenu::kMenuId, &CreateInternetMenu);
    // The pre-game settings read room rule values through the online screens' definitions.
    RegisterRoomRuleItemLookup();
    RegisterRoomMaking();
}

}  // namespace app::ui
