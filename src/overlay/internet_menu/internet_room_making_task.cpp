#include "src/network/platform/connection_check.h"
#include "src/overlay/internet_menu/internet_room_making_task.h"

#include <cstring>
#include <ctime>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_manager.h"
#include "src/overlay/internet_menu/internet_room_making_cancel_popup.h"
#include "src/overlay/internet_menu/internet_room_making_info_popup.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/gamesetting/game_settings_catalogue.h"
#include "src/ui/layout_icon_helpers.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/network_connecting_icon.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

// The icon this player chose, which the room shows as its host's.
PlayerIconTriple RoomMakingLocalIcon() {
    const uint8_t local = GetLocalPlayerIndex();
    if (local >= GameState::kPlayerCount) return {};
    return GetPlayerIconOf(GameState::Get().playerSetups[local]);
}
using Editor = RoomMakingEditor;

constexpr uint8_t kClubMakePriority = 40;
constexpr const char* kClubMakeProject = "ui_int_clubmake";
constexpr const char* kClubMakeScene = "ui_int_clubmake";
constexpr uint32_t kClubMakeBackground = 4;
constexpr uint32_t kClubMakeHeaderMain = 34;

constexpr const char* kClubMakeActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                         "MenuDown",    "MenuLeft", "MenuRight"};

constexpr const char* kClubMakeTabKeys[Editor::kTabCount] = {"roomcreation_tab00", "roomcreation_tab01",
                                                             "roomcreation_tab02", "roomcreation_tab03"};
constexpr const char* kClubMakePeopleKeys[] = {"people_two", "people_three", "people_four"};
constexpr const char* kClubMakeTagKeys[] = {"room_tag00", "room_tag01", "room_tag02", "room_tag03", "room_tag04"};
constexpr int32_t kClubMakePeopleRows = 3;
constexpr int32_t kClubMakeFourPlayers = 2;
// The skill battle's boss rule, whose options a LAN room does not ask.
constexpr int32_t kClubMakeBossRule = 7;

// Hit shapes: the two tab arrows, the header, the OK panel, then the rule rows and the choice
// rows.
constexpr uint32_t kShapeLeftArrow = 0;
constexpr uint32_t kShapeRightArrow = 1;
constexpr uint32_t kShapeHeader = 2;
constexpr uint32_t kShapeOk = 3;
constexpr uint32_t kShapeFirstRuleRow = 4;
constexpr uint32_t kShapeFirstChoiceRow = kShapeFirstRuleRow + InternetRoomMakingTask::kRuleRows;
constexpr uint32_t kShapeFirstValueDown = kShapeFirstChoiceRow + InternetRoomMakingTask::kChoiceRows;
constexpr uint32_t kShapeFirstValueUp = kShapeFirstValueDown + InternetRoomMakingTask::kRuleRows;
constexpr uint32_t kShapeCount = kShapeFirstValueUp + InternetRoomMakingTask::kRuleRows;

const rk::game::GameObjectClass kClubMakeClass("InternetRoomMakingTask", sizeof(InternetRoomMakingTask),
                                               &InternetRoomMakingTask::Create);

CommonMenuTask* CreateRoomMaking(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                 const MenuScreenSetup& /*setup*/) {
    if (manager == nullptr) return nullptr;
    rk::game::GameObject* screen = InternetRoomMakingTask::Create(manager->GetAllocator());
    if (screen == nullptr) return nullptr;
    manager->AddGameObject(screen);
    return new ObjectMenuScreen(parent, screen);
}

RoomOptions::Network ClubMakeNetwork() {
    const net::NetworkManager* network = net::NetworkManager::GetInstance();
    if (network == nullptr) return RoomOptions::Network::kNone;
    if (network->IsInternetMode()) return RoomOptions::Network::kInternet;
    return network->IsLanMode() ? RoomOptions::Network::kLan : RoomOptions::Network::kNone;
}

