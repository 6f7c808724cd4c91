#include "engine/anim/ik/ik_solve.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/pose/skeleton_pose.h"

namespace rk::anim {

namespace {

using qel::math::Cross;
using qel::math::Dot3;
using rk::math::MultiplyQuaternion;

constexpr float kParallel = 0.999999f;
constexpr float kNearlyOpposite = 0.999f;
constexpr float kFramesPerSecond = 60.0f;

Vector4 IkSolveRotate(const Quaternion& q, const Vector4& v) { return qel::math::QuaternionRotateVector(q, v); }
Quaternion Conjugate(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

float SafeLength(float squared) { return squared > 0.0f ? std::sqrt(squared) : 0.0f; }

// The reaching point: without a rotation goal, the effector offset carried by the end bone;
// with one, the end bone itself (the target is moved back by the offset instead).
Vector4 EffectorPoint(const TwoBoneIkRequest& request, const Transform& end) {
    if (request.solveRotation) return end.position;
    return TransformPoint(end, request.effectorOffset);
}

Transform Composed(const Transform& a, const Transform& b) { return ComposeTransform(a, b); }

}  // namespace

Vector4 NormalizedCross(const Vector4& a, const Vector4& b) {
    const Vector4 c = Cross(a, b);
    if (Dot3(c, c) == 0.0f) return Normalize3(qel::math::GetPerpendicular(a));
    return Normalize3(c);
}

float SignedAngle(const Vector4& a, const Vector4& b, const Vector4& axis) {
    const Vector4 c = Cross(a, b);
    const float angle = std::atan2(qel::math::Length(c), Dot3(a, b));
    return Dot3(axis, c) > 0.0f ? angle : -angle;
}

Quaternion ShortestArcRotation(const Vector4& u, const Vector4& v) {
    const float c = Dot3(u, v);
    if (c > kParallel) return qel::math::kIdentityQuaternion;
    if (c < -kParallel) {
        const Vector4 p = qel::math::GetPerpendicular(u);
        return {p.x, p.y, p.z, 0.0f};
    }
    const float w = std::sqrt((c + 1.0f) * 0.5f);
    const Vector4 axis = Cross(u, v);
    Vector4 xyz = Scale3(axis, 0.5f / w);
    if (c < -kNearlyOpposite) {
        // Near opposite directions the half-angle form loses precision; use the axis length.
        xyz = Scale3(axis, std::sqrt(w * w - c) / qel::math::Length(axis));
    }
    return {xyz.x, xyz.y, xyz.z, w};
}

Quaternion RotationBetweenVectors(const Vector4& u, const Vector4& v, float weight) {
    const float c = Dot3(u, v);
    const float s = (c * weight + (1.0f - weight) + 1.0f) * 0.5f;
    if (s > 0.0f && c >= -kParallel) {
        if (c > kParallel) return qel::math::kIdentityQuaternion;
        const float w = std::sqrt(s);
        const Vector4 xyz = Scale3(Cross(u, v), weight * 0.5f / w);
        return NormalizeQuaternion({xyz.x, xyz.y, xyz.z, w});
    }
    const Vector4 p = qel::math::GetPerpendicular(u);
    return {p.x, p.y, p.z, 0.0f};
}

float IkBlendFactor(float rate, float deltaTime) {
    if (rate >= 1.0f) return 1.0f;
    const float frames = deltaTime * kFramesPerSecond;
    if (frames <= 1.0f) return frames * rate;
    return std::min(1.0f, 2.0f * rate - std::pow(rate, frames));
}

bool SolveTwoBoneIk(const TwoBoneIkRequest& request, SkeletonPose* pose) {
    if (!request.solvePosition && !request.solveRotation) return true;
    Transform rootFollower;
    Transform middleFollower;
    if (request.rootFollower >= 0) {
        rootFollower = Composed(InverseTransform(pose->GetModelTransform(request.rootBone)),
                                pose->GetModelTransform(request.rootFollower));
    }
    if (request.middleFollower >= 0) {
        middleFollower = Composed(InverseTransform(pose->GetModelTransform(request.middleBone)),
                                  pose->GetModelTransform(request.middleFollower));
    }
    Vector4 target = request.targetPosition;
    if (request.solveRotation) {
        const Vector4 offset = IkSolveRotate(Conjugate(request.effectorOffsetRotation), request.effectorOffset);
        target = qel::math::Subtract3(target, IkSolveRotate(request.targetRotation, offset));
    }
    if (request.solvePosition) {
        const Transform root = pose->GetModelTransform(request.rootBone);
        const Transform middle = pose->GetModelTransform(request.middleBone);
        const Vector4 effector = EffectorPoint(request, pose->GetModelTransform(request.endBone));
        const Vector4 p0 = root.position;
        const Vector4 p1 = middle.position;
        const Vector4 n = IkSolveRotate(NormalizeQuaternion(middle.rotation), request.hingeAxis);
        const Vector4 a = qel::math::Subtract3(p1, p0);
        const Vector4 f = qel::math::Subtract3(effector, p1);
        const Vector4 d = qel::math::Subtract3(target, p0);
        const Vector4 aPlanar = qel::math::Subtract3(a, Scale3(n, Dot3(n, a)));
        const Vector4 fPlanar = qel::math::Subtract3(f, Scale3(n, Dot3(n, f)));
        const float offPlane = Dot3(n, a) - Dot3(n, f);
        const float t2 = Dot3(d, d) - offPlane * offPlane;
        const float lengthA = SafeLength(Dot3(aPlanar, aPlanar));
        const float lengthF = SafeLength(Dot3(fPlanar, fPlanar));
        // Law of cosines, bounded: a target out of reach straightens the joint only up to
        // the largest allowed angle, one too close folds it only down to the smallest.
        float c = (lengthF * lengthF - (t2 - lengthA * lengthA)) / (2.0f * lengthA * lengthF);
        c = std::min(c, request.cosUpperBound);
        c = std::max(c, request.cosLowerBound);
        c = c < -1.0f ? -1.0f : std::min(c, 1.0f);
        const float targetAngle = std::acos(c);
        float k = Dot3(Scale3(Normalize3(aPlanar), -1.0f), Normalize3(fPlanar));
        k = k < -1.0f ? -1.0f : std::min(k, 1.0f);
        const float currentAngle = std::acos(k);

        Transform* middleWrite = pose->GetModelTransformForWrite(request.middleBone, true);
        const Quaternion q1 = NormalizeQuaternion(middleWrite->rotation);
        const Vector4 hinge = IkSolveRotate(q1, request.hingeAxis);
        const float change = (targetAngle - currentAngle) * request.bendWeight;
        middleWrite->rotation =
            NormalizeQuaternion(MultiplyQuaternion(qel::math::QuaternionFromAxisAngle(Normalize3(hinge), change), q1));

        const Transform rootNow = pose->GetModelTransform(request.rootBone);
        const Vector4 reached = EffectorPoint(request, pose->GetModelTransform(request.endBone));
        const Vector4 u = Normalize3(qel::math::Subtract3(reached, p0));
        const Vector4 v = Normalize3(qel::math::Subtract3(target, p0));
        const Quaternion aim = RotationBetweenVectors(u, v, request.aimWeight);
        Transform* rootWrite = pose->GetModelTransformForWrite(request.rootBone, true);
        rootWrite->rotation = NormalizeQuaternion(MultiplyQuaternion(aim, rootNow.rotation));
    }
    if (request.solveRotation) {
        const Quaternion goal =
            MultiplyQuaternion(request.targetRotation, qel::math::QuaternionInverse(request.effectorOffsetRotation));
        Transform end = pose->GetModelTransform(request.endBone);
        end.rotation = QuaternionSlerp(end.rotation, goal, request.rotationWeight);
        pose->SetModelTransform(request.endBone, end, true);
    }
    if (request.rootFollower >= 0) {
        pose->SetModelTransform(request.rootFollower,
                                Composed(pose->GetModelTransform(request.rootBone), rootFollower), true);
    }
    if (request.middleFollower >= 0) {
        pose->SetModelTransform(request.middleFollower,
                                Composed(pose->GetModelTransform(request.middleBone), middleFollower), true);
    }
    return true;
}

namespace {

constexpr float kShortSquared = 1e-08f;
constexpr float kShort = 1e-06f;
constexpr float kOrigin = 0.0001f;
constexpr float kLargestRadius = 3.4028235e+38f;

// v / |v| with the thresholds of the look-at solve; `length` receives |v| (0 when short).
Vector4 Direction(const Vector4& v, float* length) {
    const float squared = Dot3(v, v);
    *length = squared >= kShortSquared ? std::sqrt(squared) : 0.0f;
    if (*length == 0.0f) return {0, 0, 0, 0};
    return *length > kShort ? Scale3(v, 1.0f / *length) : v;
}

Vector4 ApplyLimits(const Vector4& direction, const Vector4& forward, const LookAtIkLimits& limits) {
    const Vector4 side = Cross(limits.referenceUp, forward);
    const Vector4& up = limits.referenceUp;
    const Vector4 local = {Dot3(direction, forward), Dot3(direction, side), Dot3(direction, up), 0.0f};
    float radius = std::sqrt(Dot3(local, local));
    float azimuth = 0.0f;
    float elevation = 0.0f;
    if (radius < kOrigin) {
        radius = 0.0f;
    } else {
        azimuth = std::atan2(local.y, local.x);
        elevation = std::asin(std::clamp(local.z / radius, -1.0f, 1.0f));
    }
    azimuth = std::max(std::min(azimuth, limits.maximumAzimuth), limits.minimumAzimuth);
    elevation = std::max(std::min(elevation, limits.maximumElevation), limits.minimumElevation);
    radius = std::clamp(radius, -kLargestRadius, kLargestRadius);
    const float flat = radius * std::cos(elevation);
    return Add3(Add3(Scale3(forward, flat * std::cos(azimuth)), Scale3(side, flat * std::sin(azimuth))),
                Scale3(up, radius * std::sin(elevation)));
}

// The extra turn that brings a look from an eye beside the aim axis onto the target.
float EyeCorrection(float distance, float offset) {
    const double a = static_cast<double>(distance) * distance;
    const double b = static_cast<double>(offset) * offset;
    const double c = std::fabs(a - b);
    const double x = std::fabs(2.0 * c * b - 2.0 * a * c + a * a + (2.0 * a + b) * b + c * c);
    const double denominator = 0.5 * std::sqrt(x) / std::sqrt(c);
    if (denominator == 0.0 || std::isnan(denominator)) return 0.0f;
    return static_cast<float>(std::acos(std::clamp(offset / denominator, -1.0, 1.0)));
}

}  // namespace

void SolveLookAtIk(const LookAtIkRequest& request, const Vector4& target, float weight, Transform* bone,
                   const LookAtIkLimits* limits) {
    float cone = request.coneAngle;
    if (limits != nullptr) {
        cone = std::max({std::fabs(limits->maximumElevation), std::fabs(limits->minimumElevation),
                         std::fabs(limits->maximumAzimuth), std::fabs(limits->minimumAzimuth)});
    }
    float distance = 0.0f;
    Vector4 direction = Direction(qel::math::Subtract3(target, bone->position), &distance);
    if (Dot3(request.referenceForward, direction) < std::cos(cone)) {
        // Outside the cone: the nearest direction on it.
        const Vector4 axis = Normalize3(Cross(request.referenceForward, direction));
        direction = IkSolveRotate(qel::math::QuaternionFromAxisAngle(axis, cone), request.referenceForward);
    }
    if (limits != nullptr) direction = ApplyLimits(direction, request.referenceForward, *limits);

    const Quaternion rotation = bone->rotation;
    const Vector4 current = IkSolveRotate(rotation, request.aimAxis);
    float swingLength = 0.0f;
    const Vector4 swingAxis = Direction(Cross(current, direction), &swingLength);
    Quaternion turn = qel::math::kIdentityQuaternion;
    if (swingLength >= kShort) {
        turn = qel::math::QuaternionFromAxisAngle(swingAxis, std::asin(std::min(swingLength, 1.0f)) * weight);
    }
    if (Dot3(request.eyeOffset, request.eyeOffset) > 0.0f) {
        const Vector4 side = Normalize3(Cross(request.aimAxis, request.eyeOffset));
        const Vector4 across = Normalize3(Cross(side, request.aimAxis));
        const float offset = Dot3(request.eyeOffset, across);
        const Vector4 axis = Normalize3(Cross(current, IkSolveRotate(rotation, request.eyeOffset)));
        const Quaternion eye = qel::math::QuaternionFromAxisAngle(axis, -EyeCorrection(distance, offset) * weight);
        turn = MultiplyQuaternion(turn, eye);
    }
    bone->rotation = MultiplyQuaternion(turn, rotation);
}

}  // namespace rk::anim
