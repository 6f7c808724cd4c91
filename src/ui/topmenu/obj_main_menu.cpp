#include "src/ui/topmenu/obj_main_menu.h"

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
#include "src/sound/sound_front_end.h"
#include "src/system/rich_presence.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/system/win/input_win.h"
#include "src/ui/activeusername/obj_active_user_name.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/popup/obj_popup.h"
#include "src/ui/topmenu/menu_sketch.h"
#include "src/ui/topmenu/obj_connect_internet_popup.h"
#include "src/ui/mainmenu/ui_index.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kRowLength = 3;
constexpr uint32_t kMenuMusicCue = 1;
constexpr uint32_t kMusicSlot = 0;
constexpr uint32_t kScreenLeaveToTitle = 0;
constexpr uint32_t kSceneStoryMap = 18;
// Bit 3 of the profile's 32-bit word at byte 16 (little-endian): the automatic-difficulty
// question was answered. Bit 0 of the options block's word at byte 8: the adjustment is on.
constexpr size_t kAutoDifficultyAskedByte = 16;
constexpr uint8_t kAutoDifficultyAskedBit = 0x08;
constexpr size_t kAutoDifficultySwitchByte = 8;
constexpr uint8_t kAutoDifficultySwitchBit = 0x01;

bool IsAutoDifficultyAsked() {
    const uint8_t* profile = GetPrimarySaveProfile();
    const uint8_t* options = GetSaveOptionsBlock();
    const bool answered = profile != nullptr && (profile[kAutoDifficultyAskedByte] & kAutoDifficultyAskedBit) != 0;
    const bool on = options != nullptr && (options[kAutoDifficultySwitchByte] & kAutoDifficultySwitchBit) != 0;
    return answered || on;
}

void SetAutoDifficultySwitch(bool on) {
    uint8_t* options = GetSaveOptionsBlock();
    if (options == nullptr) return;
    options[kAutoDifficultySwitchByte] =
        static_cast<uint8_t>(on ? options[kAutoDifficultySwitchByte] | kAutoDifficultySwitchBit
                                : options[kAutoDifficultySwitchByte] & ~kAutoDifficultySwitchBit);
}
constexpr uint32_t kMainMenuBackground = 0;
constexpr uint32_t kHeaderMain = 0;
constexpr uint32_t kFooterLabelSet = 0;
constexpr uint8_t kMenuPriority = 40;

constexpr const char* kProject = "lay_topmenu";
constexpr const char* kTopLayer = "lay_mainmenu";
constexpr const char* kNoteLayer = "lay_mess_panel";
constexpr const char* kNotePanel = "mess_panel00";
constexpr const char* kNoteElement = "sysf_mess";
// The notes of the items out of reach say why they are.
constexpr const char* kTogetherUnavailableNote = "main_note02_unable";
constexpr const char* kOnlineUnavailableNote = "main_note04_unable";

constexpr const char* kActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                  "MenuDown",    "MenuLeft", "MenuRight"};

// The sketch's places on the 1920 x 1080 screen: two rows of three panels under a heading.
constexpr float kSketchPanelWidth = 480.0f;
constexpr float kSketchPanelHeight = 300.0f;
constexpr float kSketchFirstX = 180.0f;
constexpr float kSketchStepX = 540.0f;
constexpr float kSketchFirstY = 230.0f;
constexpr float kSketchStepY = 380.0f;
constexpr float kSketchCursorMargin = 12.0f;
constexpr uint8_t kSketchPriority = 8;
constexpr uint8_t kSketchUnavailableAlpha = 110;
constexpr uint8_t kOpaque = 255;
constexpr const char* kSketchPanels[ObjMainMenu::kItemCount] = {"menu_panel_story",  "menu_panel_solo",
                                                                 "menu_panel_together", "menu_panel_mydata",
                                                                 "menu_panel_online", "menu_panel_lesson"};

float SketchX(uint8_t item) { return kSketchFirstX + kSketchStepX * static_cast<float>(item % kRowLength); }
float SketchY(uint8_t item) { return kSketchFirstY + kSketchStepY * static_cast<float>(item / kRowLength); }

ObjMainMenu::Direction ArrowDirection(uint32_t slot) {
    using Direction = ObjMainMenu::Direction;
    switch (slot) {
        case action::kUp: return Direction::kUp;
        case action::kDown: return Direction::kDown;
        case action::kLeft: return Direction::kLeft;
        default: return Direction::kRight;
    }
}

// The items' hit shapes are their indices.
constexpr EntryPointer kItemPointer{ObjMainMenu::kItemCount};

