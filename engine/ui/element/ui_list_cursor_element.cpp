#include "engine/ui/element/ui_list_cursor_element.h"

#include <cmath>

#include "engine/ui/element/ui_state_animation.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"

namespace rk::ui {
namespace {

constexpr float kFramesPerSecond = 60.0f;

}  // namespace

UIListCursorElement::UIListCursorElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner,
                                         uint8_t key)
    : UIElement(allocator, cast, owner), key_(key) {
    SetTypeName(kTypeName);
    GOCSprite* sprite = GetSprite();
    controller_ = sprite != nullptr ? sprite->GetOrCreateControllerAuto(GetLayer()) : nullptr;
    if (controller_ != nullptr) controller_->AddRef();
    const Orvanite::Layer* layer = GetLayer();
    if (layer == nullptr) return;
    constexpr std::array kStates = {UIVisualState::kAppear,        UIVisualState::kIdleLoop,     UIVisualState::kHighlightIn,
                                    UIVisualState::kHighlightLoop, UIVisualState::kHighlightOut, UIVisualState::kPress};
    for (size_t role = 0; role < kRoleCount; ++role) names_[role] = GetStateAnimationName(*layer, kStates[role]);
    // A cursor without a highlight loop highlights with its idle loop.
    if (names_[kHighlightLoop] == nullptr) names_[kHighlightLoop] = names_[kIdle];
}

UIListCursorElement::~UIListCursorElement() {
    if (controller_ != nullptr) controller_->Release();
}

void UIListCursorElement::PlayTwo(Role first, Role second) {
    if (controller_ == nullptr) return;
    controller_->ClearQueue();
    for (const Role role : {first, second}) {
        if (names_[role] != nullptr) controller_->QueueAnimation(names_[role]);
    }
    controller_->PlayQueue();
}

void UIListCursorElement::PlayAppear() { PlayTwo(kAppear, kIdle); }

void UIListCursorElement::PlayUnhighlight() { PlayTwo(kHighlightOut, kIdle); }

void UIListCursorElement::PlayIdle() {
    if (controller_ != nullptr && names_[kIdle] != nullptr) controller_->PlayAnimation(names_[kIdle]);
}

void UIListCursorElement::PlayPress() { PlayTwo(kPress, kHighlightLoop); }

void UIListCursorElement::SetVisible(bool visible) {
    visible_ = visible;
    if (Orvanite::Cast* cast = GetCast()) cast->SetHidden(!visible);
    if (Orvanite::Layer* layer = GetLayer()) layer->SetHidden(!visible);
}

void UIListCursorElement::Hide() {
    SetVisible(false);
    item_ = -1;
}

void UIListCursorElement::SyncLoops(float seconds) {
    const Orvanite::Layer* layer = controller_ != nullptr ? controller_->GetLayer() : nullptr;
    if (layer == nullptr) return;
    for (const Role loop : {kIdle, kHighlightLoop}) {
        if (names_[loop] == nullptr || !controller_->IsCurrentAnimation(names_[loop])) continue;
        const float length = layer->GetAnimationDuration(names_[loop]);
        if (length > 0.0f) controller_->SetFrame(std::fmod(seconds, length) * kFramesPerSecond);
        return;
    }
}

}  // namespace rk::ui
