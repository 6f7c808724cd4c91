#include "src/ui/topmenu/panel_menu.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/network_manager.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/gamesetting/outgameobjgamesetting.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/popup/obj_hint.h"
#include "src/ui/popup/obj_popup_multi_device.h"
#include "src/ui/popup/person_com_dialog.h"
#include "src/ui/topmenu/obj_main_menu.h"
#include "src/ui/mainmenu/ui_index.h"

namespace app::ui {
namespace {

// The scene of the tournament's bracket, between its matches.
constexpr uint32_t kTournamentBracketScene = 37;

namespace layers = menu_layers;
namespace action = menu_action;
namespace rules = panel_menu;

constexpr uint8_t kMenuPriority = 40;
constexpr uint8_t kPopupPriority = 42;
constexpr uint32_t kScreenBack = MainMenuSeq::kScreenBack;
constexpr uint32_t kScreenSoloEndless = 4;
constexpr uint32_t kScreenTogetherEndless = 6;
constexpr uint32_t kScreenOnlineRoom = 26;
constexpr uint32_t kShapePopupBackdrop = 100;
constexpr uint32_t kShapeFirstOption = 102;
constexpr uint32_t kShapeSecondOption = 103;
// The popup's two ways to play, over its backdrop.
constexpr EntryPointer kOptionPointer{kShapeSecondOption - kShapeFirstOption + 1, kShapeFirstOption, kShapePopupBackdrop};
constexpr int32_t kNoHint = -1;
// The hint window's colours: solo, together and online.
constexpr uint32_t kSoloHintColour = 1;
constexpr uint32_t kTogetherHintColour = 2;
constexpr uint32_t kOnlineHintColour = 4;

constexpr const char* kProject = "lay_topmenu";
constexpr const char* kNoteLayer = "lay_mess_panel";
constexpr const char* kNotePanel = "mess_panel00";
constexpr const char* kNoteElement = "sysf_mess";
constexpr const char* kPopupScene = "ui_style_select01_popup";
constexpr const char* kPanelNames[PanelMenu::kMaxPanels] = {"panel01", "panel02", "panel03", "panel04",
                                                             "panel05", "panel06", "panel07"};
constexpr const char* kActions[action::kCount] = {"MenuAdvance", "MenuBack", "MenuHint", "MenuUp",
                                                  "MenuDown",    "MenuLeft", "MenuRight"};

// The screen header's main index, sub index (24: no sub line) and kind of play.
struct HeaderValues {
    uint32_t main;
    uint32_t sub;
    uint32_t kind;
};

// What tells the three menus apart.
struct KindLook {
    const char* topLayer;
    const char* popupProject;
    std::array<const char*, 3> popupLayers;
    uint32_t background;
    uint32_t backEntryId;
    HeaderValues header;
};
constexpr uint32_t kNoSub = UIIndex::kSubIndexCount;
constexpr uint32_t kPlainKind = UIIndex::kKindCount;
constexpr std::array<const char*, 3> kTogetherPopupLayers = {"window_mode_select", "window_vs", "window_tornament"};
constexpr KindLook kSoloLook{"lay_hitoride", "ui_hitoride", {"window_mode_select", "window_one_play", "window_kachnuki"},
                             1, 1, {2, kNoSub, kPlainKind}};
constexpr KindLook kTogetherLook{"lay_minnnade", "ui_minnade", kTogetherPopupLayers, 2, 2, {3, kNoSub, kPlainKind}};
constexpr KindLook kEndlessLook{"lay_tokoton", "ui_minnade", kTogetherPopupLayers, 1, 13, {9, kNoSub, kPlainKind}};
constexpr KindLook kEndlessTogetherLook{"lay_tokoton", "ui_minnade", kTogetherPopupLayers, 2, 20,
                                        {10, 15, UIIndex::kKindTogether}};
constexpr KindLook kEndlessOnlineLook{"lay_tokoton", "ui_minnade", kTogetherPopupLayers, 4, 20, {11, kNoSub, kPlainKind}};
// An online room's endless rules played on one machine are headed as together play.
constexpr HeaderValues kEndlessLocalSessionHeader{10, 14, UIIndex::kKindTogether};

// The solo count dialog's people are the player and the computers.
void KeepPeopleAboveComputers(PersonComDialog* dialog, void* /*context*/) {
    dialog->SetMemberValue(dialog->GetComCount() + 1);
}

// A tournament of t entrants with one local player has t - 1 computers; with more, 0 to t - 2.
void KeepTournamentComputersInRange(PersonComDialog* dialog, void* context) {
    const auto* localPlayers = static_cast<const uint32_t*>(context);
    const int32_t total = dialog->GetMemberCount();
    const rules::Range range = rules::TournamentComputerRange(static_cast<uint32_t>(total > 0 ? total : 0),
                                                              localPlayers != nullptr ? *localPlayers : 1);
    dialog->SetComRange(static_cast<int32_t>(range.minimum), static_cast<int32_t>(range.maximum));
}

const KindLook& LookOf(PanelMenu::Kind kind, rules::EndlessOrigin origin) {
    switch (kind) {
        case PanelMenu::Kind::kSolo: return kSoloLook;
        case PanelMenu::Kind::kTogether: return kTogetherLook;
        case PanelMenu::Kind::kEndless:
            return origin == rules::EndlessOrigin::kSolo       ? kEndlessLook
                   : origin == rules::EndlessOrigin::kTogether ? kEndlessTogetherLook
                                                               : kEndlessOnlineLook;
    }
    return kSoloLook;
}

// The endless menu of an online room outside a local wireless session.
bool IsInternetRoom(PanelMenu::Kind kind, rules::EndlessOrigin origin) {
    return kind == PanelMenu::Kind::kEndless && origin == rules::EndlessOrigin::kOnlineRoom &&
           !NetworkManager::IsLocalSession();
}

HeaderValues HeaderOf(PanelMenu::Kind kind, rules::EndlessOrigin origin) {
    if (kind == PanelMenu::Kind::kEndless && origin == rules::EndlessOrigin::kOnlineRoom &&
        NetworkManager::IsLocalSession()) {
        return kEndlessLocalSessionHeader;
    }
    return LookOf(kind, origin).header;
}

const rk::game::GameObjectClass kSoloClass("ObjHitorideMenu", sizeof(ObjHitorideMenu), &ObjHitorideMenu::Create);
const rk::game::GameObjectClass kTogetherClass("ObjMinnadeMenu", sizeof(ObjMinnadeMenu), &ObjMinnadeMenu::Create);
const rk::game::GameObjectClass kEndlessClass("ObjTokotonMenu", sizeof(ObjTokotonMenu), &ObjTokotonMenu::Create);

}  // namespace

PanelMenu::PanelMenu(qel::fnd::IAllocator* allocator, Kind kind)
    : TopMenuScreen(allocator, true),
      kind_(kind),
      panelCount_(kind == Kind::kEndless ? rules::kEndlessRuleCount : rules::kRulePanelCount) {
    OutgameContext::Current().gameSettingResetPending = 1;
    if (kind == Kind::kSolo) GameState::Get().matchSettings.playContext = 0;
    if (kind == Kind::kTogether) GameState::Get().matchSettings.playContext = 1;
}

// The device window is not a child: it goes with the menu when the menu goes first.
PanelMenu::~PanelMenu() {
    if (ObjPopupMultiDevice* popup = GetDevicePopup()) popup->Kill();
}

void PanelMenu::TakeSetup(bool returning, uint32_t origin, uint8_t panel) {
    returning_ = returning;
    if (kind_ == Kind::kEndless) origin_ = static_cast<rules::EndlessOrigin>(std::min<uint32_t>(origin, 2));
    current_ = panel < panelCount_ ? panel : 0;
}

bool PanelMenu::IsEndlessPanel(uint8_t panel) const { return kind_ != Kind::kEndless && panel == rules::kEndlessPanel; }

const char* PanelMenu::NoteKey(uint8_t panel) const {
    if (kind_ != Kind::kEndless) return rules::kRulePanels[panel].noteKey;
    const rules::EndlessRule& rule = rules::kEndlessRules[panel];
    return origin_ == rules::EndlessOrigin::kSolo ? rule.soloNote : rule.multiNote;
}

const char* PanelMenu::PanelCast(uint8_t panel) const {
    return kind_ == Kind::kEndless ? rules::kEndlessRules[panel].shadowCast : rules::kRulePanels[panel].shadowCast;
}

uint8_t PanelMenu::Neighbour(uint8_t panel, uint32_t slot) const {
    if (kind_ == Kind::kEndless) {
        using Direction = ObjMainMenu::Direction;
        const Direction direction = slot == action::kUp ? Direction::kUp
                                    : slot == action::kDown ? Direction::kDown
                                    : slot == action::kLeft ? Direction::kLeft
                                                            : Direction::kRight;
        return ObjMainMenu::MoveCursor(panel, direction);
    }
    const rules::Neighbours& links = rules::kRuleNeighbours[panel];
    switch (slot) {
        case action::kUp: return links.up;
        case action::kDown: return links.down;
        case action::kLeft: return links.left;
        default: return links.right;
    }
}

void PanelMenu::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    const KindLook& look = LookOf(kind_, origin_);
    const HeaderValues header = HeaderOf(kind_, origin_);
    AddHeader(header.main, header.sub, header.kind);
    SendUserNameLook(false, !IsInternetRoom(kind_, origin_));
    MsgMenuBgDrawBg background(look.background);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kActions, action::kCount, true);
    sprite_ = layers::MakeSprite(this, kProject, kMenuPriority);
    top_ = layers::MakeLayer(sprite_, nullptr, look.topLayer, 0, true);
    rk::ui::LayerController* noteLayer = layers::MakeLayer(sprite_, nullptr, kNoteLayer, 1, true);
    layers::PlaySequence(top_, returning_ ? "back" : "in", "loop");
    for (uint8_t i = 0; i < panelCount_; ++i) {
        panels_[i] = layers::MakeRefCastLayer(sprite_, top_, kPanelNames[i], static_cast<uint16_t>(10 + i));
        PlayLayerIn(panels_[i], i == current_);
        if (kind_ == Kind::kEndless) {
            layers::ApplyPattern(panels_[i], origin_ == rules::EndlessOrigin::kSolo       ? "PRM_htr"
                                             : origin_ == rules::EndlessOrigin::kTogether ? "PRM_mnn"
                                                                                          : "PRM_int");
        }
    }
    notePanel_ = layers::MakeRefCastLayer(sprite_, noteLayer, kNotePanel, 30);
    PlayLayerIn(notePanel_, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::SetText(composition_, kNoteElement, NoteKey(current_));
    popupSprite_ = layers::MakeSprite(this, look.popupProject, kPopupPriority);
    for (size_t i = 0; i < popupLayers_.size(); ++i) {
        popupLayers_[i] = layers::MakeLayer(popupSprite_, kPopupScene, look.popupLayers[i], static_cast<uint16_t>(40 + i), false);
    }
    popupComposition_ = layers::MakeComposition(this, popupSprite_);
    if (popupComposition_ != nullptr) popupComposition_->StartElements();
    collider_ = layers::MakeCollider(this);
    for (uint8_t i = 0; i < panelCount_; ++i) layers::AddCastShape(collider_, panels_[i], PanelCast(i), i);
    layers::AddCastShape(collider_, popupLayers_[0], "mode_select_box_black", kShapePopupBackdrop);
    layers::AddCastShape(collider_, popupLayers_[1], "on_panel_shadow", kShapeFirstOption);
    layers::AddCastShape(collider_, popupLayers_[2], "on_panel_shadow", kShapeSecondOption);
    if ((kind_ == Kind::kSolo || kind_ == Kind::kTogether) && manager != nullptr) {
        auto* dialog = static_cast<PersonComDialog*>(PersonComDialog::Create(GetAllocator()));
        if (dialog != nullptr) {
            if (kind_ == Kind::kSolo) {
                dialog->SetSetup({kDialogPriority, &KeepPeopleAboveComputers, nullptr, PersonComDialog::kStyleSolo});
            } else {
                dialog->SetSetup({kDialogPriority, &KeepTournamentComputersInRange, &players_, PersonComDialog::kStyleMulti});
            }
            manager->AddGameObject(dialog);
            AddChild(dialog);
            countDialog_ = rk::game::GameObjectHandle(dialog);
        }
    }
    // The solo menu keeps the assignment its count dialog may have made.
    if (kind_ != Kind::kSolo) Input::InputPf::SetPadAssignModeEx(Input::InputPf::GetPlatformInstance(), 0);
    Enter(State::kOpening);
}