// The lobby matching of the running internet session; null without one.
net::MatchingInet_Win* ClubMakeMatching() {
    net::NetworkManager* network = net::NetworkManager::GetInstance();
    if (network == nullptr || !network->IsInternetMode()) return nullptr;
    return dynamic_cast<net::MatchingInet_Win*>(network->GetMatching());
}

std::string ClubMakeRowName(const char* stem, int32_t index) { return std::string(stem) + std::to_string(index); }

const char* PeopleKey(int32_t people) { return kClubMakePeopleKeys[people >= 0 && people < kClubMakePeopleRows ? people : 0]; }

}  // namespace

rk::game::GameObject* InternetRoomMakingTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetRoomMakingTask(allocator);
}

const rk::game::GameObjectClass* InternetRoomMakingTask::GetStaticClass() { return &kClubMakeClass; }

InternetRoomMakingTask::InternetRoomMakingTask(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

InternetRoomMakingTask::~InternetRoomMakingTask() {
    if (rk::game::GameObject* popup = cancelPopup_.Get()) popup->Kill();
    if (rk::game::GameObject* popup = optionsPopup_.Get()) popup->Kill();
}

InternetRoomMakingInfoPopup* InternetRoomMakingTask::GetOptionsPopup() const {
    return static_cast<InternetRoomMakingInfoPopup*>(optionsPopup_.Get());
}

InternetRoomMakingCancelPopup* InternetRoomMakingTask::GetCancelPopup() const {
    return static_cast<InternetRoomMakingCancelPopup*>(cancelPopup_.Get());
}

void InternetRoomMakingTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    editor_.Start(OnlineMenuState::GetRoomRule(), u"");
    AddHeader(kClubMakeHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindOnline);
    MsgMenuBgDrawBg background(kClubMakeBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kClubMakeActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, kClubMakeProject, kClubMakePriority);
    uint16_t id = 0;
    settingPanel_ = layers::MakeLayer(sprite_, kClubMakeScene, "setting_panel", id++, true);
    tabArrows_ = layers::MakeLayer(sprite_, kClubMakeScene, "setting_arrow_lr", id++, true);
    leftPanel_ = layers::MakeLayer(sprite_, kClubMakeScene, "left_setting_panel", id++, true);
    okPanel_ = layers::MakeLayer(sprite_, kClubMakeScene, "ok_panel", id++, true);
    infoPanel_ = layers::MakeLayer(sprite_, kClubMakeScene, "info_panel", id++, true);
    keyIcon_ = layers::MakeLayer(sprite_, kClubMakeScene, "roomkey_icon", id++, false);
    styleIcon_ = layers::MakeLayer(sprite_, kClubMakeScene, "style_icon", id++, false);
    for (int32_t i = 0; i < kRuleRows; ++i) {
        ruleRows_[i] = layers::MakeLayer(sprite_, kClubMakeScene, ClubMakeRowName("rule_panel", i).c_str(), id++, false);
    }
    for (int32_t i = 0; i < kChoiceRows; ++i) {
        choiceRows_[i] =
            layers::MakeLayer(sprite_, kClubMakeScene, ClubMakeRowName("people_roomtag_panel", i).c_str(), id++, false);
    }
    for (int32_t i = 0; i < kInfoLines; ++i) {
        infoLines_[i] = layers::MakeLayer(sprite_, kClubMakeScene, ClubMakeRowName("info_panel_txt", i).c_str(), id++, false);
    }
    icons_.SetScene(sprite_);
    (void)icons_.BindIconCasts(infoPanel_, "info_playericon");
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    ShowHostIcon();
    collider_ = layers::MakeCollider(this);
    layers::AddCastShape(collider_, tabArrows_, "tab_arrow_left", kShapeLeftArrow);
    layers::AddCastShape(collider_, tabArrows_, "tab_arrow_right", kShapeRightArrow);
    layers::AddCastShape(collider_, settingPanel_, "tab_on_panel_shadow", kShapeHeader);
    layers::AddCastShape(collider_, okPanel_, "ok_panel_off", kShapeOk);
    for (int32_t i = 0; i < kRuleRows; ++i) {
        layers::AddCastShape(collider_, ruleRows_[i], "rule_panel_off", kShapeFirstRuleRow + static_cast<uint32_t>(i));
    }
    for (int32_t i = 0; i < kChoiceRows; ++i) {
        layers::AddCastShape(collider_, choiceRows_[i], "people_roomtag_panel0",
                             kShapeFirstChoiceRow + static_cast<uint32_t>(i));
    }
    for (int32_t i = 0; i < kRuleRows; ++i) {
        layers::AddCastShape(collider_, ruleRows_[i], "rule_arrow_left0", kShapeFirstValueDown + static_cast<uint32_t>(i));
        layers::AddCastShape(collider_, ruleRows_[i], "rule_arrow_right0", kShapeFirstValueUp + static_cast<uint32_t>(i));
    }
    screen_widgets::ChangeFooterLabel(manager, 0);

    layers::Play(settingPanel_, "in");
    layers::Play(tabArrows_, "in");
    layers::Play(leftPanel_, "in");
    layers::Play(okPanel_, "in_off");
    layers::Play(infoPanel_, GetRuleInfoInAnimName(editor_.GetKind()));
    ShowTab();
    ShowInfoPanel();
    state_ = State::kOpening;
}

void InternetRoomMakingTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void InternetRoomMakingTask::Step(uint32_t pressedSlots) {
    // Offline, each frame reports the lost connection and does nothing else, the room's creation
    // included: the error screen takes over.
    if (app::net::ReportLostConnection(app::net::NetworkManager::GetInstance(), OutgameContext::Current().onlineConnectivity)) return;
    switch (state_) {
        case State::kOpening:
            if (!AdvanceOpening(settingPanel_)) return;
            layers::Play(tabArrows_, "loop");
            HighlightCursor();
            OpenOptions();
            return;
        case State::kOptions: StepOptions(); return;
        case State::kEditing: StepEditing(pressedSlots); return;
        case State::kOkPressing:
            if (layers::IsEnded(okPanel_)) FinishOkPress();
            return;
        case State::kMakingLobby: MakeLobby(); return;
        case State::kAwaitingLobby: AwaitLobby(); return;
        case State::kNotice:
            if (IsNoticeShown()) return;
            state_ = State::kEditing;
            EnableInput(true);
            return;
        case State::kCancelQuestion: StepCancelQuestion(); return;
        case State::kLeaving:
            if (!layers::IsEnded(settingPanel_)) return;
            state_ = State::kIdle;
            editor_.SaveEdits();
            MainMenuSeq::RequestScreen(leaveTo_ == kClubMatchingId ? kClubMatchingId : MainMenuSeq::kScreenBack);
            return;
        case State::kIdle: return;
    }
}

// A room is made only where it can be used: in an internet session, with the club matching
// screen to go on to. Elsewhere the notice, then editing again.
void InternetRoomMakingTask::FinishOkPress() {
    if (ClubMakeMatching() == nullptr || !MainMenuSeq::HasScreenCreator(kClubMatchingId)) {
        state_ = OpenLaterNotice() ? State::kNotice : State::kEditing;
        if (state_ == State::kEditing) EnableInput(true);
        return;
    }
    lobbyFrames_ = 0;
    state_ = State::kMakingLobby;
}

void InternetRoomMakingTask::MakeLobby() {
    net::MatchingInet_Win* matching = ClubMakeMatching();
    if (matching == nullptr) {
        Activate();
        return;
    }
    if (matching->IsBusy()) return;
    OnlineRoomSettings room{};
    RoomHostValues host;
    const PlayerIconTriple icon = RoomMakingLocalIcon();
    host.iconCharacter = icon.character;
    host.iconFrame = icon.frame;
    host.iconBackground = icon.background;
    host.creationTime = static_cast<uint64_t>(std::time(nullptr));
    FillNewRoomSettings(editor_.GetSettings(), editor_.GetRules(), host, &room);
    net::RoomRecord record{};
    static_assert(sizeof record == sizeof room);
    std::memcpy(record.bytes, &room, sizeof room);
    matching->CreateRoom(record);
    (void)OnlineMenuState::SetCurrentRoomSettings(room);
    screen_widgets::SetReturnButtonInput(GetManager(), false);
    // The spinning logo while the lobby is made.
    SendNetworkConnectionOpen(GetManager());
    state_ = State::kAwaitingLobby;
}

