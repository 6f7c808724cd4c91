#include "engine/anim/animation_phase_hooks.h"

#include "engine/framework/game/game_manager.h"

namespace rk::anim {

AnimationPhaseHooks::AnimationPhaseHooks(qel::fnd::IAllocator* allocator,
                                         game::GameManager* manager)
    : game::GameStepPhaseHooks(allocator), manager_(manager) {
    if (manager_ != nullptr) {
        manager_->AddGameManagerListener(this);
    }
}

AnimationPhaseHooks::~AnimationPhaseHooks() {
    if (manager_ != nullptr) {
        manager_->RemoveGameManagerListener(this);
    }
}

void AnimationPhaseHooks::OnGameManagerDestroyed(game::GameManager* manager) {
    if (manager == manager_) {
        manager_ = nullptr;
    }
}

}  // namespace rk::anim
