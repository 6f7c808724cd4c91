#include "engine/devtools/anim/animation_viewer_context.h"

#include <algorithm>

#include "engine/anim/component/goc_animation_single.h"
#include "engine/framework/game/game_object.h"

namespace rk::anim {

AnimationViewerContext::~AnimationViewerContext() {
    for (game::GameObject* object : watched_) object->RemoveDebugListener(this);
}

void AnimationViewerContext::Watch(game::GameObject* object) {
    if (object == nullptr || std::find(watched_.begin(), watched_.end(), object) != watched_.end()) return;
    for (game::GOComponent* component : object->GetComponentList()) OnComponentAdded(object, component);
    object->AddDebugListener(this);
    watched_.push_back(object);
}

void AnimationViewerContext::Unwatch(game::GameObject* object) {
    const auto found = std::find(watched_.begin(), watched_.end(), object);
    if (found == watched_.end()) return;
    object->RemoveDebugListener(this);
    watched_.erase(found);
    for (game::GOComponent* component : object->GetComponentList()) OnComponentRemoved(object, component);
}

void AnimationViewerContext::OnComponentAdded(game::GameObject* object, game::GOComponent* component) {
    (void)object;
    if (!GOCAnimationSingle::GetStaticClass()->Matches(component->GetClassRecord())) return;
    auto* animation = static_cast<GOCAnimationSingle*>(component);
    if (std::find(components_.begin(), components_.end(), animation) == components_.end()) {
        components_.push_back(animation);
    }
}

void AnimationViewerContext::OnComponentRemoved(game::GameObject* object, game::GOComponent* component) {
    (void)object;
    const auto found = std::find(components_.begin(), components_.end(), component);
    if (found == components_.end()) return;
    // The last entry takes the removed one's place.
    *found = components_.back();
    components_.pop_back();
}

void AnimationViewerContext::NotifyAll() {
    for (GOCAnimationSingle* component : components_) OnNotify(component);
}

}  // namespace rk::anim
