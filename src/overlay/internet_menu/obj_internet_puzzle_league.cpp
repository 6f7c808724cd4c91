#include "src/overlay/internet_menu/obj_internet_puzzle_league.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/league_save.h"
#include "src/network/network_manager.h"
#include "src/overlay/internet_menu/league_rule_selection.h"
#include "src/overlay/internet_menu/menu_panel_steps.h"
#include "src/overlay/internet_menu/ranking_boards.h"
#include "src/overlay/internet_menu/ranking_player_window.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/system/rich_presence.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;
using League = ObjInternetPuzzleLeague;

constexpr uint8_t kLeaguePriority = 40;
constexpr const char* kLeagueProject = "ui_int_puzzleleague";
constexpr const char* kLeagueScene = "ui_int_puzzleleague";
constexpr const char* kLeagueMessageLayer = "message_window";
constexpr const char* kLeaguePlayerLayer = "player_window";
constexpr const char* kLeagueButtonPanelLayer = "button_panel_window";
constexpr const char* kLeagueSkillPanelLayer = "udemae_panel_window";
constexpr const char* kLeagueMessageElement = "sysf_mess";
constexpr const char* kLeagueExplanationElement = "sysf_udemae_exp";
// The header's first league title; each league's follows in league order.
constexpr uint32_t kLeagueFirstHeader = 27;
constexpr uint32_t kLeagueFirstPresence = 27;
constexpr uint32_t kLeagueBackground = 4;
constexpr int32_t kLeagueFooter = 0;
constexpr uint32_t kLeagueFirstShape = 0;
constexpr uint32_t kLeagueFirstLevelShape = League::kItemCount;
constexpr uint32_t kLeagueMainSaveBlock = 0;
// The league search flags of the room flags: 13 + league.
constexpr uint32_t kLeagueFirstSearchFlag = 13;
// The skill league searches by its own rule flag.
constexpr uint32_t kLeagueSkillRuleFlag = 5;
constexpr int32_t kLeagueSkillLeague = 3;

constexpr const char* kLeagueActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                        "MenuDown",    "MenuLeft", "MenuRight"};

// The spectate button is in the layout but never enabled: nothing leads to it.
constexpr League::Item kLeagueItems[League::kItemCount] = {
    {"sagasu_button", "sagasu_panel_on_shadow", 3, 2, -1, -1},
    {"kansensuru_button", nullptr, -1, -1, -1, -1},
    {"ranking_button", "ranking_panel_on_shadow", 0, 0, 3, 3},
    {"setting_button", "ranking_panel_on_shadow", 0, 0, 2, 2},
};

constexpr const char* kLeagueMessages[League::kLeagueKindCount] = {"league_note04", "league_note05", "league_note06",
                                                                   "league_note07"};
constexpr const char* kLeagueLevelButtons[League::kSkillLevelCount] = {
    "udemae_button_bigginer", "udemae_button_middle", "udemae_button_advanced"};
constexpr const char* kLeagueLevelCasts[League::kSkillLevelCount] = {
    "udemae_begginer_panel_on_shadow", "udemae_middle_panel_on_shadow", "udemae_advanced_panel_on_shadow"};
constexpr const char* kLeagueLevelNotes[League::kSkillLevelCount] = {
    "league_popup_begginer_note", "league_popup_middle_note", "league_popup_advanced_note"};
constexpr uint16_t kLeagueLevelRatings[League::kSkillLevelCount] = {1000, 1500, 2000};

bool IsLeagueItem(int32_t index) { return index >= 0 && index < League::kItemCount; }
bool IsLeagueLevel(int32_t level) { return level >= 0 && level < League::kSkillLevelCount; }
bool IsLeagueKnownKind(uint32_t kind) { return kind < static_cast<uint32_t>(League::kLeagueKindCount); }

bool IsLeagueLit(std::string_view animation) { return animation == "on" || animation == "in_on" || animation == "loop_on"; }

const rk::game::GameObjectClass kLeagueClass("ObjInternetPuzzleLeague", sizeof(League), &League::Create);

