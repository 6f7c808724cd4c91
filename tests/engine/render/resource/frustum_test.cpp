#include "engine/render/resource/frustum.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using rk::vadrel::Frustum;
using rk::vadrel::Matrix44;

constexpr Matrix44 kIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// A right-handed perspective looking down -z; reversed swaps the depth range.
Matrix44 Perspective(float n, float f, bool reversed) {
    Matrix44 p{};
    p.m[0][0] = 1.5f;
    p.m[1][1] = 2.0f;
    p.m[2][3] = -1.0f;
    p.m[2][2] = reversed ? n / (f - n) : f / (n - f);
    p.m[3][2] = reversed ? n * f / (f - n) : n * f / (n - f);
    return p;
}

TEST(Frustum, PlanesBoundTheViewVolume) {
    Frustum frustum;
    Frustum::Build(frustum, Perspective(1.0f, 100.0f, false), kIdentity);
    EXPECT_NEAR(frustum.points[Frustum::kNearCentre][2], -1.0f, 1e-4f);
    EXPECT_NEAR(frustum.points[Frustum::kFarCentre][2], -100.0f, 1e-2f);
    EXPECT_NEAR(frustum.depthSpan, 99.0f, 1e-2f);
    EXPECT_NEAR(frustum.planeScale, 1.0f, 1e-5f);
    // Plane 1 holds the far face's corners; the sides hold the edges.
    for (uint32_t corner = 0; corner < 4; ++corner) {
        EXPECT_NEAR(frustum.PlaneValue(1, frustum.points[corner]), 0.0f, 1e-2f) << corner;
    }
    const std::pair<uint32_t, uint32_t> sideCorners[4] = {{2, 0}, {3, 1}, {4, 2}, {5, 0}};
    for (const auto& [plane, corner] : sideCorners) {
        EXPECT_NEAR(frustum.PlaneValue(plane, frustum.points[corner]), 0.0f, 1e-2f) << plane;
        EXPECT_NEAR(frustum.PlaneValue(plane, frustum.points[corner + 4]), 0.0f, 1e-3f) << plane;
    }
    float middle[3];
    for (int c = 0; c < 3; ++c) middle[c] = (frustum.points[8][c] + frustum.points[9][c]) * 0.5f;
    for (uint32_t plane = 0; plane < Frustum::kPlaneCount; ++plane) EXPECT_LT(frustum.PlaneValue(plane, middle), 0.0f);
    const float beyond[3] = {0.0f, 0.0f, -150.0f};
    EXPECT_GT(frustum.PlaneValue(1, beyond), 0.0f);
    EXPECT_LE(frustum.boundsMin[2], -99.9f);
    EXPECT_GE(frustum.boundsMax[2], -1.001f);
}

TEST(Frustum, ReversedDepthGivesTheSameFrustum) {
    Frustum standard;
    Frustum reversed;
    Frustum::Build(standard, Perspective(0.5f, 300.0f, false), kIdentity);
    Frustum::Build(reversed, Perspective(0.5f, 300.0f, true), kIdentity);
    for (uint32_t plane = 0; plane < Frustum::kPlaneCount; ++plane) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(standard.planes[plane][c], reversed.planes[plane][c], 1e-4f);
    }
    for (uint32_t point = 0; point < Frustum::kPointCount; ++point) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(standard.points[point][c], reversed.points[point][c], 1e-2f);
    }
}

TEST(Frustum, OcclusionViewSpansHalfToFourThousand) {
    Frustum frustum;
    Frustum::Build(frustum, rk::vadrel::MakeOcclusionProjection(Perspective(1.0f, 100.0f, false)), kIdentity);
    EXPECT_NEAR(frustum.points[Frustum::kNearCentre][2], -0.5f, 1e-4f);
    // Single precision over a depth ratio of 8000: a thousandth of the distance.
    EXPECT_NEAR(frustum.points[Frustum::kFarCentre][2], -4000.0f, 4.0f);
}

TEST(Frustum, BoxesInsideOutsideAndAcrossThePlanes) {
    Frustum frustum;
    Frustum::Build(frustum, Perspective(1.0f, 100.0f, false), kIdentity);
    const struct {
        float min[3];
        float max[3];
        bool visible;
    } cases[] = {
        {{-1, -1, -11}, {1, 1, -9}, true},        // in the middle
        {{-1, -1, 5}, {1, 1, 7}, false},          // behind the eye
        {{-1, -1, -300}, {1, 1, -200}, false},    // beyond the far plane
        {{200, -1, -11}, {210, 1, -9}, false},    // far off to the side
        {{8, -1, -11}, {9, 1, -9}, false},        // inside the box around the frustum, outside a side
        {{-500, -500, -50}, {500, 500, -40}, true},  // wider than the view: crosses every side
    };
    for (const auto& c : cases) {
        float depth = -1.0f;
        EXPECT_EQ(rk::vadrel::TestBoxAgainstFrustum(frustum, c.min, c.max, &depth), c.visible) << c.min[0];
        if (c.visible) {
            EXPECT_GE(depth, 0.0f);
        }
    }
}

TEST(Frustum, SingularMatrixGivesAZeroRecord) {
    Frustum frustum;
    std::memset(&frustum, 0x7F, sizeof(frustum));
    Frustum::Build(frustum, Matrix44{}, kIdentity);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&frustum);
    for (size_t i = 0; i < sizeof(frustum); ++i) ASSERT_EQ(bytes[i], 0u) << i;
}

TEST(Matrix44, CopiesAndTransposition) {
    Matrix44 source{};
    for (int i = 0; i < 16; ++i) source.m[i / 4][i % 4] = static_cast<float>(i);
    Matrix44 out{};
    EXPECT_EQ(Matrix44::Assign(out, source), 15.0f);
    EXPECT_EQ(std::memcmp(&out, &source, sizeof(out)), 0);
    float rows[12];
    Matrix44::TransposeTo3x4(rows, source);
    EXPECT_EQ(rows[0], 0.0f);
    EXPECT_EQ(rows[1], 4.0f);
    EXPECT_EQ(rows[4], 1.0f);
    EXPECT_EQ(rows[11], 14.0f);
    Matrix44 inverse{};
    ASSERT_TRUE(rk::vadrel::InvertMatrix44(kIdentity, inverse));
    EXPECT_EQ(std::memcmp(&inverse, &kIdentity, sizeof(inverse)), 0);
}

}  // namespace
