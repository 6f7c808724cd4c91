#include "src/overlay/internet_menu/obj_internet_puzzle_league_select.h"

#include <string>
#include <string_view>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/overlay/internet_menu/menu_panel_steps.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/popup/obj_popup.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;
using LeagueSelect = ObjInternetPuzzleLeagueSelect;

constexpr uint8_t kLeagueSelectPriority = 40;
constexpr const char* kLeagueSelectProject = "ui_int_leagueselect";
constexpr const char* kLeagueSelectScene = "ui_int_leagueselect";
constexpr const char* kLeagueSelectMessageLayer = "mess_panel";
constexpr const char* kLeagueSelectNoteElement = "sysf_mess";
constexpr const char* kLeagueSelectExplanationKey = "league_select_tutorial";
// The header's league-select title and sub line, and the online menus' background.
constexpr uint32_t kLeagueSelectHeaderMain = 21;
constexpr uint32_t kLeagueSelectHeaderSub = 12;
constexpr uint32_t kLeagueSelectBackground = 4;
constexpr int32_t kLeagueSelectFooter = 0;
constexpr uint32_t kLeagueSelectFirstShape = 0;
constexpr uint32_t kLeagueSelectMainSaveBlock = 0;
// The league search flags of the online menu state: 13 + league.
constexpr int32_t kLeagueSelectFirstSearchFlag = 13;

constexpr const char* kLeagueSelectActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                              "MenuDown",    "MenuLeft", "MenuRight"};

constexpr const char* kLeagueSelectPanels[LeagueSelect::kLeagueCount] = {
    "league_rule00_panel", "league_rule01_panel", "league_rule02_panel", "league_rule03_panel"};
constexpr const char* kLeagueSelectNotes[LeagueSelect::kLeagueCount] = {"league_note00", "league_note01",
                                                                        "league_note02", "league_note03"};

bool IsLeagueSelectLeague(int32_t league) { return league >= 0 && league < LeagueSelect::kLeagueCount; }

// Panels whose animation leaves them lit settle into the lit loop.
bool IsLeagueSelectLit(std::string_view animation) {
    return animation == "on" || animation == "in_on" || animation == "back_in_on";
}

const rk::game::GameObjectClass kLeagueSelectClass("ObjInternetPuzzleLeagueSelect", sizeof(LeagueSelect),
                                                   &LeagueSelect::Create);

// Marks the explanation seen in the primary profile and writes the save at once, so that it
// never shows again even when this visit is cancelled; true only the first time.
bool TakeLeagueSelectFirstVisit() {
    uint8_t* profile = GetPrimarySaveProfile();
    if (profile == nullptr) return false;
    uint8_t& flags = profile[4 * LeagueSelect::kExplainedProfileWord];
    if ((flags & LeagueSelect::kExplainedProfileBit) != 0) return false;
    flags = static_cast<uint8_t>(flags | LeagueSelect::kExplainedProfileBit);
    if (SaveMainBlock* main = GetPrimarySaveMain()) {
        (void)SaveData::WriteBlock(kLeagueSelectMainSaveBlock, main, sizeof(SaveMainBlock), true);
    }
    return true;
}

void StoreLeagueSelectMatchLeague(int32_t league) {
    if (GameState::MatchSettings* settings = GetGameState()) settings->leagueKind = league;
}

}  // namespace

rk::game::GameObject* ObjInternetPuzzleLeagueSelect::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjInternetPuzzleLeagueSelect(allocator);
}

const rk::game::GameObjectClass* ObjInternetPuzzleLeagueSelect::GetStaticClass() { return &kLeagueSelectClass; }

int32_t ObjInternetPuzzleLeagueSelect::LeagueForRatingMode(int32_t ratingMode) {
    const int32_t league = ratingMode - kLeagueSelectFirstSearchFlag;
    return IsLeagueSelectLeague(league) ? league : 0;
}

const char* ObjInternetPuzzleLeagueSelect::GetPanelLayer(int32_t league) {
    return kLeagueSelectPanels[IsLeagueSelectLeague(league) ? league : 0];
}

const char* ObjInternetPuzzleLeagueSelect::GetNoteKey(int32_t league) {
    return kLeagueSelectNotes[IsLeagueSelectLeague(league) ? league : 0];
}

