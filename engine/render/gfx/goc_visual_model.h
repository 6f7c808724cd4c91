#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/core/transform/transform.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"

namespace rk::anim {
class ResSkeletonPxd;
class SkeletonPose;
}  // namespace rk::anim

namespace rk::game {
class TransformFrame;
}

namespace rk::gfx {

// The model display component as animation and effects see it: its skeleton, its world
// transform, its placement under its parent frame, its named nodes and the pose it takes its
// bone transforms from. It keeps the pose and counts the skinning updates; drawing the model
// is not done here.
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

    // Spaces of a node's matrix: the world, or the model's own space.
    static constexpr uint32_t kWorldSpace = 0;
    static constexpr uint32_t kModelSpace = 1;

    // The frame the model hangs under and its placement there.
    void SetParentFrame(game::TransformFrame* frame) { parentFrame_ = frame; }
    [[nodiscard]] game::TransformFrame* GetParentFrame() const { return parentFrame_; }
    void SetLocalTransform(const math::Transform& local) { local_ = local; }
    [[nodiscard]] const math::Transform& GetLocalTransform() const { return local_; }

    // Named nodes (bones and markers) with their matrices in both spaces; answers the index.
    uint32_t AddNode(const char* name, const qel::math::Matrix44& world, const qel::math::Matrix44& model) {
        nodes_.push_back({name != nullptr ? name : "", world, model});
        return static_cast<uint32_t>(nodes_.size() - 1);
    }
    // -1 when no node has the name.
    [[nodiscard]] int32_t FindNode(const char* name) const {
        for (size_t i = 0; name != nullptr && i < nodes_.size(); ++i) {
            if (nodes_[i].name == name) return static_cast<int32_t>(i);
        }
        return -1;
    }
    // False for an index no node has.
    bool GetNodeMatrix(uint32_t index, uint32_t space, qel::math::Matrix44* out) const {
        if (index >= nodes_.size() || out == nullptr) return false;
        *out = space == kModelSpace ? nodes_[index].model : nodes_[index].world;
        return true;
    }

    void SetAnimationPose(anim::SkeletonPose* pose) { pose_ = pose; }
    void ClearAnimationPose() { pose_ = nullptr; }
    [[nodiscard]] anim::SkeletonPose* GetAnimationPose() const { return pose_; }
    void UpdateSkinningMatrices() { ++skinningUpdates_; }
    [[nodiscard]] uint32_t GetSkinningUpdateCount() const { return skinningUpdates_; }

    // Animation advanced by the background updater on a job thread: the visuals marked
    // first are advanced before the step's phases, the others after phase 0. Here the
    // advance is one skinning update.
    void SetBackgroundFirst(bool first) { backgroundFirst_ = first; }
    [[nodiscard]] bool IsBackgroundFirst() const { return backgroundFirst_; }
    void BackgroundUpdate(float deltaTime) {
        lastBackgroundDelta_ = deltaTime;
        UpdateSkinningMatrices();
    }
    [[nodiscard]] float GetLastBackgroundDelta() const { return lastBackgroundDelta_; }

private:
    struct Node {
        std::string name;
        qel::math::Matrix44 world;
        qel::math::Matrix44 model;
    };

    anim::ResSkeletonPxd* skeleton_ = nullptr;
    game::TransformFrame* parentFrame_ = nullptr;
    math::Transform local_ = math::Transform::Identity();
    std::vector<Node> nodes_;
    math::Transform world_ = math::Transform::Identity();
    anim::SkeletonPose* pose_ = nullptr;
    uint32_t skinningUpdates_ = 0;
    bool backgroundFirst_ = false;
    float lastBackgroundDelta_ = 0.0f;
};

}  // namespace rk::gfx
