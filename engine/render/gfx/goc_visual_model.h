#pragma once
#include <cstdint>

#include "engine/core/transform/transform.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"

namespace rk::anim {
class ResSkeletonPxd;
class SkeletonPose;
}  // namespace rk::anim

namespace rk::gfx {

// The model display component as animation sees it: its skeleton, its world transform and
// the pose it takes its bone transforms from. It keeps the pose and counts the skinning
// updates; drawing the model is not done here.
class GOCVisualModel : public game::GOComponent {
public:
    static inline const game::ClassNode kClassNode{&game::GOComponent::kClassNode};
    static inline const game::GOComponentFamily kFamily{"GOCVisualModel"};

    static GOComponent* Create(qel::fnd::IAllocator* allocator) { return new (allocator) GOCVisualModel(allocator); }
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass() {
        static const game::GOComponentClass record("GOCVisualModel", &kClassNode, nullptr, &kFamily,
                                                   sizeof(GOCVisualModel), &Create, 16, nullptr);
        return &record;
    }

    explicit GOCVisualModel(qel::fnd::IAllocator* allocator) : game::GOComponent(allocator) {
        SetClassRecord(GetStaticClass());
    }
    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }

    void SetSkeleton(anim::ResSkeletonPxd* skeleton) { skeleton_ = skeleton; }
    [[nodiscard]] anim::ResSkeletonPxd* GetSkeleton() const { return skeleton_; }
    [[nodiscard]] const math::Transform* GetWorldTransform() const { return &world_; }
    void SetWorldTransform(const math::Transform& world) { world_ = world; }

    void SetAnimationPose(anim::SkeletonPose* pose) { pose_ = pose; }
    void ClearAnimationPose() { pose_ = nullptr; }
    [[nodiscard]] anim::SkeletonPose* GetAnimationPose() const { return pose_; }
    void UpdateSkinningMatrices() { ++skinningUpdates_; }
    [[nodiscard]] uint32_t GetSkinningUpdateCount() const { return skinningUpdates_; }

private:
    anim::ResSkeletonPxd* skeleton_ = nullptr;
    math::Transform world_ = math::Transform::Identity();
    anim::SkeletonPose* pose_ = nullptr;
    uint32_t skinningUpdates_ = 0;
};

}  // namespace rk::gfx