ObjInternetPuzzleLeagueSelect::ObjInternetPuzzleLeagueSelect(qel::fnd::IAllocator* allocator)
    : TopMenuScreen(allocator, false) {
    animations_.fill("");
}

ObjInternetPuzzleLeagueSelect::~ObjInternetPuzzleLeagueSelect() {
    if (rk::game::GameObject* explanation = explanation_.Get()) explanation->Kill();
}

rk::game::GameObject* ObjInternetPuzzleLeagueSelect::GetExplanation() const {
    rk::game::GameObject* explanation = explanation_.Get();
    return explanation != nullptr && !explanation->IsKilled() ? explanation : nullptr;
}

void ObjInternetPuzzleLeagueSelect::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    MsgMenuBgDrawBg background(kLeagueSelectBackground);
    SendToLayer(background);
    AddHeader(kLeagueSelectHeaderMain, kLeagueSelectHeaderSub, UIIndex::kKindOnline);
    screen_widgets::ChangeFooterLabel(manager, kLeagueSelectFooter);
    input_ = layers::MakeInput(this, kLeagueSelectActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, kLeagueSelectProject, kLeagueSelectPriority);
    for (int32_t i = 0; i < kLeagueCount; ++i) {
        panels_[i] = layers::MakeLayer(sprite_, kLeagueSelectScene, kLeagueSelectPanels[i], static_cast<uint16_t>(i), true);
    }
    messagePanel_ = layers::MakeLayer(sprite_, kLeagueSelectScene, kLeagueSelectMessageLayer, kLeagueCount, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    for (int32_t i = 0; i < kLeagueCount; ++i) {
        const std::string shadow = std::string(kLeagueSelectPanels[i]) + "_shadow";
        layers::AddCastShape(collider_, panels_[i], shadow.c_str(), kLeagueSelectFirstShape + static_cast<uint32_t>(i));
    }
    EnableInput(false);
    league_ = LeagueForRatingMode(OnlineMenuState::GetRatingMode());
    PlayPanelTransition(true);
    ShowNote(league_);
    state_ = State::kOpening;
}

void ObjInternetPuzzleLeagueSelect::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void ObjInternetPuzzleLeagueSelect::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kOpening:
            if (AdvanceOpening(messagePanel_) && AllEnded()) FinishEntry();
            return;
        case State::kExplaining:
            if (GetExplanation() != nullptr) return;
            explanation_ = rk::game::GameObjectHandle();
            state_ = State::kSelection;
            EnableInput(true);
            return;
        case State::kSelection:
            StepSelection(pressedSlots);
            return;
        case State::kPressing:
            if (layers::IsEnded(panels_[league_])) FinishPress();
            return;
        case State::kLeaving:
            if (AllEnded()) FinishLeaving();
            return;
        case State::kIdle:
            return;
    }
}

void ObjInternetPuzzleLeagueSelect::PlayPanelTransition(bool entering) {
    if (!entering) PlayHeaderOut();
    layers::SetVisible(messagePanel_, true);
    layers::Play(messagePanel_, entering ? "in" : "out");
    for (int32_t i = 0; i < kLeagueCount; ++i) {
        layers::SetVisible(panels_[i], true);
        const bool chosen = i == league_;
        PlayPanel(i, entering ? (chosen ? "in_on" : "in_off") : (chosen ? "out_on" : "out_off"));
    }
}

bool ObjInternetPuzzleLeagueSelect::AllEnded() const {
    return menu_panel_steps::AreAllEnded(messagePanel_, panels_.data(), kLeagueCount);
}

bool ObjInternetPuzzleLeagueSelect::AreMovesEnded() const {
    return menu_panel_steps::AreCursorMovesEnded(panels_.data(), animations_.data(), kLeagueCount);
}

void ObjInternetPuzzleLeagueSelect::FinishEntry() {
    screen_widgets::ShowReturnButton(GetManager(), true, false);
    SettlePanels();
    if (TakeLeagueSelectFirstVisit() && OpenExplanation()) {
        state_ = State::kExplaining;
        return;
    }
    state_ = State::kSelection;
    EnableInput(true);
}

bool ObjInternetPuzzleLeagueSelect::OpenExplanation() {
    rk::game::GameObjectHandle popup = menu_panel_steps::OpenHelpPopup(GetManager(), GetAllocator(), kLeagueSelectExplanationKey);
    if (popup.Get() == nullptr) return false;
    explanation_ = popup;
    return true;
}