PersonComDialog* PanelMenu::GetCountDialog() const { return static_cast<PersonComDialog*>(countDialog_.Get()); }

void PanelMenu::Enter(State state) {
    state_ = state;
    switch (state) {
        case State::kSelection: {
            layers::SetInputEnabled(input_, true);
            layers::SetColliderEnabled(collider_, true);
            layers::Play(panels_[current_], "act_loop");
            screen_widgets::SetReturnButtonInput(GetManager(), true);
            break;
        }
        case State::kPopup:
            // The decide that opened it held the panels' input; the popup takes its keys there.
            layers::SetInputEnabled(input_, true);
            players_ = environment_.LocalPlayers();
            for (rk::ui::LayerController* layer : popupLayers_) layers::SetVisible(layer, true);
            layers::Play(popupLayers_[0], "in");
            layers::PlaySequence(popupLayers_[1], "in_on", "loop_on");
            layers::PlaySequence(popupLayers_[2], "in_off", "loop_off");
            option_ = rules::kOptionFirst;
            if (kind_ != Kind::kSolo) {
                layers::SetTextIn(popupComposition_, "window_tornament", "sysf_popup_deco", "arcade_popup_tournament");
                layers::SetTextIn(popupComposition_, "window_tornament", "sysf_popup_base", "arcade_popup_tournament");
            }
            SetOption(rules::kOptionFirst);
            break;
        default:
            break;
    }
}

