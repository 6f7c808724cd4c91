#include "engine/framework/game/camera/camera_parameter.h"

#include <cmath>

#include "engine/core/math/quaternion.h"

namespace app_cmn::camera {
namespace {

constexpr float kTinySquared = 1e-8f;

float LengthSquared(const qel::math::Vector4& v) { return qel::math::Dot3(v, v); }

}  // namespace

CameraView ComputeCameraView(const CameraParameter& p) {
    using qel::math::AddVector4;
    using qel::math::Vector4;
    const Vector4 base = qel::math::ToVector3(AddVector4(p.basePosition, p.baseOffset));
    CameraView view;
    view.target = qel::math::ToVector3(AddVector4(base, p.targetOffset));
    Vector4 orbit;
    if (p.useEyeOffset != 0) {
        orbit = qel::math::ToVector3(p.eyeOffset);
    } else {
        const float d = p.distance;
        orbit = {std::sin(p.yaw) * std::cos(p.pitch) * d, std::sin(p.pitch) * d,
                 std::cos(p.yaw) * std::cos(p.pitch) * d, 0.0f};
    }
    view.eye = AddVector4(base, orbit);

    Vector4 forward;
    (void)qel::math::NormalizeReturnLength(qel::math::Subtract3(view.target, view.eye), &forward);
    Vector4 side = qel::math::Cross(p.up, forward);
    if (LengthSquared(side) < kTinySquared) {
        side = qel::math::GetPerpendicular(forward);
    }
    side = qel::math::SafeNormalize(side);
    const Vector4 up = qel::math::Cross(forward, side);
    if (p.roll == 0.0f || LengthSquared(forward) < kTinySquared) {
        view.up = up;
    } else {
        const qel::math::Quaternion turn = qel::math::QuaternionFromAxisAngle(forward, -p.roll);
        view.up = qel::math::ToVector3(qel::math::QuaternionRotateVector(turn, up));
    }
    return view;
}

}  // namespace app_cmn::camera
