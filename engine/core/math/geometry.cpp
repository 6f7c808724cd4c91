#include "engine/core/math/geometry.h"

#include <algorithm>

namespace qel::math {

Vector4 GetHalfExtents(const Aabb& box) {
    return {(box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f,
            (box.max.z - box.min.z) * 0.5f, (box.max.w - box.min.w) * 0.5f};
}

Aabb BoundsOfPoints(const Vector4* points, uint32_t n) {
    Aabb box = {points[0], points[0]};
    for (uint32_t i = 1; i < n; ++i) {
        const Vector4& p = points[i];
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z),
                   std::min(box.min.w, p.w)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z),
                   std::max(box.max.w, p.w)};
    }
    return box;
}

bool BoxesOverlap(const Aabb& a, const Aabb& b) {
    if (a.min.x > b.max.x || a.min.y > b.max.y || a.min.z > b.max.z) return false;
    if (b.min.x > a.max.x || b.min.y > a.max.y || b.min.z > a.max.z) return false;
    return true;
}

Aabb TransformAabb(const Matrix44& m, const Aabb& box) {
    const float mins[3] = {box.min.x, box.min.y, box.min.z};
    const float maxs[3] = {box.max.x, box.max.y, box.max.z};
    float low[3];
    float high[3];
    for (int j = 0; j < 3; ++j) {
        low[j] = m.m[3][j];
        high[j] = m.m[3][j];
        for (int i = 0; i < 3; ++i) {
            const float a = m.m[i][j] * mins[i];
            const float b = m.m[i][j] * maxs[i];
            low[j] += std::min(a, b);
            high[j] += std::max(a, b);
        }
    }
    return {{low[0], low[1], low[2], 0.0f}, {high[0], high[1], high[2], 0.0f}};
}

Plane PlaneFromPoints(const Vector4& a, const Vector4& b, const Vector4& c) {
    const Vector4 normal = SafeNormalize(Cross(Subtract3(a, b), Subtract3(a, c)));
    return {normal, -Dot3(a, normal)};
}

Ray MakeRay(const Vector4& from, const Vector4& to) {
    return {from, SafeNormalize(Subtract3(to, from))};
}

}  // namespace qel::math
