#include "src/overlay/internet_menu/internet_club_prev_task.h"

#include <string>
#include <string_view>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/network/network_manager.h"
#include "src/overlay/internet_menu/menu_panel_steps.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/popup/obj_hint.h"
#include "src/ui/popup/obj_popup.h"
#include "src/system/rich_presence.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kClubPrevPriority = 40;
constexpr const char* kClubPrevProject = "ui_int_clubprev";
constexpr const char* kClubPrevScene = "ui_int_clubprev";
constexpr const char* kClubPrevMessageLayer = "mess_panel";
constexpr const char* kClubPrevNoteElement = "sysf_mess";
constexpr const char* kClubPrevTutorialKey = "club_tutorial";
// The header's club title, the online menus' background, and the footer's labels: the
// rule panels' (with the hint button) and the endless panel's.
constexpr uint32_t kClubPrevHeaderMain = 22;
constexpr uint32_t kClubPrevBackground = 4;
constexpr int32_t kClubPrevFooterRules = 12;
constexpr int32_t kClubPrevFooterPlain = 0;
constexpr uint32_t kClubPrevFirstShape = 0;
// The online menus' colour of the rule hints.
constexpr uint32_t kClubPrevHintColour = 4;
constexpr uint32_t kClubPrevMainSaveBlock = 0;
// Only the first two rule families have rooms that take spectators.
constexpr int32_t kClubPrevWatchablePanels = 2;

constexpr const char* kClubPrevActions[action::kCount] = {"MenuAdvance", "MenuBack", "MenuHint", "MenuUp",
                                                          "MenuDown",    "MenuLeft", "MenuRight"};

// Three panels above and four below, each row wrapping round.
constexpr InternetClubPrevTask::Panel kClubPrevPanels[InternetClubPrevTask::kPanelCount] = {
    {"classics_panel", "arcade_note03", 1, 3, 3, 3, 2, 1},
    {"skillbattle_panel", "arcade_note00", 6, 0, 4, 5, 0, 2},
    {"swap_panel", "arcade_note04", 3, 4, 6, 6, 1, 0},
    {"party_panel", "arcade_note05", 4, 5, 0, 0, 6, 4},
    {"mix_panel", "arcade_note01", 2, 1, 1, 1, 3, 5},
    {"big_bang_panel", "arcade_note02", 5, 2, 1, 1, 4, 6},
    {"tokoton_panel", "arcade_note06", 0, InternetClubPrevTask::kNoHint, 2, 2, 5, 3},
};

// The animations of the panels by the club step: the cursor panel's and the others'.
struct ClubPrevStepLook {
    const char* chosen;
    const char* others;
};
constexpr int32_t kClubStepNone = 0;
constexpr int32_t kClubStepBackwards = 1;
constexpr int32_t kClubStepForwards = 2;
constexpr int32_t kClubStepOnward = 3;
constexpr ClubPrevStepLook kClubPrevSteps[] = {
    {"in_on", "in_off"},
    {"out_on", "out_off"},
    {"next_on", "next_off"},
    {"back_in_on", "back_in_off"},
};

bool IsClubPrevPanel(int32_t index) { return index >= 0 && index < InternetClubPrevTask::kPanelCount; }

// Panels whose animation leaves them lit: they settle into the lit loop.
bool IsClubPrevLit(std::string_view animation) {
    return animation == "on" || animation == "in_on" || animation == "back_in_on";
}

const rk::game::GameObjectClass kClubPrevClass("InternetClubPrevTask", sizeof(InternetClubPrevTask),
                                               &InternetClubPrevTask::Create);

const TwoButtonPopup::Look kClubPrevWatchLook{"ui_int_window02_popup",
                                              "ui_int_window02_popup",
                                              50,
                                              "window_popup_bg",
                                              {"window02__button", "window02__button1"},
                                              true,
                                              {"pos_window02__button1", "pos_window02__button2"},
                                              "multiplay_exit_01_black1",
                                              "window02_button_shadow"};

