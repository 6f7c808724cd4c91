#include "src/ui/lesson/lesson_object.h"

#include <cstring>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/activeusername/obj_active_user_name.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace rules = lesson_select;

constexpr uint8_t kLessonScreenPriority = 40;
constexpr const char* kLessonProject = "ui_lesson";
constexpr const char* kLessonScene = "ui_lesson";
// The menus' shared background behind the lesson screen.
constexpr uint32_t kLessonMenuBackground = 5;
// The screen header: the lessons' title, no sub line, the plain kind.
constexpr uint32_t kLessonHeaderMain = 6;
// The main menu's screen id: back there when it was the screen before this one.
constexpr uint32_t kLessonMainMenuScreen = 1;
// The scene the lesson mode runs in; while it is not built a level is refused.
constexpr uint32_t kLessonManagerScene = 13;
constexpr uint16_t kLessonFadeFrames = 16;
constexpr uint8_t kLessonFadeScreen = 0;

// Menu action slots: decide, back, then the four arrows.
constexpr uint32_t kLessonDecide = 0;
constexpr uint32_t kLessonBack = 1;
constexpr uint32_t kLessonLeft = 2;
constexpr uint32_t kLessonRight = 3;
constexpr const char* kLessonActions[] = {"MenuAdvance", "MenuBack", "MenuLeft", "MenuRight"};
constexpr uint32_t kLessonActionCount = 4;

constexpr const char* kLessonButtonCasts[] = {"btn01", "btn02", "btn03", "btn04", "btn05", "btn06", "btn07"};

// The two rows of level buttons take shapes of their own, the three-button row ten on.
uint32_t FirstButtonShape(int32_t category) {
    return LessonObject::kFirstButtonShape + (rules::CategoryAt(category).fourButtons ? 0u : 10u);
}

bool LessonPressed(uint32_t slots, uint32_t slot) { return (slots & (1u << slot)) != 0; }

const rk::game::GameObjectClass kLessonClass("LessonObject", sizeof(LessonObject), &LessonObject::Create);

// The main-menu sequence's task for the screen: the object dies with it; the screen asked
// for the change itself when the sequence closes it.
class LessonMenuScreen final : public CommonMenuTask {
public:
    LessonMenuScreen(TaskBase* parent, rk::game::GameObject* object) : CommonMenuTask(parent), object_(object) {
        if (object != nullptr) TaskBase::AddChildObject(this, object);
    }
    void Update() override {}
    [[nodiscard]] bool CanLeave() override { return true; }

private:
    rk::game::GameObjectHandle object_;
};

CommonMenuTask* CreateLessonMenuScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                       const MenuScreenSetup& setup) {
    if (manager == nullptr) return nullptr;
    auto* screen = static_cast<LessonObject*>(LessonObject::Create(manager->GetAllocator()));
    if (screen == nullptr) return nullptr;
    screen->SetSetup(setup.record[0]);
    manager->AddGameObject(screen);
    return new LessonMenuScreen(parent, screen);
}

}  // namespace

rk::game::GameObject* LessonObject::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) LessonObject(allocator);
}

const rk::game::GameObjectClass* LessonObject::GetStaticClass() { return &kLessonClass; }

