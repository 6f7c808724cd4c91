#include "src/ui/popup/two_button_popup.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/outgameobject/entry_pointer.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr uint32_t kFirst = 0;
constexpr uint32_t kSecond = 1;
constexpr uint16_t kWindowId = 0;
constexpr uint16_t kFirstButtonId = 1;
constexpr uint16_t kSecondButtonId = 2;

constexpr const char* kDefaultActions[] = {"UICursorUp", "UICursorDown", "UICursorLeft", "UICursorRight",
                                           "UIDecide",   "UICancel",     "UIPageUp",     "UIPageDown"};
constexpr uint32_t kDefaultActionCount = sizeof(kDefaultActions) / sizeof(kDefaultActions[0]);
constexpr const char* kHelpElement = "sysf_popup_help";
constexpr const char* kButtonTextElements[] = {"sysf_popup_deco", "sysf_popup_base"};

bool Has(uint32_t bits, uint32_t slot) { return (bits & (1u << slot)) != 0; }


}  // namespace

TwoButtonPopup::TwoButtonPopup(qel::fnd::IAllocator* allocator, const Look& look)
    : rk::game::GameObject(allocator), look_(look) {
    SetLayer(kLayer);
    // Without its own update phase the game never steps the pop-up: it would wait closed for
    // ever, and its owner with it.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

void TwoButtonPopup::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    BuildLayout();
    input_ = layers::MakeInput(this, kDefaultActions, kDefaultActionCount, false);
    collider_ = layers::MakeCollider(this);
    layers::AddCastShape(collider_, window_, look_.backdropCast, kShapeBackdrop);
    layers::AddCastShape(collider_, window_, "popup_window", kShapeWindow);
    layers::AddCastShape(collider_, buttons_[kFirst], look_.buttonShadowCast, kShapeFirstButton);
    layers::AddCastShape(collider_, buttons_[kSecond], look_.buttonShadowCast, kShapeSecondButton);
    Reopen();
}

void TwoButtonPopup::OnRemovedFromGame(rk::game::GameManager* manager) {
    window_ = nullptr;
    buttons_ = {};
    rk::game::GameObject::OnRemovedFromGame(manager);
}

