#include "engine/render/fx/color_contrast_job.h"

#include <gtest/gtest.h>

#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {
namespace {

TEST(ColorContrastJobTest, DefaultsGiveTheDefaultCurveAndNoCorrection) {
    const ColorCorrectPlan plan = ColorContrastJob::Plan(ColorContrastSettings{});
    ContrastCurveFactors curve{};
    ComputeContrastCurve(ContrastCurveControls{}, &curve);
    for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(plan.constants.contrastFactor[i], curve[i]) << i;
    EXPECT_FLOAT_EQ(plan.constants.contrastFactor[2], 1.5f);  // k
    for (const bool on : plan.switches) EXPECT_FALSE(on);
    EXPECT_EQ(plan.lutSlots[0], ColorCorrectPlan::kNoLut);
}

TEST(ColorContrastJobTest, LookUpTablesFollowTheBlendRatio) {
    struct Case {
        float blendRatio;
        uint32_t lut0;
        uint32_t lut1;
        bool blend;
        uint32_t slot0;
        uint32_t slot1;
    };
    const Case cases[] = {
        {0.0f, 2, 3, false, 2, 3},
        {0.5f, 2, 3, true, 2, 3},
        {1.0f, 2, 3, false, 3, 3},
        {1.0f, 2, 9, false, ColorCorrectPlan::kNoLut, ColorCorrectPlan::kNoLut},
        {0.25f, 8, 1, true, ColorCorrectPlan::kNoLut, 1},
    };
    for (const Case& c : cases) {
        ColorContrastSettings settings;
        settings.useLut = true;
        settings.blendRatio = c.blendRatio;
        settings.lutIndex0 = c.lut0;
        settings.lutIndex1 = c.lut1;
        const ColorCorrectPlan plan = ColorContrastJob::Plan(settings);
        EXPECT_TRUE(plan.switches[ColorCorrectPlan::kUseLut]);
        EXPECT_EQ(plan.switches[ColorCorrectPlan::kLutBlend], c.blend) << c.blendRatio;
        EXPECT_EQ(plan.lutSlots[0], c.slot0) << c.blendRatio << " " << c.lut1;
        EXPECT_EQ(plan.lutSlots[1], c.slot1) << c.blendRatio << " " << c.lut1;
        EXPECT_EQ(plan.constants.colorGradingFactor[0], c.blendRatio);
    }
}

TEST(ColorContrastJobTest, HlsConstantsOnlyWhenTheCorrectionIsOn) {
    ColorContrastSettings settings;
    settings.hlsHueOffset = 30.0f;
    settings.hlsLightnessOffset = 50.0f;
    settings.hlsSaturationOffset = -20.0f;
    settings.hlsColorOffset[0] = 255;
    settings.hlsColorOffset[2] = 51;
    ColorCorrectPlan plan = ColorContrastJob::Plan(settings);
    EXPECT_EQ(plan.constants.hlsOffset[0], 0.0f);
    EXPECT_EQ(plan.constants.hlsRgb[0], 0.0f);
    settings.useHlsCorrection = true;
    plan = ColorContrastJob::Plan(settings);
    EXPECT_TRUE(plan.switches[ColorCorrectPlan::kHlsCorrection]);
    EXPECT_FLOAT_EQ(plan.constants.hlsOffset[0], 30.0f);
    EXPECT_FLOAT_EQ(plan.constants.hlsOffset[1], 0.5f);
    EXPECT_FLOAT_EQ(plan.constants.hlsOffset[2], -0.2f);
    EXPECT_FLOAT_EQ(plan.constants.hlsRgb[0], 1.0f);
    EXPECT_FLOAT_EQ(plan.constants.hlsRgb[2], 0.2f);
    EXPECT_EQ(plan.constants.hlsOffset[3], 0.0f);
}

TEST(ColorContrastJobTest, ExecutionTakesTheFramesRecordUnlessItsOwnIsInUse) {
    FxParameterSet set;
    set.SetupDefaults();
    FxColorContrastParameter record;
    record.useLut = true;
    record.blendRatio = 0.5f;
    record.lutIndex0 = FxColorContrastParameter::LUT_INDEX_WB;
    record.lutIndex1 = FxColorContrastParameter::LUT_INDEX_USER_1;
    record.contrast = 0.25f;
    record.crushHilights = 0.5f;
    record.useHlsCorrection = true;
    record.hlsColorOffset[1] = 17;
    WriteFxParameterBlock(set.Find<FxColorContrastParameter>(), record);
    RenderView view;
    view.fx = &set;

    ColorContrastJob job;
    job.ExecuteImpl(view);  // no pass or targets: nothing is drawn, the record is taken all the same
    const ColorContrastSettings& taken = job.GetActiveSettings();
    EXPECT_TRUE(taken.useLut);
    EXPECT_EQ(taken.lutIndex0, 1u);
    EXPECT_EQ(taken.lutIndex1, 3u);
    EXPECT_EQ(taken.blendRatio, 0.5f);
    EXPECT_EQ(taken.curve.contrast, 0.25f);
    EXPECT_EQ(taken.curve.crushHilights, 0.5f);
    EXPECT_TRUE(taken.useHlsCorrection);
    EXPECT_EQ(taken.hlsColorOffset[1], 17);
    EXPECT_TRUE(ColorContrastJob::Plan(taken).switches[ColorCorrectPlan::kLutBlend]);

    ColorContrastSettings own;
    own.blendRatio = 0.9f;
    job.SetOwnSettings(own, true);
    record.blendRatio = 0.1f;
    WriteFxParameterBlock(set.Find<FxColorContrastParameter>(), record);
    job.ExecuteImpl(view);
    EXPECT_EQ(job.GetActiveSettings().blendRatio, 0.9f);
    job.SetOwnSettings(own, false);
    job.ExecuteImpl(view);
    EXPECT_EQ(job.GetActiveSettings().blendRatio, 0.1f);
}

TEST(ColorContrastJobTest, OwnSettingsReplaceTheFramesWhenAsked) {
    ColorContrastJob job;
    ColorContrastSettings own;
    own.blendRatio = 0.75f;
    ColorContrastSettings frame;
    frame.blendRatio = 0.25f;
    job.SetFrameSettings(frame);
    job.SetOwnSettings(own, false);
    EXPECT_EQ(job.GetActiveSettings().blendRatio, 0.25f);
    job.SetOwnSettings(own, true);
    EXPECT_EQ(job.GetActiveSettings().blendRatio, 0.75f);
    EXPECT_FALSE(job.IsReady());  // no program: it draws nothing
    EXPECT_FALSE(job.Draw(nullptr, nullptr));
}

}  // namespace
}  // namespace rk::vadrel
