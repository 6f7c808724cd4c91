#include "engine/render/fx/gbuffer_encoding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace rk::vadrel;

TEST(GBufferEncoding, NormalsDecodeAboutTheUpFold) {
    struct Case {
        float r, g;
        GBufferNormal expected;
    };
    const Case cases[] = {
        {0.5f, 0.5f, {0.0f, 1.0f, 0.0f}},
        {1.0f, 0.5f, {1.0f, 0.0f, 0.0f}},
        {0.0f, 0.5f, {-1.0f, 0.0f, 0.0f}},
        {0.5f, 1.0f, {0.0f, 0.0f, 1.0f}},
        // The corners lie on the lower fold: straight down.
        {1.0f, 1.0f, {0.0f, -1.0f, 0.0f}},
        {0.0f, 0.0f, {0.0f, -1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const GBufferNormal n = DecodeGBufferNormal(c.r, c.g);
        EXPECT_NEAR(n.x, c.expected.x, 1e-6f) << c.r << "," << c.g;
        EXPECT_NEAR(n.y, c.expected.y, 1e-6f) << c.r << "," << c.g;
        EXPECT_NEAR(n.z, c.expected.z, 1e-6f) << c.r << "," << c.g;
    }
}

TEST(GBufferEncoding, NormalsSurviveTheRoundTripOnBothHalves) {
    const GBufferNormal normals[] = {{0.3f, 0.8f, -0.52f}, {-0.6f, -0.7f, 0.38f}, {0.1f, -0.2f, -0.97f},
                                     {0.0f, -1.0f, 0.0f},  {0.70710678f, 0.0f, 0.70710678f}};
    for (GBufferNormal n : normals) {
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = {n.x / length, n.y / length, n.z / length};
        float r = 0.0f;
        float g = 0.0f;
        EncodeGBufferNormal(n, &r, &g);
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 1.0f);
        const GBufferNormal back = DecodeGBufferNormal(r, g);
        EXPECT_NEAR(back.x, n.x, 1e-5f);
        EXPECT_NEAR(back.y, n.y, 1e-5f);
        EXPECT_NEAR(back.z, n.z, 1e-5f);
    }
}

TEST(GBufferEncoding, LightWordsCarryFactorDigitAndReceiver) {
    struct Case {
        float packed;
        float factor;
        int32_t digit;
        bool receiver;
    };
    const Case cases[] = {
        {11.0f, 1.0f, 1, true},   // a receiver of model 1, fully lit
        {-1.0f, 1.0f, 0, false},  // lit but casts no shadow lookup
        {0.0f, 0.0f, 0, false},   // no direct light at all
        {0.5f, 0.5f, 0, true},
        {-23.25f, 3.25f, 2, false},
    };
    for (const Case& c : cases) {
        const GBufferLightWord word = DecodeGBufferLightWord(c.packed);
        EXPECT_FLOAT_EQ(word.lightFactor, c.factor) << c.packed;
        EXPECT_EQ(word.modelDigit, c.digit) << c.packed;
        EXPECT_EQ(word.shadowReceiver, c.receiver) << c.packed;
        if (c.packed != 0.0f) {
            EXPECT_FLOAT_EQ(EncodeGBufferLightWord(word), c.packed);
        }
    }
}

TEST(GBufferEncoding, FlagBytesReadBackFromEightBitAlpha) {
    for (uint32_t flags : {0u, 1u, 64u, 64u | 32u | 8u, 255u}) {
        const float alpha = static_cast<float>(flags) / 255.0f;
        EXPECT_EQ(GBufferFlagsFromAlpha(alpha), flags);
    }
    EXPECT_EQ(GBufferFlagsFromAlpha(2.0f), 255u);
    EXPECT_EQ(GBufferFlagsFromAlpha(-1.0f), 0u);
}

ShadowCascadeValues ThreeCascades() {
    ShadowCascadeValues v;
    v.cascadeCount = 3.0f;
    v.fadeScale = 0.1f;
    v.blendScale = 0.5f;
    v.farEyeDepth[0] = 10.0f;
    v.farEyeDepth[1] = 30.0f;
    v.farEyeDepth[2] = 80.0f;
    v.farEyeDepth[3] = 1000.0f;
    return v;
}

TEST(GBufferEncoding, CascadesArePickedByEyeDepthAndBlendBeforeTheirFarEnd) {
    const ShadowCascadeValues v = ThreeCascades();
    struct Case {
        float z;
        int32_t cascade, next;
        float blend, fade;
    };
    const Case cases[] = {
        {5.0f, 0, 1, 0.0f, 1.0f},     // well inside the first
        {9.0f, 0, 1, 0.5f, 1.0f},     // one unit before its end: half way to the next
        {20.0f, 1, 2, 0.0f, 1.0f},
        {79.0f, 2, 2, 0.5f, 0.1f},    // the last cascade blends towards unshadowed and fades
    };
    for (const Case& c : cases) {
        const ShadowCascadePick pick = PickShadowCascade(v, c.z);
        EXPECT_EQ(pick.cascade, c.cascade) << c.z;
        EXPECT_EQ(pick.next, c.next) << c.z;
        EXPECT_NEAR(pick.blend, c.blend, 1e-6f) << c.z;
        EXPECT_NEAR(pick.fade, c.fade, 1e-6f) << c.z;
    }
    // Last cascade: its own visibility 0 blends half way to 1, then fades by 0.1.
    const ShadowCascadePick last = PickShadowCascade(v, 79.0f);
    EXPECT_NEAR(BlendShadowFactor(v, last, 0.0f, 0.0f), 1.0f + (0.5f - 1.0f) * 0.1f, 1e-6f);
}

TEST(GBufferEncoding, PointsOutsideEveryCascadeAreUnshadowed) {
    ShadowCascadeValues v = ThreeCascades();
    EXPECT_TRUE(PickShadowCascade(v, 85.0f).Unshadowed(v));
    EXPECT_FLOAT_EQ(BlendShadowFactor(v, PickShadowCascade(v, 85.0f), 0.0f, 0.0f), 1.0f);
    // No cascades at all: nothing is read even close to the camera.
    v.cascadeCount = 0.0f;
    EXPECT_TRUE(PickShadowCascade(v, 1.0f).Unshadowed(v));
    // A count past the four slices never reads a fifth.
    v.cascadeCount = 6.0f;
    EXPECT_TRUE(PickShadowCascade(v, 2000.0f).Unshadowed(v));
}

TEST(GBufferEncoding, NoBlendAndNoFadeScales) {
    ShadowCascadeValues v = ThreeCascades();
    v.blendScale = 0.0f;
    EXPECT_FLOAT_EQ(PickShadowCascade(v, 9.9f).blend, 0.0f);
    EXPECT_FLOAT_EQ(BlendShadowFactor(v, PickShadowCascade(v, 9.9f), 0.25f, 1.0f), 0.25f);
    // Without a fade scale the shadow has faded out everywhere.
    v.fadeScale = 0.0f;
    EXPECT_FLOAT_EQ(BlendShadowFactor(v, PickShadowCascade(v, 5.0f), 0.0f, 0.0f), 1.0f);
}

}  // namespace
