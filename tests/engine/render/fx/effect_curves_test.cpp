#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/render/fx/contrast_curve.h"
#include "engine/render/fx/light_field_manager_color_parameter.h"

namespace rk::vadrel {
namespace {

constexpr float kCurveTolerance = 1e-5f;

TEST(ContrastCurveTest, DefaultControlsGiveTheDefaultCurve) {
    ContrastCurveFactors factors{};
    ComputeContrastCurve(ContrastCurveControls{}, &factors);
    const float expected[12] = {-0.028125f, -0.09f,     1.5f,      0.0f,       0.075f, 0.01875f,
                                0.2784f,    0.1830231f, 0.6921347f, -0.1926903f, 0.0f,   0.0f};
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(factors[i], expected[i], kCurveTolerance) << "factor " << i;
    }
}

TEST(ContrastCurveTest, ControlsAreClampedBeforeUse) {
    ContrastCurveFactors inRange{};
    ContrastCurveFactors outOfRange{};
    ComputeContrastCurve({1.0f, 4.0f, 0.0f, 1.0f}, &inRange);
    ComputeContrastCurve({7.0f, 9.0f, -3.0f, 2.0f}, &outOfRange);
    EXPECT_EQ(inRange, outOfRange);
    EXPECT_FLOAT_EQ(inRange[2], 2.0f);
}

TEST(ContrastCurveTest, NoContrastHasNoToeAndStaysFinite) {
    ContrastCurveFactors factors{};
    ComputeContrastCurve({0.0f, 4.0f, 1.0f, 0.18f}, &factors);
    EXPECT_FLOAT_EQ(factors[0], 0.0f);  // t0
    EXPECT_FLOAT_EQ(factors[1], 0.0f);  // t2
    EXPECT_FLOAT_EQ(factors[2], 1.0f);  // slope
    EXPECT_FLOAT_EQ(factors[4], 0.0f);  // toe end
    EXPECT_FLOAT_EQ(factors[5], 1.0f);  // t1
    for (const float factor : factors) {
        EXPECT_TRUE(std::isfinite(factor));
    }
}

TEST(LightFieldColourTest, ConstructedBlockHoldsItsDefaults) {
    const LightFieldManagerColorParameter block;
    EXPECT_EQ(block.mode, 3u);
    EXPECT_EQ(block.flags, 256u);
    EXPECT_EQ(block.curvePivot, 0.5f);
    EXPECT_EQ(block.curveBelow, 1.0f);
    EXPECT_EQ(block.curveAbove, 1.0f);
    EXPECT_EQ(block.colourGrid[15][3], 0.0f);
}

TEST(LightFieldColourTest, CurveRunsThroughItsEndsAndPivot) {
    struct Case {
        float low;
        float high;
        float pivot;
        float below;
        float above;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.5f, 4.0f, 4.0f},
        {0.1f, 0.8f, 0.25f, 9.6f, 1.3037037f},
    };
    for (const Case& c : cases) {
        LightFieldManagerColorParameter block;
        block.curveLow = c.low;
        block.curveHigh = c.high;
        block.curvePivot = c.pivot;
        EXPECT_TRUE(UpdateLightFieldCurve(&block));
        EXPECT_NEAR(block.curveBelow, c.below, 1e-4f);
        EXPECT_NEAR(block.curveAbove, c.above, 1e-4f);
        // The curve's ends land on (0, low) and (1, high).
        const float atZero = c.pivot + block.curveBelow * std::pow(-c.pivot, 3.0f);
        const float atOne = c.pivot + block.curveAbove * std::pow(1.0f - c.pivot, 3.0f);
        EXPECT_NEAR(atZero, c.low, 1e-5f);
        EXPECT_NEAR(atOne, c.high, 1e-5f);
    }
}

TEST(LightFieldColourTest, OpenDivisionsSwitchTheirSideOffAndStayFinite) {
    const float pivots[] = {0.0f, 1.0f, std::nanf("")};
    for (const float pivot : pivots) {
        LightFieldManagerColorParameter block;
        block.curveLow = 0.2f;
        block.curveHigh = 0.9f;
        block.curvePivot = pivot;
        EXPECT_FALSE(UpdateLightFieldCurve(&block)) << pivot;
        EXPECT_TRUE(std::isfinite(block.curveBelow)) << pivot;
        EXPECT_TRUE(std::isfinite(block.curveAbove)) << pivot;
    }
    LightFieldManagerColorParameter atZero;
    atZero.curveHigh = 0.9f;
    atZero.curvePivot = 0.0f;
    UpdateLightFieldCurve(&atZero);
    EXPECT_EQ(atZero.curveBelow, 0.0f);
    EXPECT_NEAR(atZero.curveAbove, 0.9f, 1e-6f);  // the side with width keeps its curve
}

TEST(LightFieldColourTest, CornerColoursFillTheirQuartersAndExpandingIsStable) {
    LightFieldManagerColorParameter block;
    const uint32_t corners[] = {0, 2, 8, 10};
    for (uint32_t i = 0; i < 4; ++i) {
        for (uint32_t c = 0; c < 4; ++c) {
            block.colourGrid[corners[i]][c] = static_cast<float>(i * 10 + c + 1);
        }
    }
    ExpandLightFieldColours(&block);
    const uint32_t quarterOf[16] = {0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3};
    for (uint32_t cell = 0; cell < 16; ++cell) {
        for (uint32_t c = 0; c < 4; ++c) {
            EXPECT_EQ(block.colourGrid[cell][c], static_cast<float>(quarterOf[cell] * 10 + c + 1)) << cell;
        }
    }
    LightFieldManagerColorParameter again = block;
    ExpandLightFieldColours(&again);
    EXPECT_EQ(0, std::memcmp(again.colourGrid, block.colourGrid, sizeof(block.colourGrid)));
}

}  // namespace
}  // namespace rk::vadrel
