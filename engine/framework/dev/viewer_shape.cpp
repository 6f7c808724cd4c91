#include "engine/framework/dev/viewer_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/quaternion.h"

namespace rk::game {

namespace {

using qel::math::Vector4;

constexpr float kDefaultDistance = 5.0f;
constexpr float kDefaultNear = 0.01f;
constexpr float kDefaultFar = 1000.0f;
constexpr float kDefaultFieldOfView = 0.7853982f;
constexpr float kShortestSquared = 1e-8f;
constexpr float kShortestSide = 1e-4f;
constexpr Vector4 kYAxis = {0.0f, 1.0f, 0.0f, 0.0f};
constexpr Vector4 kZero = {0.0f, 0.0f, 0.0f, 0.0f};

float SignedArcCos(float cosine, float sign) {
    const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    return sign < 0.0f ? -angle : angle;
}

}  // namespace

void ViewerShape::Reset() {
    target = kZero;
    targetOffset = kZero;
    yaw = 0.0f;
    pitch = 0.0f;
    distance = kDefaultDistance;
    upAxis = kYAxis;
    roll = 0.0f;
    nearZ = kDefaultNear;
    farZ = kDefaultFar;
    fieldOfView = kDefaultFieldOfView;
}

void ViewerShape::SetFromPoints(const Vector4& eye, const Vector4& lookAt, float newRoll) {
    target = lookAt;
    targetOffset = kZero;
    DirectionToAngles(qel::math::Subtract3(eye, lookAt));
    upAxis = kYAxis;
    roll = newRoll;
}

bool ViewerShape::DirectionToAngles(const Vector4& direction) {
    Vector4 unit;
    const float length = qel::math::NormalizeReturnLength(direction, &unit);
    if (!(length > 0.0f)) {
        return false;
    }
    const float horizontal = std::sqrt(unit.x * unit.x + unit.z * unit.z);
    pitch = SignedArcCos(horizontal, unit.y);
    yaw = horizontal > 0.0f ? SignedArcCos(unit.z / horizontal, unit.x) : 0.0f;
    distance = length;
    return true;
}

void ViewerShape::Evaluate(ViewerCamera* camera) const {
    const Vector4 lookAt = qel::math::AddVector4(target, targetOffset);
    const float cosPitch = std::cos(pitch);
    const Vector4 toEye = {std::sin(yaw) * cosPitch, std::sin(pitch), std::cos(yaw) * cosPitch, 0.0f};
    camera->target = lookAt;
    camera->eye = qel::math::MultiplyAdd(lookAt, toEye, distance);
    camera->eye.w = lookAt.w;

    Vector4 view;
    const Vector4 toTarget = qel::math::Subtract3(lookAt, camera->eye);
    if (!(qel::math::Dot3(toTarget, toTarget) >= kShortestSquared)) {
        view = kZero;
    } else {
        view = qel::math::SafeNormalize(toTarget);
    }
    Vector4 side = qel::math::Cross(view, upAxis);
    if (qel::math::Length(side) < kShortestSide) {
        side = qel::math::GetPerpendicular(view);
    }
    side = qel::math::SafeNormalize(side);
    const Vector4 up = qel::math::Cross(side, view);
    camera->up = qel::math::QuaternionRotateVector(qel::math::QuaternionFromAxisAngle(view, roll), up);
}

}  // namespace rk::game
