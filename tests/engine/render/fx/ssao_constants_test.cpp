#include "engine/render/fx/ssao_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace rk::vadrel;

TEST(SsaoConstants, KindsPickPassAndSwitches) {
    struct Case {
        FxSSAOParameter::SSAOType type;
        bool drawn, horizon, hbao, sss;
    };
    const Case cases[] = {
        {FxSSAOParameter::SSAO, true, false, false, false},
        {FxSSAOParameter::HBAO, true, true, true, false},
        {FxSSAOParameter::HBAO_SSS, true, true, true, true},
        {FxSSAOParameter::SSS, true, true, false, true},
        {static_cast<FxSSAOParameter::SSAOType>(4), false, false, false, false},
        {static_cast<FxSSAOParameter::SSAOType>(-1), false, false, false, false},
    };
    for (const Case& c : cases) {
        FxSSAOParameter ssao;
        ssao.postType = c.type;
        ssao.hbaoParam.hbaoGiMaskEnable = true;
        const SsaoPassChoice choice = ChooseSsaoPass(ssao);
        EXPECT_EQ(choice.drawn, c.drawn) << int{c.type};
        EXPECT_EQ(choice.horizonPass, c.horizon) << int{c.type};
        EXPECT_EQ(choice.hbao, c.hbao) << int{c.type};
        EXPECT_EQ(choice.sss, c.sss) << int{c.type};
        // The plain pass writes no switches at all.
        EXPECT_EQ(choice.giMask, c.horizon) << int{c.type};
    }
}

TEST(SsaoConstants, RayCountIsKeptToTheDirectionTable) {
    struct Case {
        int8_t count;
        uint32_t rays;
    };
    const Case cases[] = {{8, 8}, {32, 32}, {33, 32}, {127, 32}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        FxSSAOParameter ssao;
        ssao.postType = FxSSAOParameter::HBAO;
        ssao.hbaoParam.hbaoRaycount = c.count;
        EXPECT_EQ(SsaoRayCount(ssao.hbaoParam), c.rays) << int{c.count};
        const SsaoConstants k = ComputeSsaoConstants(ssao, {960, 540}, {1920, 1080});
        EXPECT_FLOAT_EQ(k.factor[0][3], static_cast<float>(c.rays)) << int{c.count};
        if (c.rays != 0) {
            // The last direction closes the circle at angle 2 pi.
            EXPECT_NEAR(k.sampleDirections[c.rays - 1][0], 1.0f, 1e-5f);
            EXPECT_NEAR(k.sampleDirections[c.rays - 1][1], 0.0f, 1e-5f);
        }
        for (uint32_t i = c.rays; i < SsaoConstants::kMaxDirections; ++i) {
            EXPECT_EQ(k.sampleDirections[i][0], 0.0f) << int{c.count} << " " << i;
        }
    }
}

TEST(SsaoConstants, EightRaysTurnEvenlyClockwise) {
    FxSSAOParameter ssao;
    ssao.postType = FxSSAOParameter::HBAO_SSS;
    const SsaoConstants k = ComputeSsaoConstants(ssao, {960, 540}, {1920, 1080});
    // Ray 0 at 45 degrees, the y axis pointing down.
    EXPECT_NEAR(k.sampleDirections[0][0], 0.70710678f, 1e-6f);
    EXPECT_NEAR(k.sampleDirections[0][1], -0.70710678f, 1e-6f);
    EXPECT_NEAR(k.sampleDirections[1][0], 0.0f, 1e-6f);
    EXPECT_NEAR(k.sampleDirections[1][1], -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(k.factor[2][2], 16.0f);
    EXPECT_FLOAT_EQ(k.factor[1][3], 1024.0f);
}

TEST(SsaoConstants, ReferenceSizeIsTheFullResolution) {
    FxSSAOParameter ssao;
    ssao.renderTargetSize = FxSSAOParameter::RTSIZE_ONE_FORTH;
    const SsaoConstants k = ComputeSsaoConstants(ssao, {480, 270}, {1920, 1080});
    EXPECT_FLOAT_EQ(k.screenInfo[0][0], 1920.0f);
    EXPECT_FLOAT_EQ(k.screenInfo[0][1], 1080.0f);
    EXPECT_FLOAT_EQ(k.screenInfo[0][2], 1.0f);
    EXPECT_FLOAT_EQ(k.screenInfo[1][0], 1920.0f / 1080.0f);
    // The plain kind's factors.
    EXPECT_FLOAT_EQ(k.factor[0][1], 3.0f * 0.001f);
    EXPECT_FLOAT_EQ(k.factor[0][2], 0.1f);
    EXPECT_FLOAT_EQ(k.factor[1][0], 200.0f * 0.0025f);
    EXPECT_FLOAT_EQ(k.factor[1][2], (5000.0f - 8000.0f) / 5000.0f);
}

}  // namespace
