#include "engine/ui/element/ui_button_element.h"

#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/go_component.h"
#include "engine/ui/element/button_sequence_messenger.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/ui_state_animation.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"

namespace rk::ui {
namespace {

const char* StateName(const Orvanite::Layer* layer, UIVisualState state) {
    return layer != nullptr ? GetStateAnimationName(*layer, state) : nullptr;
}

}  // namespace

UIButtonElement::UIButtonElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner)
    : UIElement(allocator, cast, owner) {
    SetTypeName(kTypeName);
    auto* world = owner != nullptr ? static_cast<UICollisionWorld*>(owner->GetService(UICollisionWorld::GetStaticClass())) : nullptr;
    animator_ = new (allocator) UIButtonAnimator(allocator, this, world);
    animator_->AddRef();
    GOCSprite* sprite = GetSprite();
    controller_ = sprite != nullptr ? sprite->GetOrCreateControllerAuto(GetLayer()) : nullptr;
    if (controller_ != nullptr) controller_->AddRef();
    const Orvanite::Layer* layer = GetLayer();
    const char* idle = StateName(layer, UIVisualState::kIdleLoop);
    const char* pressLoop = StateName(layer, UIVisualState::kPressLoop);
    UIButtonAnimatorDesc desc;
    desc.controller = controller_;
    desc.names = {{
        {StateName(layer, UIVisualState::kAppear), idle},
        {StateName(layer, UIVisualState::kDisappear), nullptr},
        {StateName(layer, UIVisualState::kHighlightIn), StateName(layer, UIVisualState::kHighlightLoop)},
        {StateName(layer, UIVisualState::kHighlightOut), idle},
        {StateName(layer, UIVisualState::kPress), pressLoop != nullptr ? pressLoop : idle},
    }};
    messenger_ = new (allocator) ButtonSequenceMessenger(allocator, rk::game::GameObjectHandle(GetGameObject()));
    messenger_->AddRef();
    desc.listener = messenger_;
    animator_->Setup(desc);
}

UIButtonElement::~UIButtonElement() {
    animator_->Release();
    messenger_->Release();
    if (controller_ != nullptr) controller_->Release();
}

void UIButtonElement::OnSequenceStarted(uint32_t sequence) {
    switch (static_cast<UIButtonSequence>(sequence)) {
        case UIButtonSequence::kHighlight:
            if (onFocusGained) onFocusGained(*this);
            break;
        case UIButtonSequence::kUnhighlight:
            if (onFocusLost) onFocusLost(*this);
            break;
        case UIButtonSequence::kPress:
            if (onPressed) onPressed(*this);
            break;
        default:
            break;
    }
}

void UIButtonElement::Update(float /*deltaTime*/) { animator_->Update(); }

void UIButtonElement::Start() { animator_->Appear(); }

void UIButtonElement::Stop() { animator_->Disappear(); }

void UIButtonElement::Select() { animator_->Highlight(); }

void UIButtonElement::Deselect() { animator_->Unhighlight(); }

void UIButtonElement::Press() { animator_->Press(); }

bool UIButtonElement::OnMessage(rk::fnd::Message& message) {
    if (message.GetId() == UIPointerMessage::kTapped && static_cast<const UIPointerMessage&>(message).IsFor(GetHitShape())) {
        Press();
        return true;
    }
    if (message.GetId() == UIButtonSequenceMessage::kId) {
        const auto& settled = static_cast<const UIButtonSequenceMessage&>(message);
        // The messenger tells of a sequence starting, the animator of one that has settled.
        if (settled.GetSource() == messenger_) {
            OnSequenceStarted(settled.GetSequence());
            return true;
        }
        if (settled.GetSource() != animator_) return false;
        UIElementEvent event{kEventState, nullptr, this, settled.GetSequence()};
        NotifyListeners(event);
        if (settled.GetSequence() == static_cast<uint32_t>(UIButtonSequence::kPress) && onPressSettled) onPressSettled(*this);
        return true;
    }
    return false;
}

void UIButtonElement::OnInput(UIElementInput& input) {
    if (input.action != UIElementInput::kActionDecide || (input.flags & UIElementInput::kFlagPressed) == 0) return;
    Press();
    input.handled = true;
}

bool UIButtonElement::IsReady() const { return animator_->GetState() != UIButtonAnimator::kDecided; }

void UIButtonElement::FireFirstDelegate() {
    UIElement::FireFirstDelegate();
    if (controller_ == nullptr) return;
    const char* name = StateName(GetLayer(), IsEnabled() ? UIVisualState::kIdleLoop : UIVisualState::kInactive);
    if (name != nullptr) controller_->PlayAnimation(name);
}

}  // namespace rk::ui
