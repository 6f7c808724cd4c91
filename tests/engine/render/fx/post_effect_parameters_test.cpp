// The post effects' parameter rules: the exposure and adaptation figures, the combine's
// switches and constants, and the bloom's glare tables, kernels and star taps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/fx/bloom_job.h"
#include "engine/render/fx/calc_luminance_job.h"
#include "engine/render/fx/combine_job.h"

namespace {

using namespace rk::vadrel;

TEST(PostEffectExposure, ManualAndAutomaticExposureScales) {
    struct Case {
        FxCameraControlParameter::Exposure type;
        float exposureValue;
        float middleGray;
        float adapted;
        float scale;
    };
    const Case cases[] = {
        {FxCameraControlParameter::EXPOSURE_MANUAL, 0.0f, 0.5f, 0.25f, 1.0f},
        {FxCameraControlParameter::EXPOSURE_MANUAL, 1.0f, 0.5f, 0.25f, 0.5f},
        {FxCameraControlParameter::EXPOSURE_AUTO, 0.0f, 0.5f, 0.25f, 2.0f * 0.25f / 0.500001f},
        {FxCameraControlParameter::EXPOSURE_AUTO, 0.0f, 0.18f, 0.36f, 2.0f * 0.36f / 0.180001f},
    };
    for (const Case& c : cases) {
        FxCameraControlParameter camera;
        camera.exposureType = c.type;
        camera.manualExposure.exposureValue = c.exposureValue;
        camera.autoExposure.middleGray = c.middleGray;
        float tonemap[4];
        ComputeLuminanceTonemapParam(camera, tonemap);
        EXPECT_EQ(tonemap[0], camera.autoExposure.lumMax);
        EXPECT_EQ(tonemap[1], camera.autoExposure.lumMin);
        EXPECT_EQ(tonemap[3] == 0.0f, c.type == FxCameraControlParameter::EXPOSURE_AUTO);
        EXPECT_NEAR(ComputeExposureScale(tonemap, c.adapted), c.scale, 0.000002f) << c.type << " " << c.exposureValue;
    }
}

TEST(PostEffectExposure, AdaptationMovesByOneMinusTheRatioAndRecoversFromNaN) {
    EXPECT_FLOAT_EQ(AdaptLuminance(1.0f, 2.0f, 0.0f), 2.0f) << "a ratio of 0 takes the measure whole";
    EXPECT_FLOAT_EQ(AdaptLuminance(1.0f, 2.0f, 0.98f), 1.02f);
    EXPECT_FLOAT_EQ(AdaptLuminance(std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.98f), 0.5f);
}

TEST(PostEffectExposure, BrokenLuminanceCountsAsTheMinimum) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float minimum = std::log(0.1f + 0.0001f);
    EXPECT_FLOAT_EQ(MeasureLogLuminance(nan, 0.1f, 100.0f), minimum);
    EXPECT_FLOAT_EQ(MeasureLogLuminance(inf, 0.1f, 100.0f), minimum);
    EXPECT_FLOAT_EQ(MeasureLogLuminance(0.01f, 0.1f, 100.0f), minimum);
    EXPECT_FLOAT_EQ(MeasureLogLuminance(500.0f, 0.1f, 100.0f), std::log(100.0001f));
    EXPECT_FLOAT_EQ(MeasureLogLuminance(1.0f, 0.1f, 100.0f), std::log(1.0001f));
}

TEST(PostEffectCombine, SwitchesFollowTheRecords) {
    CombineInputs in;
    in.bloom.enable = true;
    in.bloom.glareType = FxBloomParameter::GLARE_DISABLE;
    CombineConstants k = ComputeCombineConstants(in);
    EXPECT_EQ(k.switchImages[0], 1.0f);
    EXPECT_EQ(k.switchImages[1], 0.0f) << "no glare, no star even with bloom on";
    EXPECT_EQ(k.switchImages[2], 0.0f);
    in.bloom.glareType = FxBloomParameter::GLARE_CAMERA;
    EXPECT_EQ(ComputeCombineConstants(in).switchImages[1], 1.0f);
    in.bloom.enable = false;
    k = ComputeCombineConstants(in);
    EXPECT_EQ(k.switchImages[0] + k.switchImages[1], 0.0f);

    // Manual exposure sends only the exposure value.
    in.camera.manualExposure.exposureValue = -0.5f;
    k = ComputeCombineConstants(in);
    EXPECT_EQ(k.tonemapParam[0][0], -0.5f);
    EXPECT_EQ(k.tonemapParam[0][1] + k.tonemapParam[0][2] + k.tonemapParam[0][3], 0.0f);
    in.camera.exposureType = FxCameraControlParameter::EXPOSURE_AUTO;
    k = ComputeCombineConstants(in);
    EXPECT_EQ(k.switchImages[2], 1.0f);
    EXPECT_EQ(k.tonemapParam[0][2], in.camera.autoExposure.middleGray);
    EXPECT_EQ(k.tonemapParam[0][3], 1.0f);
}

