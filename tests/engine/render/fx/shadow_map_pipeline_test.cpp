#include "engine/render/fx/shadow_map_pipeline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace rk::vadrel;

TEST(ShadowMapPipeline, CascadeCountsFollowTheRecord) {
    struct Case {
        bool enable;
        FxShadowMapParameter::ShadowRenderingType type;
        int32_t level;
        int8_t planarLights;
        uint32_t count, jobCount;
    };
    using P = FxShadowMapParameter;
    const Case cases[] = {
        {true, P::SHADOW_RENDERING_TYPE_SHADOW_MAP, 3, 4, 3, 3},
        {true, P::SHADOW_RENDERING_TYPE_SHADOW_MAP, 7, 4, 4, 4},
        {true, P::SHADOW_RENDERING_TYPE_SHADOW_MAP, 0, 4, 0, 0},
        {true, P::SHADOW_RENDERING_TYPE_SHADOW_MAP, -2, 4, 0, 0},
        {false, P::SHADOW_RENDERING_TYPE_SHADOW_MAP, 3, 4, 0, 0},
        {true, P::SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP, 3, 2, 1, 2},
        {true, P::SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP, 3, 9, 1, 4},
        {false, P::SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP, 3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        FxShadowMapParameter shadow;
        shadow.enable = c.enable;
        shadow.renderingType = c.type;
        shadow.cascadeLevel = c.level;
        FxPlanarProjectionShadowParameter planar;
        planar.lightCount = c.planarLights;
        EXPECT_EQ(GetShadowCascadeCount(shadow), c.count) << c.level;
        EXPECT_EQ(GetShadowJobCascadeCount(shadow, &planar), c.jobCount) << c.level;
    }
    FxShadowMapParameter planarMode;
    planarMode.renderingType = FxShadowMapParameter::SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP;
    EXPECT_EQ(GetShadowJobCascadeCount(planarMode, nullptr), 0u);
}

TEST(ShadowMapPipeline, DepthIntervalIsCutByTheSceneBox) {
    // A box far larger than the camera's range keeps the camera's planes.
    ShadowDepthInterval wide = ComputeShadowDepthInterval(1.0f, 100.0f, 0.0f, 0.0f, 500.0f);
    EXPECT_FLOAT_EQ(wide.start, 1.0f);
    EXPECT_FLOAT_EQ(wide.end, 100.0f);
    // A box 20 units across, 30 in front: from 20 to 40.
    ShadowDepthInterval box = ComputeShadowDepthInterval(1.0f, 100.0f, 0.0f, -30.0f, 10.0f);
    EXPECT_FLOAT_EQ(box.start, 20.0f);
    EXPECT_FLOAT_EQ(box.end, 40.0f);
    // The cascade offset moves the near end.
    EXPECT_FLOAT_EQ(ComputeShadowDepthInterval(1.0f, 100.0f, 4.0f, 0.0f, 500.0f).start, 5.0f);
}

TEST(ShadowMapPipeline, PracticalSplitsRunFromUniformToLogarithmic) {
    FxShadowMapParameter shadow;
    shadow.cascadeLevel = 4;
    const ShadowDepthInterval interval{1.0f, 100.0f};
    struct Case {
        float lambda;
        float expected[4];
    };
    const Case cases[] = {
        {0.0f, {0.25f, 0.5f, 0.75f, 1.0f}},
        // n (f / n)^(i / 4): 3.1623, 10, 31.623, 100 over the 99 units past the start.
        {1.0f, {2.1623f / 99.0f, 9.0f / 99.0f, 30.623f / 99.0f, 1.0f}},
        {0.5f, {(24.75f + 2.1623f) / 2.0f / 99.0f, (49.5f + 9.0f) / 2.0f / 99.0f, (74.25f + 30.623f) / 2.0f / 99.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        shadow.pssmLambda = c.lambda;
        float splits[4] = {};
        ASSERT_EQ(ComputeShadowSplits(shadow, 1.0f, interval, splits), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(splits[i], c.expected[i], 1e-4f) << c.lambda << " " << i;
    }
    shadow.partitionType = FxShadowMapParameter::PARTITION_MANUAL;
    shadow.cascadeLevel = 2;
    shadow.cascadeSplits[0] = 0.1f;
    shadow.cascadeSplits[1] = 0.6f;
    float manual[4] = {};
    ASSERT_EQ(ComputeShadowSplits(shadow, 1.0f, interval, manual), 2u);
    EXPECT_FLOAT_EQ(manual[0], 0.1f);
    EXPECT_FLOAT_EQ(manual[1], 0.6f);
    shadow.cascadeLevel = 0;
    EXPECT_EQ(ComputeShadowSplits(shadow, 1.0f, interval, manual), 0u);
}

TEST(ShadowMapPipeline, SlicesChainOrAllStartAtTheInterval) {
    FxShadowMapParameter shadow;
    shadow.cascadeLevel = 3;
    const ShadowDepthInterval interval{2.0f, 62.0f};
    const float splits[4] = {0.25f, 0.5f, 1.0f, 1.0f};
    ShadowCascadeSlice slices[4];
    shadow.fitProjection = FxShadowMapParameter::FIT_PROJECTION_TO_CASCADES;
    ASSERT_EQ(ComputeShadowCascadeSlices(shadow, 1.0f, interval, splits, slices), 3u);
    const float chained[3][2] = {{1.0f, 16.0f}, {16.0f, 31.0f}, {31.0f, 61.0f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(slices[i].nearDistance, chained[i][0]) << i;
        EXPECT_FLOAT_EQ(slices[i].farDistance, chained[i][1]) << i;
    }
    shadow.fitProjection = FxShadowMapParameter::FIT_PROJECTION_TO_SCENE;
    ASSERT_EQ(ComputeShadowCascadeSlices(shadow, 1.0f, interval, splits, slices), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(slices[i].nearDistance, 1.0f) << i;
        EXPECT_FLOAT_EQ(slices[i].farDistance, chained[i][1]) << i;
    }
}

TEST(ShadowMapPipeline, BiasAndLightPlacement) {
    FxShadowMapParameter shadow;
    shadow.width = 1024;
    shadow.height = 2048;
    shadow.bias = 1.0f;
    shadow.cascadeBias[1] = 3.0f;
    // (3 + 1) x 512 / 2048 / 4.
    EXPECT_FLOAT_EQ(ShadowCascadeDepthBias(shadow, 1, 512.0f, 1.0f, 5.0f), 0.25f);
    EXPECT_FLOAT_EQ(ShadowCascadeDepthBias(shadow, 4, 512.0f, 1.0f, 5.0f), 0.0f);
    const float centre[3] = {10.0f, 0.0f, -5.0f};
    const float light[3] = {0.0f, 1.0f, 0.0f};
    float position[3] = {};
    ShadowLightPosition(shadow, centre, light, 100.0f, position);
    EXPECT_FLOAT_EQ(position[1], 100.0f);
    // A huge scene still puts the light 5000 units away.
    ShadowLightPosition(shadow, centre, light, 90000.0f, position);
    EXPECT_FLOAT_EQ(position[0], 10.0f);
    EXPECT_FLOAT_EQ(position[1], 5000.0f);
    EXPECT_FLOAT_EQ(position[2], -5.0f);
    shadow.shadowRangeType = FxShadowMapParameter::SHADOW_RANGE_TYPE_FULL_MANUAL;
    shadow.manualLightPos[0] = 7.0f;
    ShadowLightPosition(shadow, centre, light, 100.0f, position);
    EXPECT_FLOAT_EQ(position[0], 7.0f);
    EXPECT_FLOAT_EQ(position[1], 0.0f);
}

}  // namespace
