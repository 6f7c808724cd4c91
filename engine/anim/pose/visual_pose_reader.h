#pragma once
#include <cstdint>

#include "engine/render/gfx/animation_pose_reader.h"

namespace rk::anim {

// How a visual model reads the skeleton poses of this animation system: a model's nodes
// are paired with the pose skeleton's bones by name (a SkeletonBoneMap), and a bone's
// transforms are the pose's. Holds nothing: one constant reader serves every model.
class VisualPoseReader final : public gfx::AnimationPoseReader {
public:
    [[nodiscard]] static const VisualPoseReader& Get();

    [[nodiscard]] fnd::ReferencedObject* MakeNodeMap(qel::fnd::IAllocator* allocator, SkeletonPose& pose,
                                                     const vadrel::SkeletonInterface& model) const override;
    [[nodiscard]] uint16_t BoneOfNode(const fnd::ReferencedObject& map, uint32_t node) const override;
    // A bone the pose lacks answers the identity.
    [[nodiscard]] math::Transform GetModelTransform(SkeletonPose& pose, uint16_t bone) const override;
    [[nodiscard]] math::Transform GetLocalTransform(SkeletonPose& pose, uint16_t bone) const override;
};

}  // namespace rk::anim
