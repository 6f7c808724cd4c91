// The frustum shadow and occlusion code build from a projection, and the oriented box test.
#include "engine/render/fx/frustum_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::vadrel {
namespace {

namespace qm = qel::math;

constexpr float kQuarterTurn = 1.5707964f;
constexpr float kIdentityRows[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

qm::Matrix44 BoxAt(float x, float y, float z) {
    qm::Matrix44 box = qm::IdentityMatrix();
    box.m[3][0] = x;
    box.m[3][1] = y;
    box.m[3][2] = z;
    return box;
}

TEST(FrustumSupportTest, TheProjectionGivesTheFieldOfViewAndAspectOfThePerspectiveFrustum) {
    const qm::Matrix44 projection = qm::MakePerspectiveMatrix(1.2f, 1.5f, 0.5f, 80.0f);
    qm::Frustum made;
    ASSERT_TRUE(FrustumFromProjection(&made, kIdentityRows, projection, 0.5f, 80.0f));
    qm::Frustum expected;
    expected.SetPerspective(1.2f, 1.5f, 0.5f, 80.0f, qm::IdentityMatrix());
    for (int i = 0; i < qm::Frustum::kPlaneCount; ++i) {
        EXPECT_NEAR(made.GetPlane(i).normal.x, expected.GetPlane(i).normal.x, 1e-5f) << i;
        EXPECT_NEAR(made.GetPlane(i).normal.y, expected.GetPlane(i).normal.y, 1e-5f) << i;
        EXPECT_NEAR(made.GetPlane(i).normal.z, expected.GetPlane(i).normal.z, 1e-5f) << i;
        EXPECT_NEAR(made.GetPlane(i).d, expected.GetPlane(i).d, 1e-4f) << i;
    }

    // A projection without a perspective scale leaves the frustum alone.
    for (const float broken : {0.0f, INFINITY, NAN}) {
        qm::Matrix44 flat = projection;
        flat.m[1][1] = broken;
        qm::Frustum kept = made;
        EXPECT_FALSE(FrustumFromProjection(&kept, kIdentityRows, flat, 0.5f, 80.0f)) << broken;
        EXPECT_EQ(kept.GetPlane(0).d, made.GetPlane(0).d);
    }
}

TEST(FrustumSupportTest, OrientedBoxesAreRejectedOnlyWhenWhollyOutsideAPlane) {
    // Ninety degrees each way, near 1 and far 100, looking down -z: at z = -10 the left
    // plane is x = -10.
    const qm::Matrix44 projection = qm::MakePerspectiveMatrix(kQuarterTurn, 1.0f, 1.0f, 100.0f);
    qm::Frustum frustum;
    ASSERT_TRUE(FrustumFromProjection(&frustum, kIdentityRows, projection, 1.0f, 100.0f));
    // A quarter turn about z: the box's first axis runs along y, beside the left plane.
    qm::Matrix44 turned = BoxAt(-15.0f, 0.0f, -10.0f);
    turned.m[0][0] = 0.0f;
    turned.m[0][1] = 1.0f;
    turned.m[1][0] = -1.0f;
    turned.m[1][1] = 0.0f;
    struct Case {
        const char* what;
        qm::Matrix44 transform;
        qm::Vector4 size;
        bool inside;
    };
    const Case cases[] = {
        {"in front", BoxAt(0.0f, 0.0f, -10.0f), {2.0f, 2.0f, 2.0f, 0.0f}, true},
        {"behind the camera", BoxAt(0.0f, 0.0f, 10.0f), {2.0f, 2.0f, 2.0f, 0.0f}, false},
        {"beyond the far plane", BoxAt(0.0f, 0.0f, -120.0f), {2.0f, 2.0f, 2.0f, 0.0f}, false},
        {"left of the view", BoxAt(-15.0f, 0.0f, -10.0f), {2.0f, 2.0f, 2.0f, 0.0f}, false},
        {"long enough to reach in", BoxAt(-15.0f, 0.0f, -10.0f), {14.0f, 2.0f, 2.0f, 0.0f}, true},
        {"the long box turned upright", turned, {14.0f, 2.0f, 2.0f, 0.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(BoxInFrustum(frustum, c.transform, c.size), c.inside) << c.what;

    // The camera rows place the view: moved back by 15, the camera sees a box at z = 3.
    float movedRows[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -15.0f};
    qm::Frustum moved;
    ASSERT_TRUE(FrustumFromProjection(&moved, movedRows, projection, 1.0f, 100.0f));
    EXPECT_FALSE(BoxInFrustum(frustum, BoxAt(0.0f, 0.0f, 3.0f), {2.0f, 2.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(BoxInFrustum(moved, BoxAt(0.0f, 0.0f, 3.0f), {2.0f, 2.0f, 2.0f, 0.0f}));
}

}  // namespace
}  // namespace rk::vadrel
