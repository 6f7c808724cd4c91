#include "engine/core/math/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/math/frustum.h"
#include "engine/core/math/quaternion.h"
#include "tests/engine/core/math/math_test_util.h"

namespace qel::math {
namespace {

using math_test::ExpectVectorNear;

TEST(QuaternionTest, FromToRotatesOneDirectionOntoTheOther) {
    const Vector4 a = {1, 2, 3, 0};
    const Vector4 b = {-2, 0.5f, 1, 0};
    const Quaternion q = QuaternionFromTo(a, b);
    ExpectVectorNear(QuaternionRotateVector(q, SafeNormalize(a)), SafeNormalize(b));
    const Quaternion same = QuaternionFromTo(a, ScaleVector4(a, 4));
    ExpectVectorNear({same.x, same.y, same.z, same.w}, {0, 0, 0, 1});
    const Quaternion half = QuaternionFromTo({1, 0, 0, 0}, {-1, 0, 0, 0});
    ExpectVectorNear({half.x, half.y, half.z, half.w}, {0, 0, -1, 0});
}

TEST(QuaternionTest, InverseAndInverseRotation) {
    const Quaternion q = QuaternionFromAxisAngle({0, 0, 3, 0}, 1.5707964f);  // axis not unit
    ExpectVectorNear(QuaternionRotateVector(q, {1, 0, 0, 0}), {0, 1, 0, 0});
    ExpectVectorNear(QuaternionRotateVectorInverse(q, {0, 1, 0, 0}), {1, 0, 0, 0});
    const Quaternion scaled = {q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    const Quaternion inverse = QuaternionInverse(scaled);
    ExpectVectorNear({inverse.x, inverse.y, inverse.z, inverse.w},
                     {-q.x / 2, -q.y / 2, -q.z / 2, q.w / 2});
    const Quaternion tiny = QuaternionInverse({1e-4f, 0, 0, 1e-4f});
    ExpectVectorNear({tiny.x, tiny.y, tiny.z, tiny.w}, {0, 0, 0, 0});
}

TEST(GeometryTest, BoxesOverlapWhenTheyTouch) {
    const Aabb a = {{0, 0, 0, 0}, {1, 1, 1, 0}};
    EXPECT_TRUE(BoxesOverlap(a, {{1, 1, 1, 0}, {2, 2, 2, 0}}));
    EXPECT_FALSE(BoxesOverlap(a, {{1.01f, 0, 0, 0}, {2, 1, 1, 0}}));
    EXPECT_FALSE(BoxesOverlap({{0, 0, -3, 0}, {1, 1, -2, 0}}, a));
    ExpectVectorNear(GetHalfExtents({{-1, 0, 2, 0}, {3, 1, 2, 0}}), {2, 0.5f, 0, 0});
}

TEST(GeometryTest, BoundsAndTransformedBoxes) {
    const Vector4 points[3] = {{1, -2, 3, 0}, {-1, 5, 0, 0}, {0, 0, 9, 0}};
    const Aabb bounds = BoundsOfPoints(points, 3);
    ExpectVectorNear(bounds.min, {-1, -2, 0, 0});
    ExpectVectorNear(bounds.max, {1, 5, 9, 0});

    // A quarter turn about z, then a move: x maps to y and y to -x.
    Matrix44 m = RotateMatrixAroundZ(MakeTranslationMatrix(10, 0, 0), 1.5707964f);
    const Aabb moved = TransformAabb(m, {{0, 0, 0, 0}, {2, 1, 1, 0}});
    ExpectVectorNear(moved.min, {9, 0, 0, 0});
    ExpectVectorNear(moved.max, {10, 2, 1, 0});
}

TEST(GeometryTest, PlanesAndRays) {
    const Plane plane = PlaneFromPoints({0, 0, 2, 0}, {1, 0, 2, 0}, {0, 1, 2, 0});
    ExpectVectorNear(plane.normal, {0, 0, 1, 0});
    EXPECT_FLOAT_EQ(plane.d, -2.0f);

    const Ray ray = MakeRay({1, 1, 1, 0}, {1, 1, 4, 0});
    ExpectVectorNear(ray.origin, {1, 1, 1, 0});
    ExpectVectorNear(ray.direction, {0, 0, 1, 0});
    ExpectVectorNear(MakeRay({1, 1, 1, 0}, {1, 1, 1, 0}).direction, {0, 0, 0, 0});
    const float huge = std::numeric_limits<float>::max();
    EXPECT_TRUE(std::isnan(MakeRay({-huge, 0, 0, 0}, {huge, 0, 0, 0}).direction.x));
}

class FrustumTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Eye at (0, 0, 10) looking at the origin; 90 degrees vertically, square.
        view_ = MakeLookAtMatrix({0, 0, 10, 0}, {0, 1, 0, 0}, {0, 0, 0, 0});
        frustum_.SetPerspective(1.5707964f, 1.0f, 1.0f, 20.0f, view_);
    }
    Matrix44 view_;
    Frustum frustum_;
};

TEST_F(FrustumTest, PlanesPointOutward) {
    // Just outside each plane, in world space (the eye is at z = 10).
    const Vector4 outside[6] = {{-3.1f, 0, 7, 0}, {3.1f, 0, 7, 0}, {0, 0, 9.5f, 0},
                                {0, 0, -10.5f, 0}, {0, 3.1f, 7, 0}, {0, -3.1f, 7, 0}};
    for (int i = 0; i < Frustum::kPlaneCount; ++i) {
        const Plane& plane = frustum_.GetPlane(i);
        EXPECT_GT(Dot3(outside[i], plane.normal) + plane.d, 0.0f) << "plane " << i;
        EXPECT_LT(Dot3({0, 0, 0, 0}, plane.normal) + plane.d, 0.0f) << "plane " << i;
    }
    ExpectVectorNear(frustum_.GetBounds().min, {-20, -20, -10, 0}, 1e-4f);
    ExpectVectorNear(frustum_.GetBounds().max, {20, 20, 9, 0}, 1e-4f);
}

TEST_F(FrustumTest, SpheresStraddlingAPlaneAreKept) {
    EXPECT_TRUE(frustum_.ContainsSphere({{0, 0, 0, 0}, 1}));
    EXPECT_TRUE(frustum_.ContainsSphere({{0, 0, 9.5f, 0}, 1}));   // across the near plane
    EXPECT_FALSE(frustum_.ContainsSphere({{0, 0, 11.1f, 0}, 1}));  // centre > radius outside
    EXPECT_FALSE(frustum_.ContainsSphere({{15, 0, 0, 0}, 1}));
}

TEST_F(FrustumTest, BoxesAreRejectedByBoundsOrPlanes) {
    EXPECT_TRUE(frustum_.IntersectsBox({{-1, -1, -1, 0}, {1, 1, 1, 0}}));
    EXPECT_TRUE(IntersectsBox({{-100, -100, -1, 0}, {100, 100, 1, 0}}, frustum_));  // encloses a slice
    EXPECT_FALSE(IntersectsBox(frustum_, {{30, 0, 0, 0}, {31, 1, 1, 0}}));  // outside the bounds
    // Inside the enclosing box but beside the left plane near the eye.
    EXPECT_FALSE(frustum_.IntersectsBox({{-8, -0.5f, 7, 0}, {-5, 0.5f, 8, 0}}));
}

TEST(FrustumSetupTest, SingularViewMatrixIsUsedAsGiven) {
    Frustum frustum;
    frustum.SetFromBounds(1, -1, -1, 1, 1, 10, MakeScaleMatrix(1, 1, 0));
    // The corners were flattened onto z = 0 instead of being inverted.
    EXPECT_EQ(frustum.GetBounds().min.z, 0.0f);
    EXPECT_EQ(frustum.GetBounds().max.z, 0.0f);
}

}  // namespace
}  // namespace qel::math
