#include "src/util/float_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FloatMath, ClampedSqrtIsZeroForNonPositiveAndNaN) {
    EXPECT_EQ(ClampedSqrt(-4.0f), 0.0f);
    EXPECT_EQ(ClampedSqrt(0.0f), 0.0f);
    EXPECT_EQ(ClampedSqrt(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(ClampedSqrt(9.0f), 3.0f);
}

TEST(FloatMath, ModfSplitsSignedValues) {
    float whole = 0.0f;
    EXPECT_FLOAT_EQ(ModfFloat(-2.75f, &whole), -0.75f);
    EXPECT_EQ(whole, -2.0f);
    EXPECT_EQ(DivideFloat(1.0f, 0.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(MultiplyFloat(1.5f, -2.0f), -3.0f);
}

}  // namespace