void ObjInternetPuzzleLeagueSelect::SettlePanels() {
    for (int32_t i = 0; i < kLeagueCount; ++i) {
        const std::string_view current = animations_[i];
        PlayPanel(i, IsLeagueSelectLit(current) || current == "loop_on" ? "loop_on" : "loop_off");
    }
}

void ObjInternetPuzzleLeagueSelect::StepSelection(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (settling_ && AreMovesEnded()) {
        settling_ = false;
        SettlePanels();
    }
    if (keys.decide) {
        Decide(league_);
        return;
    }
    if (keys.back) {
        Cancel();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        if (slot != action::kLeft && slot != action::kRight) return false;
        const int32_t step = slot == action::kLeft ? kLeagueCount - 1 : 1;
        MoveTo((league_ + step) % kLeagueCount);
        return true;
    });
}

void ObjInternetPuzzleLeagueSelect::MoveTo(int32_t league) {
    if (!IsLeagueSelectLeague(league) || league == league_) return;
    league_ = league;
    for (int32_t i = 0; i < kLeagueCount; ++i) {
        if (i == league) {
            PlayPanel(i, "on");
            continue;
        }
        const std::string_view current = animations_[i];
        if (IsLeagueSelectLit(current) || current == "loop_on" || current == "press") PlayPanel(i, "off");
    }
    settling_ = true;
    ShowNote(league);
    PlayMenuCue(sounds_, kCueCursor);
}

void ObjInternetPuzzleLeagueSelect::Decide(int32_t league) {
    if (!IsLeagueSelectLeague(league) || state_ != State::kSelection) return;
    league_ = league;
    settling_ = false;
    PlayPanel(league, "press");
    EnableInput(false);
    PlayMenuCue(sounds_, kCueDecide);
    state_ = State::kPressing;
}

// The press has played: the league goes into the match settings and the online menu state,
// which the league screen reads.
void ObjInternetPuzzleLeagueSelect::FinishPress() {
    leaving_ = Leaving::kDecided;
    StoreLeagueSelectMatchLeague(league_);
    OnlineMenuState::SetRatingMode(league_);
    PlayPanelTransition(false);
    state_ = State::kLeaving;
}

void ObjInternetPuzzleLeagueSelect::Cancel() {
    leaving_ = Leaving::kCancelled;
    EnableInput(false);
    PlayPanelTransition(false);
    screen_widgets::PressReturnButton(GetManager(), false);
    PlayMenuCue(sounds_, kCueCancel);
    state_ = State::kLeaving;
}

void ObjInternetPuzzleLeagueSelect::FinishLeaving() {
    state_ = State::kIdle;
    if (leaving_ == Leaving::kDecided) {
        MainMenuSeq::RequestScreen(kLeagueMenuId);
        return;
    }
    StoreLeagueSelectMatchLeague(kNoLeague);
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

void ObjInternetPuzzleLeagueSelect::ShowNote(int32_t league) {
    if (!IsLeagueSelectLeague(league) || league == noteLeague_) return;
    noteLeague_ = league;
    layers::SetText(composition_, kLeagueSelectNoteElement, kLeagueSelectNotes[league]);
}

void ObjInternetPuzzleLeagueSelect::PlayPanel(int32_t league, const char* animation) {
    animations_[league] = animation;
    layers::Play(panels_[league], animation);
}

const char* ObjInternetPuzzleLeagueSelect::GetPanelAnimation(int32_t league) const {
    return IsLeagueSelectLeague(league) ? animations_[league] : "";
}

void ObjInternetPuzzleLeagueSelect::EnableInput(bool enabled) {
    layers::SetInputEnabled(input_, enabled);
    layers::SetColliderEnabled(collider_, enabled);
    screen_widgets::SetReturnButtonInput(GetManager(), enabled);
}

void ObjInternetPuzzleLeagueSelect::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kSelection) return;
    const EntryPointer::Step step = EntryPointer{kLeagueCount, kLeagueSelectFirstShape}.Read(
        messageId, shape, static_cast<uint32_t>(league_));
    const auto league = static_cast<int32_t>(step.entry);
    if (step.action == EntryPointer::kFocus) {
        MoveTo(league);
        return;
    }
    if (step.action != EntryPointer::kDecide) return;
    if (step.focusMoves) MoveTo(league);
    Decide(league);
}

}  // namespace app::ui