uint32_t ReadLeagueRuleToggles() {
    const uint8_t* options = GetSaveOptionsBlock();
    if (options == nullptr) return 0;
    uint32_t word = 0;
    std::memcpy(&word, options + 4 * League::kRuleToggleWord, sizeof(word));
    return (word >> League::kRuleToggleShift) & ((1u << League::kRuleToggleCount) - 1);
}

app::net::BaseDataStore* LeagueDataStore() {
    net::NetworkManager* network = net::NetworkManager::GetInstance();
    return network != nullptr ? dynamic_cast<app::net::BaseDataStore*>(network->GetDataStore()) : nullptr;
}

// What the player window shows of the local player in one league: the saved league record,
// the region, the spectators and the profile's look; the player is named as they are signed
// in, and by the save's name without a session.
RankingLocalPlayer ReadLeagueLocalPlayer(uint32_t league) {
    RankingLocalPlayer local = ReadRankingLocalPlayer(league);
    net::NetworkManager* network = net::NetworkManager::GetInstance();
    const auto* signedIn = network != nullptr ? dynamic_cast<const app::net::Ranking_Win*>(network->GetRanking()) : nullptr;
    SetRankingLocalName(&local, signedIn, GameState::Get().slots[0].name);
    return local;
}

}  // namespace

rk::game::GameObject* ObjInternetPuzzleLeague::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjInternetPuzzleLeague(allocator);
}

const rk::game::GameObjectClass* ObjInternetPuzzleLeague::GetStaticClass() { return &kLeagueClass; }

const ObjInternetPuzzleLeague::Item& ObjInternetPuzzleLeague::GetItem(int32_t index) {
    return kLeagueItems[IsLeagueItem(index) ? index : 0];
}

uint32_t ObjInternetPuzzleLeague::ShownLeague(uint32_t leagueKind) { return IsLeagueKnownKind(leagueKind) ? leagueKind : 0; }

uint32_t ObjInternetPuzzleLeague::HeaderIndex(uint32_t leagueKind) { return kLeagueFirstHeader + ShownLeague(leagueKind); }

uint32_t ObjInternetPuzzleLeague::PresenceActivity(uint32_t leagueKind) {
    return kLeagueFirstPresence + ShownLeague(leagueKind);
}

const char* ObjInternetPuzzleLeague::MessageKey(uint32_t leagueKind) { return kLeagueMessages[ShownLeague(leagueKind)]; }

ObjInternetPuzzleLeague::RoomFlags ObjInternetPuzzleLeague::BuildRoomFlags(uint32_t leagueKind, uint32_t ruleToggles) {
    RoomFlags flags{};
    if (!IsLeagueKnownKind(leagueKind)) return flags;
    if (leagueKind == 0) {
        for (uint32_t rule = 0; rule < kRuleToggleCount; ++rule) flags[rule] = (ruleToggles >> rule & 1u) == 0 ? 1 : 0;
    } else if (leagueKind == kLeagueSkillLeague) {
        flags[kLeagueSkillRuleFlag] = 1;
    } else {
        flags[0] = 1;
    }
    flags[kLeagueFirstSearchFlag + leagueKind] = 1;
    return flags;
}

uint16_t ObjInternetPuzzleLeague::InitialRating(int32_t level) { return IsLeagueLevel(level) ? kLeagueLevelRatings[level] : 0; }

