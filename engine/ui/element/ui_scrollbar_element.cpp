#include "engine/ui/element/ui_scrollbar_element.h"

#include <algorithm>

#include "engine/ui/element/ui_state_animation.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"

namespace rk::ui {

UIScrollbarElement::UIScrollbarElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner)
    : UIElement(allocator, cast, owner) {
    GOCSprite* sprite = GetSprite();
    controller_ = sprite != nullptr ? sprite->GetOrCreateControllerAuto(GetLayer()) : nullptr;
    if (controller_ == nullptr) return;
    controller_->AddRef();
    if (const Orvanite::Layer* layer = GetLayer()) {
        for (const UIVisualState state : {UIVisualState::kAppear, UIVisualState::kIdleLoop}) {
            if (const char* name = GetStateAnimationName(*layer, state)) controller_->QueueAnimation(name);
        }
    }
    controller_->PlayQueue();
    controller_->ApplyAnimationAtRatio(kSizeAnimation, size_);
    PosePosition();
}

UIScrollbarElement::~UIScrollbarElement() {
    if (controller_ != nullptr) controller_->Release();
}

void UIScrollbarElement::PosePosition() {
    if (controller_ != nullptr) controller_->ApplyAnimationAtRatio(kPositionAnimation, (1.0f - size_) * position_);
}

void UIScrollbarElement::SetThumbPosition(float position) {
    position_ = std::clamp(position, 0.0f, 1.0f);
    PosePosition();
}

void UIScrollbarElement::SetThumbSize(float size) {
    size_ = std::clamp(size, kMinThumbSize, 1.0f);
    if (controller_ != nullptr) controller_->ApplyAnimationAtRatio(kSizeAnimation, size_);
    PosePosition();
}

void UIScrollbarElement::SetVisible(bool visible) {
    if (controller_ != nullptr) controller_->SetVisible(visible);
}

}  // namespace rk::ui
