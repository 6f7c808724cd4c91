#include "engine/core/math/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/math/color8.h"
#include "engine/core/math/sin_cos.h"
#include "tests/engine/core/math/math_test_util.h"

namespace qel::math {
namespace {

using math_test::ExpectVectorNear;

TEST(SinCosTest, FollowsTheLibraryOverManyTurns) {
    for (float angle = -20.0f; angle <= 20.0f; angle += 0.01f) {
        float s;
        float c;
        SinCos(angle, &s, &c);
        ASSERT_NEAR(s, std::sin(angle), 3e-6f) << angle;
        ASSERT_NEAR(c, std::cos(angle), 3e-6f) << angle;
    }
}

TEST(SinCosTest, FoldsIntoTheCentralHalfTurn) {
    float s;
    float c;
    SinCos(3.1415927f, &s, &c);
    EXPECT_NEAR(s, 0.0f, 1e-6f);
    EXPECT_NEAR(c, -1.0f, 1e-6f);
    SinCos(-4.0f, &s, &c);  // reduced to 2.2831855, folded to 0.8584072 with the cosine negated
    EXPECT_NEAR(s, std::sin(0.8584072f), 1e-6f);
    EXPECT_NEAR(c, -std::cos(0.8584072f), 1e-6f);
    SinCos(0.0f, &s, &c);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(c, 1.0f);
}

TEST(SinCosTest, NonFiniteAnglesDoNotTrap) {
    float s;
    float c;
    SinCos(std::numeric_limits<float>::infinity(), &s, &c);
    EXPECT_TRUE(std::isnan(s));
    SinCos(1e30f, &s, &c);  // a huge angle is reduced without an integer conversion
}

TEST(VectorTest, NormalizeReturnLengthRefusesTinyVectors) {
    Vector4 out = {9, 9, 9, 9};
    EXPECT_EQ(NormalizeReturnLength({1e-5f, 0, 0, 0}, &out), 0.0f);
    ExpectVectorNear(out, {0, 0, 0, 0});
    EXPECT_FLOAT_EQ(NormalizeReturnLength({3, 0, 4, 7}, &out), 5.0f);
    ExpectVectorNear(out, {0.6f, 0, 0.8f, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(NormalizeReturnLength({nan, 0, 0, 0}, &out), 0.0f);
}

TEST(VectorTest, SafeNormalizeHandlesZeroAndInfinity) {
    ExpectVectorNear(SafeNormalize({0, 0, 0, 1}), {0, 0, 0, 0});
    ExpectVectorNear(SafeNormalize({0, 2, 0, 1}), {0, 1, 0, 0});
    const Vector4 huge = SafeNormalize({std::numeric_limits<float>::infinity(), 0, 0, 0});
    EXPECT_TRUE(std::isnan(huge.x) && std::isnan(huge.y) && std::isnan(huge.z) && std::isnan(huge.w));
}

struct PerpendicularCase {
    Vector4 v;
    Vector4 expected;
};
class PerpendicularTest : public ::testing::TestWithParam<PerpendicularCase> {};

TEST_P(PerpendicularTest, IsAtRightAngles) {
    const auto& c = GetParam();
    const Vector4 p = GetPerpendicular(c.v);
    ExpectVectorNear(p, c.expected);
    EXPECT_EQ(Dot3(p, c.v), 0.0f);
}
INSTANTIATE_TEST_SUITE_P(Table, PerpendicularTest, ::testing::Values(
    PerpendicularCase{{1, 0, 0, 0}, {0, 0, -1, 0}},
    PerpendicularCase{{0, 1, 0, 0}, {0, 0, -1, 0}},   // x is the smaller: out_x = 0
    PerpendicularCase{{1, 1, 0, 0}, {-1, 1, 0, 0}},   // a tie picks x as the smaller
    PerpendicularCase{{3, 1, 0.5f, 0}, {1, -3, 0, 0}},
    PerpendicularCase{{3, 1, 2, 0}, {2, 0, -3, 0}},
    PerpendicularCase{{3, 2, 1, 0}, {2, -3, 0, 0}},
    PerpendicularCase{{0, 0, 1, 0}, {0, 1, 0, 0}}));

TEST(VectorTest, RotationsTurnCounterClockwiseAboutTheirAxis) {
    const float quarter = 1.5707964f;
    ExpectVectorNear(RotateVectorAroundY(quarter, {1, 0, 0, 5}), {0, 0, -1, 0});
    ExpectVectorNear(RotateVectorAroundY(quarter, {0, 0, 1, 0}), {1, 0, 0, 0});
    ExpectVectorNear(RotateVectorAroundZ(quarter, {1, 0, 0, 0}), {0, 1, 0, 0});
    ExpectVectorNear(RotateVectorAroundZ(quarter, {0, 2, 3, 0}), {-2, 0, 3, 0});
}

TEST(VectorTest, BasicOperations) {
    ExpectVectorNear(MultiplyAdd({1, 2, 3, 4}, {1, 1, 1, 1}, 2), {3, 4, 5, 6});
    ExpectVectorNear(Cross({1, 0, 0, 9}, {0, 1, 0, 9}), {0, 0, 1, 0});
    EXPECT_FLOAT_EQ(Distance({1, 1, 1, 0}, {4, 5, 1, 100}), 5.0f);
    EXPECT_FLOAT_EQ(DistanceSquared({1, 1, 1, 0}, {4, 5, 1, 100}), 25.0f);
    EXPECT_FLOAT_EQ(Cross2D({1, 0}, {0, 1}), 1.0f);
    EXPECT_FLOAT_EQ(Length2D({3, 4}), 5.0f);
    EXPECT_EQ(Length2D({std::numeric_limits<float>::quiet_NaN(), 0}), 0.0f);
}

TEST(Color8Test, MultiplyAndLerpPerChannel) {
    const Color8 product = MultiplyColor8({255, 128, 10, 128}, {255, 128, 255, 0});
    EXPECT_EQ(product.r, 255);
    EXPECT_EQ(product.g, 64);  // 16384 / 255 = 64
    EXPECT_EQ(product.b, 10);
    EXPECT_EQ(product.a, 0);

    const Color8 a = {0, 200, 100, 255};
    const Color8 b = {250, 0, 100, 0};
    const Color8 start = LerpColor8(a, b, 0.0f);
    EXPECT_EQ(start.r, 0);
    EXPECT_EQ(start.g, 200);
    const Color8 end = LerpColor8(a, b, 255.0f);
    EXPECT_EQ(end.r, 250);
    EXPECT_EQ(end.g, 0);
    EXPECT_EQ(end.a, 0);
    const Color8 middle = LerpColor8(a, b, 100.0f);
    EXPECT_EQ(middle.r, 98);   // 98.04 truncated
    EXPECT_EQ(middle.g, 121);  // 200 - 78.43 truncated
    EXPECT_EQ(middle.b, 100);
}

}  // namespace
}  // namespace qel::math
