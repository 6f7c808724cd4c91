#include "src/system/numeric.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(NumericTest, Vec2NormalizeScalesAndLeavesZeroAlone) {
    float v[2] = {3.0f, 4.0f};
    EXPECT_FLOAT_EQ(Vec2Length(v), 5.0f);
    Vec2Normalize(v);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[1], 0.8f);
    float zero[2] = {0.0f, 0.0f};
    Vec2Normalize(zero);
    EXPECT_EQ(zero[0], 0.0f);
    EXPECT_EQ(zero[1], 0.0f);
}

TEST(NumericTest, DecelerationStopsAtTheTarget) {
    float v = 1.0f, a = 1.0f;
    EXPECT_FALSE(ComputeDecelerationMotion(2.0f, 2.0f, 10.0f, &v, &a));
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(a, 0.0f);
    ASSERT_TRUE(ComputeDecelerationMotion(0.0f, 100.0f, 20.0f, &v, &a));
    EXPECT_FLOAT_EQ(KinematicDistance(20.0f, v, a), 100.0f);
    EXPECT_NEAR(v + a * 20.0f, 0.0f, 1e-5f);
    ASSERT_TRUE(ComputeDecelerationMotion(0.0f, 3.0f, 0.0f, &v, &a));  // duration counts as 1
    EXPECT_FLOAT_EQ(v, 6.0f);
    EXPECT_FLOAT_EQ(a, -6.0f);
}

TEST(NumericTest, QuotientsSeriesAndComparisons) {
    EXPECT_FLOAT_EQ(FracOfQuotient(7.0f, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(FracOfQuotient(-7.0f, 2.0f), -0.5f);
    EXPECT_EQ(TruncatedFracOfQuotient(7.0f, 2.0f), 0);
    EXPECT_FLOAT_EQ(GeometricSeriesSum(3.0f, 2.0f, 1.0f), 6.0f);
    EXPECT_FLOAT_EQ(GeometricSeriesSum(3.0f, 1.0f, 2.0f), 7.0f);
    EXPECT_FLOAT_EQ(ScaledPow(3.0f, 2.0f, 2.0f), 16.0f);
    EXPECT_TRUE(NearlyEqual(1.0f, 1.0f + 1e-8f));
    EXPECT_FALSE(NearlyEqual(1.0f, 1.0001f));
    EXPECT_TRUE(IsNearlyZero(-0.5f, 0.5f));
    EXPECT_FALSE(IsNearlyZero(0.51f, 0.5f));
}

TEST(NumericTest, QuaternionsOfKnownRotations) {
    const float axis[3] = {0.0f, 0.0f, 1.0f};
    float q[4];
    QuaternionFromAxisAngle(axis, 3.14159265f, q);
    EXPECT_NEAR(q[2], 1.0f, 1e-6f);
    EXPECT_NEAR(q[3], 0.0f, 1e-6f);
    for (float angle : {-7.0f, -2.0f, 0.3f, 1.5f, 2.9f, 10.0f}) {
        EXPECT_NEAR(PolySin(angle), std::sin(angle), 2e-6f) << angle;
        EXPECT_NEAR(PolyCos(angle), std::cos(angle), 2e-6f) << angle;
    }
    const float identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    MatrixToQuaternion(identity, q);
    EXPECT_FLOAT_EQ(q[3], 1.0f);
    // 180 degrees about x: the trace is negative, so another branch is taken.
    const float flipX[3][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}};
    MatrixToQuaternion(flipX, q);
    EXPECT_NEAR(std::fabs(q[0]), 1.0f, 1e-6f);
    EXPECT_NEAR(q[3], 0.0f, 1e-6f);
    // 90 degrees about z, rows as images of the axes: x -> y.
    const float quarterZ[3][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}};
    MatrixToQuaternion(quarterZ, q);
    float expected[4];
    QuaternionFromAxisAngle(axis, 1.5707963f, expected);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::fabs(q[i]), std::fabs(expected[i]), 1e-6f);
}

}  // namespace
