#include "engine/core/dev/debug_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/quaternion.h"

namespace rk::dbg {

namespace {

using qel::math::Vector4;

constexpr float kSmallestArrowSquared = 1e-6f;
constexpr float kSmallestCapsuleSquared = 1e-8f;
constexpr float kHeadBase = 0.85f;
constexpr float kHeadWidth = 1.0f - kHeadBase;
constexpr float kConeStep = 0.3926991f;  // a sixteenth of a turn
// Grid line counts beyond this are not drawn; it also keeps the count's conversion from a
// float defined for absurd spans.
constexpr float kMostGridLinesPerSide = 4096.0f;

Vector4 Plus(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector4 Minus(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector4 Times(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
Vector4 AsPoint(const Vector4& v) { return {v.x, v.y, v.z, 1.0f}; }

// Corners of a frustum, named by the planes they lie on: near or far (2, 3), one of the
// side pair (0, 1) and one of the top and bottom pair (4, 5).
struct FrustumCorner {
    int depthPlane;
    int sidePlane;
    int heightPlane;
};
constexpr FrustumCorner kFrustumLoop[4] = {{2, 0, 4}, {2, 0, 5}, {2, 1, 5}, {2, 1, 4}};

int32_t GridLineCount(float halfSpan, float spacing) {
    if (!(spacing > 0.0f)) return 0;
    const float count = std::min(halfSpan / spacing, kMostGridLinesPerSide);
    return count >= 1.0f ? static_cast<int32_t>(count) : 0;
}

}  // namespace

Vector4 TransformDebugPoint(const DebugDrawMatrix& matrix, const Vector4& point) {
    const Vector4* r = matrix.rows;
    return {point.x * r[0].x + point.y * r[1].x + point.z * r[2].x + r[3].x,
            point.x * r[0].y + point.y * r[1].y + point.z * r[2].y + r[3].y,
            point.x * r[0].z + point.y * r[1].z + point.z * r[2].z + r[3].z, 1.0f};
}

bool IntersectThreePlanes(const qel::math::Plane& a, const qel::math::Plane& b, const qel::math::Plane& c,
                          Vector4* point) {
    const Vector4 bc = qel::math::Cross(b.normal, c.normal);
    const float determinant = qel::math::Dot3(a.normal, bc);
    if (!(std::fabs(determinant) > 0.0f) || !std::isfinite(determinant)) {
        *point = {0.0f, 0.0f, 0.0f, 1.0f};
        return false;
    }
    const Vector4 ca = qel::math::Cross(c.normal, a.normal);
    const Vector4 ab = qel::math::Cross(a.normal, b.normal);
    const Vector4 sum = Plus(Plus(Times(bc, -a.d), Times(ca, -b.d)), Times(ab, -c.d));
    *point = AsPoint(Times(sum, 1.0f / determinant));
    return true;
}

void DebugDrawer::DrawSphereAt(const Vector4& center, float radius, uint32_t color, float duration,
                               const DebugDrawFilter& filter) {
    DebugDrawMatrix matrix;
    matrix.rows[3] = AsPoint(center);
    DrawSphere(matrix, radius, color, duration, filter);
}

void DebugDrawer::DrawCapsuleBetween(const Vector4& a, const Vector4& b, float radius, uint32_t color,
                                     float duration, const DebugDrawFilter& filter) {
    const Vector4 d = Minus(b, a);
    const float lengthSquared = qel::math::Dot3(d, d);
    DebugDrawMatrix matrix;
    matrix.rows[3] = AsPoint(Times(Plus(a, b), 0.5f));
    float halfLength = 0.0f;
    if (lengthSquared >= kSmallestCapsuleSquared) {
        const float length = std::sqrt(lengthSquared);
        const Vector4 y = Times(d, 1.0f / length);
        // Made of unit length, so that the capsule keeps its radius whatever its direction.
        const Vector4 x = qel::math::SafeNormalize(qel::math::GetPerpendicular(y));
        matrix.rows[0] = x;
        matrix.rows[1] = y;
        matrix.rows[2] = qel::math::Cross(x, y);
        halfLength = 0.5f * length;
    }
    DrawCapsule(matrix, radius, halfLength, color, duration, filter);
}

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
    DrawLineLoop(corners, color, duration, filter);
    DrawArrow(position, Plus(position, Times(normal, size)), color, duration, filter);
}

void DebugDrawer::DrawCone(const DebugDrawMatrix& matrix, float startDistance, float endDistance, float angle,
                           uint32_t color, float duration, const DebugDrawFilter& filter) {
    const float spread = std::tan(angle * 0.5f);
    const Vector4& y = matrix.rows[1];
    const Vector4& z = matrix.rows[2];
    const Vector4& origin = matrix.rows[3];
    const Vector4 startCenter = Plus(origin, Times(z, startDistance));
    const Vector4 endCenter = Plus(origin, Times(z, endDistance));
    const Vector4 startRadius = Times(y, startDistance * spread);
    const Vector4 endRadius = Times(y, endDistance * spread);
    const Vector4 axis = qel::math::SafeNormalize(z);
    Vector4 previousStart = Plus(startCenter, startRadius);
    Vector4 previousEnd = Plus(endCenter, endRadius);
    for (uint32_t i = 1; i <= kConeSegments; ++i) {
        const qel::math::Quaternion turn = qel::math::QuaternionFromAxisAngle(axis, static_cast<float>(i) * kConeStep);
        const Vector4 start = Plus(startCenter, qel::math::QuaternionRotateVector(turn, startRadius));
        const Vector4 end = Plus(endCenter, qel::math::QuaternionRotateVector(turn, endRadius));
        DrawLine(previousStart, start, color, duration, filter);
        DrawLine(previousEnd, end, color, duration, filter);
        DrawLine(start, end, color, duration, filter);
        previousStart = start;
        previousEnd = end;
    }
}

void DebugDrawer::DrawFrustum(const DebugDrawMatrix& matrix, const qel::math::Frustum& frustum, uint32_t color,
                              float duration, const DebugDrawFilter& filter) {
    Vector4 corners[2][4];
    for (int depth = 0; depth < 2; ++depth) {
        for (int i = 0; i < 4; ++i) {
            const FrustumCorner& corner = kFrustumLoop[i];
            Vector4 point;
            (void)IntersectThreePlanes(frustum.GetPlane(corner.depthPlane + depth), frustum.GetPlane(corner.sidePlane),
                                       frustum.GetPlane(corner.heightPlane), &point);
            corners[depth][i] = TransformDebugPoint(matrix, point);
        }
    }
    DrawLineLoop(corners[0], color, duration, filter);
    DrawLineLoop(corners[1], color, duration, filter);
    for (int i = 0; i < 4; ++i) DrawLine(corners[0][i], corners[1][i], color, duration, filter);
}

void DebugDrawer::DrawPerspectiveFrustum(const DebugDrawMatrix& matrix, float nearDistance, float farDistance,
                                         float aspect, float slope, uint32_t color, float duration,
                                         const DebugDrawFilter& filter) {
    const Vector4& x = matrix.rows[0];
    const Vector4& y = matrix.rows[1];
    const Vector4& z = matrix.rows[2];
    const Vector4& origin = matrix.rows[3];
    const float distances[2] = {nearDistance, farDistance};
    Vector4 corners[2][4];
    for (int depth = 0; depth < 2; ++depth) {
        const float n = distances[depth];
        const Vector4 center = Plus(origin, Times(z, n));
        const Vector4 across = Times(x, n * aspect * slope);
        const Vector4 up = Times(y, n * slope);
        corners[depth][0] = Plus(Plus(center, across), up);
        corners[depth][1] = Minus(Plus(center, across), up);
        corners[depth][2] = Minus(Minus(center, across), up);
        corners[depth][3] = Plus(Minus(center, across), up);
    }
    DrawLineLoop(corners[0], color, duration, filter);
    DrawLineLoop(corners[1], color, duration, filter);
    for (int i = 0; i < 4; ++i) DrawLine(corners[0][i], corners[1][i], color, duration, filter);
}

void DebugDrawer::DrawGrid(const DebugDrawMatrix& matrix, float halfWidth, float halfDepth, float spacing,
                           uint32_t color, float duration, const DebugDrawFilter& filter) {
    const Vector4& x = matrix.rows[0];
    const Vector4& y = matrix.rows[1];
    const Vector4& origin = matrix.rows[3];
    DrawGridLines(origin, x, Times(y, halfDepth), halfWidth, spacing, color, duration, filter);
    DrawGridLines(origin, y, Times(x, halfWidth), halfDepth, spacing, color, duration, filter);
}

void DebugDrawer::DrawGridLines(const Vector4& origin, const Vector4& across, const Vector4& along, float halfSpan,
                                float spacing, uint32_t color, float duration, const DebugDrawFilter& filter) {
    const auto line = [&](const Vector4& through) {
        DrawLine(Plus(through, along), Minus(through, along), color, duration, filter);
    };
    const Vector4 edge = Times(across, halfSpan);
    line(origin);
    line(Plus(origin, edge));
    line(Minus(origin, edge));
    const int32_t count = GridLineCount(halfSpan, spacing);
    for (int32_t k = 1; k <= count; ++k) line(Plus(origin, Times(across, static_cast<float>(k) * spacing)));
    for (int32_t k = 1; k <= count; ++k) line(Minus(origin, Times(across, static_cast<float>(k) * spacing)));
}

void DebugDrawer::DrawCross(const DebugDrawMatrix& matrix, const float (&halfLengths)[3], uint32_t color,
                            float duration, const DebugDrawFilter& filter) {
    const Vector4& origin = matrix.rows[3];
    for (int i = 0; i < 3; ++i) {
        const Vector4 reach = Times(matrix.rows[i], halfLengths[i]);
        DrawLine(Plus(origin, reach), Minus(origin, reach), color, duration, filter);
    }
}

void DebugDrawer::DrawAxes(const DebugDrawMatrix& matrix, float length, float duration,
                           const DebugDrawFilter& filter) {
    constexpr uint32_t kColors[3] = {kAxisXColor, kAxisYColor, kAxisZColor};
    const Vector4& origin = matrix.rows[3];
    for (int i = 0; i < 3; ++i) {
        DrawLine(origin, Plus(origin, Times(matrix.rows[i], length)), kColors[i], duration, filter);
    }
}

void DebugDrawer::DrawTriangleMesh(const DebugDrawMatrix& matrix, const DebugTriangleMesh& mesh, uint32_t color,
                                   float duration, const DebugDrawFilter& filter) {
    const auto pointCount = static_cast<int64_t>(mesh.points.size());
    for (const int32_t(&triangle)[3] : mesh.triangles) {
        const bool inMesh = std::all_of(std::begin(triangle), std::end(triangle),
                                        [&](int32_t index) { return index >= 0 && index < pointCount; });
        if (!inMesh) continue;
        const Vector4 corners[3] = {TransformDebugPoint(matrix, mesh.points[triangle[0]]),
                                    TransformDebugPoint(matrix, mesh.points[triangle[1]]),
                                    TransformDebugPoint(matrix, mesh.points[triangle[2]])};
        DrawLineLoop(corners, color, duration, filter);
    }
}

void DebugDrawer::DrawLine2D(const DebugScreenPoint& p0, const DebugScreenPoint& p1, uint32_t color,
                             float duration, const DebugDrawFilter& filter) {
    const DebugScreenPoint points[2] = {p0, p1};
    DrawLines2D(points, color, duration, filter);
}

void DebugDrawer::DrawTriangle2D(const DebugScreenPoint& p0, const DebugScreenPoint& p1,
                                 const DebugScreenPoint& p2, uint32_t color, float duration,
                                 const DebugDrawFilter& filter) {
    const DebugScreenPoint points[3] = {p0, p1, p2};
    DrawTriangles2D(points, color, duration, filter);
}

void DebugDrawer::DrawLineLoop(std::span<const Vector4> corners, uint32_t color, float duration,
                               const DebugDrawFilter& filter) {
    for (size_t i = 0; i < corners.size(); ++i) {
        DrawLine(corners[i], corners[(i + 1) % corners.size()], color, duration, filter);
    }
}

}  // namespace rk::dbg
