#include "engine/devtools/anim/skeleton_drawing.h"

#include <vector>

#include "engine/anim/pose/skeleton_pose.h"
#include "engine/anim/resource/res_skeleton_pxd.h"

namespace rk::anim {

namespace {

constexpr float kAxisLength = 0.05f;
constexpr float kShownOnce = 0.0f;

std::vector<Transform> WorldTransforms(SkeletonPose* pose, const Transform& world) {
    std::vector<Transform> bones(static_cast<size_t>(pose->GetBoneCount()), Transform::Identity());
    const std::vector<Transform>& model = pose->GetModelTransforms();
    for (size_t i = 0; i < bones.size() && i < model.size(); ++i) bones[i] = ComposeTransform(world, model[i]);
    return bones;
}

}  // namespace

void DrawBoneAxes(dbg::DebugDrawer* drawer, SkeletonPose* pose, const Transform& world,
                  const dbg::DebugDrawFilter& options) {
    if (drawer == nullptr || pose == nullptr) return;
    static constexpr struct {
        Vector4 axis;
        uint32_t color;
    } kAxes[] = {{{kAxisLength, 0, 0, 0}, dbg::DebugDrawer::kAxisXColor},
                 {{0, kAxisLength, 0, 0}, dbg::DebugDrawer::kAxisYColor},
                 {{0, 0, kAxisLength, 0}, dbg::DebugDrawer::kAxisZColor}};
    for (const Transform& bone : WorldTransforms(pose, world)) {
        for (const auto& axis : kAxes) {
            const Vector4 end = Add3(bone.position, qel::math::QuaternionRotateVector(bone.rotation, axis.axis));
            drawer->DrawLine(bone.position, end, axis.color, kShownOnce, options);
        }
    }
}

void DrawBoneNames(dbg::DebugDrawer* drawer, SkeletonPose* pose, const Transform& world, uint32_t color,
                   const dbg::DebugDrawFilter& options) {
    if (drawer == nullptr || pose == nullptr) return;
    const std::vector<Transform> bones = WorldTransforms(pose, world);
    const ResSkeletonPxd* skeleton = pose->GetSkeleton();
    for (size_t i = 0; i < bones.size(); ++i) {
        const char* name = skeleton != nullptr ? skeleton->GetBoneName(static_cast<int32_t>(i)) : nullptr;
        drawer->DrawText(bones[i].position, name != nullptr ? name : "", color, kShownOnce, options);
    }
}

}  // namespace rk::anim
