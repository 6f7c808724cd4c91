#include "src/overlay/internet_menu/internet_club_select_task.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/mode/ability/team_data_build.h"
#include "src/game/state/game_state.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/overlay/internet_menu/matching_wait_panel.h"
#include "src/overlay/internet_menu/menu_panel_steps.h"
#include "src/overlay/internet_menu/watched_room_rules_popup.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kClubSelectPriority = 40;
constexpr const char* kClubSelectProject = "ui_int_club";
constexpr const char* kClubSelectScene = "ui_int_club";
// The header's room select title and the online menus' background.
constexpr uint32_t kClubSelectHeaderMain = 33;
constexpr uint32_t kClubSelectSpectateHeaderMain = 36;
constexpr uint32_t kClubSelectBackground = 4;
constexpr const char* kClubSelectNoName = "-";
// The pointer's entries: the five rows, the tag panel, then the up and down scroll arrows.
constexpr uint32_t kClubSelectFirstShape = 0;
constexpr uint32_t kClubSelectPanelEntry = InternetClubSelectTask::kRows;
constexpr uint32_t kClubSelectUpArrowEntry = kClubSelectPanelEntry + 1;
constexpr uint32_t kClubSelectDownArrowEntry = kClubSelectPanelEntry + 2;
constexpr uint32_t kClubSelectEntryCount = kClubSelectPanelEntry + 3;
constexpr const char* kClubSelectArrowPresses[] = {"press_up", "press_down"};

// The menus' seven actions (the left face button, "MenuHint", reloads), then the top face
// button (room making, or a watched room's rules): the pad's own action, and the top face
// action that also has a keyboard key (R), which the guide names.
constexpr uint32_t kClubSelectTopFace = InternetClubSelectTask::kTopFaceSlot;
constexpr uint32_t kClubSelectTopFaceKey = InternetClubSelectTask::kTopFaceKeySlot;
constexpr uint32_t kClubSelectActionCount = kClubSelectTopFaceKey + 1;
static_assert(kClubSelectTopFace == action::kCount);
constexpr const char* kClubSelectActions[kClubSelectActionCount] = {
    "MenuAdvance", "MenuBack", "MenuHint", "MenuUp", "MenuDown", "MenuLeft", "MenuRight", "MenuButtonTop",
    "MenuReleaseCard"};
constexpr const char* kClubSelectTabKeys[InternetClubSelectTask::kTabCount] = {
    "room_tag05", "room_tag00", "room_tag01", "room_tag02", "room_tag03", "room_tag04"};

constexpr const char* kClubSelectSpectateTabKeys[InternetClubSelectTask::kSpectateTabCount] = {
    "watching_sort_03", "watching_sort_00", "watching_sort_01", "watching_sort_02"};
constexpr ClubRoomOrder kClubSelectSpectateOrders[InternetClubSelectTask::kSpectateTabCount] = {
    ClubRoomOrder::kNearFirst, ClubRoomOrder::kNewest, ClubRoomOrder::kPopular, ClubRoomOrder::kFriends};
constexpr int32_t kClubSelectFriendsTab = 3;
// The players panel shows a winning streak up to this.
constexpr uint32_t kClubSelectMaxStreak = 99;
// An empty row's distance: no nearby mark.
constexpr uint32_t kClubSelectFarRoom = 2;

const rk::game::GameObjectClass kClubSelectClass("InternetClubSelectTask", sizeof(InternetClubSelectTask),
                                                 &InternetClubSelectTask::Create);

// The search asks for the rooms of the rule's settings kind; kinds past the last ask for 0.
uint8_t ClubSelectSettingsKind() {
    const int32_t kind = OnlineMenuState::GetRoomRule() - 1;
    return kind >= 0 && kind <= OnlineRoomSettings::kLastSettingsKind ? static_cast<uint8_t>(kind) : 0;
}

// A room's host name, its UTF-16 units up to the first zero, as UTF-8.
std::string ClubSelectHostName(const OnlineRoomSettings& room) {
    std::string name;
    for (const char16_t unit : room.hostName) {
        if (unit == 0) break;
        const auto code = static_cast<uint32_t>(unit);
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
    return name.empty() ? kClubSelectNoName : name;
}

// The players in a room and its player limit, as the text key spells them.
void ShowClubSelectPlayers(const rk::ui::GOCUIComposition* composition, std::string_view layer, const char* element,
                           const OnlineRoomSettings& room) {
    SetCompositionTextVariableInGroup(composition, layer, element, "room_player_limit_NUM",
                                      std::to_string(room.playerLimit));
    SetCompositionTextKeyWithVariable(composition, layer, element, "room_player_NUM", "room_player_currently_NUM",
                                      std::to_string(room.players));
}

std::string ClubSelectRowElement(const char* element, int32_t row) { return element + std::to_string(row); }

}  // namespace