const rk::game::GameObjectClass kClass("ObjMainMenu", sizeof(ObjMainMenu), &ObjMainMenu::Create);

}  // namespace

const std::array<ObjMainMenu::Item, ObjMainMenu::kItemCount> ObjMainMenu::kItems = {{
    {"panel01", "baloon01", "adventure_panel_shadow", "main_note00", 0, 2},
    {"panel02", "baloon02", "hitoride_panel_shadow", "main_note01", 7, 3},
    {"panel03", "baloon03", "minnade_panel_shadow", "main_note02", 14, 5},
    {"panel04", "baloon04", "mydata_panel_shadow", "main_note03", 3, 7},
    {"panel05", "baloon05", "internet_panel_shadow", "main_note04", 4, 17},
    {"panel06", "baloon06", "lesson_panel_shadow", "main_note05", 5, 14},
}};

rk::game::GameObject* ObjMainMenu::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjMainMenu(allocator); }

const rk::game::GameObjectClass* ObjMainMenu::GetStaticClass() { return &kClass; }

uint8_t ObjMainMenu::MoveCursor(uint8_t item, Direction direction) {
    switch (direction) {
        case Direction::kUp:
        case Direction::kDown:
            return item < kRowLength ? item + kRowLength : item - kRowLength;
        case Direction::kLeft:
            return item % kRowLength == 0 ? item + 2 : item - 1;
        case Direction::kRight:
            return item % kRowLength == 2 ? item - 2 : item + 1;
    }
    return item;
}

ObjMainMenu::ObjMainMenu(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {
    GameState::Get().matchSettings.playContext = -1;
}

ObjMainMenu::~ObjMainMenu() {
    if (rk::game::GameObject* popup = connectPopup_.Get()) popup->Kill();
    if (rk::game::GameObject* question = autoDifficulty_.Get()) question->Kill();
    sketch_.KillTask();
}

void ObjMainMenu::BuildSketch() {
    auto* sketch = new MenuSketch(nullptr);
    sketch_.Set(sketch);
    (void)sketch->Add("menu_back", 0.0f, 0.0f, 1920.0f, 1080.0f, kSketchPriority);
    (void)sketch->Add("menu_heading_main", 72.0f, 66.0f, 768.0f, 108.0f, kSketchPriority + 1);
    for (uint8_t i = 0; i < kItemCount; ++i) {
        sketchPanels_[i] = sketch->Add(kSketchPanels[i], SketchX(i), SketchY(i), kSketchPanelWidth, kSketchPanelHeight,
                                        kSketchPriority + 1);
    }
    sketchCursor_ = sketch->Add("menu_cursor", 0.0f, 0.0f, kSketchPanelWidth + 2 * kSketchCursorMargin,
                                 kSketchPanelHeight + 2 * kSketchCursorMargin, kSketchPriority + 2);
    ShowSketch();
}

void ObjMainMenu::ShowSketch() {
    auto* sketch = static_cast<MenuSketch*>(sketch_.Get());
    if (sketch == nullptr) return;
    sketch->Move(sketchCursor_, SketchX(current_) - kSketchCursorMargin, SketchY(current_) - kSketchCursorMargin);
    for (uint8_t i = 0; i < kItemCount; ++i) {
        sketch->SetAlpha(sketchPanels_[i], IsItemAvailable(i) ? kOpaque : kSketchUnavailableAlpha);
    }
}

ObjConnectInternetPopup* ObjMainMenu::GetConnectPopup() const {
    return static_cast<ObjConnectInternetPopup*>(connectPopup_.Get());
}

void ObjMainMenu::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    const bool returning = (setup_ & 0xFF) != 0;
    current_ = static_cast<uint8_t>(setup_ >> 8);
    if (current_ >= kItemCount) current_ = 0;
    localPlayers_ = static_cast<uint8_t>(environment_.LocalPlayers());
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) {
        sound->SetBgm(kMusicSlot, kMenuMusicCue);
        (void)sound->PlayBgm(kMusicSlot, 0);
    }
    AddHeader(kHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindCount);
    screen_widgets::ChangeFooterLabel(GetManager(), static_cast<int32_t>(kFooterLabelSet));
    SendUserNameLook(true, true);
    SendUserNameExclude(false);
    MsgMenuBgDrawBg background(kMainMenuBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kActions, action::kCount, true);
    sprite_ = layers::MakeSprite(this, kProject, kMenuPriority);
    top_ = layers::MakeLayer(sprite_, nullptr, kTopLayer, 0, true);
    rk::ui::LayerController* noteLayer = layers::MakeLayer(sprite_, nullptr, kNoteLayer, 1, true);
    layers::PlaySequence(top_, returning ? "back" : "in", "loop");
    for (uint8_t i = 0; i < kItemCount; ++i) {
        panels_[i] = layers::MakeRefCastLayer(sprite_, top_, kItems[i].panel, static_cast<uint16_t>(10 + i));
        balloons_[i] = layers::MakeRefCastLayer(sprite_, top_, kItems[i].balloon, static_cast<uint16_t>(20 + i));
        PlayLayerIn(panels_[i], i == current_);
        PlayLayerIn(balloons_[i], i == current_);
        ApplyAvailability(i);
    }
    notePanel_ = layers::MakeRefCastLayer(sprite_, noteLayer, kNotePanel, 30);
    PlayLayerIn(notePanel_, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    ShowNote();
    collider_ = layers::MakeCollider(this);
    for (uint8_t i = 0; i < kItemCount; ++i) layers::AddCastShape(collider_, panels_[i], kItems[i].shadowCast, i);
    if (sprite_ == nullptr) BuildSketch();
    Input::InputPf::SetPadAssignModeEx(Input::InputPf::GetPlatformInstance(), 0);
    RichPresence::GetInstance().SetActivity(0);
    RichPresence::GetInstance().Publish();
    Enter(State::kOpening);
}

