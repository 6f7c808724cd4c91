#pragma once
#include "engine/core/math/vector.h"

namespace qel::math {

// Rotation quaternion; w is the scalar part. The identity is (0, 0, 0, 1).
struct alignas(16) Quaternion {
    float x;
    float y;
    float z;
    float w;
};
static_assert(sizeof(Quaternion) == 16);

inline constexpr Quaternion kIdentityQuaternion = {0.0f, 0.0f, 0.0f, 1.0f};

// Rotates v by the unit quaternion q: v + 2w (q x v) + 2 q x (q x v).
Vector4 QuaternionRotateVector(const Quaternion& q, const Vector4& v);
// The same with the conjugate of q.
Vector4 QuaternionRotateVectorInverse(const Quaternion& q, const Vector4& v);
// (-x, -y, -z, w) / |q|^2; the zero quaternion when |q|^2 is at most 1.1920929e-7.
Quaternion QuaternionInverse(const Quaternion& q);
// The axis is normalised safely; sine and cosine come from the standard library.
Quaternion QuaternionFromAxisAngle(const Vector4& axis, float angle);
// The shortest rotation taking direction a to direction b; opposite directions give a half
// turn about an axis at right angles to a.
Quaternion QuaternionFromTo(const Vector4& a, const Vector4& b);

}  // namespace qel::math
