#include "engine/core/math/quaternion.h"

#include <cmath>

namespace qel::math {
namespace {

Vector4 Rotate(float qx, float qy, float qz, float qw, const Vector4& v) {
    const Vector4 axis = {qx, qy, qz, 0.0f};
    const Vector4 qv = Cross(axis, v);
    const Vector4 qqv = Cross(axis, qv);
    const float w2 = 2.0f * qw;
    return {v.x + w2 * qv.x + 2.0f * qqv.x, v.y + w2 * qv.y + 2.0f * qqv.y,
            v.z + w2 * qv.z + 2.0f * qqv.z, 0.0f};
}

}  // namespace

Vector4 QuaternionRotateVector(const Quaternion& q, const Vector4& v) {
    return Rotate(q.x, q.y, q.z, q.w, v);
}

Vector4 QuaternionRotateVectorInverse(const Quaternion& q, const Vector4& v) {
    return Rotate(-q.x, -q.y, -q.z, q.w, v);
}

Quaternion QuaternionInverse(const Quaternion& q) {
    const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (norm <= 1.1920929e-7f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
}

Quaternion QuaternionFromAxisAngle(const Vector4& axis, float angle) {
    const Vector4 n = SafeNormalize(axis);
    const float s = std::sin(angle * 0.5f);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f)};
}

Quaternion QuaternionFromTo(const Vector4& a, const Vector4& b) {
    const Vector4 from = SafeNormalize(a);
    const Vector4 to = SafeNormalize(b);
    const float d = Dot3(from, to);
    if (d > 0.99999f) {
        return kIdentityQuaternion;
    }
    if (d >= -0.99999f) {
        const float s = std::sqrt((d + 1.0f) * 0.5f);
        const Vector4 axis = ScaleVector4(Cross(from, to), 0.5f / s);
        return {axis.x, axis.y, axis.z, s};
    }
    const Vector4 axis = SafeNormalize(GetPerpendicular(from));
    return {axis.x, axis.y, axis.z, 0.0f};
}

}  // namespace qel::math