ObjInternetPuzzleLeague::ObjInternetPuzzleLeague(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {
    animations_.fill("");
    nextMenuId_ = MainMenuSeq::kScreenBack;
}

ObjInternetPuzzleLeague::~ObjInternetPuzzleLeague() = default;

void ObjInternetPuzzleLeague::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    leagueKind_ = static_cast<uint32_t>(OnlineMenuState::GetRatingMode());
    MsgMenuBgDrawBg background(kLeagueBackground);
    SendToLayer(background);
    AddHeader(HeaderIndex(leagueKind_), UIIndex::kSubIndexCount, UIIndex::kKindOnline);
    screen_widgets::ChangeFooterLabel(manager, kLeagueFooter);
    const RoomFlags flags = BuildRoomFlags(leagueKind_, ReadLeagueRuleToggles());
    for (uint32_t i = 0; i < flags.size(); ++i) OnlineMenuState::SetRoomFlag(i, flags[i]);
    // The saved distance filter counts from here on, whether or not the settings are opened.
    LeagueRuleSelection(leagueKind_ == 0).Load();
    input_ = layers::MakeInput(this, kLeagueActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, kLeagueProject, kLeaguePriority);
    uint16_t order = 0;
    messageWindow_ = layers::MakeLayer(sprite_, kLeagueScene, kLeagueMessageLayer, order++, true);
    playerWindow_ = layers::MakeLayer(sprite_, kLeagueScene, kLeaguePlayerLayer, order++, true);
    buttonPanel_ = layers::MakeLayer(sprite_, kLeagueScene, kLeagueButtonPanelLayer, order++, true);
    for (int32_t i = 0; i < kItemCount; ++i) items_[i] = layers::MakeLayer(sprite_, kLeagueScene, kLeagueItems[i].layer, order++, true);
    skillPanel_ = layers::MakeLayer(sprite_, kLeagueScene, kLeagueSkillPanelLayer, order++, true);
    for (int32_t i = 0; i < kSkillLevelCount; ++i) {
        levelButtons_[i] = layers::MakeLayer(sprite_, kLeagueScene, kLeagueLevelButtons[i], order++, true);
    }
    settingsWindow_ = layers::MakeLayer(sprite_, kLeagueScene, "rule_select_window", order++, true);
    for (int32_t i = 0; i < kSettingsRowCount; ++i) {
        const std::string row = "rule_row" + std::to_string(i);
        settingsRows_[i] = layers::MakeLayer(sprite_, kLeagueScene, row.c_str(), order++, true);
    }
    settingsOk_ = layers::MakeLayer(sprite_, kLeagueScene, "rule_ok_button", order++, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    for (int32_t i = 0; i < kItemCount; ++i) {
        if (kLeagueItems[i].pointerCast == nullptr) continue;
        layers::AddCastShape(collider_, items_[i], kLeagueItems[i].pointerCast, kLeagueFirstShape + static_cast<uint32_t>(i));
    }
    for (int32_t i = 0; i < kSkillLevelCount; ++i) {
        layers::AddCastShape(collider_, levelButtons_[i], kLeagueLevelCasts[i], kLeagueFirstLevelShape + static_cast<uint32_t>(i));
    }
    layers::ApplyPattern(items_[kSearchItem], "PRM_kansyou_off");
    layers::SetVisible(skillPanel_, false);
    for (rk::ui::LayerController* button : levelButtons_) layers::SetVisible(button, false);
    for (rk::ui::LayerController* layer : {settingsWindow_, settingsOk_}) layers::SetVisible(layer, false);
    for (rk::ui::LayerController* row : settingsRows_) layers::SetVisible(row, false);
    EnableInput(false);
    RefreshPlayerWindow();
    PlayPanelTransition(true);
    RichPresence::GetInstance().SetActivity(PresenceActivity(leagueKind_));
    RichPresence::GetInstance().Publish();
    state_ = State::kOpening;
}

void ObjInternetPuzzleLeague::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void ObjInternetPuzzleLeague::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kOpening:
            if (AdvanceOpening(messageWindow_) && AllEnded()) FinishEntry();
            return;
        case State::kSkillLevel:
            StepSkillLevel(pressedSlots);
            return;
        case State::kSeeding:
            StepSeeding();
            return;
        case State::kSelection:
            StepSelection(pressedSlots);
            return;
        case State::kPressing:
            if (layers::IsEnded(items_[chosenItem_])) FinishPress();
            return;
        case State::kNotice:
            if (IsNoticeShown()) return;
            SettleButtons();
            state_ = State::kSelection;
            EnableInput(true);
            return;
        case State::kSettings:
            StepSettings(pressedSlots);
            return;
        case State::kLeaving:
            if (AllEnded()) FinishLeaving();
            return;
        case State::kIdle:
            return;
    }
}