const rk::game::GameObjectClass kClubPrevWatchClass("InternetClubPrevSpectatePopup",
                                                    sizeof(InternetClubPrevSpectatePopup),
                                                    &InternetClubPrevSpectatePopup::Create);

bool IsClubPrevInternetSession() {
    const net::NetworkManager* network = net::NetworkManager::GetInstance();
    return network != nullptr && network->IsInternetMode();
}

// Marks the clubs' tutorial seen in the primary profile; true only the first time.
bool TakeClubTutorialVisit() {
    uint8_t* profile = GetPrimarySaveProfile();
    if (profile == nullptr) return false;
    uint8_t& flags = profile[4 * InternetClubPrevTask::kTutorialProfileWord];
    if ((flags & InternetClubPrevTask::kTutorialProfileBit) != 0) return false;
    flags = static_cast<uint8_t>(flags | InternetClubPrevTask::kTutorialProfileBit);
    if (SaveMainBlock* main = GetPrimarySaveMain()) {
        (void)SaveData::WriteBlock(kClubPrevMainSaveBlock, main, sizeof(SaveMainBlock), true);
    }
    return true;
}

}  // namespace

rk::game::GameObject* InternetClubPrevSpectatePopup::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetClubPrevSpectatePopup(allocator);
}

const rk::game::GameObjectClass* InternetClubPrevSpectatePopup::GetStaticClass() { return &kClubPrevWatchClass; }

InternetClubPrevSpectatePopup::InternetClubPrevSpectatePopup(qel::fnd::IAllocator* allocator)
    : TwoButtonPopup(allocator, kClubPrevWatchLook) {}

void InternetClubPrevSpectatePopup::ApplySetup() {
    SetHelpText("watching_popup_title");
    SetButtonTexts("watching_popup02", "watching_popup03");
    SetSelection(kPlay);
}

rk::game::GameObject* InternetClubPrevTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetClubPrevTask(allocator);
}

const rk::game::GameObjectClass* InternetClubPrevTask::GetStaticClass() { return &kClubPrevClass; }

const InternetClubPrevTask::Panel& InternetClubPrevTask::GetPanel(int32_t index) {
    return kClubPrevPanels[IsClubPrevPanel(index) ? index : 0];
}

int32_t InternetClubPrevTask::CursorForGameMode(uint32_t mode) {
    switch (mode) {
        case 1: case 8: case 15: case 22: return 1;
        case 2: case 9: case 16: case 23: return 2;
        case 3: case 10: case 17: case 24: return 3;
        case 4: case 6: case 11: case 18: case 25: return 4;
        case 5: case 12: case 19: case 26: return 5;
        case 13: case 20: return 6;
        default: return 0;
    }
}

int32_t InternetClubPrevTask::CursorForRoomRule(int32_t rule, int32_t fallback) {
    switch (rule) {
        case 0: case 1: return 0;
        case 2: return 4;
        case 3: return 2;
        case 4: return 3;
        case 5: return 5;
        case 6: return 1;
        case 8: case 9: case 10: case 11: case 12: case 13: return kEndlessPanel;
        default: return fallback;
    }
}

InternetClubPrevTask::InternetClubPrevTask(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, true) {
    animations_.fill("");
    cursor_ = CursorForGameMode(MenuSelectionState::GetMode());
}

InternetClubPrevTask::~InternetClubPrevTask() {
    for (rk::game::GameObjectHandle* handle : {&hint_, &tutorial_, &playOrWatch_}) {
        if (rk::game::GameObject* object = handle->Get()) object->Kill();
    }
}

ObjHint* InternetClubPrevTask::GetHint() const {
    rk::game::GameObject* hint = hint_.Get();
    return hint != nullptr && !hint->IsKilled() ? static_cast<ObjHint*>(hint) : nullptr;
}

rk::game::GameObject* InternetClubPrevTask::GetTutorial() const {
    rk::game::GameObject* tutorial = tutorial_.Get();
    return tutorial != nullptr && !tutorial->IsKilled() ? tutorial : nullptr;
}

InternetClubPrevSpectatePopup* InternetClubPrevTask::GetPlayOrWatch() const {
    return static_cast<InternetClubPrevSpectatePopup*>(playOrWatch_.Get());
}

void InternetClubPrevTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    AddHeader(kClubPrevHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindOnline);
    screen_widgets::ChangeFooterLabel(manager, kClubPrevFooterRules);
    MsgMenuBgDrawBg background(kClubPrevBackground);
    SendToLayer(background);
    OnlineMenuState::SetRoomMakingReturn(0);
    input_ = layers::MakeInput(this, kClubPrevActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, kClubPrevProject, kClubPrevPriority);
    for (int32_t i = 0; i < kPanelCount; ++i) {
        panels_[i] = layers::MakeLayer(sprite_, kClubPrevScene, kClubPrevPanels[i].layer, static_cast<uint16_t>(i), true);
    }
    messagePanel_ = layers::MakeLayer(sprite_, kClubPrevScene, kClubPrevMessageLayer, kPanelCount, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    for (int32_t i = 0; i < kPanelCount; ++i) {
        const std::string shadow = std::string(kClubPrevPanels[i].layer) + "_shadow";
        layers::AddCastShape(collider_, panels_[i], shadow.c_str(), kClubPrevFirstShape + static_cast<uint32_t>(i));
    }
    cursor_ = CursorForRoomRule(OnlineMenuState::GetRoomRule(), cursor_);
    ShowNote(cursor_);
    layers::SetVisible(messagePanel_, true);
    layers::Play(messagePanel_, "in");
    PlayPanels(OnlineMenuState::GetClubStep());
    screen_widgets::SetReturnButtonInput(manager, true);
    // Choosing a club's rule shows as being in the menus.
    RichPresence::GetInstance().SetActivity(RichPresence::kMenuActivity);
    RichPresence::GetInstance().Publish();
    state_ = State::kOpening;
}

void InternetClubPrevTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void InternetClubPrevTask::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kOpening:
            if (AdvanceOpening(messagePanel_) && AllEnded()) FinishEntry();
            return;
        case State::kTutorial:
            if (GetTutorial() != nullptr) return;
            tutorial_ = rk::game::GameObjectHandle();
            state_ = State::kSelection;
            EnableInput(true);
            return;
        case State::kSelection:
            StepSelection(pressedSlots);
            return;
        case State::kHint:
            StepHint(pressedSlots);
            return;
        case State::kPressing:
            if (layers::IsEnded(panels_[cursor_])) FinishPress();
            return;
        case State::kPlayOrWatch:
            StepPlayOrWatch();
            return;
        case State::kLeaving:
            if (AllEnded()) FinishLeaving();
            return;
        case State::kIdle:
            return;
    }
}

// The panels come in, or go out, by the club step: how the screen was last left, or how
// it is being left now.
void InternetClubPrevTask::PlayPanels(int32_t clubStep) {
    const ClubPrevStepLook& look = kClubPrevSteps[clubStep >= kClubStepNone && clubStep <= kClubStepOnward ? clubStep : 0];
    for (int32_t i = 0; i < kPanelCount; ++i) {
        layers::SetVisible(panels_[i], true);
        PlayPanel(i, i == cursor_ ? look.chosen : look.others);
    }
}

bool InternetClubPrevTask::AllEnded() const {
    return menu_panel_steps::AreAllEnded(messagePanel_, panels_.data(), kPanelCount);
}

bool InternetClubPrevTask::AreMovesEnded() const {
    return menu_panel_steps::AreCursorMovesEnded(panels_.data(), animations_.data(), kPanelCount);
}

// The panels are in: the first visit ever shows the tutorial before the panels take keys.
void InternetClubPrevTask::FinishEntry() {
    screen_widgets::ShowReturnButton(GetManager(), true, false);
    SettlePanels();
    if (TakeClubTutorialVisit() && OpenTutorial()) {
        state_ = State::kTutorial;
        return;
    }
    state_ = State::kSelection;
    EnableInput(true);
}

bool InternetClubPrevTask::OpenTutorial() {
    rk::game::GameObjectHandle popup = menu_panel_steps::OpenHelpPopup(GetManager(), GetAllocator(), kClubPrevTutorialKey);
    if (popup.Get() == nullptr) return false;
    tutorial_ = popup;
    return true;
}

