#include "engine/core/dev/debug_drawer.h"

#include <cmath>

namespace rk::dbg {

namespace {

using qel::math::Vector4;

constexpr float kSmallestArrowSquared = 1e-6f;
constexpr float kHeadBase = 0.85f;
constexpr float kHeadWidth = 1.0f - kHeadBase;

Vector4 Plus(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector4 Minus(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector4 Times(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

}  // namespace

void DebugDrawer::DrawArrow(const Vector4& a, const Vector4& b, uint32_t color, float duration,
                            const DebugDrawFilter& filter) {
    const Vector4 d = Minus(b, a);
    const float lengthSquared = qel::math::Dot3(d, d);
    if (lengthSquared < kSmallestArrowSquared) return;
    const float length = std::sqrt(lengthSquared);
    const Vector4 n = qel::math::SafeNormalize(qel::math::GetPerpendicular(d));
    const Vector4 v = Times(qel::math::Cross(d, n), kHeadWidth);
    const Vector4 u = Times(n, length * kHeadWidth);
    const Vector4 head = Plus(a, Times(d, kHeadBase));
    DrawLine(a, b, color, duration, filter);
    DrawLine(b, Plus(head, u), color, duration, filter);
    DrawLine(b, Minus(head, u), color, duration, filter);
    DrawLine(b, Plus(head, v), color, duration, filter);
    DrawLine(b, Minus(head, v), color, duration, filter);
}

void DebugDrawer::DrawMarker(const Vector4& position, const Vector4& normal, float size, uint32_t color,
                             float duration, const DebugDrawFilter& filter) {
    const Vector4 u = qel::math::GetPerpendicular(normal);
    const Vector4 v = Times(qel::math::Cross(u, normal), size);
    const Vector4 side = Times(u, size);
    const Vector4 corners[4] = {Plus(Plus(position, v), side), Minus(Plus(position, v), side),
                                Minus(Minus(position, v), side), Plus(Minus(position, v), side)};
    for (int i = 0; i < 4; ++i) DrawLine(corners[i], corners[(i + 1) % 4], color, duration, filter);
    DrawArrow(position, Plus(position, Times(normal, size)), color, duration, filter);
}

}  // namespace rk::dbg