// Made: on to the club matching screen. Refused: editing again. Unanswered for a minute of
// frames: the request is left and editing comes back.
void InternetRoomMakingTask::AwaitLobby() {
    net::MatchingInet_Win* matching = ClubMakeMatching();
    if (matching != nullptr && matching->IsBusy() && ++lobbyFrames_ <= kCreateTimeOutFrames) return;
    SendNetworkConnectionClose(GetManager());
    if (matching == nullptr) {
        Activate();
        return;
    }
    if (matching->IsBusy()) {
        matching->LeaveRoom();
        Activate();
        return;
    }
    if (matching->GetStatusFlag() == 0 || !matching->IsInLobby()) {
        Activate();
        return;
    }
    leaveTo_ = kClubMatchingId;
    Leave();
}

// A LAN room of a fixed rule has nothing to ask: the screen takes input at once.
void InternetRoomMakingTask::OpenOptions() {
    const RoomOptions::Network network = ClubMakeNetwork();
    const int32_t rule = OnlineMenuState::GetRoomRule();
    const bool fixedRule = rule == kClubMakeBossRule || OnlineMenuState::IsRoomRuleGroup8();
    rk::game::GameManager* manager = GetManager();
    if ((network == RoomOptions::Network::kLan && fixedRule) || manager == nullptr) {
        Activate();
        return;
    }
    rk::game::GameObject* popup = InternetRoomMakingInfoPopup::Create(GetAllocator(), network, rule);
    if (popup == nullptr) {
        Activate();
        return;
    }
    manager->AddGameObject(popup);
    optionsPopup_ = rk::game::GameObjectHandle(popup);
    state_ = State::kOptions;
}

// The options go into the room however the pop-up closed; a cancel leaves the screen.
void InternetRoomMakingTask::StepOptions() {
    InternetRoomMakingInfoPopup* popup = GetOptionsPopup();
    if (popup == nullptr) {
        Activate();
        return;
    }
    if (!popup->IsClosed()) return;
    popup->GetOptions().Apply(&editor_.GetSettings());
    const bool cancelled = popup->IsCancelled();
    popup->Kill();
    optionsPopup_ = rk::game::GameObjectHandle();
    if (cancelled) {
        Leave();
        return;
    }
    Activate();
}

void InternetRoomMakingTask::Activate() {
    ShowKeyAndStyleIcons(true);
    state_ = State::kEditing;
    EnableInput(true);
}

void InternetRoomMakingTask::StepEditing(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (keys.decide) {
        Decide();
        return;
    }
    if (keys.back) {
        Cancel();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        Move(slot == action::kUp     ? Editor::kDirUp
             : slot == action::kDown ? Editor::kDirDown
             : slot == action::kLeft ? Editor::kDirLeft
                                     : Editor::kDirRight);
        return true;
    });
}

void InternetRoomMakingTask::Move(int32_t direction) {
    const int32_t row = editor_.GetCursor();
    switch (editor_.MoveCursor(direction, true)) {
        case Editor::Moved::kNothing: return;
        case Editor::Moved::kCursor: HighlightCursor(); break;
        case Editor::Moved::kTabSwitched:
            layers::Play(settingPanel_, "next_on" + std::to_string(editor_.GetTab()));
            layers::Play(tabArrows_, direction == Editor::kDirRight ? "press_r" : "press_l");
            ShowTab();
            HighlightCursor();
            break;
        case Editor::Moved::kValueStepped:
            layers::Play(ruleRows_[row], direction == Editor::kDirRight ? "press_r" : "press_l");
            SetRuleLineText(ClubMakeRowName("rule_panel", row).c_str(), editor_.RuleItemIndex(editor_.GetTab(), row));
            ShowInfoPanel();
            break;
    }
    PlayMenuCue(sounds_, kCueCursor);
}

