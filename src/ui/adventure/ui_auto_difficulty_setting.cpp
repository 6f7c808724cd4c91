#include "src/ui/adventure/ui_auto_difficulty_setting.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "src/ui/layout_text_helpers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kQuestionProject = "ui_adv_window";
constexpr const char* kQuestionScene = "ui_adv_window";
constexpr const char* kQuestionWindowLayer = "window_popup_2btn";
constexpr const char* kQuestionYesCast = "ref_other_button_R";
constexpr const char* kQuestionNoCast = "ref_other_button_L";
constexpr const char* kQuestionMessage = "sysf_mess_2btn";
constexpr const char* kQuestionMessageKey = "ADV_AUTO_DIFFICULY_ADJUST_INFO";
constexpr const char* kQuestionButtonTexts[] = {"sysf_btn_text_base", "sysf_btn_text_deco"};
// The whole screen behind the window: a click there cancels.
constexpr const char* kQuestionOutsideCast = "window_dim";
constexpr const char* kQuestionWindowCast = "popup_window";
constexpr const char* kQuestionButtonCast = "button_panel";
constexpr const char* kQuestionActions[] = {"UICursorUp", "UICursorDown", "UICursorLeft", "UICursorRight",
                                            "UIDecide",   "UICancel"};
constexpr uint32_t kQuestionActionCount = sizeof(kQuestionActions) / sizeof(kQuestionActions[0]);

const rk::game::GameObjectClass kQuestionClass("AutoDifficultySetting", sizeof(UIAutoDifficultySetting),
                                               &UIAutoDifficultySetting::Create);

bool QuestionHas(uint32_t slots, uint32_t slot) { return (slots & (1u << slot)) != 0; }

}  // namespace

rk::game::GameObject* UIAutoDifficultySetting::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAutoDifficultySetting(allocator);
}

const rk::game::GameObjectClass* UIAutoDifficultySetting::GetStaticClass() { return &kQuestionClass; }

UIAutoDifficultySetting::UIAutoDifficultySetting(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kLayer);
    // The window runs in the menus' step phase, beside the menu that asks it.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

UIAutoDifficultySetting::~UIAutoDifficultySetting() = default;

void UIAutoDifficultySetting::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kQuestionActions, kQuestionActionCount, false);
    // The story's windows are in a resident pack: the layout is there as the window is added.
    BuildLayout();
    RefreshButtons();
    Enter(State::kWait);
}

void UIAutoDifficultySetting::BuildLayout() {
    sprite_ = layers::MakeSprite(this, kQuestionProject, kDrawPriority);
    layers_[kWindow] = layers::MakeLayer(sprite_, kQuestionScene, kQuestionWindowLayer, kWindow, false);
    layers_[kYesButton] = layers::MakeRefCastLayer(sprite_, layers_[kWindow], kQuestionYesCast, kYesButton);
    layers_[kNoButton] = layers::MakeRefCastLayer(sprite_, layers_[kWindow], kQuestionNoCast, kNoButton);
    for (rk::ui::LayerController* layer : layers_) layers::SetVisible(layer, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    layers::AddCastShape(collider_, layers_[kWindow], kQuestionOutsideCast, kShapeOutside);
    layers::AddCastShape(collider_, layers_[kWindow], kQuestionWindowCast, kShapeWindow);
    layers::AddCastShape(collider_, layers_[kYesButton], kQuestionButtonCast, kShapeYes);
    layers::AddCastShape(collider_, layers_[kNoButton], kQuestionButtonCast, kShapeNo);
}

void UIAutoDifficultySetting::RequestOpen() {
    openRequest_ = 1;
    decided_ = 0;
    cancelled_ = 0;
    closed_ = 0;
}

void UIAutoDifficultySetting::Rearm() {
    Exit(state_);
    Enter(State::kWait);
}

void UIAutoDifficultySetting::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    HandleInput(layers::PressedSlots(input_));
    Step();
}

bool UIAutoDifficultySetting::DispatchMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (!ReadPointerShape(message, &shape)) return rk::game::GameObject::DispatchMessage(message);
    HandlePointer(message.GetId(), shape);
    return true;
}