rk::game::GameObject* InternetClubSelectTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetClubSelectTask(allocator);
}

const rk::game::GameObjectClass* InternetClubSelectTask::GetStaticClass() { return &kClubSelectClass; }

uint8_t InternetClubSelectTask::TabSearchTag(int32_t tab) {
    return tab > 0 && tab < kTabCount ? static_cast<uint8_t>(tab) : 0;
}

const char* InternetClubSelectTask::TabKey(int32_t tab) { return kClubSelectTabKeys[tab >= 0 && tab < kTabCount ? tab : 0]; }

ClubRoomOrder InternetClubSelectTask::SpectateTabOrder(int32_t tab) {
    return kClubSelectSpectateOrders[tab >= 0 && tab < kSpectateTabCount ? tab : 0];
}

const char* InternetClubSelectTask::SpectateTabKey(int32_t tab) {
    return kClubSelectSpectateTabKeys[tab >= 0 && tab < kSpectateTabCount ? tab : 0];
}

InternetClubSelectTask::InternetClubSelectTask(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, true) {
    rowAnimations_.fill("");
}

bool InternetClubSelectTask::FooterNames(int32_t label, uint32_t code) {
    switch (code) {
        case kFooterBack:
        case kFooterReload: return label == kFooterLabel || label == kSpectatePanelFooterLabel ||
                                   label == kSpectateListFooterLabel;
        case kFooterDecide: return label == kFooterLabel || label == kSpectateListFooterLabel;
        case kFooterTopFace: return label == kFooterLabel || label == kSpectateListFooterLabel;
        default: return false;
    }
}

// A tapped name is taken as its key in the next step, where the guide shown names it.
bool InternetClubSelectTask::OnFooterButton(uint32_t button) {
    if (!FooterNames(GetFooterLabel(), button)) return false;
    switch (button) {
        case kFooterBack: footerKeys_.back = true; break;
        case kFooterDecide: footerKeys_.decide = true; break;
        case kFooterReload: footerKeys_.reload = true; break;
        default: footerKeys_.topFace = true; break;
    }
    return true;
}

InternetClubSelectTask::ClubKeys InternetClubSelectTask::TakeClubKeys(uint32_t pressedSlots) {
    const TopMenuScreen::Keys menu = TakeKeys(pressedSlots);
    ClubKeys keys = footerKeys_;
    footerKeys_ = {};
    keys.decide = keys.decide || menu.decide;
    keys.back = keys.back || menu.back;
    keys.reload = keys.reload || action::Pressed(pressedSlots, action::kHint);
    keys.topFace = keys.topFace || action::Pressed(pressedSlots, kClubSelectTopFace) ||
                   action::Pressed(pressedSlots, kClubSelectTopFaceKey);
    return keys;
}

InternetClubSelectTask::~InternetClubSelectTask() {
    if (rk::game::GameObject* popup = timeoutPopup_.Get()) popup->Kill();
    if (rk::game::GameObject* popup = rulesPopup_.Get()) popup->Kill();
    if (rk::game::GameObject* popup = bossLevelPopup_.Get()) popup->Kill();
}

int32_t InternetClubSelectTask::GetFooterLabel() const {
    if (!spectate_) return kFooterLabel;
    return listFocus_ ? kSpectateListFooterLabel : kSpectatePanelFooterLabel;
}

// The co-op boss battle's rooms have a panel of their own (with the boss mark); watching lists
// every rule's rooms on the plain one.
const char* InternetClubSelectTask::PanelLayerName() const {
    return !spectate_ && OnlineMenuState::GetRoomRule() == kBossRule ? "setting_panel_boss" : "setting_panel";
}

int32_t InternetClubSelectTask::GetTabCount() const {
    if (spectate_) return kSpectateTabCount;
    return OnlineMenuState::GetRoomRule() == kBossRule ? kBossRuleTabCount : kTabCount;
}

net::MatchingInet_Win* InternetClubSelectTask::Matching() {
    return matchingSource_.Get();
}

void InternetClubSelectTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    // Watching has a lobby title of its own.
    AddHeader(spectate_ ? kClubSelectSpectateHeaderMain : kClubSelectHeaderMain, UIIndex::kSubIndexCount,
              UIIndex::kKindOnline);
    screen_widgets::ChangeFooterLabel(manager, GetFooterLabel());
    MsgMenuBgDrawBg background(kClubSelectBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kClubSelectActions, kClubSelectActionCount, false);
    RegisterFooterTouchListener(manager, this);
    sprite_ = layers::MakeSprite(this, kClubSelectProject, kClubSelectPriority);
    const bool bossPanel = std::string_view(PanelLayerName()) != "setting_panel";
    panel_ = layers::MakeLayer(sprite_, kClubSelectScene, PanelLayerName(), 0, true);
    // The panel of the other kind stays hidden.
    layers::SetVisible(
        layers::MakeLayer(sprite_, kClubSelectScene, bossPanel ? "setting_panel" : "setting_panel_boss", 5 + kRows, false),
        false);
    for (int32_t row = 0; row < kRows; ++row) {
        rows_[row] = layers::MakeLayer(sprite_, kClubSelectScene, ClubSelectRowElement("list_", row).c_str(),
                                       static_cast<uint16_t>(1 + row), true);
    }
    infoPanel_ = layers::MakeLayer(sprite_, kClubSelectScene, "info_panel", 1 + kRows, true);
    messagePanel_ = layers::MakeLayer(sprite_, kClubSelectScene, "mess_panel", 2 + kRows, true);
    arrows_ = layers::MakeLayer(sprite_, kClubSelectScene, "setting_arrow_ud", 3 + kRows, true);
    tabArrows_ = layers::MakeLayer(sprite_, kClubSelectScene, "setting_arrow_lr", 4 + kRows, true);
    // Watching shows the players of the room under the cursor instead of its host and tag.
    playersPanel_ = layers::MakeLayer(sprite_, kClubSelectScene, "info_players", 6 + kRows, spectate_);
    if (spectate_) layers::Play(playersPanel_, "in");
    for (const char* cast : {"sysf_info_name", "sysf_info_tag", "sysf_info_people"}) {
        layers::SetCastVisible(infoPanel_, cast, !spectate_);
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    // Watching's note names its orders, not the tags.
    if (spectate_) layers::SetTextPreferIn(composition_, "mess_panel", "sysf_mess", "club_select_watching_help");
    collider_ = layers::MakeCollider(this);
    for (int32_t row = 0; row < kRows; ++row) {
        layers::AddCastShape(collider_, rows_[row], ClubSelectRowElement("list_on_shadow_", row).c_str(),
                             kClubSelectFirstShape + static_cast<uint32_t>(row));
    }
    layers::AddCastShape(collider_, panel_, "tab_on_panel_shadow", kClubSelectFirstShape + kClubSelectPanelEntry);
    layers::AddCastShape(collider_, arrows_, "arrow_up_panel", kClubSelectFirstShape + kClubSelectUpArrowEntry);
    layers::AddCastShape(collider_, arrows_, "arrow_down_panel", kClubSelectFirstShape + kClubSelectDownArrowEntry);
    // The arrows belong to the list: they come in with its focus.
    layers::Play(arrows_, "out");
    // The tab arrows belong to the panel, which has the focus first.
    PlayTabArrows("in");
    for (rk::ui::LayerController* layer : {panel_, infoPanel_, messagePanel_}) layers::Play(layer, "in");
    ApplyTab();
    ShowRows();
    ShowInfo();
    layers::Play(panel_, "on");
    screen_widgets::ShowReturnButton(manager, true, false);
    EnableInput(true);
    state_ = State::kCountdown;
    countdown_ = kSearchCountdown;
}

void InternetClubSelectTask::OnRemovedFromGame(rk::game::GameManager* manager) {
    UnregisterFooterTouchListener(manager, this);
    TopMenuScreen::OnRemovedFromGame(manager);
}

void InternetClubSelectTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void InternetClubSelectTask::Step(uint32_t pressedSlots) {
    StepArrows();
    net::MatchingInet_Win* matching = Matching();
    switch (state_) {
        case State::kCountdown:
            if (--countdown_ < 0) state_ = State::kSearch;
            StepIdle(pressedSlots);
            return;
        case State::kSearch:
            if (matching != nullptr && !matching->IsBusy()) StartSearch();
            CountSearchTime();
            StepIdle(pressedSlots);
            return;
        case State::kFetch:
            if (matching != nullptr && !matching->IsBusy()) FetchRooms();
            CountSearchTime();
            StepIdle(pressedSlots);
            return;
        case State::kIdle:
            StepIdle(pressedSlots);
            return;
        case State::kJoin:
            if (matching == nullptr) {
                LeaveFor(Next::kBack);
                return;
            }
            if (matching->IsBusy()) return;
            Join();
            return;
        case State::kJoined:
            if (matching == nullptr || !matching->IsBusy()) LeaveFor(Next::kClubMatching);
            return;
        case State::kLeaving:
            if (layers::IsEnded(panel_) && layers::IsEnded(infoPanel_)) FinishLeaving();
            return;
        case State::kDone:
            return;
    }
}

// The panel and the list take keys whatever the search does; a tab change waits for it.
void InternetClubSelectTask::StepIdle(uint32_t pressedSlots) {
    if (GetTimeoutPopup() != nullptr || GetRoomRulesPopup() != nullptr || GetBossLevelPopup() != nullptr) {
        // What the window took is not kept for after it.
        footerKeys_ = {};
        return;
    }
    const ClubKeys keys = TakeClubKeys(pressedSlots);
    // Room making is a step away whatever has the focus; watching makes no rooms.
    if (keys.topFace && !spectate_) {
        PlayMenuCue(sounds_, kCueDecide);
        LeaveFor(Next::kRoomMaking);
        return;
    }
    if (keys.reload && state_ == State::kIdle) {
        Reload();
        return;
    }
    if (listFocus_) {
        StepList(pressedSlots, keys);
        return;
    }
    StepPanel(pressedSlots, keys);
}