void InternetRoomMakingTask::Decide() {
    const int32_t row = editor_.GetCursor();
    switch (editor_.Decide()) {
        case Editor::Decided::kNothing: return;
        case Editor::Decided::kHeaderEntered: HighlightCursor(); break;
        case Editor::Decided::kOkPanel:
            layers::Play(okPanel_, "press");
            EnableInput(false);
            state_ = State::kOkPressing;
            break;
        case Editor::Decided::kPeople:
        case Editor::Decided::kRoomTag:
            layers::Play(choiceRows_[row], "press");
            ShowChoiceRows();
            ShowInfoPanel();
            break;
    }
    PlayMenuCue(sounds_, kCueDecide);
}

void InternetRoomMakingTask::Cancel() {
    if (editor_.Cancel() == Editor::Cancelled::kAskToLeave) {
        AskToStop();
    } else {
        HighlightCursor();
    }
    screen_widgets::PressReturnButton(GetManager(), false);
    PlayMenuCue(sounds_, kCueCancel);
}

void InternetRoomMakingTask::AskToStop() {
    EnableInput(false);
    state_ = State::kCancelQuestion;
    if (InternetRoomMakingCancelPopup* popup = GetCancelPopup()) {
        popup->Reopen();
        return;
    }
    rk::game::GameObject* popup = InternetRoomMakingCancelPopup::Create(GetAllocator());
    if (popup == nullptr) return;
    if (rk::game::GameManager* manager = GetManager()) manager->AddGameObject(popup);
    cancelPopup_ = rk::game::GameObjectHandle(popup);
}

// YES leaves; NO or cancel keep the screen as it was.
void InternetRoomMakingTask::StepCancelQuestion() {
    InternetRoomMakingCancelPopup* popup = GetCancelPopup();
    if (popup == nullptr) {
        Leave();
        return;
    }
    if (!popup->IsClosed()) return;
    if (popup->IsAnswered() && popup->GetSelection() == InternetRoomMakingCancelPopup::kYes) {
        Leave();
        return;
    }
    state_ = State::kEditing;
    EnableInput(true);
}

void InternetRoomMakingTask::Leave() {
    EnableInput(false);
    PlayHeaderOut();
    layers::Play(settingPanel_, "out");
    layers::Play(tabArrows_, "out");
    layers::Play(leftPanel_, "out");
    layers::Play(okPanel_, "out");
    layers::Play(infoPanel_, "out");
    for (rk::ui::LayerController* row : ruleRows_) layers::SetVisible(row, false);
    for (rk::ui::LayerController* row : choiceRows_) layers::SetVisible(row, false);
    for (rk::ui::LayerController* line : infoLines_) layers::SetVisible(line, false);
    ShowKeyAndStyleIcons(false);
    state_ = State::kLeaving;
}

void InternetRoomMakingTask::ShowTab() {
    const int32_t tab = editor_.GetTab();
    layers::SetText(composition_, "sysf_on", kClubMakeTabKeys[tab]);
    for (rk::ui::LayerController* row : ruleRows_) layers::SetVisible(row, false);
    for (rk::ui::LayerController* row : choiceRows_) layers::SetVisible(row, false);
    layers::SetCastVisible(leftPanel_, "sysf_0line", false);
    if (tab == Editor::kTabPeople || tab == Editor::kTabRoomTag) {
        ShowChoiceRows();
        return;
    }
    ShowRuleRows();
}

void InternetRoomMakingTask::ShowRuleRows() {
    const int32_t tab = editor_.GetTab();
    const int32_t rows = editor_.GetRowCount();
    layers::SetCastVisible(leftPanel_, "sysf_0line", rows == 0);
    for (int32_t row = 0; row < rows && row < kRuleRows; ++row) {
        const std::string group = ClubMakeRowName("rule_panel", row);
        layers::SetVisible(ruleRows_[row], true);
        layers::SetTextPreferIn(composition_, group, "sysf_rule_info", GetRuleItemNameKey(editor_.RuleItemId(tab, row)));
        SetRuleLineText(group.c_str(), editor_.RuleItemIndex(tab, row));
    }
}

