#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/system/table_sin_cos.h"

namespace Platform {
namespace {

TEST(TableSinCosTest, TableEntriesAreExactAndStepsInterpolate) {
    EXPECT_EQ(TableSin(16384), 1.0f);
    EXPECT_EQ(TableCos(32768), -1.0f);
    EXPECT_EQ(TableSin(0), 0.0f);
    EXPECT_EQ(TableCos(0), 1.0f);
    EXPECT_FLOAT_EQ(TableSin(128), 0.0122706145f);
    EXPECT_FLOAT_EQ(TableSin(65535), 0.0f + (-0.024541229f) + 255.0f / 256.0f * 0.024541229f)
        << "the last entry steps back to the first";
}

TEST(TableSinCosTest, FloatFormsTakeTurnsOf256AndKeepSineOdd) {
    EXPECT_EQ(TableSinF(-64.0f), -1.0f);
    EXPECT_EQ(TableSinF(64.0f), 1.0f);
    EXPECT_NEAR(TableCosF(21.333334f), std::sqrt(3.0f) / 2.0f, 1e-4f);
    EXPECT_EQ(TableCosF(-128.0f), -1.0f) << "cosine is even";
    EXPECT_NEAR(TableSinF(64.0f + 65536.0f * 3.0f), 1.0f, 1e-6f);
    EXPECT_EQ(TableSinF(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(TableCosF(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

}  // namespace
}  // namespace Platform