void PanelMenu::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(layers::PressedSlots(input_)); }

void PanelMenu::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kOpening:
            if (AdvanceOpening(top_)) Enter(State::kSelection);
            return;
        case State::kSelection:
            StepSelection(pressedSlots);
            return;
        case State::kPopup:
            StepPopup(pressedSlots);
            return;
        case State::kDialogWait:
            StepDialogWait();
            return;
        case State::kCountWait:
            StepCountWait();
            return;
        case State::kFadeStart:
            if (!ScreenFade::StepToBlack(kMenuFadeScreen, kMenuFadeFrames)) return;
            state_ = State::kIdle;
            StartGame();
            return;
        case State::kToEndless:
            if (!layers::IsEnded(top_)) return;
            if (kind_ == Kind::kTogether) GameState::Get().matchSettings.playerCount = static_cast<uint8_t>(environment_.LocalPlayers());
            MainMenuSeq::RequestScreen(kind_ == Kind::kSolo ? kScreenSoloEndless : kScreenTogetherEndless);
            state_ = State::kIdle;
            return;
        case State::kOnlineRule:
            if (!layers::IsEnded(top_)) return;
            roomRule_ = rules::EndlessRoomRule(current_);
            MainMenuSeq::RequestScreen(kScreenOnlineRoom);
            state_ = State::kIdle;
            return;
        case State::kNotice:
            if (!IsNoticeShown()) Enter(State::kSelection);
            return;
        case State::kHint:
            StepHint(pressedSlots);
            return;
        case State::kIdle:
            return;
    }
}

