#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/core/math/vector.h"

namespace qel::math {

// Axis-aligned box.
struct Aabb {
    Vector4 min;
    Vector4 max;
};

// A point p lies on the outer side when dot(p, normal) + d > 0.
struct Plane {
    Vector4 normal;  // w = 0
    float d;
};

struct Sphere {
    Vector4 center;
    float radius;
};

struct Ray {
    Vector4 origin;
    Vector4 direction;
};

// (max - min) * 0.5
Vector4 GetHalfExtents(const Aabb& box);
// Component-wise bounds of n points (n >= 1).
Aabb BoundsOfPoints(const Vector4* points, uint32_t n);
// Touching boxes overlap.
bool BoxesOverlap(const Aabb& a, const Aabb& b);
// The box that encloses the box transformed by m.
Aabb TransformAabb(const Matrix44& m, const Aabb& box);
// normal = safe-normalise((a - b) x (a - c)); d = -dot(a, normal).
Plane PlaneFromPoints(const Vector4& a, const Vector4& b, const Vector4& c);
// direction = safe-normalise(to - from): zero when from = to.
Ray MakeRay(const Vector4& from, const Vector4& to);

}  // namespace qel::math