// The rows go out and the same search runs again after the countdown; the list gives the
// focus back to the panel.
void InternetClubSelectTask::Reload() {
    PlayMenuCue(sounds_, kCueDecide);
    if (listFocus_) FocusPanel();
    countdown_ = kSearchCountdown;
    for (int32_t row = 0; row < kRows; ++row) PlayRow(row, "out");
    rowsIn_ = true;
    state_ = State::kCountdown;
}

void InternetClubSelectTask::StepPanel(uint32_t pressedSlots, const ClubKeys& keys) {
    if (keys.back) {
        PlayMenuCue(sounds_, kCueCancel);
        screen_widgets::PressReturnButton(GetManager(), false);
        LeaveFor(Next::kBack);
        return;
    }
    // The panel's decide only answers in the normal mode.
    if (keys.decide) {
        if (!spectate_) PlayMenuCue(sounds_, kCueDecide);
        return;
    }
    if (action::Pressed(pressedSlots, action::kLeft)) ChangeTab(-1);
    if (action::Pressed(pressedSlots, action::kRight)) ChangeTab(1);
    if (action::Pressed(pressedSlots, action::kDown) && state_ == State::kIdle && !rooms_.empty()) {
        PlayMenuCue(sounds_, kCueCursor);
        FocusList();
    }
}

void InternetClubSelectTask::StepList(uint32_t pressedSlots, const ClubKeys& keys) {
    if (keys.back) {
        PlayMenuCue(sounds_, kCueCancel);
        FocusPanel();
        return;
    }
    if (keys.topFace && spectate_) {
        ShowRoomRules();
        return;
    }
    if (keys.decide) {
        if (state_ != State::kIdle) return;
        PlayRow(cursorRow_, "press");
        PlayMenuCue(sounds_, kCueDecide);
        if (!CheckBossLevel()) return;
        next_ = Next::kClubMatching;
        EnableInput(false);
        state_ = State::kJoin;
        return;
    }
    if (action::Pressed(pressedSlots, action::kUp)) {
        if (GetCursorItem() == 0) {
            PlayMenuCue(sounds_, kCueCursor);
            FocusPanel();
            return;
        }
        MoveCursor(-1);
        return;
    }
    if (action::Pressed(pressedSlots, action::kDown)) MoveCursor(1);
}

// The tabs wrap round; a new tab searches again, refused while a search runs.
void InternetClubSelectTask::ChangeTab(int32_t step) {
    if (state_ == State::kSearch || state_ == State::kFetch) return;
    const int32_t count = GetTabCount();
    tab_ = (tab_ + step + count) % count;
    PlayMenuCue(sounds_, kCueCursor);
    ApplyTab();
    layers::Play(panel_, "next_on");
    // The arrow of the way pressed answers, unless the arrows are still coming in.
    if (!listFocus_ && !(std::string_view(tabArrowsAnimation_) == "in" && !layers::IsEnded(tabArrows_))) {
        PlayTabArrows(step < 0 ? "press_l" : "press_r");
    }
    state_ = State::kSearch;
}

// The lit panel and the panel without the focus each name the tab in their own words' place.
void InternetClubSelectTask::ApplyTab() {
    const char* key = spectate_ ? SpectateTabKey(tab_) : TabKey(tab_);
    for (const char* element : {"sysf_on", "sysf_off"}) layers::SetTextPreferIn(composition_, PanelLayerName(), element, key);
}

// Watching asks for every room that takes spectators, whatever its rule or tag.
// A search that never answers (no connection, or a silent one) is given up: the list stays
// empty and a window says why.
void InternetClubSelectTask::CountSearchTime() {
    if (state_ != State::kSearch && state_ != State::kFetch) {
        searchFrames_ = 0;
        return;
    }
    if (++searchFrames_ <= kSearchTimeoutFrames) return;
    searchFrames_ = 0;
    rooms_.clear();
    state_ = State::kIdle;
    ShowRows();
    ShowInfo();
    timeoutPopup_ = menu_panel_steps::OpenHelpPopup(GetManager(), GetAllocator(), "error_timeout");
}