void PanelMenu::StepSelection(uint32_t pressedSlots) {
    // A hint window that has been answered is still playing out: the panels wait for it.
    if (GetHint() != nullptr) return;
    const Keys keys = TakeKeys(pressedSlots);
    // The solo menu takes back before decide; the others decide first.
    if (kind_ == Kind::kSolo && keys.back) {
        Back();
        return;
    }
    if (keys.decide) {
        Decide();
        return;
    }
    if (keys.back) {
        Back();
        return;
    }
    if (keys.hint) {
        if (HintIndex(current_) != kNoHint) OpenHint();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        PlayMenuCue(sounds_, kCueCursor);
        MoveTo(Neighbour(current_, slot));
        return true;
    });
}

int32_t PanelMenu::HintIndex(uint8_t panel) const {
    if (panel >= panelCount_) return kNoHint;
    return kind_ == Kind::kEndless ? rules::kEndlessRules[panel].hintIndex : rules::kRulePanels[panel].hintIndex;
}

uint32_t PanelMenu::HintColour() const {
    const rules::EndlessOrigin origin = kind_ == Kind::kEndless ? origin_
                                        : kind_ == Kind::kSolo  ? rules::EndlessOrigin::kSolo
                                                                : rules::EndlessOrigin::kTogether;
    switch (origin) {
        case rules::EndlessOrigin::kSolo: return kSoloHintColour;
        case rules::EndlessOrigin::kTogether: return kTogetherHintColour;
        case rules::EndlessOrigin::kOnlineRoom: return kOnlineHintColour;
    }
    return kSoloHintColour;
}