// The people rows of a two-player rule show the rows it does not offer greyed; the boss
// battle's one row is four players.
void InternetRoomMakingTask::ShowChoiceRows() {
    const bool people = editor_.GetTab() == Editor::kTabPeople;
    const int32_t kind = editor_.GetKind();
    const int32_t shown = people ? (kind == Editor::kBossKind ? 1 : kClubMakePeopleRows) : editor_.GetRowCount();
    const int32_t chosen = editor_.GetChosenRow(editor_.GetTab());
    for (int32_t row = 0; row < kChoiceRows; ++row) {
        const bool visible = row < shown;
        layers::SetVisible(choiceRows_[row], visible);
        if (!visible) continue;
        const std::string group = ClubMakeRowName("people_roomtag_panel", row);
        const char* key = people ? (kind == Editor::kBossKind ? PeopleKey(kClubMakeFourPlayers) : PeopleKey(row))
                                 : kClubMakeTagKeys[row];
        layers::SetTextPreferIn(composition_, group, "sysf_tab_on", key);
        layers::SetCastVisible(choiceRows_[row], "people_roomtag_panel_black", row >= editor_.GetRowCount());
        layers::SetCastVisible(choiceRows_[row], "pos_people_roomtag_ok_icon", row == chosen);
    }
}

void InternetRoomMakingTask::SetRuleLineText(const char* group, int32_t itemIndex) {
    if (itemIndex < 0 || itemIndex >= editor_.GetRules().GetRuleItemCount()) return;
    const RuleItemEntry& item = editor_.GetRules().GetRuleItemTable()[itemIndex];
    RuleItemDef def{};
    (void)editor_.GetRules().GetRuleItemDef(&def, item.id);
    const int32_t value = editor_.RuleValue(itemIndex);
    if (IsRuleValueNumeric(item.id, value)) {
        const int32_t shown = PreGameSetting::GetEndlessTimeLimit(def.group, value);
        layers::SetLiteralPreferIn(composition_, group, "sysf_rule_mode", std::to_string(shown));
        return;
    }
    layers::SetTextPreferIn(composition_, group, "sysf_rule_mode", PreGameSetting::GetGameSettingsSelectKey(def.group, value));
}

void InternetRoomMakingTask::ShowInfoPanel() {
    const int32_t kind = editor_.GetKind();
    layers::SetText(composition_, "sysf_info_panel_ingame_mode", GetArcadeModeKey(kind));
    const int32_t lines = editor_.InfoLineCount();
    for (int32_t line = 0; line < kInfoLines; ++line) {
        const bool visible = line < lines;
        layers::SetVisible(infoLines_[line], visible);
        if (!visible) continue;
        const std::string group = ClubMakeRowName("info_panel_txt", line);
        layers::SetTextPreferIn(composition_, group, "sysf_rule_info",
                                GetRuleItemNameKey(editor_.GetRules().GetRuleItemTable()[line].id));
        SetRuleLineText(group.c_str(), line);
    }
    layers::SetText(composition_, "sysf_info_panel_people_txt", PeopleKey(editor_.GetSettings().people));
    layers::SetText(composition_, "sysf_info_panel_roomtag_txt", kClubMakeTagKeys[editor_.GetSettings().roomTag]);
}

// The information panel shows the icon this player chose as the room's host icon.
void InternetRoomMakingTask::ShowHostIcon() {
    const PlayerIconTriple icon = RoomMakingLocalIcon();
    icons_.LoadIconTextures(0, icon.background, icon.character, icon.frame);
    icons_.SetIconVisible(0, true);
}

// The key mark shows for a room with a key; the style mark for the host's game style.
void InternetRoomMakingTask::ShowKeyAndStyleIcons(bool entering) {
    const RoomMakingSettings& settings = editor_.GetSettings();
    if (settings.keyFlag != 0) {
        if (!entering && layers::IsCurrent(keyIcon_, "out_key")) return;
        layers::Play(keyIcon_, entering ? "in_key" : "out_key");
    } else if (entering) {
        layers::SetVisible(keyIcon_, false);
    }
    const char* style = settings.style == 1 ? "gumo" : settings.style == 2 ? "klot" : "no_icon";
    layers::Play(styleIcon_, std::string(entering ? "in_" : "out_") + style);
}