bool InternetClubSelectTask::CheckBossLevel() {
    const auto item = static_cast<size_t>(GetCursorItem());
    if (spectate_ || OnlineMenuState::GetRoomRule() != kBossRule || item >= rooms_.size()) return true;
    const uint8_t bossLevel = ClubRoomBossLevel(rooms_[item].room);
    const SavedSkillBattleTeam* saved = GetSkillBattleProgress();
    const std::span<const SavedSkillBattleTeam> teams =
        saved != nullptr ? std::span<const SavedSkillBattleTeam>(saved, SaveMainBlock::kSavedTeamCount)
                         : std::span<const SavedSkillBattleTeam>();
    if (Ability::HasTeamForBossDifficulty(bossLevel, teams, Ability::CurrentTeamSources(), false)) return true;
    bossLevelNotice_ = ClubBossLevelNoticeKey(bossLevel);
    bossLevelPopup_ = menu_panel_steps::OpenHelpPopup(GetManager(), GetAllocator(), bossLevelNotice_);
    return false;
}

rk::game::GameObject* InternetClubSelectTask::GetBossLevelPopup() const {
    return matching_wait_panel::LivePopup(bossLevelPopup_);
}

rk::game::GameObject* InternetClubSelectTask::GetTimeoutPopup() const {
    return matching_wait_panel::LivePopup(timeoutPopup_);
}

InternetSpectatorGameSettingInfoPopup* InternetClubSelectTask::GetRoomRulesPopup() const {
    auto* popup = static_cast<InternetSpectatorGameSettingInfoPopup*>(rulesPopup_.Get());
    return popup != nullptr && !popup->IsKilled() && !popup->IsClosed() ? popup : nullptr;
}

// The window takes the keys until it has closed; the room stays under the cursor.
void InternetClubSelectTask::ShowRoomRules() {
    const auto item = static_cast<size_t>(GetCursorItem());
    rk::game::GameManager* manager = GetManager();
    if (item >= rooms_.size() || manager == nullptr) return;
    auto* popup = static_cast<InternetSpectatorGameSettingInfoPopup*>(rulesPopup_.Get());
    if (popup == nullptr || popup->IsKilled()) {
        popup = static_cast<InternetSpectatorGameSettingInfoPopup*>(
            InternetSpectatorGameSettingInfoPopup::Create(GetAllocator()));
        if (popup == nullptr) return;
        popup->SetGameSettingInfo(rooms_[item].room);
        manager->AddGameObject(popup);
        rulesPopup_ = rk::game::GameObjectHandle(popup);
    } else {
        popup->SetGameSettingInfo(rooms_[item].room);
        popup->Open();
    }
    PlayMenuCue(sounds_, kCueDecide);
}

void InternetClubSelectTask::StartSearch() {
    if (spectate_) {
        Matching()->SearchClubRooms(ClubSelectSettingsKind(), 0, true, tab_ == kClubSelectFriendsTab);
    } else {
        Matching()->SearchClubRooms(ClubSelectSettingsKind(), TabSearchTag(tab_), false, false);
    }
    state_ = State::kFetch;
}

// The rooms found, at most the list's twenty, in the list's order.
void InternetClubSelectTask::FetchRooms() {
    net::MatchingInet_Win* matching = Matching();
    rooms_.clear();
    const uint32_t count = std::min(matching->GetFoundRoomCount(), kClubRoomListCapacity);
    for (uint32_t i = 0; i < count; ++i) {
        net::RoomRecord record{};
        if (!matching->GetFoundRoomInfo(i, &record)) continue;
        ClubRoomEntry entry{};
        static_assert(sizeof(record.bytes) == sizeof(entry.room));
        std::memcpy(&entry.room, record.bytes, sizeof entry.room);
        entry.lobbyIndex = i;
        rooms_.push_back(entry);
    }
    OrderClubRooms(&rooms_, spectate_ ? SpectateTabOrder(tab_) : ClubRoomOrder::kNearFirst);
    cursorRow_ = 0;
    scroll_ = 0;
    state_ = State::kIdle;
    if (rooms_.empty() && listFocus_) FocusPanel();
    ShowRows();
    rowsIn_ = false;
    ShowInfo();
}

void InternetClubSelectTask::FocusList() {
    listFocus_ = true;
    cursorRow_ = 0;
    scroll_ = 0;
    screen_widgets::ChangeFooterLabel(GetManager(), GetFooterLabel());
    layers::Play(panel_, "off");
    PlayArrows("in");
    PlayTabArrows("out");
    ShowRows();
    ShowInfo();
}

void InternetClubSelectTask::FocusPanel() {
    listFocus_ = false;
    screen_widgets::ChangeFooterLabel(GetManager(), GetFooterLabel());
    layers::Play(panel_, "on");
    PlayArrows("out");
    PlayTabArrows("in");
    ShowRows();
    ShowInfo();
}