LessonObject::LessonObject(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

LessonObject::~LessonObject() = default;

void LessonObject::SendToLayer(rk::fnd::Message& message) {
    if (rk::game::GameManager* manager = GetManager()) manager->SendMessageToLayer(kLayer, message);
}

void LessonObject::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    (void)rules::CorrectRanksOnce(GetPrimarySaveProfile(), GetSaveLessonBlock());
    screen_widgets::ChangeFooterLabel(manager, 1);
    MsgActiveUserNameSetChangeButton button(false);
    SendToLayer(button);
    MsgActiveUserNameSetDisplay shown(true);
    SendToLayer(shown);
    MsgMenuBgDrawBg background(kLessonMenuBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kLessonActions, kLessonActionCount, false);
    sprite_ = layers::MakeSprite(this, kLessonProject, kLessonScreenPriority);
    panelLayer_ = layers::MakeLayer(sprite_, kLessonScene, "lay_panel", 0, false);
    messageLayer_ = layers::MakeLayer(sprite_, kLessonScene, "obj_mess_panel", 1, false);
    popupLayer_ = layers::MakeLayer(sprite_, kLessonScene, "lay_popup_btn", 2, false);
    for (int32_t i = 0; i < rules::kCategoryCount; ++i) {
        panels_[i] = layers::MakeRefCastLayer(sprite_, panelLayer_, rules::CategoryAt(i).panelCast,
                                              static_cast<uint16_t>(3 + i));
        layers::ApplyPattern(panels_[i], "PRM_check_off");
        layers::ApplyPattern(panels_[i], rules::CategoryAt(i).pattern);
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = layers::MakeRefCastLayer(sprite_, popupLayer_, kLessonButtonCasts[i], static_cast<uint16_t>(7 + i));
    }
    if (auto* header = static_cast<UIIndex*>(UIIndex::Create(GetAllocator()))) {
        header->Setup(kLessonHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindCount, {});
        manager->AddGameObject(header);
        AddChild(header);
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    for (int32_t i = 0; i < rules::kCategoryCount; ++i) {
        layers::AddCastShape(collider_, panels_[i], "gumo_panel", kFirstPanelShape + static_cast<uint32_t>(i));
    }
    for (int32_t category : {0, 1}) {  // the four-button row, then the three-button row
        for (int32_t i = 0; i < rules::ButtonCount(category); ++i) {
            const char* cast = rules::ButtonCast(category, i);
            for (size_t b = 0; b < buttons_.size(); ++b) {
                if (std::strcmp(kLessonButtonCasts[b], cast) != 0) continue;
                layers::AddCastShape(collider_, buttons_[b], "lesson_buttonl_outline",
                                     FirstButtonShape(category) + static_cast<uint32_t>(i));
            }
        }
    }
    layers::AddCastShape(collider_, popupLayer_, "popup_window", kPopupBodyShape);
    layers::AddCastShape(collider_, popupLayer_, "mode_select_box_black1", kOutsideShape);
    const uint8_t* session = reinterpret_cast<const uint8_t*>(GetSessionLessonState());
    category_ = session != nullptr && session[0] < rules::kCategoryCount ? session[0] : 0;
    WriteNote(UsesKeyboard());
    HideAll();
}

void LessonObject::HideAll() {
    layers::SetVisible(panelLayer_, false);
    layers::SetVisible(messageLayer_, false);
    layers::SetVisible(popupLayer_, false);
}

bool LessonObject::UsesKeyboard() const { return Input::IsInitialized() && Input::GetLastInputDevice(); }

void LessonObject::WriteNote(bool keyboard) {
    noteKey_ = rules::CategoryNoteKey(category_, keyboard);
    layers::SetText(composition_, "sysf_mess", noteKey_.c_str());
}

bool LessonObject::DispatchMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (ReadPointerShape(message, &shape)) {
        HandlePointer(message.GetId(), shape);
        return true;
    }
    // The note names the keys of the device used last.
    if (message.GetId() == app::input::MsgChangeLastInputDevice::kId) {
        WriteNote(static_cast<const app::input::MsgChangeLastInputDevice&>(message).GetDevice() != 0);
        return true;
    }
    if (message.GetId() == MsgObjReturnTellButtonWasTouched::kId) {
        returnTouched_ = true;
        return true;
    }
    return rk::game::GameObject::DispatchMessage(message);
}

void LessonObject::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void LessonObject::Step(uint32_t pressedSlots) {
    // The screen comes back from its fade before anything else, but while a level starts.
    if (state_ != State::kLevelChosen && state_ != State::kLeft && ScreenFade::GetBrightness(kLessonFadeScreen) != 0.0f) {
        (void)ScreenFade::StepToNormal(kLessonFadeScreen, kLessonFadeFrames);
        return;
    }
    const bool decide = LessonPressed(pressedSlots, kLessonDecide);
    const bool back = LessonPressed(pressedSlots, kLessonBack) || returnTouched_;
    returnTouched_ = false;
    switch (state_) {
        case State::kOpening: Open(); return;
        case State::kCategory: StepCategory(pressedSlots, decide, back); return;
        case State::kPopup: StepPopup(pressedSlots, decide, back); return;
        case State::kWaiting:
            if (layers::IsEnded(waited_)) FinishWait();
            return;
        case State::kLevelChosen: StepLevelChosen(); return;
        case State::kLeft: return;
    }
}

void LessonObject::Open() {
    if (opened_) return;
    opened_ = true;
    layers::SetVisible(panelLayer_, true);
    layers::SetVisible(messageLayer_, true);
    for (int32_t i = 0; i < rules::kCategoryCount; ++i) layers::Play(panels_[i], i == category_ ? "act_loop" : "loop");
    const char* entry = setup_ != 0 ? "back" : "in";
    layers::Play(messageLayer_, entry);
    layers::Play(panelLayer_, entry);
    Wait(panelLayer_, Pending::kCategoryPage);
}

void LessonObject::Wait(rk::ui::LayerController* layer, Pending pending) {
    waited_ = layer;
    pending_ = pending;
    state_ = State::kWaiting;
}

