#pragma once
#include <cstdint>

#include "engine/core/transform/transform.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {
class ReferencedObject;
}

namespace rk::anim {
class SkeletonPose;
}

namespace rk::vadrel {
class SkeletonInterface;
}

namespace rk::gfx {

// How a visual model reads a skeleton pose the animation system supplies: the animation
// system hands its reader over with the pose. A pose's bones are paired with a model's
// nodes through a node map the reader makes for each model the pose is attached to.
class AnimationPoseReader {
public:
    static constexpr uint16_t kNoBone = 0xFFFF;

    virtual ~AnimationPoseReader() = default;
    // The map from the model's nodes to the pose's bones (one reference for the caller), or
    // null when the pose has no skeleton to pair.
    [[nodiscard]] virtual fnd::ReferencedObject* MakeNodeMap(qel::fnd::IAllocator* allocator, anim::SkeletonPose& pose,
                                                             const vadrel::SkeletonInterface& model) const = 0;
    // The pose's bone of a node below the model's node count, or kNoBone.
    [[nodiscard]] virtual uint16_t BoneOfNode(const fnd::ReferencedObject& map, uint32_t node) const = 0;
    // The bone's model-space and its parent-relative transform; the bone is one BoneOfNode
    // answered for this pose.
    [[nodiscard]] virtual math::Transform GetModelTransform(anim::SkeletonPose& pose, uint16_t bone) const = 0;
    [[nodiscard]] virtual math::Transform GetLocalTransform(anim::SkeletonPose& pose, uint16_t bone) const = 0;
};

}  // namespace rk::gfx