// The cursor moves inside the five rows and the list scrolls under it; no wrap at the ends.
void InternetClubSelectTask::MoveCursor(int32_t step) {
    const int32_t last = static_cast<int32_t>(rooms_.size()) - 1;
    const int32_t item = std::clamp(GetCursorItem() + step, 0, std::max(last, 0));
    if (item == GetCursorItem()) return;
    const int32_t scrollBefore = scroll_;
    if (item < scroll_) scroll_ = item;
    if (item >= scroll_ + kRows) scroll_ = item - kRows + 1;
    cursorRow_ = item - scroll_;
    // A move that scrolled the rows instead of the cursor presses the arrow of its way.
    if (scroll_ != scrollBefore) PlayArrows(kClubSelectArrowPresses[step < 0 ? 0 : 1]);
    PlayMenuCue(sounds_, kCueCursor);
    ShowRows();
    ShowInfo();
}

void InternetClubSelectTask::ShowRows() {
    for (int32_t row = 0; row < kRows; ++row) {
        const auto item = static_cast<size_t>(scroll_ + row);
        const std::string name = ClubSelectRowElement("sysf_user_name_", row);
        const std::string tag = ClubSelectRowElement("sysf_roomtag_", row);
        const std::string players = ClubSelectRowElement("sysf_num_", row);
        if (item >= rooms_.size()) {
            rowNames_[static_cast<size_t>(row)].clear();
            // A search that found nothing says so on the first row.
            if (row == 0 && rooms_.empty() && state_ == State::kIdle) {
                layers::SetText(composition_, name.c_str(), "club_select_none");
            } else {
                layers::SetLiteralPreferIn(composition_, "", name.c_str(), kClubSelectNoName);
            }
            layers::SetLiteralPreferIn(composition_, "", tag.c_str(), "");
            layers::SetLiteralPreferIn(composition_, "", players.c_str(), "");
            ShowRowMarks(row, nullptr);
            PlayRow(row, "loop_no_date");
            continue;
        }
        const OnlineRoomSettings& room = rooms_[item].room;
        rowNames_[static_cast<size_t>(row)] = ClubSelectHostName(room);
        layers::SetLiteralPreferIn(composition_, "", name.c_str(), rowNames_[static_cast<size_t>(row)]);
        if (spectate_) {
            // Watching orders the rooms instead of filtering them by tag: a row says how many
            // watch of the seats the players leave.
            const std::string group = ClubSelectRowElement("list_", row);
            SetCompositionTextVariableInGroup(composition_, group, tag, "watcher_max",
                                              std::to_string(ClubRoomWatcherSeats(room.playerLimit)));
            SetCompositionTextKeyWithVariable(composition_, group, tag, "watching_watcher_number", "watcher_number",
                                              std::to_string(room.spectators));
        } else if (const char* key = ClubRoomTagKey(room.roomTag)) {
            layers::SetText(composition_, tag.c_str(), key);
        } else {
            layers::SetLiteralPreferIn(composition_, "", tag.c_str(), "");
        }
        ShowClubSelectPlayers(composition_, ClubSelectRowElement("list_", row), players.c_str(), room);
        ShowRowMarks(row, &room);
        PlayRow(row, listFocus_ && row == cursorRow_ ? "loop_on" : "loop_off");
    }
    UpdateScrollArrows();
}

// A room's row marks it as nearby and as asking for a minimum connection, and a co-op boss
// battle room shows its boss level; an empty row shows none of them.
void InternetClubSelectTask::ShowRowMarks(int32_t row, const OnlineRoomSettings* room) {
    rk::ui::LayerController* layer = rows_[static_cast<size_t>(row)];
    if (layer == nullptr) return;
    const ClubRoomRowValues values = room != nullptr ? ClubRoomRow(*room) : ClubRoomRowValues{0, 0, kClubSelectFarRoom};
    (void)layer->SetCastCropIndex(ClubSelectRowElement("near_icon_", row), 0, IsNearbyClubRoom(values) ? 1 : 0);
    (void)layer->SetCastCropIndex(ClubSelectRowElement("latencyfilter_icon_", row), 0,
                                  HasClubRoomLatencyFilter(values) ? 1 : 0);
    const std::string boss = ClubSelectRowElement("boss_lv_", row);
    const uint8_t level = room != nullptr ? ClubRoomBossLevel(*room) : 0;
    const bool showBoss = room != nullptr && !spectate_ && OnlineMenuState::GetRoomRule() == kBossRule &&
                          ClubRoomBossLevelPattern(level) != nullptr;
    if (showBoss) (void)layer->SetCastCropIndex(boss, 0, level);
    layers::SetCastVisible(layer, boss.c_str(), showBoss);
}

void InternetClubSelectTask::UpdateScrollArrows() {
    scrollArrows_ = ClubRoomScrollArrowsFor(static_cast<int32_t>(rooms_.size()), kRows, scroll_, GetCursorItem());
    // Each arrow is its picture and the shadow holding it; both hide.
    for (const char* cast : {"arrow_up_shadow", "arrow_up_panel"}) layers::SetCastVisible(arrows_, cast, scrollArrows_.up);
    for (const char* cast : {"arrow_down_shadow", "arrow_down_panel"}) {
        layers::SetCastVisible(arrows_, cast, scrollArrows_.down);
    }
}