void LessonObject::FinishWait() {
    const Pending pending = pending_;
    pending_ = Pending::kNone;
    switch (pending) {
        case Pending::kCategoryPage: ActivateCategoryPage(); return;
        case Pending::kPopup: OpenPopup(); return;
        case Pending::kMainMenu:
            HideAll();
            MainMenuSeq::RequestScreen(setup_ == 0 ? MainMenuSeq::kScreenBack : kLessonMainMenuScreen);
            return;
        case Pending::kTryMenu:
            HideAll();
            MainMenuSeq::RequestScreen(kTryMenuScreen);
            return;
        case Pending::kNone: return;
    }
}

void LessonObject::ActivateCategoryPage() {
    layers::SetVisible(popupLayer_, false);
    for (int32_t i = 0; i < rules::kCategoryCount; ++i) {
        // The stamp comes in on the first visit of the page only.
        if (!stampShown_ && rules::IsCategoryComplete(i, GetSaveLessonFlags(), GetSaveLessonBlock())) {
            layers::PlaySequence(panels_[i], "PRM_check_in_act", i == category_ ? "act_loop" : "loop");
        } else {
            layers::Play(panels_[i], i == category_ ? "act_loop" : "loop");
        }
    }
    stampShown_ = true;
    closingPopup_ = false;
    state_ = State::kCategory;
    layers::SetColliderEnabled(collider_, true);
    layers::SetInputEnabled(input_, true);
    screen_widgets::SetReturnButtonInput(GetManager(), true);
}

void LessonObject::SelectCategory(int32_t category) {
    if (category == category_) return;
    layers::PlaySequence(panels_[category_], "act_out", "loop");
    layers::PlaySequence(panels_[category], "act_in", "act_loop");
    category_ = category;
    WriteNote(UsesKeyboard());
    PlayMenuCue(sounds_, kCueCursor);
}

void LessonObject::StepCategory(uint32_t pressedSlots, bool decide, bool back) {
    for (rk::ui::LayerController* panel : panels_) {
        if (layers::IsCurrent(panel, "PRM_check_in_act") && !layers::IsEnded(panel)) return;
    }
    // A move wins over a decide of the same frame.
    if (LessonPressed(pressedSlots, kLessonLeft) || LessonPressed(pressedSlots, kLessonRight)) {
        SelectCategory(rules::StepInRow(category_, rules::kCategoryCount, LessonPressed(pressedSlots, kLessonRight)));
        return;
    }
    if (decide) {
        PressCategory();
        return;
    }
    if (!back) return;
    PlayMenuCue(sounds_, kCueCancel);
    layers::SetColliderEnabled(collider_, false);
    screen_widgets::SetReturnButtonInput(GetManager(), false);
    MsgMenuBgChange change;
    SendToLayer(change);
    MsgIndexPlayIndexAnimation out("out");
    SendToLayer(out);
    layers::Play(messageLayer_, "out");
    layers::Play(panelLayer_, "out");
    layers::SetInputEnabled(input_, false);
    Wait(panelLayer_, Pending::kMainMenu);
}

void LessonObject::PressCategory() {
    PlayMenuCue(sounds_, kCueDecide);
    layers::Play(panels_[category_], "press");
    screen_widgets::SetReturnButtonInput(GetManager(), false);
    layers::SetColliderEnabled(collider_, false);
    Wait(panels_[category_], Pending::kPopup);
}

void LessonObject::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ == State::kCategory) {
        for (rk::ui::LayerController* panel : panels_) {
            if (layers::IsCurrent(panel, "PRM_check_in_act") && !layers::IsEnded(panel)) return;
        }
        const EntryPointer::Step step =
            EntryPointer{rules::kCategoryCount, kFirstPanelShape}.Read(messageId, shape, static_cast<uint32_t>(category_));
        if (step.action == EntryPointer::kFocus) SelectCategory(static_cast<int32_t>(step.entry));
        if (step.action != EntryPointer::kDecide) return;
        if (step.focusMoves) SelectCategory(static_cast<int32_t>(step.entry));
        PressCategory();
        return;
    }
    if (state_ != State::kPopup || shape == kPopupBodyShape) return;
    const EntryPointer::Step step = EntryPointer{static_cast<uint32_t>(rules::ButtonCount(category_)),
                                                 FirstButtonShape(category_),
                                                 kOutsideShape}
                                        .Read(messageId, shape, static_cast<uint32_t>(popupCursor_));
    switch (step.action) {
        case EntryPointer::kFocus: SelectButton(static_cast<int32_t>(step.entry)); return;
        case EntryPointer::kDecide:
            if (step.focusMoves) SelectButton(static_cast<int32_t>(step.entry));
            ChooseLevel();
            return;
        case EntryPointer::kCancel: CancelPopup(); return;
        case EntryPointer::kNothing: return;
    }
}

rk::ui::LayerController* LessonObject::Button(int32_t button) const {
    const char* cast = rules::ButtonCast(category_, button);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (std::strcmp(kLessonButtonCasts[i], cast) == 0) return buttons_[i];
    }
    return nullptr;
}

