#pragma once
#include <cstdint>

#include "engine/anim/math/anim_math.h"
#include "engine/core/dev/debug_drawer.h"

namespace rk::anim {

class SkeletonPose;

// Bone axes 0.05 long in red, green and blue at every bone of the pose, in the world given.
void DrawBoneAxes(dbg::DebugDrawer* drawer, SkeletonPose* pose, const Transform& world,
                  const dbg::DebugDrawFilter& options);
// Every bone's name at its world position.
void DrawBoneNames(dbg::DebugDrawer* drawer, SkeletonPose* pose, const Transform& world, uint32_t color,
                   const dbg::DebugDrawFilter& options);

}  // namespace rk::anim