ObjHint* PanelMenu::GetHint() const {
    rk::game::GameObject* hint = hint_.Get();
    return hint != nullptr && !hint->IsKilled() ? static_cast<ObjHint*>(hint) : nullptr;
}

// The window of the current panel's rule, a child of the menu; the panels keep their keys
// while it shows, and decide or back answers it.
void PanelMenu::OpenHint() {
    PlayMenuCue(sounds_, kCueDecide);
    if (rk::game::GameObject* previous = hint_.Get()) previous->Kill();
    hint_ = rk::game::GameObjectHandle();
    rk::game::GameManager* manager = GetManager();
    auto* hint = manager != nullptr ? static_cast<ObjHint*>(ObjHint::Create(GetAllocator())) : nullptr;
    if (hint == nullptr) return;
    if (!hint->SetHintParams({HintColour(), static_cast<uint32_t>(HintIndex(current_))})) {
        hint->Kill();
        return;
    }
    manager->AddGameObject(hint);
    AddChild(hint);
    hint_ = rk::game::GameObjectHandle(hint);
    state_ = State::kHint;
}

void PanelMenu::StepHint(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    ObjHint* hint = GetHint();
    if (hint != nullptr && !keys.decide && !keys.back) return;
    if (hint != nullptr) hint->PressOk();
    state_ = State::kSelection;
}

void PanelMenu::MoveTo(uint8_t panel) {
    if (panel == current_ || panel >= panelCount_) return;
    PlayLayerActOut(panels_[current_]);
    PlayLayerActIn(panels_[panel]);
    current_ = panel;
    layers::SetText(composition_, kNoteElement, NoteKey(panel));
    if (kind_ == Kind::kSolo) {
        screen_widgets::ChangeFooterLabel(GetManager(), IsEndlessPanel(panel) ? 0 : 12);
    }
}

void PanelMenu::Decide() {
    PlayMenuCue(sounds_, kCueDecide);
    layers::Play(panels_[current_], "press");
    layers::SetInputEnabled(input_, false);
    if (IsEndlessPanel(current_)) {
        MenuSelectionState::SetFirstValue(rules::kEndlessEntryBase);
        layers::Play(top_, "next");
        if (kind_ == Kind::kSolo) layers::Play(notePanel_, "out");
        PlayHeaderOut();
        state_ = State::kToEndless;
        return;
    }
    if (!IsChosenPanelReady()) {
        ShowLaterNotice();
        return;
    }
    if (kind_ == Kind::kEndless) {
        if (origin_ == rules::EndlessOrigin::kSolo) {
            state_ = State::kFadeStart;
        } else if (origin_ == rules::EndlessOrigin::kTogether) {
            Enter(State::kPopup);
        } else {
            MenuSelectionState::SetFirstValue(rules::kEndlessEntryBase + current_);
            layers::Play(top_, "out");
            layers::Play(notePanel_, "out");
            PlayHeaderOut();
            state_ = State::kOnlineRule;
        }
        return;
    }
    if (kind_ == Kind::kSolo && current_ == rules::kSkillBattlePanel) {
        computers_ = 1;
        state_ = State::kFadeStart;
        return;
    }
    Enter(State::kPopup);
}