void ObjInternetPuzzleLeague::PlayPanelTransition(bool entering) {
    if (!entering) PlayHeaderOut();
    for (rk::ui::LayerController* panel : {messageWindow_, playerWindow_, buttonPanel_}) {
        layers::SetVisible(panel, true);
        layers::Play(panel, entering ? "in" : "out");
    }
    layers::SetVisible(items_[kWatchItem], false);
    for (int32_t i = 0; i < kItemCount; ++i) {
        if (i == kWatchItem) continue;
        layers::SetVisible(items_[i], true);
        const bool chosen = i == cursor_;
        PlayItem(i, entering ? (chosen ? "in_on" : "in_off") : (chosen ? "out_on" : "out_off"));
    }
}

bool ObjInternetPuzzleLeague::AllEnded() const {
    for (const rk::ui::LayerController* panel : {messageWindow_, playerWindow_, buttonPanel_}) {
        if (!layers::IsEnded(panel)) return false;
    }
    for (int32_t i = 0; i < kItemCount; ++i) {
        if (i != kWatchItem && !layers::IsEnded(items_[i])) return false;
    }
    return true;
}

bool ObjInternetPuzzleLeague::AreMovesEnded() const {
    return menu_panel_steps::AreCursorMovesEnded(items_.data(), animations_.data(), kItemCount);
}

// The panels are in: a league without a rating asks for the skill level first.
void ObjInternetPuzzleLeague::FinishEntry() {
    screen_widgets::ShowReturnButton(GetManager(), true, false);
    SettleButtons();
    const app::net::LeagueBlock block = app::net::ReadSavedLeagueBlock();
    const uint32_t league = ShownLeague(leagueKind_);
    if (LeagueDataStore() != nullptr && block.records[league].bytes[app::net::league::kValid] == 0) {
        OpenSkillLevel();
        return;
    }
    state_ = State::kSelection;
    EnableInput(true);
}

void ObjInternetPuzzleLeague::SettleButtons() {
    for (int32_t i = 0; i < kItemCount; ++i) {
        if (i == kWatchItem) continue;
        PlayItem(i, IsLeagueLit(animations_[i]) ? "loop_on" : "loop_off");
    }
}

void ObjInternetPuzzleLeague::StepSelection(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (settling_ && AreMovesEnded()) {
        settling_ = false;
        SettleButtons();
    }
    if (keys.decide) {
        Decide(cursor_);
        return;
    }
    if (keys.back) {
        Cancel();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        const int32_t next = menu_panel_steps::ArrowNeighbour(kLeagueItems[cursor_], slot);
        if (!IsLeagueItem(next)) return false;
        MoveTo(next);
        return true;
    });
}

void ObjInternetPuzzleLeague::MoveTo(int32_t item) {
    if (!IsLeagueItem(item) || item == kWatchItem || item == cursor_) return;
    cursor_ = item;
    for (int32_t i = 0; i < kItemCount; ++i) {
        if (i == kWatchItem) continue;
        if (i == item) {
            PlayItem(i, "on");
            continue;
        }
        const std::string_view current = animations_[i];
        if (IsLeagueLit(current) || current == "press") PlayItem(i, "off");
    }
    settling_ = true;
    PlayMenuCue(sounds_, kCueCursor);
}

void ObjInternetPuzzleLeague::Decide(int32_t item) {
    if (!IsLeagueItem(item) || item == kWatchItem || state_ != State::kSelection) return;
    cursor_ = item;
    chosenItem_ = item;
    settling_ = false;
    for (int32_t i = 0; i < kItemCount; ++i) {
        if (i != kWatchItem) PlayItem(i, i == item ? "press" : "loop_off");
    }
    EnableInput(false);
    PlayMenuCue(sounds_, kCueDecide);
    state_ = State::kPressing;
}

// The press has played: search and ranking leave for their screens (a screen this build has
// not shows the "not ready" notice and comes back); the settings open their window.
void ObjInternetPuzzleLeague::FinishPress() {
    if (chosenItem_ == kSettingItem) {
        OpenSettings();
        return;
    }
    const uint32_t next = chosenItem_ == kSearchItem ? kMatchingMenuId : chosenItem_ == kRankingItem ? kRankingMenuId : 0;
    if (next != 0 && MainMenuSeq::HasScreenCreator(next)) {
        LeaveTo(next);
        return;
    }
    if (OpenLaterNotice()) {
        state_ = State::kNotice;
        return;
    }
    SettleButtons();
    state_ = State::kSelection;
    EnableInput(true);
}

