#include "engine/anim/manager/animation_manager.h"

#include <algorithm>

#include "engine/anim/pose/pose_job_dispatcher.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/go_component.h"

namespace rk::anim {

namespace {

game::GameService* MakeAnimationManager(qel::fnd::IAllocator* allocator) {
    return new (allocator) AnimationManager(allocator);
}

const game::GameServiceClass kAnimationManagerClass{"AnimationManager", &MakeAnimationManager};

bool IsLayer(int32_t layer) { return layer >= 0 && layer < AnimationManager::kLayerCount; }

// Takes out the first match and keeps the order of the rest.
bool Unlink(std::vector<game::GOComponent*>* list, game::GOComponent* component) {
    const auto found = std::find(list->begin(), list->end(), component);
    if (found == list->end()) return false;
    list->erase(found);
    return true;
}

}  // namespace

const game::ClassNode AnimationManager::kClassNode{&game::GameService::kClassNode};

const game::GameServiceClass* AnimationManager::GetStaticClass() { return &kAnimationManagerClass; }

AnimationManager::AnimationManager(qel::fnd::IAllocator* allocator) : game::GameService(allocator) {}

AnimationManager::~AnimationManager() {
    ReleaseDispatchers();
    gated_.clear();
    for (auto group = groups_.rbegin(); group != groups_.rend(); ++group) {
        for (game::GOComponent* component : group->animations) component->Release();
        group->animations.clear();
        group->ik.clear();
    }
}

const void* AnimationManager::GetClass() const { return &kClassNode; }

void AnimationManager::ReleaseDispatchers() {
    if (sampleBlend_ != nullptr) sampleBlend_->Release();
    if (calcPose_ != nullptr) calcPose_->Release();
    sampleBlend_ = nullptr;
    calcPose_ = nullptr;
}

void AnimationManager::OnAddedToGame() {
    qel::fnd::IAllocator* allocator = GetAllocator() != nullptr ? GetAllocator() : fnd::GetGlobalAllocator();
    ReleaseDispatchers();
    sampleBlend_ = CreateSampleBlendDispatcher(allocator);
    calcPose_ = CreateCalcPoseDispatcher(allocator);
    if (GetManager() != nullptr) GetManager()->AddGameStepListener(this);
}

void AnimationManager::OnRemovedFromGame() {
    if (GetManager() != nullptr) GetManager()->RemoveGameStepListener(this);
}

void AnimationManager::AddAnimation(game::GOComponent* component, int32_t layer) {
    if (!IsLayer(layer)) return;
    component->AddRef();
    groups_[layer].animations.push_back(component);
}

void AnimationManager::RemoveAnimation(game::GOComponent* component, int32_t layer) {
    if (IsLayer(layer) && Unlink(&groups_[layer].animations, component)) component->Release();
}

void AnimationManager::AddIk(game::GOComponent* component, int32_t layer) {
    if (IsLayer(layer)) groups_[layer].ik.push_back(component);
}

void AnimationManager::RemoveIk(game::GOComponent* component, int32_t layer) {
    if (IsLayer(layer)) Unlink(&groups_[layer].ik, component);
}

void AnimationManager::AddGated(game::GOComponent* component) { gated_.push_back(component); }

void AnimationManager::RemoveGated(game::GOComponent* component) { Unlink(&gated_, component); }

bool AnimationManager::ShouldUpdate(game::GOComponent* component, const Transform& world, uint8_t subMode) const {
    if (visibilityHook_ == nullptr) return true;
    const bool visible = visibilityHook_->IsVisible(world);
    if (visible && subMode == 1 && updateFilter_ != nullptr) return updateFilter_->ShouldUpdate(component, visibilityHook_);
    return visible;
}

int32_t AnimationManager::GetAnimationCount(int32_t layer) const {
    return IsLayer(layer) ? static_cast<int32_t>(groups_[layer].animations.size()) : 0;
}

int32_t AnimationManager::GetIkCount(int32_t layer) const {
    return IsLayer(layer) ? static_cast<int32_t>(groups_[layer].ik.size()) : 0;
}

}  // namespace rk::anim