// Cancel wins over decide, and decide over a move, within one frame.
void UIAutoDifficultySetting::HandleInput(uint32_t pressedSlots) {
    if (!listening_) return;
    if (QuestionHas(pressedSlots, kSlotCancel)) {
        cancelled_ = 1;
        PlayMenuCue(sounds_, kCueCancel);
        return;
    }
    if (QuestionHas(pressedSlots, kSlotDecide) && openRequest_ != 0 && cancelled_ == 0) {
        decided_ = 1;
        return;
    }
    for (const uint32_t slot : {kSlotLeft, kSlotRight}) {
        if (!QuestionHas(pressedSlots, slot)) continue;
        selection_ = selection_ == kSelectionYes ? kSelectionNo : kSelectionYes;
        RefreshButtons();
        PlayMenuCue(sounds_, kCueCursor);
    }
}

void UIAutoDifficultySetting::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kActive) return;
    const bool button = shape == kShapeYes || shape == kShapeNo;
    const uint8_t pointed = shape == kShapeYes ? kSelectionYes : kSelectionNo;
    if (messageId == rk::ui::UIPointerMessage::kTapped) {
        if (button) {
            decided_ = 1;
            Select(pointed);
        } else if (shape == kShapeOutside) {
            cancelled_ = 1;
            PlayMenuCue(sounds_, kCueCancel);
        }
        return;
    }
    if (messageId == rk::ui::UIPointerMessage::kEntered && button) Select(pointed);
}

void UIAutoDifficultySetting::Select(uint8_t selection) {
    if (selection == selection_) return;
    selection_ = selection;
    PlayMenuCue(sounds_, kCueCursor);
    RefreshButtons();
}

void UIAutoDifficultySetting::RefreshButtons() {
    const bool yes = selection_ == kSelectionYes;
    layers::PlaySequence(layers_[kYesButton], yes ? "on" : "off", "loop");
    layers::PlaySequence(layers_[kNoButton], yes ? "off" : "on", "loop");
}

void UIAutoDifficultySetting::WriteTexts() {
    SetSceneTextKey(this, kQuestionWindowLayer, kQuestionMessage, kQuestionMessageKey);
    for (const char* text : kQuestionButtonTexts) {
        SetSceneTextKey(this, kQuestionYesCast, text, "window_YES");
        SetSceneTextKey(this, kQuestionNoCast, text, "window_NO");
    }
}

void UIAutoDifficultySetting::SetListening(bool on) {
    listening_ = on;
    layers::SetInputEnabled(input_, on);
}

// A missing layer counts as having reached every animation: a window without its layout
// still answers.
bool UIAutoDifficultySetting::EveryLayerAt(const char* animation) const {
    for (const rk::ui::LayerController* layer : layers_) {
        if (layer != nullptr && !layers::IsCurrent(layer, animation)) return false;
    }
    return true;
}

void UIAutoDifficultySetting::Enter(State state) {
    state_ = state;
    switch (state) {
        case State::kOpening:
            for (rk::ui::LayerController* layer : layers_) {
                layers::SetVisible(layer, true);
                layers::PlaySequence(layer, "in", "loop");
            }
            break;
        case State::kActive: layers::SetColliderEnabled(collider_, true); break;
        case State::kPressed:
            layers::PlaySequence(layers_[ChosenLayer()], "press", "loop");
            PlayMenuCue(sounds_, kCueDecide);
            break;
        case State::kClosing:
            for (rk::ui::LayerController* layer : layers_) layers::Play(layer, "out");
            break;
        case State::kClosed: closed_ = 1; break;
        default: break;
    }
}

void UIAutoDifficultySetting::Exit(State state) {
    if (state == State::kActive) layers::SetColliderEnabled(collider_, false);
}

void UIAutoDifficultySetting::Step() {
    switch (state_) {
        case State::kWait:
            if (openRequest_ == 0) return;
            SetListening(true);
            WriteTexts();
            Enter(State::kOpening);
            return;
        case State::kOpening:
            if (EveryLayerAt("loop")) Enter(State::kActive);
            return;
        case State::kActive:
            if (decided_ != 0) {
                Exit(State::kActive);
                Enter(State::kPressed);
            } else if (cancelled_ != 0) {
                openRequest_ = 0;
                Exit(State::kActive);
                Enter(State::kClosing);
            }
            return;
        case State::kPressed: {
            rk::ui::LayerController* chosen = layers_[ChosenLayer()];
            if (chosen != nullptr && !layers::IsCurrent(chosen, "loop")) return;
            SetListening(false);
            openRequest_ = 0;
            Enter(State::kClosing);
            return;
        }
        case State::kClosing:
            if (!layers::IsEnded(layers_[kWindow])) return;
            SetListening(false);
            for (rk::ui::LayerController* layer : layers_) layers::SetVisible(layer, false);
            Enter(State::kClosed);
            return;
        default: return;
    }
}

}  // namespace app::ui