void ObjInternetPuzzleLeague::Cancel() {
    chosenItem_ = kNoItem;
    PlayMenuCue(sounds_, kCueCancel);
    screen_widgets::PressReturnButton(GetManager(), false);
    LeaveTo(MainMenuSeq::kScreenBack);
}

void ObjInternetPuzzleLeague::LeaveTo(uint32_t menuId) {
    nextMenuId_ = menuId;
    EnableInput(false);
    PlayPanelTransition(false);
    state_ = State::kLeaving;
}

void ObjInternetPuzzleLeague::FinishLeaving() {
    state_ = State::kIdle;
    MainMenuSeq::RequestScreen(nextMenuId_);
}

void ObjInternetPuzzleLeague::PlayItem(int32_t index, const char* animation) {
    animations_[index] = animation;
    layers::Play(items_[index], animation);
}

const char* ObjInternetPuzzleLeague::GetItemAnimation(int32_t index) const {
    return IsLeagueItem(index) ? animations_[index] : "";
}

bool ObjInternetPuzzleLeague::IsItemVisible(int32_t index) const {
    return IsLeagueItem(index) && layers::IsVisible(items_[index]);
}

void ObjInternetPuzzleLeague::EnableInput(bool enabled) {
    layers::SetInputEnabled(input_, enabled);
    layers::SetColliderEnabled(collider_, enabled);
    screen_widgets::SetReturnButtonInput(GetManager(), enabled);
}

void ObjInternetPuzzleLeague::WriteRow(const char* element, const char* key, const char* variable,
                                       const std::string& value, bool valueIsKey) {
    // A dash stands for itself, never for a key of that name.
    if (valueIsKey && value != ranking_numbers::kNone) {
        SetCompositionTextKeyWithVariableKey(composition_, kLeaguePlayerLayer, element, key, variable, value);
        return;
    }
    SetCompositionTextKeyWithVariable(composition_, kLeaguePlayerLayer, element, key, variable, value);
}

void ObjInternetPuzzleLeague::RefreshPlayerWindow() {
    layers::SetText(composition_, kLeagueMessageElement, MessageKey(leagueKind_));
    const uint32_t league = ShownLeague(leagueKind_);
    const RankingLocalPlayer local = ReadLeagueLocalPlayer(league);
    const PlayerWindowView view = MakeRatePlayerWindow(local, static_cast<int32_t>(league), LocalPlayerDegree(local));
    shownRate_ = view.rate;
    shownName_ = view.name;
    if (playerWindow_ != nullptr) {
        for (uint32_t i = 0; i < PlayerWindowView::kMeterCasts; ++i) {
            (void)playerWindow_->SetCastCropIndex("keikou_meter" + std::to_string(i), 0, view.MeterPattern(i));
        }
        (void)playerWindow_->SetCastCropIndex("popular_icon", 0, view.popularityPattern);
    }
    WriteRow("sysf_user_name", "User_info_NAME_tag", "user_name", view.name, false);
    WriteRow("sysf_rank_info", "User_info_grade_tag", "user_grade", view.gradeKey, true);
    WriteRow("sysf_rate_info", "User_info_rate_tag", "user_rate", view.rate, false);
    WriteRow("sysf_origin_info", "User_info_division_tag", "user_division", view.regionKey, true);
    WriteRow("sysf_league_info", "User_info_league_tag", "user_league", view.leagueKey, true);
    WriteRow("sysf_region_info", "User_info_rank_division_tag", "user_rank_division", view.nationalRank, false);
    WriteRow("sysf_zenkoku_info", "User_info_rank_world_tag", "user_rank_world", view.worldRank, false);
    WriteRow("sysf_degree_info", "User_info_degree_tag", "user_degree", view.degreeKey, true);
    WriteRow("sysf_popular_info", "User_info_league_popular_tag", "user_popular", view.popularity, false);
    layers::SetTextIn(composition_, kLeaguePlayerLayer, "sysf_chara_name", view.characterNameKey.c_str());
}

