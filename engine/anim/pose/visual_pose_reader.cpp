#include "engine/anim/pose/visual_pose_reader.h"

#include "engine/anim/pose/skeleton_bone_map.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "engine/render/vadrel/skeleton_interface.h"

namespace rk::anim {
namespace {

const VisualPoseReader kVisualPoseReader{};

bool VisualPoseHasBone(const SkeletonPose& pose, uint16_t bone) { return bone < pose.GetBoneCount(); }

}  // namespace

const VisualPoseReader& VisualPoseReader::Get() { return kVisualPoseReader; }

fnd::ReferencedObject* VisualPoseReader::MakeNodeMap(qel::fnd::IAllocator* allocator, SkeletonPose& pose,
                                                     const vadrel::SkeletonInterface& model) const {
    const ResSkeletonPxd* skeleton = pose.GetSkeleton();
    return skeleton != nullptr ? SkeletonBoneMap::Create(allocator, *skeleton, model) : nullptr;
}

uint16_t VisualPoseReader::BoneOfNode(const fnd::ReferencedObject& map, uint32_t node) const {
    const auto& bones = static_cast<const SkeletonBoneMap&>(map);
    return node < bones.GetModelBoneCount() ? bones.ModelToAnimation(static_cast<int32_t>(node)) : kNoBone;
}

math::Transform VisualPoseReader::GetModelTransform(SkeletonPose& pose, uint16_t bone) const {
    return VisualPoseHasBone(pose, bone) ? pose.GetModelTransform(bone) : math::Transform::Identity();
}

math::Transform VisualPoseReader::GetLocalTransform(SkeletonPose& pose, uint16_t bone) const {
    return VisualPoseHasBone(pose, bone) ? pose.GetLocalTransform(bone) : math::Transform::Identity();
}

}  // namespace rk::anim
