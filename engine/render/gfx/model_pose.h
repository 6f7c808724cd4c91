#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/transform/transform.h"

namespace rk::gfx {

// The node hierarchy a pose is kept for: node count, each node's bind matrix (inverse bind
// form, row vectors) and parent. Parents come before their children.
class ModelPoseSkeleton : public fnd::ReferencedObject {
public:
    static constexpr uint32_t kNoParent = 0xFFFFFFFFu;

    [[nodiscard]] virtual uint32_t GetNodeCount() const = 0;
    [[nodiscard]] virtual const qel::math::Matrix44* GetBindMatrices() const = 0;
    [[nodiscard]] virtual uint32_t GetParentIndex(uint32_t node) const = 0;
};

// A pose of a model's nodes, as game code and the skinning see it: local transforms
// (relative to the parent) and model-space transforms. Both the visual model's own pose and
// the animation system's offer it.
class PoseInterface {
public:
    virtual ~PoseInterface() = default;
    virtual void SetLocalTransform(uint32_t node, const math::Transform& transform) = 0;
    virtual void SetModelTransform(uint32_t node, const math::Transform& transform) = 0;
    virtual void GetLocalTransform(math::Transform* out, uint32_t node) = 0;
    virtual void GetModelTransform(math::Transform* out, uint32_t node) = 0;
    virtual void ResetToBindPose() = 0;
};

// The inverse of a transform: the rotation's conjugate over its squared length (zero for a
// rotation too short), per-axis reciprocal scales (1 for a scale too small), and the
// negated position turned back by the inverse rotation.
[[nodiscard]] math::Transform InverseModelTransform(const math::Transform& t);
// The transform seen from its parent's model-space transform.
[[nodiscard]] math::Transform LocalFromModel(const math::Transform& parentModel, const math::Transform& model);
// parent ∘ child: the child's position turned by the parent's rotation (not scaled) and
// moved by the parent's position; rotations multiplied parent first; scales per axis.
[[nodiscard]] math::Transform ComposeModelTransform(const math::Transform& parent, const math::Transform& child);

// A pose for the nodes of one model, each node's local and model-space transform kept
// lazily from the other: setting one side marks what the other side must derive, and
// reading derives only what is stale. Callers pass node indices below the node count.
class ModelPose final : public fnd::ReferencedObject, public PoseInterface {
public:
    // Holds the skeleton and sizes the pose to its nodes (identity transforms); the owner
    // calls ResetToBindPose at once.
    ModelPose(qel::fnd::IAllocator* allocator, ModelPoseSkeleton* skeleton);
    ~ModelPose() override;

    void SetLocalTransform(uint32_t node, const math::Transform& transform) override;
    void SetModelTransform(uint32_t node, const math::Transform& transform) override;
    void GetLocalTransform(math::Transform* out, uint32_t node) override;
    void GetModelTransform(math::Transform* out, uint32_t node) override;
    void ResetToBindPose() override;

    // Every model-space transform, brought up to date.
    [[nodiscard]] const std::vector<math::Transform>& GetModelTransforms();
    [[nodiscard]] uint32_t GetNodeCount() const { return static_cast<uint32_t>(flags_.size()); }

private:
    static constexpr uint32_t kModelAuthoritative = 0x1;
    static constexpr uint32_t kLocalAuthoritative = 0x2;
    static constexpr uint32_t kMarkedBelow = 0x4;
    static constexpr uint32_t kMarkedAbove = 0x8;

    const math::Transform& Local(uint32_t node);
    const math::Transform& Model(uint32_t node);
    [[nodiscard]] uint32_t Parent(uint32_t node) const { return skeleton_->GetParentIndex(node); }

    ModelPoseSkeleton* skeleton_;  // counted
    std::vector<math::Transform> locals_;
    std::vector<math::Transform> models_;
    std::vector<uint32_t> flags_;
    uint8_t localsCurrent_ = 0;
    uint8_t modelsCurrent_ = 0;
};

}  // namespace rk::gfx