// The skill-level choice: three buttons in a left-right ring over the screen; the cursor's
// level explains the rating it starts with.
void ObjInternetPuzzleLeague::OpenSkillLevel() {
    choiceStep_ = ChoiceStep::kOpening;
    chosenLevel_ = kNoItem;
    layers::SetVisible(skillPanel_, true);
    layers::Play(skillPanel_, "in");
    for (int32_t i = 0; i < kSkillLevelCount; ++i) {
        layers::SetVisible(levelButtons_[i], true);
        layers::Play(levelButtons_[i], i == hoveredLevel_ ? "in_on" : "in_off");
    }
    ShowExplanation(hoveredLevel_);
    layers::SetColliderEnabled(collider_, false);
    state_ = State::kSkillLevel;
}

void ObjInternetPuzzleLeague::StepSkillLevel(uint32_t pressedSlots) {
    switch (choiceStep_) {
        case ChoiceStep::kOpening:
            if (!layers::IsEnded(skillPanel_)) return;
            layers::Play(skillPanel_, "loop");
            for (int32_t i = 0; i < kSkillLevelCount; ++i) {
                layers::Play(levelButtons_[i], i == hoveredLevel_ ? "loop_on" : "loop_off");
            }
            choiceStep_ = ChoiceStep::kChoosing;
            EnableInput(true);
            return;
        case ChoiceStep::kChoosing: {
            const Keys keys = TakeKeys(pressedSlots);
            if (keys.decide) {
                ChooseLevel(hoveredLevel_);
                return;
            }
            if (keys.back) {
                PlayMenuCue(sounds_, kCueCancel);
                chosenLevel_ = kNoItem;
                CloseSkillLevel();
                return;
            }
            if (menu_action::Pressed(pressedSlots, action::kLeft)) HoverLevel((hoveredLevel_ + kSkillLevelCount - 1) % kSkillLevelCount);
            if (menu_action::Pressed(pressedSlots, action::kRight)) HoverLevel((hoveredLevel_ + 1) % kSkillLevelCount);
            return;
        }
        case ChoiceStep::kPressing:
            if (layers::IsEnded(levelButtons_[chosenLevel_])) CloseSkillLevel();
            return;
        case ChoiceStep::kClosing:
            if (layers::IsEnded(skillPanel_)) FinishSkillLevel();
            return;
        case ChoiceStep::kClosed:
            return;
    }
}

void ObjInternetPuzzleLeague::HoverLevel(int32_t level) {
    if (!IsLeagueLevel(level) || level == hoveredLevel_ || choiceStep_ != ChoiceStep::kChoosing) return;
    layers::Play(levelButtons_[hoveredLevel_], "off");
    layers::Play(levelButtons_[level], "on");
    hoveredLevel_ = level;
    ShowExplanation(level);
    PlayMenuCue(sounds_, kCueCursor);
}

void ObjInternetPuzzleLeague::ChooseLevel(int32_t level) {
    if (!IsLeagueLevel(level) || choiceStep_ != ChoiceStep::kChoosing) return;
    hoveredLevel_ = level;
    chosenLevel_ = level;
    ShowExplanation(level);
    layers::Play(levelButtons_[level], "press");
    EnableInput(false);
    PlayMenuCue(sounds_, kCueDecide);
    choiceStep_ = ChoiceStep::kPressing;
}

void ObjInternetPuzzleLeague::CloseSkillLevel() {
    EnableInput(false);
    layers::Play(skillPanel_, "out");
    for (int32_t i = 0; i < kSkillLevelCount; ++i) {
        layers::Play(levelButtons_[i], i == hoveredLevel_ ? "out_on" : "out_off");
    }
    choiceStep_ = ChoiceStep::kClosing;
}

// A chosen level seeds the rating; no choice leaves the screen, so that no league is played
// without a rating.
void ObjInternetPuzzleLeague::FinishSkillLevel() {
    choiceStep_ = ChoiceStep::kClosed;
    layers::SetVisible(skillPanel_, false);
    for (rk::ui::LayerController* button : levelButtons_) layers::SetVisible(button, false);
    if (!IsLeagueLevel(chosenLevel_)) {
        chosenItem_ = kNoItem;
        screen_widgets::PressReturnButton(GetManager(), false);
        LeaveTo(MainMenuSeq::kScreenBack);
        return;
    }
    SeedRating(chosenLevel_);
}

