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

Vector4 Rotate(const Quaternion& q, const Vector4& v) { return qel::math::QuaternionRotateVector(q, v); }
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
        const Vector4 offset = Rotate(Conjugate(request.effectorOffsetRotation), request.effectorOffset);
        target = qel::math::Subtract3(target, Rotate(request.targetRotation, offset));
    }
    if (request.solvePosition) {
        const Transform root = pose->GetModelTransform(request.rootBone);
        const Transform middle = pose->GetModelTransform(request.middleBone);
        const Vector4 effector = EffectorPoint(request, pose->GetModelTransform(request.endBone));
        const Vector4 p0 = root.position;
        const Vector4 p1 = middle.position;
        const Vector4 n = Rotate(NormalizeQuaternion(middle.rotation), request.hingeAxis);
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
        const Vector4 hinge = Rotate(q1, request.hingeAxis);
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

}  // namespace rk::anim
