#pragma once
#include <cstdint>

#include "engine/anim/math/anim_math.h"

namespace rk::anim {

class SkeletonPose;

enum class IkKind : uint8_t { kFoot = 0, kHand = 1, kLookAt = 2 };

// Bends a root-middle-end chain about the middle bone's hinge so that the end reaches the
// target, within the joint-angle bounds given as cosines, then turns the root towards it.
struct TwoBoneIkRequest {
    int16_t rootBone;
    int16_t middleBone;
    int16_t endBone;
    int16_t rootFollower;    // negative: none
    int16_t middleFollower;  // negative: none
    Vector4 hingeAxis;       // in the middle bone's frame
    float cosLowerBound;     // cosine of the largest joint angle (straightest chain)
    float cosUpperBound;     // cosine of the smallest joint angle (most folded chain)
    float aimWeight;
    float bendWeight;
    float rotationWeight;
    Vector4 targetPosition;
    Quaternion targetRotation;
    Vector4 effectorOffset;
    Quaternion effectorOffsetRotation;
    bool solvePosition;
    bool solveRotation;
};

bool SolveTwoBoneIk(const TwoBoneIkRequest& request, SkeletonPose* pose);

// Turns one bone so that its aim axis points at a target, within a cone about a reference
// forward direction and, optionally, within azimuth and elevation limits.
struct LookAtIkRequest {
    Vector4 aimAxis;           // in the bone's frame
    Vector4 eyeOffset;         // in the bone's frame; zero for none
    Vector4 referenceForward;  // unit, model space
    float coneAngle;
};
struct LookAtIkLimits {
    float maximumElevation;
    float minimumElevation;
    float maximumAzimuth;
    float minimumAzimuth;
    Vector4 referenceUp;  // unit, model space
};
// Changes only the rotation of `bone` (a model-space transform opened for writing).
void SolveLookAtIk(const LookAtIkRequest& request, const Vector4& target, float weight, Transform* bone,
                   const LookAtIkLimits* limits);
// The share `weight` of the shortest turn from u to v; opposite directions give a half turn
// whatever the weight.
[[nodiscard]] Quaternion RotationBetweenVectors(const Vector4& u, const Vector4& v, float weight);
// A per-frame rate authored at 60 frames per second, made independent of the frame time.
[[nodiscard]] float IkBlendFactor(float rate, float deltaTime);

[[nodiscard]] Vector4 NormalizedCross(const Vector4& a, const Vector4& b);
[[nodiscard]] float SignedAngle(const Vector4& a, const Vector4& b, const Vector4& axis);
[[nodiscard]] Quaternion ShortestArcRotation(const Vector4& u, const Vector4& v);

}  // namespace rk::anim