void InternetRoomMakingTask::HighlightCursor() {
    const int32_t tab = editor_.GetTab();
    const int32_t cursor = editor_.GetCursor();
    const bool ruleTab = tab == Editor::kTabMatchRules || tab == Editor::kTabGameRules;
    if (ruleTab) {
        for (int32_t row = 0; row < editor_.GetRowCount() && row < kRuleRows; ++row) {
            layers::Play(ruleRows_[row], row == cursor ? "loop_on" : "loop_off");
        }
    } else {
        // Greyed rows keep the plain look under their veil.
        for (int32_t row = 0; row < kChoiceRows; ++row) {
            if (layers::IsVisible(choiceRows_[row])) layers::Play(choiceRows_[row], row == cursor ? "on" : "off");
        }
    }
    const std::string tabSuffix = std::to_string(tab);
    layers::Play(settingPanel_, (cursor == Editor::kHeader ? "on" : "off") + tabSuffix);
    layers::Play(okPanel_, editor_.IsOnOkPanel() ? "on" : "off");
}

void InternetRoomMakingTask::EnableInput(bool enabled) {
    layers::SetInputEnabled(input_, enabled);
    layers::SetColliderEnabled(collider_, enabled);
    screen_widgets::SetReturnButtonInput(GetManager(), enabled);
}

void InternetRoomMakingTask::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kEditing) return;
    const EntryPointer::Step step = EntryPointer{kShapeCount, 0}.Read(messageId, shape, kShapeCount);
    if (step.action != EntryPointer::kFocus && step.action != EntryPointer::kDecide) return;
    const bool click = step.action == EntryPointer::kDecide;
    const uint32_t entry = step.entry;
    if (entry == kShapeLeftArrow || entry == kShapeRightArrow) {
        editor_.PointAt(Editor::kHeader);
        if (click) {
            Move(entry == kShapeRightArrow ? Editor::kDirRight : Editor::kDirLeft);
            return;
        }
        HighlightCursor();
        return;
    }
    if (entry >= kShapeFirstValueDown) {
        // A click on a rule row's arrow steps that row's value, round past its bounds.
        const bool up = entry >= kShapeFirstValueUp;
        const auto row = static_cast<int32_t>(entry - (up ? kShapeFirstValueUp : kShapeFirstValueDown));
        if (!click || row >= editor_.GetRowCount() || editor_.GetTab() == Editor::kTabPeople ||
            editor_.GetTab() == Editor::kTabRoomTag) {
            return;
        }
        if (row != editor_.GetCursor()) {
            editor_.PointAt(row);
            HighlightCursor();
        }
        Move(up ? Editor::kDirRight : Editor::kDirLeft);
        return;
    }
    const int32_t target = entry == kShapeHeader ? Editor::kHeader
                           : entry == kShapeOk   ? editor_.GetRowCount()
                           : entry < kShapeFirstChoiceRow ? static_cast<int32_t>(entry - kShapeFirstRuleRow)
                                                          : static_cast<int32_t>(entry - kShapeFirstChoiceRow);
    const bool isRow = entry >= kShapeFirstRuleRow;
    const bool ruleTab = editor_.GetTab() == Editor::kTabMatchRules || editor_.GetTab() == Editor::kTabGameRules;
    if (isRow && (target >= editor_.GetRowCount() || ruleTab != (entry < kShapeFirstChoiceRow))) return;
    if (target != editor_.GetCursor()) {
        editor_.PointAt(target);
        HighlightCursor();
        PlayMenuCue(sounds_, kCueCursor);
    }
    if (click && entry != kShapeHeader) Decide();
}

void RegisterRoomMaking() { (void)MainMenuSeq::SetScreenCreator(InternetRoomMakingTask::kMenuId, &CreateRoomMaking); }

}  // namespace app::ui