bool ObjMainMenu::IsItemAvailable(uint8_t item) const {
    if (item == kItemTogether) return localPlayers_ >= 2;
    if (item == kItemOnline) return environment_.IsOnline();
    return item < kItemCount;
}

const char* ObjMainMenu::NoteKey(uint8_t item) const {
    if (item >= kItemCount) return nullptr;
    if (!IsItemAvailable(item)) {
        if (item == kItemTogether) return kTogetherUnavailableNote;
        if (item == kItemOnline) return kOnlineUnavailableNote;
    }
    return kItems[item].noteKey;
}

// The note bar follows the cursor and the current item's reach (a pad plugged in or out).
void ObjMainMenu::ShowNote() {
    const char* key = NoteKey(current_);
    if (key == shownNote_) return;
    shownNote_ = key;
    layers::SetText(composition_, kNoteElement, key);
}

void ObjMainMenu::ApplyAvailability(uint8_t item) {
    if (item != kItemTogether && item != kItemOnline) return;
    const char* pattern = IsItemAvailable(item) ? "PRM_able" : "PRM_unable";
    layers::ApplyPattern(panels_[item], pattern);
    if (balloons_[item] != nullptr) balloons_[item]->ClearQueue();
    layers::ApplyPattern(balloons_[item], pattern);
}

void ObjMainMenu::Enter(State state) {
    state_ = state;
    switch (state) {
        case State::kOpening:
            SendUserNameExclude(true);
            break;
        case State::kSelection: {
            layers::SetInputEnabled(input_, true);
            layers::SetColliderEnabled(collider_, true);
            SendUserNameExclude(false);
            screen_widgets::SetReturnButtonInput(GetManager(), true);
            break;
        }
        case State::kConnect:
            OpenConnectPopup();
            break;
        case State::kAutoDifficulty:
            AskAutoDifficulty();
            layers::SetColliderEnabled(collider_, false);
            break;
        case State::kAdventureStart:
            layers::Play(panels_[current_], "press");
            if (top_ == nullptr || !top_->PlayAnimationWithCallback("next", [](rk::ui::LayerController*, const char*) {})) {
                layers::Play(top_, "next");
            }
            break;
        default:
            break;
    }
}

void ObjMainMenu::Exit(State state) {
    if (state == State::kAutoDifficulty) layers::SetColliderEnabled(collider_, true);
    if (state != State::kSelection) return;
    layers::SetInputEnabled(input_, false);
    SendUserNameExclude(true);
    screen_widgets::SetReturnButtonInput(GetManager(), false);
    ForgetFooterTouches();
}

void ObjMainMenu::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(layers::PressedSlots(input_)); }

void ObjMainMenu::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kOpening: StepOpening(); break;
        case State::kSelection: StepSelection(pressedSlots); break;
        case State::kAutoDifficulty: StepAutoDifficulty(); break;
        case State::kAdventureStart: StepAdventureStart(); break;
        case State::kConnect: StepConnect(); break;
        case State::kNotice: StepNotice(); break;
        case State::kLeaveToTitle: StepLeaveToTitle(); break;
        case State::kIdle: break;
    }
    ShowSketch();
}