void LessonObject::OpenPopup() {
    const bool four = rules::CategoryAt(category_).fourButtons;
    layers::ApplyPattern(popupLayer_, four ? "PRM_4" : "PRM_3");
    popupCursor_ = 0;
    const uint8_t* flags = GetSaveLessonFlags();
    for (int32_t i = 0; i < rules::ButtonCount(category_); ++i) {
        const bool checked = i == rules::kTryButton
                                 ? rules::AreTriesComplete(category_, GetSaveLessonBlock())
                                 : flags != nullptr && flags[category_ * rules::kLevelsPerCategory + i] != 0;
        layers::ApplyPattern(Button(i), checked ? "PRM_check_on" : "PRM_check_off");
        layers::Play(Button(i), i == popupCursor_ ? "act_loop" : "loop");
    }
    layers::SetText(composition_, "sysf_popup_text", rules::PopupTitleKey(category_).c_str());
    layers::SetText(composition_, "sysf_popup_help", rules::PopupNoteKey(category_, 0));
    layers::SetVisible(popupLayer_, true);
    layers::PlaySequence(popupLayer_, "in", "loop");
    layers::SetColliderEnabled(collider_, true);
    state_ = State::kPopup;
}

void LessonObject::SelectButton(int32_t button) {
    if (button == popupCursor_) return;
    layers::PlaySequence(Button(popupCursor_), "act_out", "loop");
    layers::PlaySequence(Button(button), "act_in", "act_loop");
    popupCursor_ = button;
    layers::SetText(composition_, "sysf_popup_help", rules::PopupNoteKey(category_, button));
    PlayMenuCue(sounds_, kCueCursor);
}

void LessonObject::StepPopup(uint32_t pressedSlots, bool decide, bool back) {
    if (LessonPressed(pressedSlots, kLessonLeft) || LessonPressed(pressedSlots, kLessonRight)) {
        SelectButton(rules::StepInRow(popupCursor_, rules::ButtonCount(category_), LessonPressed(pressedSlots, kLessonRight)));
        return;
    }
    if (decide) {
        ChooseLevel();
        return;
    }
    if (back) CancelPopup();
}

void LessonObject::CancelPopup() {
    PlayMenuCue(sounds_, kCueCancel);
    layers::SetColliderEnabled(collider_, false);
    layers::Play(popupLayer_, "out");
    Wait(popupLayer_, Pending::kCategoryPage);
}

void LessonObject::ChooseLevel() {
    if (popupCursor_ == rules::kTryButton) {
        PlayMenuCue(sounds_, kCueDecide);
        layers::Play(Button(popupCursor_), "press");
        layers::Play(popupLayer_, "out");
        layers::Play(panelLayer_, "next");
        layers::Play(messageLayer_, "out");
        MsgIndexPlayIndexAnimation out("out");
        SendToLayer(out);
        if (auto* session = reinterpret_cast<uint8_t*>(GetSessionLessonState())) session[0] = static_cast<uint8_t>(category_);
        layers::SetInputEnabled(input_, false);
        layers::SetColliderEnabled(collider_, false);
        Wait(panelLayer_, Pending::kTryMenu);
        return;
    }
    // While the lesson scene is not part of the program a level cannot start.
    if (!SceneSequence::IsSceneReady(kLessonManagerScene)) {
        PlayMenuCue(sounds_, kCueRefuse);
        return;
    }
    PlayMenuCue(sounds_, kCueDecide);
    layers::Play(Button(popupCursor_), "press");
    layers::SetInputEnabled(input_, false);
    layers::SetColliderEnabled(collider_, false);
    closingPopup_ = false;
    state_ = State::kLevelChosen;
}

void LessonObject::StepLevelChosen() {
    if (!closingPopup_) {
        if (!layers::IsEnded(Button(popupCursor_))) return;
        layers::Play(popupLayer_, "out");
        closingPopup_ = true;
    }
    if (!ScreenFade::StepToWhite(kLessonFadeScreen, kLessonFadeFrames)) return;
    GameState::SessionValue session{};
    if (const GameState::SessionValue* current = GetSessionLessonState()) session = *current;
    auto* bytes = reinterpret_cast<uint8_t*>(&session);
    bytes[0] = static_cast<uint8_t>(category_);
    bytes[1] = static_cast<uint8_t>(popupCursor_);
    SetSessionLessonState(session);
    MainMenuSeq::RequestScreen(kLessonMatchScreen);
    state_ = State::kLeft;
}

void RegisterLessonScreens() { (void)MainMenuSeq::SetScreenCreator(LessonObject::kMenuId, &CreateLessonMenuScreen); }

}  // namespace app::ui