void ObjInternetPuzzleLeague::SeedRating(int32_t level) {
    const uint32_t league = ShownLeague(leagueKind_);
    app::net::LeagueBlock block = app::net::ReadSavedLeagueBlock();
    app::net::LeagueRecord& record = block.records[league];
    record.SetRating(InitialRating(level));
    record.bytes[app::net::league::kValid] = 1;
    app::net::StoreLeagueBlock(block);
    RefreshPlayerWindow();
    app::net::BaseDataStore* store = LeagueDataStore();
    if (store == nullptr || !store->UploadCurrentLeagueScore()) {
        // Nothing to wait for: the rating stays in the save image for the next upload.
        state_ = State::kSelection;
        EnableInput(true);
        return;
    }
    state_ = State::kSeeding;
}

// The upload of the seeded rating: the save is written only once the data store reports
// success; a failed upload gives the buttons back without writing it.
void ObjInternetPuzzleLeague::StepSeeding() {
    app::net::BaseDataStore* store = LeagueDataStore();
    if (store != nullptr && store->IsBusy()) return;
    if (store == nullptr || store->GetStatusFlag() != 0) {
        if (SaveMainBlock* main = GetPrimarySaveMain()) {
            (void)SaveData::WriteBlock(kLeagueMainSaveBlock, main, sizeof(SaveMainBlock), true);
        }
        // The league records live in the network block: without its write the seeded rating
        // would be asked for again on the next start.
        (void)app::net::WriteNetworkSave();
    }
    state_ = State::kSelection;
    EnableInput(true);
}

void ObjInternetPuzzleLeague::ShowExplanation(int32_t level) {
    if (!IsLeagueLevel(level)) return;
    shownExplanation_ = kLeagueLevelNotes[level];
    layers::SetTextIn(composition_, kLeagueSkillPanelLayer, kLeagueExplanationElement, kLeagueLevelNotes[level]);
}

// The settings window: the puzzle league's five rules and the distance filter, the other
// leagues' filter alone, then OK, which stores them; back leaves everything as it was saved.
void ObjInternetPuzzleLeague::OpenSettings() {
    settings_ = LeagueRuleSelection(leagueKind_ == 0);
    settings_.Load();
    settingsRow_ = leagueKind_ == 0 ? 0 : LeagueRuleSelection::kFilterRow;
    for (rk::ui::LayerController* layer : {settingsWindow_, settingsOk_}) {
        layers::SetVisible(layer, true);
        layers::Play(layer, "in");
    }
    for (int32_t row = 0; row < kSettingsRowCount; ++row) {
        layers::SetVisible(settingsRows_[row], IsSettingsRowShown(row));
        if (IsSettingsRowShown(row)) layers::Play(settingsRows_[row], "in");
    }
    RefreshSettings();
    layers::SetInputEnabled(input_, true);
    screen_widgets::SetReturnButtonInput(GetManager(), true);
    state_ = State::kSettings;
}

bool ObjInternetPuzzleLeague::IsSettingsRowShown(int32_t row) const {
    if (row == LeagueRuleSelection::kFilterRow) return true;
    return leagueKind_ == 0 && row >= 0 && row < LeagueRuleSelection::kRuleCount;
}

void ObjInternetPuzzleLeague::StepSettings(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (keys.back) {
        PlayMenuCue(sounds_, kCueCancel);
        CloseSettings(false);
        return;
    }
    if (keys.decide) {
        if (settingsRow_ != LeagueRuleSelection::kOkRow || !settings_.IsValid()) return;
        PlayMenuCue(sounds_, kCueDecide);
        CloseSettings(true);
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        if (slot == action::kLeft || slot == action::kRight) {
            ChangeSettingsValue(slot == action::kRight);
            return true;
        }
        const bool up = slot == action::kUp;
        if (leagueKind_ != 0) {
            MoveSettingsRow(settingsRow_ == LeagueRuleSelection::kOkRow ? LeagueRuleSelection::kFilterRow
                                                                        : LeagueRuleSelection::kOkRow);
            return true;
        }
        MoveSettingsRow(up ? settings_.UpOf(settingsRow_) : settings_.DownOf(settingsRow_));
        return true;
    });
}