// A panel whose games all play on scenes still to be built says so at once; the solo menu's
// other rules are asked about once the popup's way to play has been chosen.
bool PanelMenu::IsChosenPanelReady() const {
    switch (kind_) {
        case Kind::kSolo:
            return current_ != rules::kSkillBattlePanel ||
                   rules::IsChoiceReady(rules::SoloChoice(current_, rules::kOptionFirst));
        case Kind::kTogether:
            return rules::IsChoiceReady(rules::TogetherChoice(current_));
        case Kind::kEndless:
            // The online room only keeps the rule; its own screens say what they can play.
            return origin_ == rules::EndlessOrigin::kOnlineRoom || rules::IsChoiceReady(rules::EndlessChoice(origin_, current_));
    }
    return true;
}

void PanelMenu::Back() {
    PlayMenuCue(sounds_, kCueCancel);
    layers::SetInputEnabled(input_, false);
    PlayHeaderOut();
    MsgMenuBgChange change;
    SendToLayer(change);
    layers::Play(notePanel_, "out");
    screen_widgets::PressReturnButton(GetManager(), true);
    state_ = State::kIdle;
    backing_ = true;
    if (top_ == nullptr || !top_->PlayAnimationWithCallback("out", [this](rk::ui::LayerController*, const char*) { FinishBack(); })) {
        FinishBack();
    }
}

void PanelMenu::FinishBack() {
    if (!backing_) return;
    backing_ = false;
    MenuSelectionState::SetOptionA(1);
    MainMenuSeq::RequestScreen(kScreenBack);
    MenuSelectionState::SetFirstValue(LookOf(kind_, origin_).backEntryId);
    uint32_t mode = 0;
    if (kind_ == Kind::kEndless) mode = origin_ == rules::EndlessOrigin::kSolo ? 1 : origin_ == rules::EndlessOrigin::kTogether ? 3 : 0;
    MenuSelectionState::SetMode(mode);
}

void PanelMenu::SetOption(uint8_t option) {
    if (option != option_) {
        PlayLayerOff(popupLayers_[1 + option_]);
        PlayLayerOn(popupLayers_[1 + option]);
    }
    option_ = option;
    const char* note = nullptr;
    if (kind_ == Kind::kSolo) {
        note = option == rules::kOptionFirst ? "arcade_popup_note_oneplay_solo" : "arcade_popup_note_winning";
    } else if (option == rules::kOptionSecond) {
        note = "arcade_popup_note_tournament";
    } else {
        note = kind_ == Kind::kTogether && current_ == rules::kSkillBattlePanel ? "arcade_popup_note_oneplay_skill"
                                                                               : "arcade_popup_oneplay_multi";
    }
    layers::SetTextIn(popupComposition_, "window_mode_select", kNoteElement, note);
}

void PanelMenu::StepPopup(uint32_t pressedSlots) {
    if (!layers::IsEnded(popupLayers_[0]) || layers::IsCurrent(popupLayers_[1], "in_on") ||
        layers::IsCurrent(popupLayers_[2], "in_off")) {
        return;
    }
    if (action::Pressed(pressedSlots, action::kLeft) || action::Pressed(pressedSlots, action::kRight)) {
        PlayMenuCue(sounds_, kCueCursor);
        SetOption(option_ == rules::kOptionFirst ? rules::kOptionSecond : rules::kOptionFirst);
        return;
    }
    if (action::Pressed(pressedSlots, action::kAdvance)) {
        ChooseOption();
        return;
    }
    if (action::Pressed(pressedSlots, action::kBack)) CancelPopup();
}

void PanelMenu::CancelPopup() {
    PlayMenuCue(sounds_, kCueCancel);
    layers::Play(popupLayers_[0], "out");
    layers::Play(popupLayers_[1 + option_], "out_on");
    layers::Play(popupLayers_[2 - option_], "out_off");
    for (rk::ui::LayerController* layer : popupLayers_) layers::SetVisible(layer, false);
    Enter(State::kSelection);
}

