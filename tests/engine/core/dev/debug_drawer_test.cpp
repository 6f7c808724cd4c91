#include "engine/core/dev/debug_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/math/matrix.h"

namespace {

using qel::math::Vector4;
using rk::dbg::DebugDrawFilter;
using rk::dbg::DebugDrawMatrix;
using rk::dbg::DebugScreenPoint;

// Keeps every primitive call in order.
class ShapeRecorder final : public rk::dbg::DebugDrawer {
public:
    struct Line {
        Vector4 a;
        Vector4 b;
        uint32_t color;
    };
    struct Capsule {
        DebugDrawMatrix matrix;
        float radius;
        float halfLength;
    };
    void DrawLine(const Vector4& a, const Vector4& b, uint32_t color, float, const DebugDrawFilter&) override {
        lines.push_back({a, b, color});
    }
    void DrawSphere(const DebugDrawMatrix& matrix, float radius, uint32_t, float, const DebugDrawFilter&) override {
        spheres.push_back({matrix, radius, 0.0f});
    }
    void DrawBoxMinMax(const Vector4&, const Vector4&, uint32_t, float, const DebugDrawFilter&) override {
        ++boxes;
    }
    void DrawBox(const DebugDrawMatrix&, float, float, float, uint32_t, float, const DebugDrawFilter&) override {
        ++boxes;
    }
    void DrawCapsule(const DebugDrawMatrix& matrix, float radius, float halfLength, uint32_t, float,
                     const DebugDrawFilter&) override {
        capsules.push_back({matrix, radius, halfLength});
    }
    void DrawLines2D(std::span<const DebugScreenPoint> points, uint32_t, float, const DebugDrawFilter&) override {
        screenLinePoints.push_back(points.size());
    }
    void DrawTriangles2D(std::span<const DebugScreenPoint> points, uint32_t, float,
                         const DebugDrawFilter&) override {
        screenTrianglePoints.push_back(points.size());
    }
    void DrawText(const Vector4&, const char*, uint32_t, float, const DebugDrawFilter&) override {}

