#pragma once
#include <cstdint>

namespace qel::math {

// Four floats, 16-byte aligned so that the routines can work on four lanes at a time.
// Three-dimensional operations ignore w and return w = 0 unless said otherwise.
struct alignas(16) Vector4 {
    float x;
    float y;
    float z;
    float w;
};
static_assert(sizeof(Vector4) == 16);

struct Vector2 {
    float x;
    float y;
};

inline Vector4 AddVector4(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 ScaleVector4(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
// a + b * s on all four lanes.
inline Vector4 MultiplyAdd(const Vector4& a, const Vector4& b, float s) {
    return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s};
}
// a - b over x, y, z.
inline Vector4 Subtract3(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}
inline Vector4 ToVector3(const Vector4& v) { return {v.x, v.y, v.z, 0.0f}; }
inline Vector4 ToVector4(const Vector4& v, float w) { return {v.x, v.y, v.z, w}; }
inline float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector4 Cross(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
inline float Cross2D(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
inline float Dot2D(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

float Length(const Vector4& v);
float DistanceSquared(const Vector4& a, const Vector4& b);
float Distance(const Vector4& a, const Vector4& b);
// sqrt(x^2 + y^2); 0 when that is NaN.
float Length2D(const Vector2& v);

// v / |v| over x, y, z: the zero vector when the length is 0, all NaN when the squared
// length is infinite. The builders of look-at matrices, rays, quaternions and planes use it.
Vector4 SafeNormalize(const Vector4& v);

// When x^2 + y^2 + z^2 < 1e-8 (or NaN) writes the zero vector and returns 0; otherwise
// writes v / length and returns the length.
float NormalizeReturnLength(const Vector4& v, Vector4* out);

// A vector at right angles to v, built from its components without any division.
Vector4 GetPerpendicular(const Vector4& v);

Vector4 RotateVectorAroundY(float angle, const Vector4& v);
Vector4 RotateVectorAroundZ(float angle, const Vector4& v);

}  // namespace qel::math