void ObjMainMenu::StepOpening() {
    if (AdvanceOpening(top_)) Enter(State::kSelection);
}

void ObjMainMenu::StepSelection(uint32_t pressedSlots) {
    if (inputBlocked_) return;
    ApplyAvailability(kItemOnline);
    const Keys keys = TakeKeys(pressedSlots);
    if (keys.decide) {
        Choose();
        return;
    }
    if (keys.back) {
        PlayMenuCue(sounds_, kCueCancel);
        Exit(State::kSelection);
        screen_widgets::PressReturnButton(GetManager(), true);
        state_ = State::kLeaveToTitle;
        return;
    }
    const bool moved = MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        PlayMenuCue(sounds_, kCueCursor);
        MoveTo(MoveCursor(current_, ArrowDirection(slot)));
        return true;
    });
    if (moved) return;
    localPlayers_ = static_cast<uint8_t>(environment_.LocalPlayers());
    ApplyAvailability(kItemTogether);
    ShowNote();
}

void ObjMainMenu::MoveTo(uint8_t item) {
    if (item == current_ || item >= kItemCount) return;
    const uint8_t old = current_;
    PlayLayerActOut(panels_[old]);
    PlayLayerActIn(panels_[item]);
    // The availability patterns of the balloons are put back before they move.
    ApplyAvailability(old == kItemTogether || item == kItemTogether ? kItemTogether : kItemOnline);
    if (old != kItemTogether && item != kItemTogether) ApplyAvailability(kItemOnline);
    PlayLayerActOut(balloons_[old]);
    PlayLayerActIn(balloons_[item]);
    current_ = item;
    ShowNote();
}

// The story, player data, lessons and online screens are not part of this build yet: their
// items say so instead of leading to an empty screen.
bool ObjMainMenu::LeadsToLaterScreen(uint8_t item) const {
    if (item == kItemStory) return !SceneSequence::IsSceneReady(kSceneStoryMap);
    return !MainMenuSeq::HasScreenCreator(kItems[item].menuId);
}

void ObjMainMenu::Choose() {
    if (!IsItemAvailable(current_)) {
        PlayMenuCue(sounds_, kCueRefuse);
        return;
    }
    PlayMenuCue(sounds_, kCueDecide);
    if (LeadsToLaterScreen(current_)) {
        ShowLaterNotice();
        return;
    }
    Exit(State::kSelection);
    if (current_ == kItemStory) {
        // Without the story's question window the story starts unasked.
        const bool ask = !IsAutoDifficultyAsked() && GetAutoDifficultyQuestionClass() != nullptr;
        Enter(ask ? State::kAutoDifficulty : State::kAdventureStart);
        return;
    }
    if (current_ == kItemOnline) {
        Enter(State::kConnect);
        return;
    }
    MsgMenuBgChange change;
    SendToLayer(change);
    PlayHeaderOut();
    state_ = State::kIdle;
    Leave(true);
}

void ObjMainMenu::ShowLaterNotice() {
    if (!OpenLaterNotice()) return;
    Exit(State::kSelection);
    state_ = State::kNotice;
}

void ObjMainMenu::StepNotice() {
    if (!IsNoticeShown()) Enter(State::kSelection);
}

void ObjMainMenu::Leave(bool animate) {
    leaving_ = true;
    // The story, player data and online screens show their own user; the others keep the name.
    const bool hidesName = current_ == kItemStory || current_ == kItemPlayerData || current_ == kItemOnline;
    if (hidesName) {
        SendUserNameLook(false, false);
    } else {
        MsgActiveUserNameSetChangeButton button(false);
        SendToLayer(button);
    }
    if (!animate) {
        FinishLeave();
        return;
    }
    layers::Play(panels_[current_], "press");
    layers::Play(notePanel_, "out");
    if (top_ == nullptr || !top_->PlayAnimationWithCallback("next", [this](rk::ui::LayerController*, const char*) { FinishLeave(); })) {
        FinishLeave();
    }
}

// The end of the leaving animation: the sequence is told where to go.
void ObjMainMenu::FinishLeave() {
    if (!leaving_) return;
    leaving_ = false;
    MenuSelectionState::SetFirstValue(kItems[current_].entryId);
    MenuSelectionState::SetSecondValue(current_);
    MainMenuSeq::RequestScreen(kItems[current_].menuId);
    if (current_ == kItemSolo || current_ == kItemTogether || current_ == kItemPlayerData || current_ == kItemLessons) {
        MenuSelectionState::SetOptionA(1);
        MenuSelectionState::SetMode(0);
    }
}

