#include "engine/render/fx/rlr_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace rk::vadrel;

TEST(RlrConstants, ScreenRatiosAndTraceSettings) {
    FxRLRParameter rlr;
    rlr.traceSky = true;
    const RlrSizes sizes{{960, 540}, {1024, 1024}, {1920, 1080}, {1600, 900}};
    const RlrConstants k = ComputeRlrConstants(rlr, sizes);
    const float screen[2][4] = {{960.0f / 1024.0f, 540.0f / 1024.0f, 960.0f, 540.0f},
                                {1600.0f / 1920.0f, 900.0f / 1080.0f, 960.0f, 540.0f}};
    const float trace[2][4] = {{-2.0f, 1.0f, 0.05f, 64.0f}, {0.0f, 2000.0f, 0.5f, 0.0f}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(k.screenParam[r][c], screen[r][c]) << r << c;
            EXPECT_FLOAT_EQ(k.rlrParam[r][c], trace[r][c]) << r << c;
        }
    }
    rlr.traceSky = false;
    rlr.maxRoughness = 0.5f;
    EXPECT_FLOAT_EQ(ComputeRlrConstants(rlr, sizes).rlrParam[0][0], -4.0f);
    EXPECT_FLOAT_EQ(ComputeRlrConstants(rlr, sizes).rlrParam[0][1], 0.0f);
}

TEST(RlrConstants, MissingSizesAndZeroRoughnessStayFinite) {
    FxRLRParameter rlr;
    rlr.maxRoughness = 0.0f;
    const RlrConstants k = ComputeRlrConstants(rlr, RlrSizes{{960, 540}, {}, {}, {1600, 900}});
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_TRUE(std::isfinite(k.screenParam[r][c])) << r << c;
            EXPECT_TRUE(std::isfinite(k.rlrParam[r][c])) << r << c;
        }
    }
    EXPECT_FLOAT_EQ(k.screenParam[0][0], 0.0f);
    // No roughness is traced at all.
    EXPECT_LT(2.0f + k.rlrParam[0][0] * 0.001f, 0.0f);
}

TEST(RlrConstants, BlurChainStopsAtTheFirstMissingLevel) {
    EXPECT_EQ(RlrBlurLevels({true, true, true, true, true}), 5u);
    EXPECT_EQ(RlrBlurLevels({true, true, false, true, true}), 2u);
    EXPECT_EQ(RlrBlurLevels({false, true, true, true, true}), 0u);
}

}  // namespace
