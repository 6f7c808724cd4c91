#include "engine/anim/ik/foot_placement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/anim/ik/ik_solve.h"
#include "engine/anim/pose/skeleton_pose.h"

namespace rk::anim {

namespace {

using qel::math::Cross;
using qel::math::Dot3;
using qel::math::Subtract3;

constexpr float kSamePoint = 0.001f;
constexpr float kConsistentNormal = 0.99f;
constexpr float kConsistentEdges = 0.05f;
constexpr float kHeightCompensationLimit = 1.4835298f;  // 85 degrees
constexpr float kBlendSnap = 0.01f;

Vector4 Rotate(const Quaternion& q, const Vector4& v) { return qel::math::QuaternionRotateVector(q, v); }
Vector4 Along(const Vector4& v, float s) { return Scale3(v, s); }

bool Differs(const Vector4& a, const Vector4& b) {
    return std::fabs(a.x - b.x) > kSamePoint || std::fabs(a.y - b.y) > kSamePoint || std::fabs(a.z - b.z) > kSamePoint;
}

// The normal with its part along `axis` removed, normalised.
Vector4 Flatten(const Vector4& normal, const Vector4& axis) {
    return Normalize3(Subtract3(normal, Along(axis, Dot3(axis, normal))));
}

struct Ray {
    Vector4 start;
    Vector4 end;
    Vector4 point;
    Vector4 normal;
    float fraction = FLT_MAX;
    bool hit = false;
};

Ray Cast(const FootIkLeg& leg, const FootIkInput& input, const Vector4& at) {
    Ray ray;
    ray.start = Add3(at, Along(leg.up, leg.rayUp));
    ray.end = Subtract3(at, Along(leg.up, leg.rayDown));
    ray.normal = leg.up;
    if (input.ground != nullptr) {
        ray.hit = input.ground->RayCast(ray.start, ray.end, input.groundFilter, &ray.fraction, &ray.normal);
    }
    ray.point = Add3(ray.start, Along(Subtract3(ray.end, ray.start), ray.fraction));
    if (Dot3(ray.normal, leg.up) <= 0.0f) ray.normal = Along(ray.normal, -1.0f);
    ray.hit = ray.hit && Dot3(ray.normal, leg.up) > 0.0f;
    ray.start.w = ray.end.w = ray.point.w = 0.0f;
    return ray;
}

bool InPitch(const FootIkLeg& leg, float angle) { return leg.minimumPitch <= angle && angle <= leg.maximumPitch; }

}  // namespace

bool ProbeFootGround(FootIkLeg* leg, const FootIkInput& input, const Vector4& ankle, const Vector4& sole, float lift,
                     Vector4* position, Vector4* normalOut) {
    const FootIkLeg& s = *leg;
    Vector4 p1 = ankle;
    if (s.heelOffset != 0.0f) p1 = Add3(ankle, Along(Normalize3(Subtract3(sole, ankle)), s.heelOffset));
    const bool twoRays = Differs(sole, p1);
    const float rayLength = s.rayUp + s.rayDown;
    Ray first = Cast(s, input, p1);
    Ray second;
    second.normal = s.up;
    if (twoRays) second = Cast(s, input, sole);
    bool valid1 = first.hit;
    bool valid2 = second.hit;
    if (twoRays && valid1 && valid2 && !Differs(first.point, second.point)) valid1 = false;
    if (!valid1 && !valid2) return false;

    Vector4 side;
    float angle = 0.0f;
    float heightCorrection = 0.0f;
    const Vector4 footDirection = Normalize3(Subtract3(sole, p1));
    if (valid1 && !valid2) {
        if (twoRays) {
            side = NormalizedCross(footDirection, first.normal);
            angle = SignedAngle(s.up, Flatten(first.normal, side), side);
        } else {
            side = NormalizedCross(first.normal, s.up);
            angle = SignedAngle(s.up, first.normal, side);
        }
    } else if (valid2 && !valid1) {
        side = NormalizedCross(footDirection, second.normal);
        angle = SignedAngle(s.up, Flatten(second.normal, side), side);
    } else {
        const Vector4 direction = Normalize3(Subtract3(second.point, first.point));
        const Vector4 across = Cross(direction, s.up);
        side = Dot3(across, across) == 0.0f ? qel::math::GetPerpendicular(direction) : Normalize3(across);
        const Vector4 slope = Normalize3(Cross(side, direction));
        const Vector4 n1 = Flatten(first.normal, side);
        const Vector4 n2 = Flatten(second.normal, side);
        const float a1 = SignedAngle(s.up, n1, side);
        const float a2 = SignedAngle(s.up, n2, side);
        const float aSlope = SignedAngle(s.up, slope, side);
        const bool in1 = InPitch(s, a1);
        const bool in2 = InPitch(s, a2);
        const bool inSlope = InPitch(s, aSlope);
        const bool consistent = std::fabs(Dot3(n1, slope)) <= kConsistentNormal &&
                                std::fabs(Dot3(n2, slope)) <= kConsistentNormal &&
                                Dot3(Normalize3(Cross(n1, slope)), Normalize3(Cross(n2, slope))) >= kConsistentEdges;
        const float h1 = Dot3(first.point, s.up);
        const float h2 = Dot3(second.point, s.up);
        if ((in1 && in2 && inSlope && !consistent) || (!in1 && !in2 && inSlope)) {
            angle = aSlope;
        } else if (h2 > h1 && in2) {
            valid1 = false;
            angle = a2;
        } else if (in1) {
            valid2 = false;
            angle = h1 >= h2 || s.pitchFromFirstRay ? a1 : aSlope;
        } else if (in2) {
            valid1 = false;
            angle = s.pitchFromSecondRay ? a2 : aSlope;
        } else {
            angle = aSlope;
            if (std::fabs(a1 - aSlope) < kSamePoint && std::fabs(a2 - aSlope) < kSamePoint) {
                heightCorrection = std::fabs(Dot3(Subtract3(second.point, first.point), s.up) * 0.5f);
            }
            if (h2 >= h1) {
                valid2 = false;
            } else {
                valid1 = false;
            }
        }
    }
    // Steeper ground than the foot may follow is taken at the limit.
    const float pitch = std::clamp(angle, s.minimumPitch, s.maximumPitch);
    Vector4 normal = Rotate(qel::math::QuaternionFromAxisAngle(side, pitch), s.up);
    const Vector4 forward = NormalizedCross(normal, side);
    float roll = 0.0f;
    int rolls = 0;
    for (const Ray* ray : {valid1 ? &first : nullptr, valid2 ? &second : nullptr}) {
        if (ray == nullptr) continue;
        roll += SignedAngle(normal, Flatten(ray->normal, forward), forward);
        ++rolls;
    }
    roll = std::clamp(roll / static_cast<float>(rolls), s.minimumRoll, s.maximumRoll);
    normal = Rotate(qel::math::QuaternionFromAxisAngle(forward, roll), normal);
    *normalOut = normal;

    float fraction = first.fraction;
    if (valid2 && !valid1) {
        // Where ray 1's line meets the ground plane through the sole's hit.
        fraction = (Dot3(normal, first.start) - Dot3(normal, second.point)) / (Dot3(normal, s.up) * rayLength);
    }
    *position = Add3(ankle, Along(s.up, s.rayUp - fraction * rayLength));
    if (heightCorrection > 0.0f) {
        *position = Add3(*position, Along(s.up, heightCorrection));
    } else if (twoRays && -kHeightCompensationLimit < pitch && pitch < kHeightCompensationLimit) {
        *position = Add3(*position, Along(s.up, lift / std::cos(pitch) - lift));
        if (s.heelOffset != 0.0f) *position = Subtract3(*position, Along(s.up, std::sin(pitch) * s.heelOffset));
    }
    return true;
}

float SmoothFootHeight(const FootIkLeg& leg, float height, float ankleHeight, const FootIkInput& input) {
    if (leg.blend == 0.0f) return height;
    float t = 1.0f - (ankleHeight - leg.lowHeight) / (leg.highHeight - leg.lowHeight);
    if (std::isnan(t)) t = 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float k = input.highHeightFactor + (input.lowHeightFactor - input.highHeightFactor) * t;
    const float rate = height >= leg.lastHeight ? input.riseFactor : input.fallFactor;
    return leg.lastHeight + k * rate * (height - leg.lastHeight);
}

void SolveFootPlacement(FootIkLeg* leg, const FootIkInput& input, FootIkOutput* output, SkeletonPose* pose) {
    FootIkLeg& s = *leg;
    const Transform& world = input.world;
    Transform worldInverse = InverseTransform(world);
    worldInverse.position = Scale3(worldInverse.position, worldInverse.scale.x);
    const Vector4 upModel = Rotate(worldInverse.rotation, s.up);
    output->contact = true;
    const Transform ankle = pose->GetModelTransform(s.ankleBone);
    const Vector4 ankleWorld = TransformPoint(world, ankle.position);
    output->position = ankleWorld;
    float ankleHeight = Dot3(input.ankle.position, s.modelUp);
    const float reference = s.ankleReferenceHeight;
    const Vector4 scaledUp = {s.up.x * world.scale.x, s.up.y * world.scale.y, s.up.z * world.scale.z, 0.0f};
    const float lift = qel::math::Length(scaledUp) * (ankleHeight - reference);
    if (input.soleClamp) {
        const float soleHeight = Dot3(TransformPoint(ankle, s.soleOffset), upModel);
        if (soleHeight < reference) ankleHeight += reference - soleHeight;
    }
    Vector4 normal = s.lastNormal;
    Vector4 target = Add3(ankle.position, Along(upModel, s.footOffset));
    float height = 0.0f;
    float targetBlend = 0.0f;
    Vector4 contact;
    const bool found = input.groundEnabled &&
                       ProbeFootGround(&s, input, ankleWorld, TransformPoint(world, TransformPoint(ankle, s.soleOffset)),
                                       lift, &contact, &normal);
    if (!found) {
        output->contact = false;
        output->heightOffset = 0.0f;
        normal = s.lastNormal;
        s.locked = false;
        const float candidate = Dot3(ankleWorld, s.up) + s.footOffset - ankleHeight;
        height = input.groundEnabled ? SmoothFootHeight(s, candidate, ankleHeight, input) : candidate;
    } else {
        Vector4 contactUsed = contact;
        if (s.lockEnabled) {
            if (s.firstFrame) {
                s.lockPosition = ankleWorld;
                s.firstFrame = false;
            }
            const bool wasLocked = s.locked;
            if (ankleHeight >= s.lowHeight) {
                s.locked = false;
                if (wasLocked) s.lockBlend = 1.0f;
            } else {
                s.locked = true;
                if (!wasLocked) {
                    s.lockPosition = ankleWorld;
                    s.lockBlend = 1.0f;
                } else {
                    Vector4 pinned = contact;
                    ProbeFootGround(&s, input, s.lockPosition, s.lockPosition, lift, &pinned, &normal);
                    s.lockPosition = pinned;
                    contactUsed = pinned;
                }
            }
        }
        output->contact = true;
        output->heightOffset = Dot3(contactUsed, s.up) + (ankleHeight - reference) - Dot3(ankleWorld, s.up);
        output->position = contactUsed;
        Vector4 horizontal = Subtract3(contact, Along(s.up, Dot3(contact, s.up)));
        height = SmoothFootHeight(s, Dot3(contact, s.up), ankleHeight, input);
        if (s.lockEnabled) {
            Vector4 delta = Subtract3(s.lockPosition, horizontal);
            delta = Subtract3(delta, Along(s.up, Dot3(delta, s.up)));
            s.lockBlend = (1.0f - input.lockReleaseFactor) * s.lockBlend;
            if (s.locked) {
                horizontal = Add3(horizontal, Along(delta, 1.0f - s.lockBlend));
                height = Dot3(s.lockPosition, s.up);
            } else {
                horizontal = Add3(horizontal, Along(delta, s.lockBlend));
            }
        }
        const Vector4 targetWorld = Add3(horizontal, Along(s.up, height));
        target = Add3(TransformPoint(worldInverse, targetWorld), Along(upModel, ankleHeight - reference));
        const float h = Dot3(target, s.modelUp);
        targetBlend = 1.0f;
        if (h > s.maximumTargetHeight) target = Add3(target, Along(s.modelUp, s.maximumTargetHeight - h));
        if (h < s.minimumTargetHeight) {
            target = Add3(target, Along(s.modelUp, s.minimumTargetHeight - h));
            s.locked = false;
            targetBlend = 0.0f;
        }
        s.footOffset = Dot3(Subtract3(target, ankle.position), s.modelUp);
    }
    s.blend += (targetBlend - s.blend) * input.blendFactor;
    if (s.blend < kBlendSnap) {
        s.blend = 0.0f;
        output->heightOffset = 0.0f;
    } else {
        TwoBoneIkRequest request{};
        request.rootBone = s.hipBone;
        request.middleBone = s.kneeBone;
        request.endBone = s.ankleBone;
        request.rootFollower = -1;
        request.middleFollower = -1;
        request.hingeAxis = s.hingeAxis;
        request.cosLowerBound = s.kneeCosLowerBound;
        request.cosUpperBound = s.kneeCosUpperBound;
        request.aimWeight = request.bendWeight = request.rotationWeight = s.blend;
        request.targetPosition = target;
        request.targetRotation = qel::math::kIdentityQuaternion;
        request.effectorOffsetRotation = qel::math::kIdentityQuaternion;
        request.solvePosition = true;
        SolveTwoBoneIk(request, pose);
        if (!s.rotationInitialised) {
            s.footRotation = input.ankle.rotation;
            s.rotationInitialised = true;
        }
        const Vector4 normalModel = Normalize3(Rotate(worldInverse.rotation, normal));
        const Quaternion goal = rk::math::MultiplyQuaternion(ShortestArcRotation(s.modelUp, normalModel), input.ankle.rotation);
        s.footRotation = QuaternionSlerp(s.footRotation, goal, input.rotationFactor * s.blend);
        pose->GetModelTransformForWrite(s.ankleBone, true)->rotation = s.footRotation;
    }
    s.lastNormal = normal;
    s.lastHeight = height;
    output->normal = normal;
}

}  // namespace rk::anim