// The question is asked once per save: until it is answered, or while the adjustment is on,
// the story starts at once.
void ObjMainMenu::StepAutoDifficulty() {
    AutoDifficultyQuestion* question = GetAutoDifficulty();
    if (question != nullptr && !question->IsClosed()) return;
    Exit(State::kAutoDifficulty);
    if (question == nullptr) {
        Enter(State::kAdventureStart);
        return;
    }
    if (question->IsCancelled()) {
        question->Rearm();
        Enter(State::kSelection);
        return;
    }
    SetAutoDifficultySwitch(question->GetSelection() == AutoDifficultyQuestion::kSelectionYes);
    if (uint8_t* profile = GetPrimarySaveProfile()) profile[kAutoDifficultyAskedByte] |= kAutoDifficultyAskedBit;
    Enter(State::kAdventureStart);
}

// The window is made on the first question and asked again after a cancel; it dies with the
// menu.
void ObjMainMenu::AskAutoDifficulty() {
    if (GetAutoDifficulty() == nullptr) {
        const rk::game::GameObjectClass* questionClass = GetAutoDifficultyQuestionClass();
        rk::game::GameObject* object = questionClass != nullptr
                                           ? rk::game::GameObjectClass::Instantiate(questionClass, GetAllocator())
                                           : nullptr;
        if (object == nullptr) return;
        if (rk::game::GameManager* manager = GetManager()) manager->AddGameObject(object);
        autoDifficulty_ = rk::game::GameObjectHandle(object);
    }
    if (AutoDifficultyQuestion* question = GetAutoDifficulty()) question->RequestOpen();
}

AutoDifficultyQuestion* ObjMainMenu::GetAutoDifficulty() const {
    return dynamic_cast<AutoDifficultyQuestion*>(autoDifficulty_.Get());
}

void ObjMainMenu::StepAdventureStart() {
    const SaveMainBlock* save = GetPrimarySaveMain();
    const bool white = save != nullptr && (save->profile[0] & 0x1) != 0;
    const bool reached = white ? ScreenFade::StepToWhite(kMenuFadeScreen, kMenuFadeFrames)
                               : ScreenFade::StepToBlack(kMenuFadeScreen, kMenuFadeFrames);
    if (!reached) return;
    state_ = State::kIdle;
    Leave(false);
}

void ObjMainMenu::OpenConnectPopup() {
    if (ObjConnectInternetPopup* popup = GetConnectPopup()) {
        popup->StoreSetupU32(ObjConnectInternetPopup::kModeConnect);
        popup->Reopen();
        return;
    }
    rk::game::GameObject* popup = ObjConnectInternetPopup::Create(GetAllocator());
    if (popup == nullptr) return;
    if (rk::game::GameManager* manager = GetManager()) manager->AddGameObject(popup);
    connectPopup_ = rk::game::GameObjectHandle(popup);
}

void ObjMainMenu::StepConnect() {
    ObjConnectInternetPopup* popup = GetConnectPopup();
    if (popup == nullptr) {
        Enter(State::kSelection);
        return;
    }
    if (!popup->IsClosed()) return;
    if (popup->IsAnswered() && popup->GetSelection() == 1) {
        MsgMenuBgChange change;
        SendToLayer(change);
        PlayHeaderOut();
        state_ = State::kIdle;
        Leave(true);
        return;
    }
    Enter(State::kSelection);
}

void ObjMainMenu::StepLeaveToTitle() {
    if (!ScreenFade::StepToBlack(kMenuFadeScreen, kMenuFadeFrames)) return;
    MainMenuSeq::RequestScreen(kScreenLeaveToTitle);
    SendUserNameLook(true, false);
    MenuSelectionState::SetMode(0);
    state_ = State::kIdle;
}

void ObjMainMenu::HandlePointer(uint32_t messageId, uint32_t item) {
    if (state_ != State::kSelection) return;
    const EntryPointer::Step step = kItemPointer.Read(messageId, item, current_);
    const auto index = static_cast<uint8_t>(step.entry);
    if (step.action == EntryPointer::kFocus) {
        PlayMenuCue(sounds_, kCueCursor);
        MoveTo(index);
        return;
    }
    if (step.action != EntryPointer::kDecide) return;
    if (step.focusMoves) {
        PlayLayerActOut(panels_[current_]);
        PlayLayerActOut(balloons_[current_]);
        current_ = index;
        ShowNote();
    }
    layers::Play(panels_[index], "act_loop");
    layers::Play(balloons_[index], "act_loop");
    Choose();
}

}  // namespace app::ui