// Each panel settles into the loop its last animation left it in.
void InternetClubPrevTask::SettlePanels() {
    for (int32_t i = 0; i < kPanelCount; ++i) PlayPanel(i, IsClubPrevLit(animations_[i]) ? "loop_on" : "loop_off");
    ShowNote(cursor_);
    screen_widgets::ChangeFooterLabel(GetManager(), cursor_ == kEndlessPanel ? kClubPrevFooterPlain : kClubPrevFooterRules);
}

void InternetClubPrevTask::StepSelection(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    // A cursor move's "on" and "off" have played: the panels settle into their loops.
    if (settling_ && AreMovesEnded()) {
        settling_ = false;
        SettlePanels();
    }
    if (keys.decide) {
        Decide(cursor_);
        return;
    }
    if (keys.back) {
        Cancel();
        return;
    }
    if (keys.hint) {
        OpenHint();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        const int32_t next = menu_panel_steps::ArrowNeighbour(kClubPrevPanels[cursor_], slot);
        MoveTo(next);
        return true;
    });
}

void InternetClubPrevTask::MoveTo(int32_t panel) {
    if (!IsClubPrevPanel(panel) || panel == cursor_) return;
    cursor_ = panel;
    for (int32_t i = 0; i < kPanelCount; ++i) {
        if (i == panel) {
            PlayPanel(i, "on");
            continue;
        }
        const std::string_view current = animations_[i];
        if (IsClubPrevLit(current) || current == "loop_on" || current == "press") PlayPanel(i, "off");
    }
    settling_ = true;
    ShowNote(panel);
    PlayMenuCue(sounds_, kCueCursor);
}

void InternetClubPrevTask::Decide(int32_t panel) {
    if (!IsClubPrevPanel(panel) || state_ != State::kSelection) return;
    cursor_ = panel;
    settling_ = false;
    OnlineMenuState::SetRoomRule(kClubPrevPanels[panel].roomRule);
    if (panel == kEndlessPanel) MenuSelectionState::SetMode(kEndlessGameMode);
    PlayPanel(panel, "press");
    EnableInput(false);
    PlayMenuCue(sounds_, kCueDecide);
    state_ = State::kPressing;
}

// The press has played: the first two families ask in an internet session whether to play
// or to watch; every other choice is to play.
void InternetClubPrevTask::FinishPress() {
    if (cursor_ < kClubPrevWatchablePanels && IsClubPrevInternetSession()) {
        AskPlayOrWatch();
        return;
    }
    LeaveBy(cursor_ == kEndlessPanel ? Exit::kEndlessMenu : Exit::kClubSelect, kClubStepForwards);
}

void InternetClubPrevTask::AskPlayOrWatch() {
    state_ = State::kPlayOrWatch;
    if (InternetClubPrevSpectatePopup* popup = GetPlayOrWatch()) {
        popup->Reopen();
        return;
    }
    rk::game::GameManager* manager = GetManager();
    rk::game::GameObject* popup = manager != nullptr ? InternetClubPrevSpectatePopup::Create(GetAllocator()) : nullptr;
    if (popup == nullptr) {
        LeaveBy(Exit::kClubSelect, kClubStepForwards);
        return;
    }
    manager->AddGameObject(popup);
    playOrWatch_ = rk::game::GameObjectHandle(popup);
}

// A choice leaves for the club select, to play or to watch; closing without one stays.
void InternetClubPrevTask::StepPlayOrWatch() {
    InternetClubPrevSpectatePopup* popup = GetPlayOrWatch();
    if (popup != nullptr && !popup->IsClosed()) return;
    if (popup != nullptr && popup->IsAnswered()) {
        const bool watch = popup->GetSelection() == InternetClubPrevSpectatePopup::kWatch;
        LeaveBy(watch ? Exit::kSpectate : Exit::kClubSelect, kClubStepForwards);
        return;
    }
    SettlePanels();
    state_ = State::kSelection;
    EnableInput(true);
}