TEST(PostEffectCombine, ToneCurvesAndTheirParameters) {
    struct Case {
        FxToneMapParameter::Tonemap type;
        float filmic, aces, gt;
    };
    const Case cases[] = {{FxToneMapParameter::TONEMAP_DISNEY, 0, 0, 0},
                          {FxToneMapParameter::TONEMAP_FILMIC, 1, 0, 0},
                          {FxToneMapParameter::TONEMAP_ACES, 0, 1, 0},
                          {FxToneMapParameter::TONEMAP_GT, 0, 0, 1}};
    for (const Case& c : cases) {
        CombineInputs in;
        in.toneMap.tonemapType = c.type;
        const CombineConstants k = ComputeCombineConstants(in);
        EXPECT_EQ(k.switchCurves[0], c.filmic) << c.type;
        EXPECT_EQ(k.switchCurves[1], c.aces) << c.type;
        EXPECT_EQ(k.switchCurves[2], c.gt) << c.type;
    }
    CombineInputs in;
    in.toneMap.tonemapType = FxToneMapParameter::TONEMAP_GT;
    const CombineConstants gt = ComputeCombineConstants(in);
    EXPECT_EQ(gt.tonemapParam[1][2], in.toneMap.tonemapParamGT.linearSectionStart);
    EXPECT_EQ(gt.tonemapParam[2][0], in.toneMap.tonemapParamGT.black);
    // A filmic white point the curve sends to zero would divide by zero: no curve then.
    in.toneMap.tonemapType = FxToneMapParameter::TONEMAP_FILMIC;
    in.toneMap.tonemapParamFilmic.whitePoint = 0.0f;
    const CombineConstants flat = ComputeCombineConstants(in);
    EXPECT_EQ(flat.switchCurves[0], 0.0f);
    EXPECT_EQ(flat.tonemapParam[1][0], 0.0f);
}

TEST(PostEffectCombine, TablesAndTheirBlend) {
    struct Case {
        bool useLut;
        bool tables;
        float ratio;
        float lut, blend;
    };
    const Case cases[] = {{true, true, 0.5f, 1, 1}, {true, true, 0.0f, 1, 0}, {true, true, 1.0f, 1, 0},
                          {false, true, 0.5f, 0, 0}, {true, false, 0.5f, 0, 0}};
    for (const Case& c : cases) {
        CombineInputs in;
        in.contrast.useLut = c.useLut;
        in.contrast.blendRatio = c.ratio;
        in.colorGradingTables = c.tables;
        const CombineConstants k = ComputeCombineConstants(in);
        EXPECT_EQ(k.switchLut[0], c.lut) << c.useLut << c.tables << c.ratio;
        EXPECT_EQ(k.switchLut[1], c.blend) << c.useLut << c.tables << c.ratio;
    }
}

TEST(PostEffectBloom, AnEmptyThresholdRangeTurnsBloomOff) {
    FxBloomParameter bloom;
    bloom.bloomThreshold = 1.0f;
    bloom.bloomMax = 5.0f;
    EXPECT_FLOAT_EQ(ComputeBloomRangeFactor(bloom), 0.25f);
    EXPECT_TRUE(IsBloomDrawn(bloom));
    bloom.bloomMax = 1.0f;
    EXPECT_EQ(ComputeBloomRangeFactor(bloom), 0.0f);
    EXPECT_FALSE(IsBloomDrawn(bloom));
    CombineInputs in;
    in.bloom = bloom;
    EXPECT_EQ(ComputeCombineConstants(in).switchImages[0], 0.0f);
}

