#include "engine/render/fx/rlr_constants.h"
#include "engine/render/fx/rlr_job.h"
#include "engine/render/fx/taa_job.h"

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

// The rays start from the frame's temporal jitter only while temporal anti-aliasing is on:
// the same offsets the view's scene constants carry for that frame.
TEST(RlrConstants, RaysFollowTheTemporalJitterOnlyWithTemporalAntiAliasing) {
    FxAntiAliasing antiAliasing;
    FxTAAParameter taa;
    taa.jitterScale = 1.0f;
    float offset[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    antiAliasing.aaType = FxAntiAliasing::AATYPE_FXAA;
    ComputeRlrJitterOffset(antiAliasing, taa, 5, offset);
    for (float v : offset) EXPECT_EQ(v, 0.0f);
    antiAliasing.aaType = FxAntiAliasing::AATYPE_TAA;
    bool moved = false;
    for (uint32_t frame : {3u, 4u}) {
        float expected[4];
        TAAJob::GetJitterOffsets(frame, taa.jitterScale, expected);
        ComputeRlrJitterOffset(antiAliasing, taa, frame, offset);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(offset[i], expected[i]) << frame << " " << i;
        moved = moved || offset[0] != 0.0f || offset[1] != 0.0f;
    }
    EXPECT_TRUE(moved) << "some frame is jittered";
}

}  // namespace