void TwoButtonPopup::BuildLayout() {
    sprite_ = layers::MakeSprite(this, look_.project, look_.drawPriority);
    window_ = layers::MakeLayer(sprite_, look_.scene, look_.windowLayer, kWindowId, true);
    buttons_[kFirst] = layers::MakeLayer(sprite_, look_.scene, look_.buttonLayers[kFirst], kFirstButtonId, true);
    if (look_.duplicateSecond) {
        buttons_[kSecond] = sprite_ != nullptr && buttons_[kFirst] != nullptr
                                ? sprite_->DuplicateLayerOf(buttons_[kFirst], kSecondButtonId)
                                : nullptr;
        if (buttons_[kSecond] != nullptr && buttons_[kSecond]->GetLayer() != nullptr) {
            buttons_[kSecond]->GetLayer()->SetName(look_.buttonLayers[kSecond]);
        }
    } else {
        buttons_[kSecond] = layers::MakeLayer(sprite_, look_.scene, look_.buttonLayers[kSecond], kSecondButtonId, true);
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
}

void TwoButtonPopup::PlaceButtons() {
    if (window_ == nullptr) return;
    for (uint32_t i = 0; i < kButtonCount; ++i) {
        rk::ui::LayerController::Vector3 position{};
        if (look_.followCasts[i] == nullptr || buttons_[i] == nullptr) continue;
        if (window_->GetCastWorldPosition(look_.followCasts[i], &position)) buttons_[i]->SetLayerPosition(position);
    }
}

void TwoButtonPopup::Reopen() {
    flags_ = kFlagOpenRequest;
    PlaceButtons();
    ApplySetup();
}

void TwoButtonPopup::SetButtonTexts(const char* first, const char* second) {
    const char* groups[] = {look_.buttonLayers[kFirst], look_.buttonLayers[kSecond]};
    const char* keys[] = {first, second};
    for (uint32_t i = 0; i < kButtonCount; ++i) {
        if (keys[i] == nullptr || composition_ == nullptr) continue;
        for (const char* element : kButtonTextElements) {
            layers::SetTextIn(composition_, groups[i], element, keys[i]);
        }
    }
}

void TwoButtonPopup::SetHelpText(const char* key) { layers::SetText(composition_, kHelpElement, key); }

void TwoButtonPopup::SetSelection(uint32_t index) {
    selection_ = index < kButtonCount ? index : kFirst;
    for (uint32_t i = 0; i < kButtonCount; ++i) layers::Play(buttons_[i], i == selection_ ? "on" : "off");
}

void TwoButtonPopup::MoveSelection(int32_t step) {
    const int32_t next = static_cast<int32_t>(selection_) + step;
    SetSelection(next < 0 ? kSecond : next >= static_cast<int32_t>(kButtonCount) ? kFirst : static_cast<uint32_t>(next));
}

void TwoButtonPopup::Decide() {
    PlayMenuCue(sounds_, kCueDecide);
    flags_ |= kFlagAnswered | kFlagCloseRequest;
}

void TwoButtonPopup::Cancel() {
    PlayMenuCue(sounds_, kCueCancel);
    flags_ |= kFlagCloseRequest;
}

void TwoButtonPopup::ClickButton(uint32_t index) {
    HandlePointer(rk::ui::UIPointerMessage::kEntered, kShapeFirstButton + index);
    Decide();
}

void TwoButtonPopup::HandleInput(uint32_t pressedSlots) {
    if (Has(pressedSlots, kSlotLeft)) {
        PlayMenuCue(sounds_, kCueCursor);
        MoveSelection(-1);
    }
    if (Has(pressedSlots, kSlotRight)) {
        PlayMenuCue(sounds_, kCueCursor);
        MoveSelection(1);
    }
    if (Has(pressedSlots, kSlotDecide)) Decide();
    if (Has(pressedSlots, kSlotCancel)) Cancel();
}

void TwoButtonPopup::HandlePointer(uint32_t messageId, uint32_t shapeId) {
    if (phase_ != Phase::kOpen) return;
    constexpr EntryPointer kButtonPointer{kButtonCount, kShapeFirstButton, kShapeBackdrop};
    const EntryPointer::Step step = kButtonPointer.Read(messageId, shapeId, selection_);
    switch (step.action) {
        case EntryPointer::kFocus:
            PlayMenuCue(sounds_, kCueCursor);
            MoveSelection(step.entry == kFirst ? -1 : 1);
            return;
        case EntryPointer::kDecide: ClickButton(step.entry); return;
        case EntryPointer::kCancel: Cancel(); return;
        case EntryPointer::kNothing: return;
    }
}

bool TwoButtonPopup::DispatchMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (!ReadPointerShape(message, &shape)) return rk::game::GameObject::DispatchMessage(message);
    HandlePointer(message.GetId(), shape);
    return true;
}

void TwoButtonPopup::PlayButtons(const char* selected, const char* other) {
    for (uint32_t i = 0; i < kButtonCount; ++i) layers::Play(buttons_[i], i == selection_ ? selected : other);
}

void TwoButtonPopup::Enter(Phase phase) {
    phase_ = phase;
    switch (phase) {
        case Phase::kOpening:
            layers::Play(window_, "in");
            PlayButtons("in_on", "in_off");
            break;
        case Phase::kOpen:
            layers::SetInputEnabled(input_, true);
            layers::SetColliderEnabled(collider_, true);
            break;
        case Phase::kClosing:
            layers::Play(window_, "out");
            PlayButtons("out_on", "out_off");
            break;
        default:
            break;
    }
}

void TwoButtonPopup::Exit(Phase phase) {
    if (phase != Phase::kOpen) return;
    layers::SetInputEnabled(input_, false);
    layers::SetColliderEnabled(collider_, false);
}

void TwoButtonPopup::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    switch (phase_) {
        case Phase::kClosed:
            if ((flags_ & kFlagOpenRequest) == 0) return;
            flags_ &= static_cast<uint8_t>(~kFlagOpenRequest);
            Enter(Phase::kOpening);
            return;
        case Phase::kOpening:
            if (layers::IsEnded(window_)) Enter(Phase::kOpen);
            return;
        case Phase::kOpen:
            HandleInput(layers::PressedSlots(input_));
            if ((flags_ & kFlagCloseRequest) == 0) return;
            Exit(Phase::kOpen);
            Enter(Phase::kClosing);
            return;
        case Phase::kClosing:
            if (!layers::IsEnded(window_)) return;
            flags_ |= kFlagClosed;
            phase_ = Phase::kClosed;
            return;
    }
}

}  // namespace app::ui