void ObjInternetPuzzleLeague::MoveSettingsRow(int32_t row) {
    if (row < 0 || row == settingsRow_) return;
    settingsRow_ = row;
    RefreshSettings();
    PlayMenuCue(sounds_, kCueCursor);
}

void ObjInternetPuzzleLeague::ChangeSettingsValue(bool right) {
    if (settingsRow_ == LeagueRuleSelection::kFilterRow) {
        settings_.StepSelector(right);
    } else if (settingsRow_ >= 0 && settingsRow_ < LeagueRuleSelection::kRuleCount) {
        settings_.ToggleRule(settingsRow_);
    } else {
        return;
    }
    RefreshSettings();
    PlayMenuCue(sounds_, kCueCursor);
}

void ObjInternetPuzzleLeague::CloseSettings(bool store) {
    if (store) settings_.Store();
    for (rk::ui::LayerController* layer : {settingsWindow_, settingsOk_}) layers::SetVisible(layer, false);
    for (rk::ui::LayerController* row : settingsRows_) layers::SetVisible(row, false);
    SettleButtons();
    state_ = State::kSelection;
    EnableInput(true);
}

void ObjInternetPuzzleLeague::RefreshSettings() {
    for (int32_t row = 0; row < kSettingsRowCount; ++row) {
        if (!IsSettingsRowShown(row)) continue;
        const std::string layer = "rule_row" + std::to_string(row);
        const std::string name = "sysf_rule_name" + std::to_string(row);
        const std::string value = "sysf_rule_value" + std::to_string(row);
        const bool filter = row == LeagueRuleSelection::kFilterRow;
        const std::string nameKey = filter ? "league_setting_filter" : "league_setting_rule" + std::to_string(row);
        const std::string valueKey = filter ? "league_setting_filter" + std::to_string(settings_.GetSelector())
                                     : settings_.IsRuleOn(row) ? "league_setting_on"
                                                               : "league_setting_off";
        layers::SetTextIn(composition_, layer.c_str(), name.c_str(), nameKey.c_str());
        layers::SetTextIn(composition_, layer.c_str(), value.c_str(), valueKey.c_str());
        if (settingsRows_[row] != nullptr) {
            (void)settingsRows_[row]->SetCastCropIndex(layer + "_shadow", 0, row == settingsRow_ ? 1 : 0);
        }
    }
    if (settingsOk_ != nullptr) {
        (void)settingsOk_->SetCastCropIndex("rule_ok_shadow", 0, settingsRow_ == LeagueRuleSelection::kOkRow ? 1 : 0);
    }
}

void ObjInternetPuzzleLeague::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ == State::kSkillLevel) {
        if (choiceStep_ != ChoiceStep::kChoosing) return;
        const EntryPointer::Step step = EntryPointer{kSkillLevelCount, kLeagueFirstLevelShape}.Read(
            messageId, shape, static_cast<uint32_t>(hoveredLevel_));
        const auto level = static_cast<int32_t>(step.entry);
        if (step.action == EntryPointer::kFocus) HoverLevel(level);
        if (step.action != EntryPointer::kDecide) return;
        if (step.focusMoves) HoverLevel(level);
        ChooseLevel(level);
        return;
    }
    if (state_ != State::kSelection) return;
    const EntryPointer::Step step =
        EntryPointer{kItemCount, kLeagueFirstShape}.Read(messageId, shape, static_cast<uint32_t>(cursor_));
    const auto item = static_cast<int32_t>(step.entry);
    if (item == kWatchItem) return;
    if (step.action == EntryPointer::kFocus) {
        MoveTo(item);
        return;
    }
    if (step.action != EntryPointer::kDecide) return;
    if (step.focusMoves) MoveTo(item);
    Decide(item);
}

}  // namespace app::ui
