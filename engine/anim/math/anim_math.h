#pragma once
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"
#include "engine/core/transform/transform.h"

namespace rk::anim {

using qel::math::Quaternion;
using qel::math::Vector4;
using rk::math::Transform;

[[nodiscard]] inline float Dot4(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
[[nodiscard]] inline Vector4 Add3(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f};
}
[[nodiscard]] inline Vector4 Scale3(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

// q / |q|; the identity for a quaternion too short to carry a direction.
[[nodiscard]] Quaternion NormalizeQuaternion(const Quaternion& q);
[[nodiscard]] Vector4 Normalize3(const Vector4& v);

// Spherical interpolation along the shorter arc: b is negated when it points away from a,
// and nearly equal rotations fall back to linear weights without renormalising.
[[nodiscard]] Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float u);

// The parent's scale does not enter the inverse's position, matching Compose.
[[nodiscard]] Transform InverseTransform(const Transform& t);
[[nodiscard]] Transform ComposeTransform(const Transform& parent, const Transform& child);
// The child seen from the parent: Compose(Inverse(parent), child).
[[nodiscard]] Transform RelativeTransform(const Transform& parent, const Transform& child);
// The point transformed by the matrix of t: scale, then rotation, then translation.
[[nodiscard]] Vector4 TransformPoint(const Transform& t, const Vector4& point);

}  // namespace rk::anim