// The way to play is chosen. One play in the solo menu asks for the computers in the count
// dialog, a versus match for the players' devices in the device window.
void PanelMenu::ChooseOption() {
    PlayMenuCue(sounds_, kCueDecide);
    layers::Play(popupLayers_[1 + option_], "press");
    layers::Play(popupLayers_[0], "out");
    for (rk::ui::LayerController* layer : popupLayers_) layers::SetVisible(layer, false);
    // The together menu's second way, a tournament, needs its bracket's scene as well.
    const bool tournament = kind_ == Kind::kTogether && option_ == rules::kOptionSecond;
    const bool ready = kind_ == Kind::kSolo ? rules::IsChoiceReady(rules::SoloChoice(current_, option_))
                       : tournament        ? rules::IsChoiceReady(rules::TournamentChoice(current_)) &&
                                                     SceneSequence::IsSceneReady(kTournamentBracketScene)
                                           : option_ != rules::kOptionSecond;
    if (!ready) {
        ShowLaterNotice();
        return;
    }
    if (tournament) {
        OpenTournamentDialog();
        return;
    }
    if (kind_ == Kind::kSolo && option_ == rules::kOptionFirst) {
        OpenCountDialog();
        return;
    }
    if (kind_ != Kind::kSolo) {
        OpenDevicePopup();
        return;
    }
    computers_ = 1;
    layers::SetInputEnabled(input_, false);
    state_ = State::kFadeStart;
}

ObjPopupMultiDevice* PanelMenu::GetDevicePopup() const { return static_cast<ObjPopupMultiDevice*>(devicePopup_.Get()); }

void PanelMenu::OpenDevicePopup() {
    layers::SetInputEnabled(input_, false);
    players_ = environment_.LocalPlayers();
    rk::game::GameManager* manager = GetManager();
    auto* popup = manager != nullptr ? static_cast<ObjPopupMultiDevice*>(ObjPopupMultiDevice::Create(GetAllocator())) : nullptr;
    if (popup == nullptr) {
        Enter(State::kSelection);
        return;
    }
    popup->SetSkillBattle(kind_ == Kind::kTogether && current_ == rules::kSkillBattlePanel);
    popup->SetUserCountSource(environment_.localPlayerCount);
    manager->AddGameObject(popup);
    devicePopup_ = rk::game::GameObjectHandle(popup);
    state_ = State::kCountWait;
}

// Confirmed: the match seats the window's players and computers; cancelled (or the window
// gone): back to the panels with nothing written.
void PanelMenu::StepCountWait() {
    ObjPopupMultiDevice* popup = GetDevicePopup();
    const int32_t result = popup != nullptr ? popup->GetResult() : ObjPopupMultiDevice::kClosedCancelled;
    if (result != ObjPopupMultiDevice::kConfirmed && result != ObjPopupMultiDevice::kClosedCancelled) return;
    if (popup != nullptr) {
        players_ = popup->GetPlayerCount();
        computers_ = popup->GetComputerCount();
        popup->Kill();
    }
    devicePopup_ = rk::game::GameObjectHandle();
    if (result == ObjPopupMultiDevice::kClosedCancelled) {
        layers::Play(panels_[current_], "act_loop");
        Enter(State::kSelection);
        return;
    }
    layers::SetInputEnabled(input_, false);
    state_ = State::kFadeStart;
}

void PanelMenu::OpenCountDialog() {
    state_ = State::kDialogWait;
    PersonComDialog* dialog = GetCountDialog();
    if (dialog == nullptr) return;  // the wait starts the match with one computer
    const int32_t computers =
        std::clamp<int32_t>(static_cast<int32_t>(computers_), kSoloFewestComputers, kSoloMostComputers);
    dialog->Open(PersonComDialog::ValueRecord{0, kSoloFewestPeople, kSoloMostPeople, static_cast<int8_t>(computers + 1)},
                 PersonComDialog::ValueRecord{1, kSoloFewestComputers, kSoloMostComputers, static_cast<int8_t>(computers)},
                 PersonComDialog::kHelpNormal);
}