void InternetClubSelectTask::PlayArrows(const char* animation) {
    if (layers::IsCurrent(arrows_, animation) && !layers::IsEnded(arrows_)) return;
    layers::Play(arrows_, animation);
}

// The tab arrows restart whatever they play, unless they are still going out.
void InternetClubSelectTask::PlayTabArrows(const char* animation) {
    if (std::string_view(tabArrowsAnimation_) == "out" && !layers::IsEnded(tabArrows_) &&
        std::string_view(animation) != "in") {
        return;
    }
    tabArrowsAnimation_ = animation;
    layers::Play(tabArrows_, animation);
}

// A press or the way in settles into the arrows' slow pulse once it has played.
void InternetClubSelectTask::StepArrows() {
    if (layers::IsEnded(tabArrows_)) {
        for (const char* settling : {"in", "press_l", "press_r"}) {
            if (std::string_view(tabArrowsAnimation_) == settling) {
                PlayTabArrows("loop");
                break;
            }
        }
    }
    if (!layers::IsEnded(arrows_)) return;
    for (const char* settling : {"in", kClubSelectArrowPresses[0], kClubSelectArrowPresses[1]}) {
        if (layers::IsCurrent(arrows_, settling)) {
            layers::Play(arrows_, "loop");
            return;
        }
    }
}

// A tap on a shown arrow moves the cursor as the key of its way does; the arrows take no
// pointer while the panel has the focus.
void InternetClubSelectTask::TapArrow(int32_t step) {
    if (!listFocus_ || state_ != State::kIdle) return;
    if (step < 0 ? !scrollArrows_.up : !scrollArrows_.down) return;
    MoveCursor(step);
}

// The room under the cursor while the list has the focus; dashes otherwise.
void InternetClubSelectTask::ShowInfo() {
    const auto item = static_cast<size_t>(GetCursorItem());
    if (spectate_) {
        ShowPlayers(listFocus_ && item < rooms_.size() ? &rooms_[item].room : nullptr);
        return;
    }
    if (!listFocus_ || item >= rooms_.size()) {
        for (const char* element : {"sysf_info_name", "sysf_info_tag", "sysf_info_people"}) {
            layers::SetLiteralPreferIn(composition_, "", element, kClubSelectNoName);
        }
        return;
    }
    const OnlineRoomSettings& room = rooms_[item].room;
    layers::SetLiteralPreferIn(composition_, "", "sysf_info_name", ClubSelectHostName(room));
    if (const char* key = ClubRoomTagKey(room.roomTag)) {
        layers::SetText(composition_, "sysf_info_tag", key);
    } else {
        layers::SetLiteralPreferIn(composition_, "", "sysf_info_tag", kClubSelectNoName);
    }
    ShowClubSelectPlayers(composition_, "info_panel", "sysf_info_people", room);
}

// Each place of the room: its player's name, rating, world rank ("-" for none), spectators and
// a winning streak from its second win, or the open place; places past the room's limit, and
// every place without a room, are hidden.
void InternetClubSelectTask::ShowPlayers(const OnlineRoomSettings* room) {
    const std::array<ClubRoomSeat, OnlineRoomSettings::kMemberCount> seats =
        room != nullptr ? ClubRoomSeats(*room) : std::array<ClubRoomSeat, OnlineRoomSettings::kMemberCount>{};
    for (size_t place = 0; place < seats.size(); ++place) {
        const ClubRoomSeat& seat = seats[place];
        const std::string side = std::to_string(place + 1) + "p";
        layers::SetCastVisible(playersPanel_, ("play_" + side).c_str(), seat.inRoom);
        const std::string name = "sysf_user_name_" + side;
        const std::string streak = "sysf_streak_" + side;
        const std::string rate = "sysf_rate_info_" + side;
        const std::string world = "sysf_zenkoku_info_" + side;
        const std::string popular = "sysf_popular_info_" + side;
        if (!seat.taken) {
            layers::SetTextPreferIn(composition_, "info_players", name.c_str(),
                                    seat.inRoom ? "watching_no_entry" : "common_blank_text");
            for (const std::string& element : {streak, rate, world, popular}) {
                layers::SetTextPreferIn(composition_, "info_players", element.c_str(), "common_blank_text");
            }
            continue;
        }
        SetCompositionTextKeyWithVariable(composition_, "info_players", name, "User_info_NAME_tag", "user_name", seat.name);
        SetCompositionTextKeyWithVariable(composition_, "info_players", rate, "User_info_rate_tag", "user_rate",
                                          std::to_string(seat.rating));
        SetCompositionTextKeyWithVariable(composition_, "info_players", world, "User_info_rank_world_tag",
                                          "user_rank_world",
                                          seat.worldRank != 0 ? std::to_string(seat.worldRank) : kClubSelectNoName);
        SetCompositionTextKeyWithVariable(composition_, "info_players", popular, "User_info_league_popular_tag",
                                          "user_popular", std::to_string(seat.popularity));
        if (seat.streak != 0) {
            SetCompositionTextKeyWithVariable(composition_, "info_players", streak, "watching_streakcount",
                                              "watching_streakcount_NUM",
                                              std::to_string(std::min<uint32_t>(seat.streak, kClubSelectMaxStreak)));
        } else {
            layers::SetTextPreferIn(composition_, "info_players", streak.c_str(), "common_blank_text");
        }
    }
}

