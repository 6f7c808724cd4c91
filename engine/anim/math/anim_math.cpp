#include "engine/anim/math/anim_math.h"

#include <algorithm>
#include <cmath>

namespace rk::anim {

namespace {
constexpr float kSlerpLinearThreshold = 0.9999f;
constexpr float kShortQuaternion = 1e-12f;
constexpr float kVanishingScale = 1e-6f;
}  // namespace

Quaternion NormalizeQuaternion(const Quaternion& q) {
    const float lengthSquared = Dot4(q, q);
    if (!(lengthSquared > kShortQuaternion)) {
        return qel::math::kIdentityQuaternion;
    }
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    return {q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse};
}

Vector4 Normalize3(const Vector4& v) { return qel::math::SafeNormalize(v); }

Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float u) {
    const float d = Dot4(a, b);
    const float sign = d < 0.0f ? -1.0f : 1.0f;
    const float absDot = std::fabs(d);
    float wa = 1.0f - u;
    float wb = sign * u;
    if (absDot <= kSlerpLinearThreshold) {
        const float theta = std::acos(std::min(absDot, 1.0f));
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - u) * theta) / sinTheta;
        wb = sign * std::sin(u * theta) / sinTheta;
    }
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

Transform InverseTransform(const Transform& t) {
    Transform out;
    out.rotation = qel::math::QuaternionInverse(t.rotation);
    const Vector4 turned = qel::math::QuaternionRotateVector(out.rotation, t.position);
    out.position = {-turned.x, -turned.y, -turned.z, 0.0f};
    // A vanishing scale inverts to 1 rather than to infinity.
    const auto invert = [](float s) { return std::fabs(s) <= kVanishingScale ? 1.0f : 1.0f / s; };
    out.scale = {invert(t.scale.x), invert(t.scale.y), invert(t.scale.z), invert(t.scale.w)};
    return out;
}

Transform ComposeTransform(const Transform& parent, const Transform& child) {
    Transform out;
    Transform::Compose(&out, parent, child);
    return out;
}

Transform RelativeTransform(const Transform& parent, const Transform& child) {
    return ComposeTransform(InverseTransform(parent), child);
}

Vector4 TransformPoint(const Transform& t, const Vector4& point) {
    const Vector4 scaled = {point.x * t.scale.x, point.y * t.scale.y, point.z * t.scale.z, 0.0f};
    return Add3(qel::math::QuaternionRotateVector(t.rotation, scaled), t.position);
}

}  // namespace rk::anim