TEST(PostEffectBloom, GlareTypesOutsideTheTableAreTheDisabledGlare) {
    for (int32_t type : {-1, 13, 100, -128}) {
        EXPECT_EQ(SanitizeGlareType(type), FxBloomParameter::GLARE_DISABLE) << type;
        EXPECT_EQ(GetGlareDef(type).starLuminance, 0.0f) << type;
    }
    EXPECT_EQ(SanitizeGlareType(FxBloomParameter::GLARE_CINECAM_ANAMORPHIC), FxBloomParameter::GLARE_CINECAM_ANAMORPHIC);
}

TEST(PostEffectBloom, GlareAndStarTables) {
    struct Case {
        int32_t type;
        int32_t lines;
        float star;
        float inclination;
    };
    const Case cases[] = {{FxBloomParameter::GLARE_DISABLE, 0, 0.0f, 0.0f},
                          {FxBloomParameter::GLARE_NATURAL, 0, 0.0f, 0.0f},
                          {FxBloomParameter::GLARE_CAMERA, 4, 1.0f, 0.0f},
                          {FxBloomParameter::GLARE_FILTER_SNOW_CROSS, 6, 1.5f, 0.17453292f},
                          {FxBloomParameter::GLARE_FILTER_SUNNY_CROSS, 8, 1.5f, 0.0f},
                          {FxBloomParameter::GLARE_CINECAM_ANAMORPHIC, 2, 1.0f, 1.5707964f}};
    for (const Case& c : cases) {
        const GlareDef glare = GetGlareDef(c.type);
        EXPECT_EQ(glare.star.lineCount, c.lines) << c.type;
        EXPECT_EQ(glare.starLuminance, c.star) << c.type;
        EXPECT_EQ(glare.starInclination, c.inclination) << c.type;
    }
    const StarDef sunny = GetStarDef(6);
    EXPECT_EQ(sunny.lines[0].attenuation, 0.95f);
    EXPECT_EQ(sunny.lines[1].attenuation, 0.88f);
    EXPECT_FLOAT_EQ(sunny.lines[2].inclination, 2.0f * 6.2831855f / 8.0f);
    const StarDef snow = GetStarDef(3);
    EXPECT_FLOAT_EQ(snow.inclination, 0.34906587f);
    EXPECT_EQ(snow.lines[5].sampleLength, 0.05f);
    EXPECT_EQ(GetStarDef(7).lineCount, 0);
}

TEST(PostEffectBloom, KernelOfQualityIsClampedToTheBlurs) {
    EXPECT_EQ(BloomJob::KernelOfQuality(-5), 2u);
    EXPECT_EQ(BloomJob::KernelOfQuality(1), 2u);
    EXPECT_EQ(BloomJob::KernelOfQuality(5), 5u);
    EXPECT_EQ(BloomJob::KernelOfQuality(42), 9u);
}

TEST(PostEffectBloom, StarTapsFallOffAndFarTapsAreDropped) {
    float colors[3][8][4];
    ComputeStarTapColors(0.0f, colors);
    EXPECT_FLOAT_EQ(colors[2][3][0], 0.63f) << "no aberration: white";
    ComputeStarTapColors(1.0f, colors);
    // Row 0 pulls colour 2 (1.0, 0.2, 0.2) a third of the way to white.
    EXPECT_NEAR(colors[0][2][0], 1.0f + (0.63f - 1.0f) * 0.33333334f, 1e-6f);

    const float step[2] = {0.2f, 0.0f};
    const StarPassTaps taps = ComputeStarPassTaps(colors, 3, 0, step, 0.9f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(taps.offsets[4][0], 0.8f);
    EXPECT_NEAR(taps.weights[1][0], colors[2][1][0] * 0.9f * 0.5f, 1e-6f);
    for (int i = 5; i < 8; ++i) {
        EXPECT_EQ(taps.offsets[i][0], 0.0f) << i;
        EXPECT_EQ(taps.weights[i][0], 0.0f) << "a tap reaching 0.9 of the texture adds nothing: " << i;
    }
    const StarPassTaps last = ComputeStarPassTaps(colors, 3, 2, step, 0.9f, 1.0f, 1.0f);
    EXPECT_NEAR(last.weights[0][0], colors[0][0][0] * 1.5f, 1e-6f) << "the last pass reads row 0, weight x 3 / 2";
}

}  // namespace