// Rows that went out for a reload come in again before they settle into their look.
void InternetClubSelectTask::PlayRow(int32_t row, const char* animation) {
    const bool comingIn = rowsIn_ && state_ == State::kIdle && std::string_view(animation) != "out";
    if (!comingIn && std::string_view(rowAnimations_[static_cast<size_t>(row)]) == animation) return;
    rowAnimations_[static_cast<size_t>(row)] = animation;
    if (comingIn) {
        layers::PlaySequence(rows_[static_cast<size_t>(row)], "in", animation);
        return;
    }
    layers::Play(rows_[static_cast<size_t>(row)], animation);
}

// The room joins by its place among the search's results; the club matching screen reads
// whether it worked.
void InternetClubSelectTask::Join() {
    const auto item = static_cast<size_t>(GetCursorItem());
    net::MatchingInet_Win* matching = Matching();
    matching->SetRoomMode(spectate_ ? 1 : 0, 0);
    if (item >= rooms_.size() || !matching->JoinFoundRoom(rooms_[item].lobbyIndex)) {
        state_ = State::kIdle;
        EnableInput(true);
        return;
    }
    (void)OnlineMenuState::SetCurrentRoomSettings(rooms_[item].room);
    state_ = State::kJoined;
}

void InternetClubSelectTask::LeaveFor(Next next) {
    if (next_ == Next::kNone || next_ == Next::kClubMatching) next_ = next;
    EnableInput(false);
    PlayHeaderOut();
    for (rk::ui::LayerController* layer : {panel_, infoPanel_, messagePanel_}) layers::Play(layer, "out");
    if (spectate_) layers::Play(playersPanel_, "out");
    for (int32_t row = 0; row < kRows; ++row) PlayRow(row, "out");
    state_ = State::kLeaving;
}

void InternetClubSelectTask::FinishLeaving() {
    state_ = State::kDone;
    OnlineMenuState::SetRoomMakingReturn(0);
    switch (next_) {
        case Next::kRoomMaking: MainMenuSeq::RequestScreen(kRoomMakingMenuId); return;
        case Next::kClubMatching: MainMenuSeq::RequestScreen(kClubMatchingMenuId); return;
        case Next::kNone:
        case Next::kBack: MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack); return;
    }
}

void InternetClubSelectTask::EnableInput(bool enabled) {
    layers::SetInputEnabled(input_, enabled);
    layers::SetColliderEnabled(collider_, enabled);
    screen_widgets::SetReturnButtonInput(GetManager(), enabled);
}

// Over a row holding a room the list takes the focus there, a tap joins it; the tag panel
// takes the focus back.
void InternetClubSelectTask::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kIdle && state_ != State::kCountdown) return;
    if (GetTimeoutPopup() != nullptr || GetRoomRulesPopup() != nullptr || GetBossLevelPopup() != nullptr) return;
    const uint32_t focused = listFocus_ ? static_cast<uint32_t>(cursorRow_) : kClubSelectPanelEntry;
    const EntryPointer::Step step =
        EntryPointer{kClubSelectEntryCount, kClubSelectFirstShape}.Read(messageId, shape, focused);
    if (step.action != EntryPointer::kFocus && step.action != EntryPointer::kDecide) return;
    if (step.entry == kClubSelectUpArrowEntry || step.entry == kClubSelectDownArrowEntry) {
        if (step.action == EntryPointer::kDecide) TapArrow(step.entry == kClubSelectUpArrowEntry ? -1 : 1);
        return;
    }
    if (step.entry == kClubSelectPanelEntry) {
        if (listFocus_) {
            PlayMenuCue(sounds_, kCueCursor);
            FocusPanel();
        }
        return;
    }
    const auto row = static_cast<int32_t>(step.entry);
    if (state_ != State::kIdle || scroll_ + row >= static_cast<int32_t>(rooms_.size())) return;
    if (!listFocus_ || row != cursorRow_) {
        if (!listFocus_) FocusList();
        cursorRow_ = row;
        PlayMenuCue(sounds_, kCueCursor);
        ShowRows();
        ShowInfo();
    }
    if (step.action == EntryPointer::kDecide) {
        ClubKeys decide;
        decide.decide = true;
        StepList(0, decide);
    }
}

}  // namespace app::ui
