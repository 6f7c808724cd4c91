#include "engine/ui/element/ui_button_animator.h"

#include "engine/framework/game/game_object.h"
#include "engine/ui/element/button_sequence_messenger.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/ui_element.h"
#include "engine/ui/sprite/layer_controller.h"

namespace rk::ui {

UIButtonAnimator::UIButtonAnimator(qel::fnd::IAllocator* allocator, UIElement* button, UICollisionWorld* world)
    : ReferencedObject(allocator), button_(button), world_(world) {}

UIButtonAnimator::~UIButtonAnimator() {
    if (shape_ != nullptr && collider_ != nullptr) collider_->RemoveShape(shape_);
    if (listener_ != nullptr) listener_->Release();
}

void UIButtonAnimator::Setup(const UIButtonAnimatorDesc& desc) {
    controller_ = desc.controller;
    if (desc.listener != nullptr) desc.listener->AddRef();
    if (listener_ != nullptr) listener_->Release();
    listener_ = desc.listener;
    if (desc.shapeCast != nullptr && desc.collider != nullptr) {
        collider_ = desc.collider;
        shape_ = collider_->AddCastQuadShape(0, desc.shapeCast);
        if (shape_ != nullptr) shape_->SetKindId(desc.kindId);
    }
    for (size_t s = 0; s < sequences_.size(); ++s) {
        sequences_[s].clear();
        for (const char* name : desc.names[s]) {
            if (name != nullptr) sequences_[s].emplace_back(name);
        }
    }
}

void UIButtonAnimator::SetShapeEnabled(bool enabled) {
    if (shape_ != nullptr) shape_->SetEnabled(enabled);
}

void UIButtonAnimator::Start(UIButtonSequence sequence) {
    const auto number = static_cast<uint32_t>(sequence);
    if (controller_ != nullptr) {
        controller_->ClearQueue();
        for (const std::string& name : sequences_[number]) controller_->QueueAnimation(name);
        controller_->PlayQueue();
    }
    if (listener_ != nullptr) listener_->OnSequence(number);
    current_ = number;
}

void UIButtonAnimator::Appear() {
    if (controller_ != nullptr) controller_->SetVisible(true);
    SetShapeEnabled(true);
    Start(UIButtonSequence::kAppear);
    state_ = kPlaying;
    highlighted_ = false;
}

void UIButtonAnimator::Disappear() {
    if (state_ == kGone) return;
    SetShapeEnabled(false);
    Start(UIButtonSequence::kDisappear);
    state_ = kGone;
}

void UIButtonAnimator::Highlight() {
    if (highlighted_) return;
    SetShapeEnabled(true);
    Start(UIButtonSequence::kHighlight);
    state_ = kPlaying;
    highlighted_ = true;
}

void UIButtonAnimator::Unhighlight() {
    if (!highlighted_) return;
    SetShapeEnabled(true);
    Start(UIButtonSequence::kUnhighlight);
    state_ = kPlaying;
    highlighted_ = false;
}

void UIButtonAnimator::Press() {
    if (state_ == kDecided || (world_ != nullptr && !world_->IsUnlocked())) return;
    PlaySequence(UIButtonSequence::kPress);
    state_ = kDecided;
}

void UIButtonAnimator::PlaySequence(UIButtonSequence sequence) {
    SetShapeEnabled(sequence != UIButtonSequence::kDisappear);
    if (sequence == UIButtonSequence::kPress && world_ != nullptr) lock_ = world_->Lock();
    Start(sequence);
    state_ = kPlaying;
}

void UIButtonAnimator::Update() {
    if (state_ == kIdle || controller_ == nullptr || !controller_->IsAnimationSettled()) return;
    if (current_ != kNoSequence) {
        lock_.reset();
        if (rk::game::GameObject* object = button_ != nullptr ? button_->GetGameObject() : nullptr) {
            UIButtonSequenceMessage message(this, current_);
            object->PostMessageToSelf(message);
        }
        if (state_ == kDecided) highlighted_ = false;
        current_ = kNoSequence;
    }
    state_ = kIdle;
}

bool UIButtonAnimator::OnMessage(const rk::fnd::Message& message) {
    if (shape_ == nullptr) return false;
    const uint32_t id = message.GetId();
    if (id < UIPointerMessage::kPressed || id > UIPointerMessage::kLeft) return false;
    if (!static_cast<const UIPointerMessage&>(message).IsFor(shape_)) return false;
    if (id == UIPointerMessage::kPressed || id == UIPointerMessage::kEntered) {
        Highlight();
        return true;
    }
    if (id == UIPointerMessage::kTapped) {
        Press();
        return true;
    }
    return false;
}

}  // namespace rk::ui
