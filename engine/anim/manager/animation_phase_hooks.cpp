#include "engine/anim/manager/animation_phase_hooks.h"

#include "engine/anim/manager/animation_manager.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"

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

void AnimationPhaseHooks::AfterPhase0(const game::GameGroupContext& context) {
    (void)context;
    (void)GetService();
}

void AnimationPhaseHooks::AfterPhase1(const game::GameGroupContext& context) {
    (void)context;
    (void)GetService();
}

void AnimationPhaseHooks::OnServiceAdded(game::GameService* service) {
    const game::GameServiceClass* record = service != nullptr ? service->GetClassRecord() : nullptr;
    if (record != nullptr && record->IsA(AnimationManager::GetStaticClass())) {
        service_ = static_cast<AnimationManager*>(service);
    }
}

void AnimationPhaseHooks::OnServiceRemoved(game::GameService* service) {
    if (service != nullptr && service == service_) {
        service_ = nullptr;
    }
}

void AnimationPhaseHooks::OnGameManagerDestroyed(game::GameManager* manager) {
    if (manager == manager_) {
        manager_ = nullptr;
        service_ = nullptr;
    }
}

}  // namespace rk::anim
