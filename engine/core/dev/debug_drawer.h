#pragma once
#include <cstdint>
#include <span>

#include "engine/core/math/frustum.h"
#include "engine/core/math/vector.h"

namespace rk::dbg {

// Which views show a shape: the first word is a view mask; callers pass every view.
struct DebugDrawFilter {
    uint32_t viewMask = 0xFFFFFFFFu;
    uint32_t reserved = 0;
};

// A 4 x 4 matrix of rows: the local X, Y and Z axes, then the translation. A point p goes
// to p.x * row0 + p.y * row1 + p.z * row2 + row3.
struct DebugDrawMatrix {
    qel::math::Vector4 rows[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// A point on the screen, in pixels.
struct DebugScreenPoint {
    float x;
    float y;
};

// A triangle mesh given by its points and the point indices of its triangles.
struct DebugTriangleMesh {
    std::span<const qel::math::Vector4> points;
    std::span<const int32_t[3]> triangles;
};

[[nodiscard]] qel::math::Vector4 TransformDebugPoint(const DebugDrawMatrix& matrix, const qel::math::Vector4& point);
// The point on all three planes (n . p + d = 0); false, and the origin, when they do not meet
// in one point.
bool IntersectThreePlanes(const qel::math::Plane& a, const qel::math::Plane& b, const qel::math::Plane& c,
                          qel::math::Vector4* point);

// The developer tools' drawing of debug shapes. The implementation supplies the primitive
// operations; composite shapes are built from them here, so that every implementation draws
// them alike. Colours are 0xRRGGBBAA; a shape stays beyond the current frame only for a
// duration above 0.01.
class DebugDrawer {
public:
    using Vector4 = qel::math::Vector4;

    static constexpr uint32_t kAxisXColor = 0xFF0000FFu;
    static constexpr uint32_t kAxisYColor = 0x00FF00FFu;
    static constexpr uint32_t kAxisZColor = 0x0000FFFFu;
    static constexpr uint32_t kConeSegments = 16;

    virtual ~DebugDrawer() = default;

    // The primitives.
    virtual void DrawLine(const Vector4& a, const Vector4& b, uint32_t color, float duration,
                          const DebugDrawFilter& filter) = 0;
    virtual void DrawSphere(const DebugDrawMatrix& matrix, float radius, uint32_t color, float duration,
                            const DebugDrawFilter& filter) = 0;
    virtual void DrawBoxMinMax(const Vector4& min, const Vector4& max, uint32_t color, float duration,
                               const DebugDrawFilter& filter) = 0;
    virtual void DrawBox(const DebugDrawMatrix& matrix, float halfX, float halfY, float halfZ, uint32_t color,
                         float duration, const DebugDrawFilter& filter) = 0;
    // The capsule's axis is the matrix's Y axis; its end centres lie half the length from
    // the translation.
    virtual void DrawCapsule(const DebugDrawMatrix& matrix, float radius, float halfLength, uint32_t color,
                             float duration, const DebugDrawFilter& filter) = 0;
    // One line per pair of points.
    virtual void DrawLines2D(std::span<const DebugScreenPoint> points, uint32_t color, float duration,
                             const DebugDrawFilter& filter) = 0;
    // One triangle per three points.
    virtual void DrawTriangles2D(std::span<const DebugScreenPoint> points, uint32_t color, float duration,
                                 const DebugDrawFilter& filter) = 0;
    virtual void DrawText(const Vector4& position, const char* text, uint32_t color, float duration,
                          const DebugDrawFilter& filter) = 0;
    // Text of a size in pixels; drawers without sized text draw it at their own size.
    virtual void DrawSizedText(const Vector4& position, const char* text, float size, uint32_t color,
                               float duration, const DebugDrawFilter& filter) {
        (void)size;
        DrawText(position, text, color, duration, filter);
    }

    // The shapes built from them.
    void DrawSphereAt(const Vector4& center, float radius, uint32_t color, float duration,
                      const DebugDrawFilter& filter);
    void DrawAabb(const qel::math::Aabb& box, uint32_t color, float duration, const DebugDrawFilter& filter) {
        DrawBoxMinMax(box.min, box.max, color, duration, filter);
    }
    void DrawBoxExtents(const DebugDrawMatrix& matrix, const Vector4& halfExtents, uint32_t color, float duration,
                        const DebugDrawFilter& filter) {
        DrawBox(matrix, halfExtents.x, halfExtents.y, halfExtents.z, color, duration, filter);
    }
    // A capsule whose end centres are a and b.
    void DrawCapsuleBetween(const Vector4& a, const Vector4& b, float radius, uint32_t color, float duration,
                            const DebugDrawFilter& filter);
    // A shaft and a head of four lines, 15 % of the length long and as wide on each side;
    // nothing for a degenerate arrow.
    void DrawArrow(const Vector4& a, const Vector4& b, uint32_t color, float duration, const DebugDrawFilter& filter);
    // A square across the normal at the position and an arrow along it, both of the size.
    void DrawMarker(const Vector4& position, const Vector4& normal, float size, uint32_t color, float duration,
                    const DebugDrawFilter& filter);
    // A cone along the matrix's Z axis between two distances, opening by the angle: two
    // circles of 16 segments and 16 lines joining them.
    void DrawCone(const DebugDrawMatrix& matrix, float startDistance, float endDistance, float angle,
                  uint32_t color, float duration, const DebugDrawFilter& filter);
    // The twelve edges of the volume the frustum's planes enclose, under the matrix.
    void DrawFrustum(const DebugDrawMatrix& matrix, const qel::math::Frustum& frustum, uint32_t color,
                     float duration, const DebugDrawFilter& filter);
    // A view volume looking along the matrix's Z axis: slope is the half height at distance 1.
    void DrawPerspectiveFrustum(const DebugDrawMatrix& matrix, float nearDistance, float farDistance, float aspect,
                                float slope, uint32_t color, float duration, const DebugDrawFilter& filter);
    // A grid in the matrix's XY plane: centre and edge lines, then one every spacing.
    void DrawGrid(const DebugDrawMatrix& matrix, float halfWidth, float halfDepth, float spacing, uint32_t color,
                  float duration, const DebugDrawFilter& filter);
    void DrawCross(const DebugDrawMatrix& matrix, const float (&halfLengths)[3], uint32_t color, float duration,
                   const DebugDrawFilter& filter);
    // The matrix's three axes in red, green and blue.
    void DrawAxes(const DebugDrawMatrix& matrix, float length, float duration, const DebugDrawFilter& filter);
    // Every triangle's three edges; a triangle naming a point the mesh does not have is skipped.
    void DrawTriangleMesh(const DebugDrawMatrix& matrix, const DebugTriangleMesh& mesh, uint32_t color,
                          float duration, const DebugDrawFilter& filter);
    void DrawLine2D(const DebugScreenPoint& p0, const DebugScreenPoint& p1, uint32_t color, float duration,
                    const DebugDrawFilter& filter);
    void DrawTriangle2D(const DebugScreenPoint& p0, const DebugScreenPoint& p1, const DebugScreenPoint& p2,
                        uint32_t color, float duration, const DebugDrawFilter& filter);

private:
    void DrawLineLoop(std::span<const Vector4> corners, uint32_t color, float duration, const DebugDrawFilter& filter);
    void DrawGridLines(const Vector4& origin, const Vector4& across, const Vector4& along, float halfSpan,
                       float spacing, uint32_t color, float duration, const DebugDrawFilter& filter);
};

}  // namespace rk::dbg