    std::vector<Line> lines;
    std::vector<Capsule> spheres;
    std::vector<Capsule> capsules;
    std::vector<size_t> screenLinePoints;
    std::vector<size_t> screenTrianglePoints;
    int boxes = 0;
};

constexpr uint32_t kRed = 0xFF0000FFu;

float DistanceBetween(const Vector4& a, const Vector4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(DebugDrawerShapes, CompositeShapesDrawTheirLineCounts) {
    const DebugDrawMatrix identity;
    const Vector4 meshPoints[4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const int32_t meshTriangles[3][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 7}};  // the last names no point
    struct Case {
        const char* shape;
        std::function<void(ShapeRecorder&)> draw;
        size_t lines;
    };
    const std::vector<Case> cases = {
        {"cone", [&](ShapeRecorder& d) { d.DrawCone(identity, 1.0f, 2.0f, 0.5f, kRed, 0.0f, {}); }, 48},
        {"perspective frustum",
         [&](ShapeRecorder& d) { d.DrawPerspectiveFrustum(identity, 1.0f, 10.0f, 1.5f, 0.4f, kRed, 0.0f, {}); }, 12},
        {"grid, no interior lines", [&](ShapeRecorder& d) { d.DrawGrid(identity, 1, 1, 2, kRed, 0.0f, {}); }, 6},
        {"grid, edges on the spacing drawn twice",
         [&](ShapeRecorder& d) { d.DrawGrid(identity, 2, 1, 1, kRed, 0.0f, {}); }, 12},
        {"grid, zero spacing", [&](ShapeRecorder& d) { d.DrawGrid(identity, 3, 3, 0, kRed, 0.0f, {}); }, 6},
        {"grid, negative spacing", [&](ShapeRecorder& d) { d.DrawGrid(identity, 3, 3, -1, kRed, 0.0f, {}); }, 6},
        {"cross", [&](ShapeRecorder& d) { d.DrawCross(identity, {1, 2, 3}, kRed, 0.0f, {}); }, 3},
        {"axes", [&](ShapeRecorder& d) { d.DrawAxes(identity, 1.0f, 0.0f, {}); }, 3},
        {"mesh, a triangle out of range skipped",
         [&](ShapeRecorder& d) { d.DrawTriangleMesh(identity, {meshPoints, meshTriangles}, kRed, 0.0f, {}); }, 6},
        {"mesh without points",
         [&](ShapeRecorder& d) { d.DrawTriangleMesh(identity, {{}, meshTriangles}, kRed, 0.0f, {}); }, 0},
    };
    for (const Case& c : cases) {
        ShapeRecorder drawer;
        c.draw(drawer);
        EXPECT_EQ(drawer.lines.size(), c.lines) << c.shape;
    }
}

TEST(DebugDrawerShapes, GridLinesRunInTheirOrderAndSpan) {
    ShapeRecorder drawer;
    DebugDrawMatrix matrix;
    matrix.rows[3] = {10, 20, 30, 1};
    drawer.DrawGrid(matrix, 2, 1, 1, kRed, 0.0f, {});
    ASSERT_EQ(drawer.lines.size(), 12u);
    // Lines parallel to Y: centre, edges, then +1, +2 and -1, -2 along X, each from +depth to -depth.
    const float parallelToY[7] = {0, 2, -2, 1, 2, -1, -2};
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(drawer.lines[i].a.x, 10 + parallelToY[i]) << i;
        EXPECT_FLOAT_EQ(drawer.lines[i].a.y, 21) << i;
        EXPECT_FLOAT_EQ(drawer.lines[i].b.y, 19) << i;
    }
    const float parallelToX[5] = {0, 1, -1, 1, -1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(drawer.lines[7 + i].a.y, 20 + parallelToX[i]) << i;
        EXPECT_FLOAT_EQ(drawer.lines[7 + i].a.x, 12) << i;
        EXPECT_FLOAT_EQ(drawer.lines[7 + i].b.x, 8) << i;
    }
}

TEST(DebugDrawerShapes, AxesKeepTheirFixedColours) {
    ShapeRecorder drawer;
    DebugDrawMatrix matrix;
    matrix.rows[3] = {1, 2, 3, 1};
    drawer.DrawAxes(matrix, 2.0f, 0.0f, {});
    ASSERT_EQ(drawer.lines.size(), 3u);
    EXPECT_EQ(drawer.lines[0].color, 0xFF0000FFu);
    EXPECT_EQ(drawer.lines[1].color, 0x00FF00FFu);
    EXPECT_EQ(drawer.lines[2].color, 0x0000FFFFu);
    EXPECT_FLOAT_EQ(drawer.lines[1].b.y, 4.0f);
}

TEST(DebugDrawerShapes, ConeCirclesKeepTheirRadiiAndClose) {
    ShapeRecorder drawer;
    const float angle = 1.0f;
    drawer.DrawCone(DebugDrawMatrix{}, 2.0f, 4.0f, angle, kRed, 0.0f, {});
    ASSERT_EQ(drawer.lines.size(), 48u);
    const float spread = std::tan(angle * 0.5f);
    for (size_t i = 0; i < 16; ++i) {
        const auto& join = drawer.lines[i * 3 + 2];  // the line between the circles
        EXPECT_NEAR(std::hypot(join.a.x, join.a.y), 2.0f * spread, 1e-5f);
        EXPECT_NEAR(join.a.z, 2.0f, 1e-6f);
        EXPECT_NEAR(std::hypot(join.b.x, join.b.y), 4.0f * spread, 1e-5f);
        EXPECT_NEAR(join.b.z, 4.0f, 1e-6f);
    }
    // The sixteenth step comes back to where the first circle started: on the Y axis.
    EXPECT_NEAR(drawer.lines.back().a.x, 0.0f, 1e-5f);
    EXPECT_NEAR(drawer.lines.back().a.y, 2.0f * spread, 1e-5f);
}

TEST(DebugDrawerShapes, FrustumCornersMatchTheVolumeItsPlanesEnclose) {
    // A view looking down -z; the perspective frustum drawn along a Z row of (0, 0, -1) must
    // give the same twelve edges as the planes of that view's frustum.
    const float fovY = 1.0f;
    const float aspect = 1.5f;
    qel::math::Frustum frustum;
    frustum.SetPerspective(fovY, aspect, 1.0f, 10.0f, qel::math::IdentityMatrix());
    ShapeRecorder fromPlanes;
    fromPlanes.DrawFrustum(DebugDrawMatrix{}, frustum, kRed, 0.0f, {});
    DebugDrawMatrix lookingDown;
    lookingDown.rows[2] = {0, 0, -1, 0};
    ShapeRecorder fromSlope;
    fromSlope.DrawPerspectiveFrustum(lookingDown, 1.0f, 10.0f, aspect, std::tan(fovY * 0.5f), kRed, 0.0f, {});
    ASSERT_EQ(fromPlanes.lines.size(), 12u);
    ASSERT_EQ(fromSlope.lines.size(), 12u);
    const auto endsOf = [](const ShapeRecorder& d) {
        std::vector<Vector4> points;
        for (const auto& line : d.lines) points.insert(points.end(), {line.a, line.b});
        return points;
    };
    const std::vector<Vector4> planeCorners = endsOf(fromPlanes);
    for (const Vector4& corner : endsOf(fromSlope)) {
        const bool found = std::any_of(planeCorners.begin(), planeCorners.end(), [&](const Vector4& other) {
            return DistanceBetween(corner, other) < 1e-3f;
        });
        EXPECT_TRUE(found) << corner.x << ", " << corner.y << ", " << corner.z;
    }
}

TEST(DebugDrawerShapes, ThreePlanesMeetInOnePointOrNone) {
    const qel::math::Plane x1{{1, 0, 0, 0}, -1.0f};
    const qel::math::Plane y2{{0, 1, 0, 0}, -2.0f};
    const qel::math::Plane z3{{0, 0, 1, 0}, -3.0f};
    Vector4 point;
    ASSERT_TRUE(rk::dbg::IntersectThreePlanes(x1, y2, z3, &point));
    EXPECT_FLOAT_EQ(point.x, 1.0f);
    EXPECT_FLOAT_EQ(point.y, 2.0f);
    EXPECT_FLOAT_EQ(point.z, 3.0f);
    const qel::math::Plane x5{{1, 0, 0, 0}, -5.0f};
    EXPECT_FALSE(rk::dbg::IntersectThreePlanes(x1, x5, z3, &point));  // parallel: no corner
}

TEST(DebugDrawerShapes, CapsuleBetweenTwoPointsIsUprightOnItsSegment) {
    ShapeRecorder drawer;
    drawer.DrawCapsuleBetween({1, 2, 3, 0}, {1, 2, 3, 0}, 0.5f, kRed, 0.0f, {});
    drawer.DrawCapsuleBetween({0, 0, 0, 0}, {2, 2, 2, 0}, 0.5f, kRed, 0.0f, {});
    ASSERT_EQ(drawer.capsules.size(), 2u);
    const auto& point = drawer.capsules[0];
    EXPECT_FLOAT_EQ(point.halfLength, 0.0f);
    EXPECT_FLOAT_EQ(point.matrix.rows[1].y, 1.0f);  // identity axes
    EXPECT_FLOAT_EQ(point.matrix.rows[3].z, 3.0f);
    const auto& slanted = drawer.capsules[1];
    EXPECT_NEAR(slanted.halfLength, std::sqrt(3.0f), 1e-5f);
    EXPECT_FLOAT_EQ(slanted.matrix.rows[3].x, 1.0f);
    for (int i = 0; i < 3; ++i) {
        const Vector4& row = slanted.matrix.rows[i];
        EXPECT_NEAR(qel::math::Dot3(row, row), 1.0f, 1e-5f) << "axis " << i << " keeps the radius true";
    }
    EXPECT_NEAR(slanted.matrix.rows[1].x, 1.0f / std::sqrt(3.0f), 1e-6f);
    EXPECT_NEAR(qel::math::Dot3(slanted.matrix.rows[0], slanted.matrix.rows[1]), 0.0f, 1e-6f);
}

TEST(DebugDrawerShapes, SimpleFormsPassThroughToTheirPrimitives) {
    ShapeRecorder drawer;
    drawer.DrawSphereAt({4, 5, 6, 0}, 2.0f, kRed, 0.0f, {});
    ASSERT_EQ(drawer.spheres.size(), 1u);
    EXPECT_FLOAT_EQ(drawer.spheres[0].matrix.rows[3].y, 5.0f);
    EXPECT_FLOAT_EQ(drawer.spheres[0].matrix.rows[3].w, 1.0f);
    EXPECT_FLOAT_EQ(drawer.spheres[0].radius, 2.0f);
    drawer.DrawAabb({{0, 0, 0, 0}, {1, 1, 1, 0}}, kRed, 0.0f, {});
    drawer.DrawBoxExtents(DebugDrawMatrix{}, {1, 2, 3, 0}, kRed, 0.0f, {});
    EXPECT_EQ(drawer.boxes, 2);
    drawer.DrawLine2D({0, 0}, {1, 1}, kRed, 0.0f, {});
    drawer.DrawTriangle2D({0, 0}, {1, 0}, {0, 1}, kRed, 0.0f, {});
    EXPECT_EQ(drawer.screenLinePoints, std::vector<size_t>{2});
    EXPECT_EQ(drawer.screenTrianglePoints, std::vector<size_t>{3});
}

}  // namespace