// The tournament's size (3 to 8 entrants) and its computers, the last entrants.
void PanelMenu::OpenTournamentDialog() {
    layers::SetInputEnabled(input_, false);
    players_ = environment_.LocalPlayers();
    state_ = State::kDialogWait;
    PersonComDialog* dialog = GetCountDialog();
    if (dialog == nullptr) return;  // the wait starts a tournament of the fewest entrants
    const rules::Range range = rules::TournamentComputerRange(kTournamentMostEntrants, players_);
    dialog->Open(PersonComDialog::ValueRecord{1, kTournamentFewestEntrants, kTournamentMostEntrants, kTournamentMostEntrants},
                 PersonComDialog::ValueRecord{1, static_cast<int8_t>(range.minimum), static_cast<int8_t>(range.maximum),
                                              static_cast<int8_t>(range.maximum)},
                 PersonComDialog::kHelpTournament);
}

// Decided: the match takes the dialog's computers; cancelled: back to the panels. A dialog
// that has gone starts the match against one computer.
void PanelMenu::StepDialogWait() {
    PersonComDialog* dialog = GetCountDialog();
    if (dialog != nullptr && dialog->IsSelecting()) return;
    if (dialog != nullptr && dialog->GetResult() == PersonComDialog::kResultCancelled) {
        layers::Play(panels_[current_], "act_loop");
        Enter(State::kSelection);
        return;
    }
    if (kind_ == Kind::kTogether) {
        entrants_ = dialog != nullptr ? static_cast<uint32_t>(dialog->GetMemberCount()) : kTournamentFewestEntrants;
        const rules::Range range = rules::TournamentComputerRange(entrants_, players_);
        computers_ = dialog != nullptr ? static_cast<uint32_t>(dialog->GetComCount()) : range.maximum;
    } else {
        computers_ = dialog != nullptr ? static_cast<uint32_t>(dialog->GetComCount()) : 1;
    }
    layers::SetInputEnabled(input_, false);
    state_ = State::kFadeStart;
}

void PanelMenu::ShowLaterNotice() {
    if (OpenLaterNotice()) {
        state_ = State::kNotice;
        return;
    }
    Enter(State::kSelection);
}

void PanelMenu::StartGame() {
    switch (kind_) {
        case Kind::kSolo:
            rules::StartSoloGame(current_, option_, computers_);
            break;
        case Kind::kTogether:
            if (option_ == rules::kOptionSecond) {
                rules::StartTogetherTournament(current_, entrants_, computers_);
            } else {
                rules::StartTogetherVersus(current_, players_, computers_);
            }
            break;
        case Kind::kEndless:
            rules::StartEndlessGame(origin_, current_, players_, computers_);
            break;
    }
}

void PanelMenu::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ == State::kPopup) {
        const EntryPointer::Step step = kOptionPointer.Read(messageId, shape, option_);
        if (step.action == EntryPointer::kCancel) {
            CancelPopup();
            return;
        }
        // A tap on the other way to play moves there as a hover would, then chooses it.
        if (step.action == EntryPointer::kFocus || step.focusMoves) {
            PlayMenuCue(sounds_, kCueCursor);
            SetOption(static_cast<uint8_t>(step.entry));
        }
        if (step.action == EntryPointer::kDecide) ChooseOption();
        return;
    }
    if (state_ != State::kSelection) return;
    const EntryPointer::Step step = EntryPointer{panelCount_}.Read(messageId, shape, current_);
    const auto panel = static_cast<uint8_t>(step.entry);
    if (step.action == EntryPointer::kFocus) {
        PlayMenuCue(sounds_, kCueCursor);
        MoveTo(panel);
        return;
    }
    if (step.action != EntryPointer::kDecide) return;
    if (step.focusMoves) {
        PlayLayerActOut(panels_[current_]);
        current_ = panel;
        layers::SetText(composition_, kNoteElement, NoteKey(panel));
    }
    Decide();
}

rk::game::GameObject* ObjHitorideMenu::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjHitorideMenu(allocator); }
const rk::game::GameObjectClass* ObjHitorideMenu::GetStaticClass() { return &kSoloClass; }
rk::game::GameObject* ObjMinnadeMenu::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjMinnadeMenu(allocator); }
const rk::game::GameObjectClass* ObjMinnadeMenu::GetStaticClass() { return &kTogetherClass; }
rk::game::GameObject* ObjTokotonMenu::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjTokotonMenu(allocator); }
const rk::game::GameObjectClass* ObjTokotonMenu::GetStaticClass() { return &kEndlessClass; }

}  // namespace app::ui