void InternetClubPrevTask::OpenHint() {
    const int32_t hintIndex = kClubPrevPanels[cursor_].hintIndex;
    if (hintIndex == kNoHint) return;
    rk::game::GameManager* manager = GetManager();
    auto* hint = manager != nullptr ? static_cast<ObjHint*>(ObjHint::Create(GetAllocator())) : nullptr;
    if (hint == nullptr) return;
    if (!hint->SetHintParams({kClubPrevHintColour, static_cast<uint32_t>(hintIndex)})) {
        hint->Kill();
        return;
    }
    manager->AddGameObject(hint);
    AddChild(hint);
    hint_ = rk::game::GameObjectHandle(hint);
    hintPressed_ = false;
    layers::SetColliderEnabled(collider_, false);
    screen_widgets::SetReturnButtonInput(manager, false);
    state_ = State::kHint;
}

// The first decide or back answers the hint; the panels take keys again once it has gone.
void InternetClubPrevTask::StepHint(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    ObjHint* hint = GetHint();
    if (hint == nullptr) {
        hint_ = rk::game::GameObjectHandle();
        state_ = State::kSelection;
        EnableInput(true);
        return;
    }
    if (hintPressed_ || (!keys.decide && !keys.back)) return;
    hintPressed_ = true;
    hint->PressOk();
    PlayMenuCue(sounds_, kCueDecide);
}

void InternetClubPrevTask::Cancel() {
    PlayMenuCue(sounds_, kCueCancel);
    screen_widgets::PressReturnButton(GetManager(), false);
    LeaveBy(Exit::kCancelled, kClubStepBackwards);
}

void InternetClubPrevTask::LeaveBy(Exit exit, int32_t clubStep) {
    exit_ = exit;
    EnableInput(false);
    OnlineMenuState::SetClubStep(clubStep);
    PlayHeaderOut();
    layers::Play(messagePanel_, "out");
    PlayPanels(clubStep);
    state_ = State::kLeaving;
}

void InternetClubPrevTask::FinishLeaving() {
    state_ = State::kIdle;
    uint32_t next = MainMenuSeq::kScreenBack;
    switch (exit_) {
        case Exit::kClubSelect: next = kClubSelectMenuId; break;
        case Exit::kEndlessMenu: next = kEndlessMenuId; break;
        case Exit::kSpectate: next = kSpectateSelectMenuId; break;
        case Exit::kBack:
        case Exit::kCancelled: break;
    }
    OnlineMenuState::SetClubStep(next == MainMenuSeq::kScreenBack ? kClubStepNone : kClubStepOnward);
    MainMenuSeq::RequestScreen(next);
}

void InternetClubPrevTask::ShowNote(int32_t panel) {
    if (!IsClubPrevPanel(panel) || panel == noteItem_) return;
    noteItem_ = panel;
    layers::SetText(composition_, kClubPrevNoteElement, kClubPrevPanels[panel].noteKey);
}

void InternetClubPrevTask::PlayPanel(int32_t index, const char* animation) {
    animations_[index] = animation;
    layers::Play(panels_[index], animation);
}

const char* InternetClubPrevTask::GetPanelAnimation(int32_t index) const {
    return IsClubPrevPanel(index) ? animations_[index] : "";
}

void InternetClubPrevTask::EnableInput(bool enabled) {
    layers::SetInputEnabled(input_, enabled);
    layers::SetColliderEnabled(collider_, enabled);
    screen_widgets::SetReturnButtonInput(GetManager(), enabled);
}

void InternetClubPrevTask::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kSelection) return;
    const EntryPointer::Step step =
        EntryPointer{kPanelCount, kClubPrevFirstShape}.Read(messageId, shape, static_cast<uint32_t>(cursor_));
    const auto panel = static_cast<int32_t>(step.entry);
    if (step.action == EntryPointer::kFocus) {
        MoveTo(panel);
        return;
    }
    if (step.action != EntryPointer::kDecide) return;
    if (step.focusMoves) MoveTo(panel);
    Decide(panel);
}

}  // namespace app::ui
