// The later post effects' rules without a device: the temporal jitter and camera cuts, the
// vignette's constants and passes, the blurs' tap counts, tiles and frame-time scale, the
// heat haze's parallax and the chromatic aberration's view share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/fx/chromatic_aberration_job.h"
#include "engine/render/fx/deferred_decal_job.h"
#include "engine/render/fx/directional_radial_blur_job.h"
#include "engine/render/fx/godray_job.h"
#include "engine/render/fx/heat_haze_job.h"
#include "engine/render/fx/occlusion_capsule_job.h"
#include "engine/render/fx/screen_blur_job.h"
#include "engine/render/fx/screen_space_godray_job.h"
#include "engine/render/fx/taa_job.h"
#include "engine/render/fx/vignette_job.h"
#include "engine/render/vadrel/scene/sc_occlusion_capsule.h"

namespace {

using namespace rk::vadrel;

qel::math::Matrix44 Translation(float x, float y, float z) {
    qel::math::Matrix44 m = qel::math::IdentityMatrix();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

TEST(TemporalAntiAliasing, JitterFollowsTheRadicalInversePointsAndWraps) {
    struct Case {
        uint32_t counter;
        float x, y, previousX, previousY;
    };
    const Case cases[] = {
        {0, 0.0f, 0.33333334f - 0.5f, 0.0625f - 0.5f, 0.8888889f - 0.5f},
        {1, 0.25f - 0.5f, 0.6666667f - 0.5f, 0.0f, 0.33333334f - 0.5f},
        {7, 0.0625f - 0.5f, 0.8888889f - 0.5f, 0.875f - 0.5f, 0.5555556f - 0.5f},
        {8, 0.0f, 0.33333334f - 0.5f, 0.0625f - 0.5f, 0.8888889f - 0.5f},
    };
    for (const Case& c : cases) {
        float offsets[4];
        TAAJob::GetJitterOffsets(c.counter, 2.0f, offsets);
        EXPECT_FLOAT_EQ(offsets[0], c.x * 2.0f) << c.counter;
        EXPECT_FLOAT_EQ(offsets[1], c.y * 2.0f) << c.counter;
        EXPECT_FLOAT_EQ(offsets[2], c.previousX * 2.0f) << c.counter;
        EXPECT_FLOAT_EQ(offsets[3], c.previousY * 2.0f) << c.counter;
    }
    qel::math::Matrix44 projection = qel::math::IdentityMatrix();
    TAAJob::ApplyJitterToProjection(1, 100, 50, &projection, 1.0f);
    EXPECT_FLOAT_EQ(projection.m[2][0], 2.0f * 0.25f / 100.0f);
    EXPECT_FLOAT_EQ(projection.m[2][1], 2.0f * (0.6666667f - 0.5f) / 50.0f);
    EXPECT_FLOAT_EQ(projection.m[2][2], 1.0f);
}

TEST(TemporalAntiAliasing, UpscalingKernelWeighsTheTexelsNearTheJitteredSample) {
    float w[4];
    // Counter 0 jitters by (0, -1/6): the sample sits between the columns, nearer the top row.
    ComputeTaaGaussKernel(0, 1.0f, w);
    EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(w[0], w[1]);
    EXPECT_GT(w[0], w[2]);
    // Counter 7 jitters towards the bottom left: the bottom-left texel weighs most.
    ComputeTaaGaussKernel(7, 1.0f, w);
    EXPECT_GT(w[2], w[0]);
    EXPECT_GT(w[2], w[3]);
    EXPECT_GT(w[2], w[1]);
}

TEST(TemporalAntiAliasing, CameraCutsOnTeleportsAndSharpTurns) {
    TaaHistory still;
    still.previous[0] = Translation(0.0f, 0.0f, 0.0f);
    still.previous[1] = Translation(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(TAAJob::IsCameraCut(Translation(0.0f, 0.0f, 0.0f), still));
    EXPECT_TRUE(TAAJob::IsCameraCut(Translation(0.0f, 0.0f, 11.0f), still)) << "an acceleration above 10 units";
    EXPECT_FALSE(TAAJob::IsCameraCut(Translation(0.0f, 0.0f, 9.0f), still));

    // Steady motion is no cut: the acceleration counts, not the speed.
    TaaHistory moving;
    moving.olderIndex = 0;
    moving.previous[0] = Translation(0.0f, 0.0f, -40.0f);
    moving.previous[1] = Translation(0.0f, 0.0f, -20.0f);
    EXPECT_FALSE(TAAJob::IsCameraCut(Translation(0.0f, 0.0f, 0.0f), moving));

    for (float degrees : {5.0f, 15.0f}) {
        const float r = degrees * 3.14159265f / 180.0f;
        qel::math::Matrix44 turned = qel::math::IdentityMatrix();
        turned.m[0][0] = std::cos(r);
        turned.m[0][2] = -std::sin(r);
        turned.m[2][0] = std::sin(r);
        turned.m[2][2] = std::cos(r);
        EXPECT_EQ(TAAJob::IsCameraCut(turned, still), degrees > 11.5f) << degrees;
    }
}

TEST(TemporalAntiAliasing, ResolveParametersOnCutsAndEmptyRanges) {
    FxTAAParameter taa;
    float k[2][4];
    ComputeTaaParameters(taa, false, k);
    EXPECT_EQ(k[0][0], taa.baseWeight);
    EXPECT_EQ(k[0][2], taa.colorSpaceClippingScale);
    EXPECT_FLOAT_EQ(k[1][2], 1.0f / (taa.velocityVarianceMax - taa.velocityVarianceMin));
    ComputeTaaParameters(taa, true, k);
    EXPECT_EQ(k[0][0], 1.0f) << "a cut takes the current frame alone";
    EXPECT_EQ(k[0][2], 0.0f);
    EXPECT_EQ(k[1][3], 0.0f);
    taa.velocityVarianceMax = taa.velocityVarianceMin;
    ComputeTaaParameters(taa, false, k);
    EXPECT_EQ(k[1][2], 0.0f) << "no infinite range factor";
}

TEST(Vignette, BlendModesChooseTheirPasses) {
    const int32_t expected[] = {-1, 0, 0, 1, 2, 3, -1, -1};
    const int32_t modes[] = {-1, 0, 1, 2, 3, 4, 5, 100};
    for (size_t i = 0; i < std::size(modes); ++i) {
        EXPECT_EQ(VignettePassOfBlendMode(modes[i]), expected[i]) << modes[i];
    }
}

TEST(Vignette, ConstantsFromTheRecords) {
    FxVignetteParameter v;
    v.color = {0.1f, 0.2f, 0.3f, 0.0f};
    v.opacity = 0.5f;
    v.imageCircle.scale = 2.0f;
    v.imageCircle.scaleX = 2.0f;
    v.imageCircle.rotation = 90.0f;
    v.line.rotation = 30.0f;
    v.gradationType = FxVignetteParameter::GRADATION_MODE_LINE;
    FxDOFParameter dof;
    dof.useFocusLookAt = false;
    const VignetteConstants k = ComputeVignetteConstants(v, dof, {200, 100}, {100, 50}, 3.0f, 7.0f);
    EXPECT_EQ(k.vfParam[0][3], 0.5f);
    EXPECT_FLOAT_EQ(k.vfParam[1][2], 0.25f);
    EXPECT_FLOAT_EQ(k.vfParam[3][1], 1.0f);
    EXPECT_FLOAT_EQ(k.vfParam[3][3], 2.0f);
    EXPECT_FLOAT_EQ(k.vfParam[7][0], -0.5f);
    EXPECT_EQ(k.vfParam[5][3], 1.0f);
    EXPECT_FLOAT_EQ(k.vfParam[8][0], 0.5f);
    EXPECT_FLOAT_EQ(k.vfParam[8][2], 2.0f);
    EXPECT_FLOAT_EQ(k.vfDofParam[0][0], (dof.foregroundBokehStartDepth + dof.backgroundBokehStartDepth) / 2.0f);
    EXPECT_EQ(k.vfDofParam[1][0], std::numeric_limits<float>::max()) << "no sky focus";
    dof.useFocusLookAt = true;
    dof.skyFocusDistance = 50.0f;
    const VignetteConstants lookAt = ComputeVignetteConstants(v, dof, {200, 100}, {100, 50}, 3.0f, 7.0f);
    EXPECT_EQ(lookAt.vfDofParam[0][0], 7.0f);
    EXPECT_EQ(lookAt.vfDofParam[1][0], 50.0f);
    // A zero scale would divide by zero: the reciprocal is left at zero.
    v.imageCircle.scale = 0.0f;
    const VignetteConstants flat = ComputeVignetteConstants(v, dof, {0, 0}, {100, 50}, 0.0f, 0.0f);
    EXPECT_EQ(flat.vfParam[1][2], 0.0f);
    EXPECT_EQ(flat.vfParam[8][2], 0.0f);
    EXPECT_TRUE(std::isfinite(flat.vfParam[3][3]));
}

TEST(ScreenBlur, TapCountsTilesAndTheFrameTimeScale) {
    EXPECT_EQ(ClampRadialBlurTaps(-3), 0);
    EXPECT_EQ(ClampRadialBlurTaps(4), 4);
    EXPECT_EQ(ClampRadialBlurTaps(1000), 10) << "the offset table holds ten";
    float scale = -1.0f;
    EXPECT_TRUE(ComputeMotionBlurScale(1.0f, 1.0f / 30.0f, &scale));
    EXPECT_FLOAT_EQ(scale, 0.5f);
    for (float paused : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        scale = -1.0f;
        EXPECT_FALSE(ComputeMotionBlurScale(1.0f, paused, &scale)) << paused;
        EXPECT_EQ(scale, -1.0f);
    }
    EXPECT_EQ(MotionBlurTiles({5, 5}), (TargetSize{1, 1})) << "a view narrower than a tile";
    EXPECT_EQ(MotionBlurTiles({1280, 720}), (TargetSize{64, 36}));
    EXPECT_EQ(MotionBlurTiles({1281, 721}), (TargetSize{65, 37}));
    EXPECT_EQ(MotionBlurTiles({0, 0}), (TargetSize{1, 1}));

    FxDirectionalRadialBlurParameter directional;
    ScreenBlurConstants k;
    EXPECT_TRUE(ComputeDirectionalRadialBlurConstants(directional, &k));
    EXPECT_EQ(k.blurFactor[0][1], 4.0f);
    EXPECT_EQ(k.blurFactor[1][0], directional.blurPowerMax);
    directional.sampleNum = 0;
    EXPECT_FALSE(ComputeDirectionalRadialBlurConstants(directional, &k)) << "no taps, no average";
}

TEST(HeatHaze, ParallaxFollowsTheCameraAndStandsWhenItDoes) {
    float previous[4] = {};
    float parallax[2] = {};
    qel::math::Matrix44 camera = Translation(0.0f, 0.0f, 0.0f);
    camera.m[2][0] = 0.5f;  // the third row moved along the first axis
    AdvanceHeatHazeParallax(&camera.m[0][0], previous, parallax);
    EXPECT_FLOAT_EQ(parallax[0], 0.5f);
    EXPECT_FLOAT_EQ(parallax[1], 0.0f);
    AdvanceHeatHazeParallax(&camera.m[0][0], previous, parallax);
    EXPECT_FLOAT_EQ(parallax[0], 0.5f) << "a still camera leaves it";

    FxHeatHazeParameter p;
    p.parallaxCorrectFactor = 2.0f;
    float k[3][4];
    ComputeHeatHazeParam(p, 1.5f, parallax, 2.0f, k);
    EXPECT_EQ(k[0][0], 1.5f);
    EXPECT_EQ(k[0][2], p.nearDepth);
    EXPECT_EQ(k[1][1], p.cycle);
    EXPECT_FLOAT_EQ(k[2][0], -1.0f);
    EXPECT_FLOAT_EQ(k[2][1], 0.0f);
}

TEST(ChromaticAberration, ViewShareMustBeDrawable) {
    FxChromaticAberrationParameter p;
    float k[3][4];
    ASSERT_TRUE(ComputeChromaticAberrationParam(p, 0.5f, 1.0f, k));
    EXPECT_EQ(k[0][0], p.offsetR);
    EXPECT_EQ(k[1][3], p.centerY);
    EXPECT_FLOAT_EQ(k[2][2], 2.0f);
    EXPECT_FALSE(ComputeChromaticAberrationParam(p, 0.0f, 1.0f, k));
    EXPECT_FALSE(ComputeChromaticAberrationParam(p, 1.0f, std::numeric_limits<float>::infinity(), k));
}

// The light direction is turned into view space by the view's rotation alone; how far it
// faces the view axis scales the rays, and a light facing away (or a march of less than one
// step) is not marched.
TEST(ScreenSpaceGodray, FacingAndStepsDecideTheMarch) {
    FrameCamera camera;
    // Turned half way round the y axis: the view looks down world +z.
    const float turned[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 4, 5, 6, 1};
    std::memcpy(camera.view, turned, sizeof(turned));
    struct Case {
        float direction[3];
        float steps;
        bool march;
        float facing;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, 16.0f, true, 1.0f},
        {{0.0f, 0.6f, 0.8f}, 16.0f, true, 0.8f},
        {{1.0f, 0.0f, 0.0f}, 16.0f, true, 0.0f},
        {{0.0f, 0.0f, -1.0f}, 16.0f, false, 0.0f},
        {{0.0f, 0.0f, 1.0f}, 1.0f, true, 1.0f},
        {{0.0f, 0.0f, 1.0f}, 0.5f, false, 1.0f},
        {{0.0f, 0.0f, 1.0f}, -3.0f, false, 1.0f},
        {{0.0f, 0.0f, 1.0f}, std::numeric_limits<float>::quiet_NaN(), false, 1.0f},
        {{0.0f, 0.0f, 1.0f}, std::numeric_limits<float>::infinity(), false, 1.0f},
    };
    for (const Case& c : cases) {
        FxScreenSpaceGodrayParameter rays;
        rays.rayMarchingCount = c.steps;
        rays.lightPos = {1.0f, 2.0f, 3.0f, 0.0f};
        const ScreenSpaceGodrayPlan plan = PlanScreenSpaceGodray(rays, c.direction, camera, {160, 90});
        EXPECT_EQ(plan.march, c.march) << c.direction[2] << " " << c.steps;
        EXPECT_NEAR(plan.constants.factor[0][1], c.facing, 1e-6f) << c.direction[1];
        EXPECT_EQ(plan.constants.factor[1][1], 160.0f);
        EXPECT_EQ(plan.constants.factor[1][2], 90.0f);
        EXPECT_EQ(plan.constants.lightPos[3], 1.0f);
    }
}

TEST(ScreenSpaceGodray, AnEmptyBrightnessRangeLetsNothingThrough) {
    struct Case {
        float threshold, lumMax, scale;
    };
    const Case cases[] = {
        {0.0f, 25.0f, 1.0f / 25.0f},
        {1.0f, 3.0f, 0.5f},
        {2.0f, 2.0f, 0.0f},
        {3.0f, 1.0f, 0.0f},
        {0.0f, 1e-39f, 0.0f},  // a range so small its reciprocal is infinite
    };
    for (const Case& c : cases) {
        FxScreenSpaceGodrayParameter rays;
        rays.threshold = c.threshold;
        rays.lumMax = c.lumMax;
        float factor[4];
        ComputeGodrayBrightFactor(rays, factor);
        EXPECT_EQ(factor[0], c.threshold);
        EXPECT_FLOAT_EQ(factor[1], c.scale) << c.lumMax;
    }
}

TEST(VolumetricGodray, MarchVectorsFollowTheRecordAndTheRaysTarget) {
    FxGodrayParameter rays;
    rays.color = {0.1f, 0.2f, 0.3f, 0.0f};
    rays.rayMarchingStep = 8.0f;
    rays.rayMarchingCount = 12.0f;
    rays.isScanFromBack = true;
    rays.isVariableStep = true;
    rays.density = 0.5f;
    rays.anisotropy = 0.25f;
    rays.range = 30.0f;
    float k[4][4];
    ComputeGodrayParameters(rays, {321, 181}, k);
    const float expected[4][4] = {
        {0.1f, 0.2f, 0.3f, 8.0f}, {12.0f, 1.0f, 321.0f, 181.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.25f, 30.0f, 0.0f}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(k[r][c], expected[r][c]) << r << c;
    }
    // The step count is kept to what the march can take.
    struct Case {
        float steps, kept;
    };
    const Case cases[] = {{-4.0f, 0.0f},
                          {1e9f, kGodrayMostSteps},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 0.0f}};
    for (const Case& c : cases) {
        rays.rayMarchingCount = c.steps;
        ComputeGodrayParameters(rays, {1, 1}, k);
        EXPECT_EQ(k[1][0], c.kept) << c.steps;
    }
}

TEST(VolumetricGodray, CloudShadowHalvesTheCoverageAndNeedsItsTexture) {
    struct Case {
        int32_t coverage;
        bool enable, texture;
        float halfWidth, on;
    };
    const Case cases[] = {
        {5, true, true, 2.0f, 1.0f},     {4096, true, true, 2048.0f, 1.0f}, {4096, false, true, 2048.0f, 0.0f},
        {4096, true, false, 2048.0f, 0.0f}, {1, true, true, 0.0f, 0.0f},      {-6, true, true, -3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        FxCloudParameter cloud;
        cloud.shadowCoverage = c.coverage;
        cloud.enableShadow = c.enable;
        cloud.shadowValueMin = 0.3f;
        float k[4];
        ComputeGodrayCloudShadow(cloud, c.texture, k);
        EXPECT_EQ(k[0], c.halfWidth) << c.coverage;
        EXPECT_EQ(k[1], 0.3f);
        EXPECT_EQ(k[2], c.on) << c.coverage << c.enable << c.texture;
    }
}

TEST(VolumetricGodray, HalfDepthTruncatesOddSides) {
    EXPECT_EQ(GodrayHalfDepthSize({1281, 721}), (TargetSize{640, 360}));
    EXPECT_EQ(GodrayHalfDepthSize({1, 2}), (TargetSize{0, 1}));
}

// A camera at the origin looking down -z (reversed depth, 90 degrees), and capsules placed
// in front of it unless a case moves them.
struct CapsuleScene {
    RefPtr<SCOcclusionCapsule> capsules{new SCOcclusionCapsule()};
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.0f / 99.0f, -1, 0, 0, 100.0f / 99.0f, 0};

    OcclusionCapsule& Place(uint32_t i, float x, float y, float z) {
        OcclusionCapsule& c = *capsules->GetCapsule(i);
        c.centre = {x, y, z, 0.0f};
        c.radii = {1.0f, 2.0f, 0.5f, 0.0f};
        for (int k = 0; k < 4; ++k) c.orientation[k][k] = 1.0f;
        c.viewMask = 1;
        return c;
    }
    OcclusionCapsuleRecords Collect(uint32_t subView = 0, float distance = 1.0f) {
        OcclusionCapsuleRecords records;
        EXPECT_TRUE(CollectOcclusionCapsules(*capsules.Get(), subView, view, projection, 1.0f, 100.0f, distance, &records));
        return records;
    }
};

TEST(OcclusionCapsule, CapsulesOfTheViewInItsVolumeAreTaken) {
    struct Case {
        const char* name;
        void (*change)(OcclusionCapsule& c);
        bool taken;
    };
    const Case cases[] = {
        {"in front", [](OcclusionCapsule&) {}, true},
        {"another view's", [](OcclusionCapsule& c) { c.viewMask = 2; }, false},
        {"of no size", [](OcclusionCapsule& c) { c.radii.y = 0.0f; }, false},
        {"of a negative size", [](OcclusionCapsule& c) { c.radii.z = -1.0f; }, false},
        {"behind the camera", [](OcclusionCapsule& c) { c.centre.z = 5.0f; }, false},
        {"just behind the camera, within reach", [](OcclusionCapsule& c) { c.centre.z = -0.5f; }, true},
        {"far to the side", [](OcclusionCapsule& c) { c.centre.x = 50.0f; }, false},
        {"beyond the far plane", [](OcclusionCapsule& c) { c.centre.z = -102.0f; }, false},
        {"with a placement that cannot be inverted", [](OcclusionCapsule& c) { c.orientation[1][1] = 0.0f; }, false},
    };
    for (const Case& c : cases) {
        CapsuleScene scene;
        c.change(scene.Place(3, 0.0f, 0.0f, -10.0f));
        EXPECT_EQ(scene.Collect().count, c.taken ? 1u : 0u) << c.name;
    }
}

TEST(OcclusionCapsule, RecordTakesWorldPointsIntoTheCapsulesSpace) {
    CapsuleScene scene;
    OcclusionCapsule& c = scene.Place(0, 1.0f, 2.0f, -10.0f);
    // Turned a quarter round z: the capsule's x axis points along world y.
    std::memset(c.orientation, 0, sizeof(c.orientation));
    c.orientation[0][1] = 1.0f;
    c.orientation[1][0] = -1.0f;
    c.orientation[2][2] = 1.0f;
    c.orientation[3][3] = 1.0f;
    c.kind = 5;
    const OcclusionCapsuleRecords records = scene.Collect();
    ASSERT_EQ(records.count, 1u);
    const float(&r)[4][4] = records.records[0];
    EXPECT_EQ(r[0][0], 1.0f);
    EXPECT_EQ(r[0][2], -10.0f);
    uint32_t flags = 0;
    std::memcpy(&flags, &r[0][3], sizeof(flags));
    EXPECT_EQ(flags, 5u);
    auto apply = [&](float x, float y, float z, int row) {
        return r[row][0] * x + r[row][1] * y + r[row][2] * z + r[row][3];
    };
    // The centre is the origin; one size along the turned x axis is (1, 0, 0).
    for (int row = 1; row <= 3; ++row) EXPECT_NEAR(apply(1.0f, 2.0f, -10.0f, row), 0.0f, 1e-5f) << row;
    EXPECT_NEAR(apply(1.0f, 3.0f, -10.0f, 1), 1.0f, 1e-5f);
    EXPECT_NEAR(apply(1.0f, 3.0f, -10.0f, 2), 0.0f, 1e-5f);
    EXPECT_NEAR(apply(-1.0f, 2.0f, -10.0f, 2), 1.0f, 1e-5f) << "two sizes along the turned y axis";
    EXPECT_NEAR(apply(1.0f, 2.0f, -9.5f, 3), 1.0f, 1e-5f);
}

TEST(OcclusionCapsule, AtMostTwoBatchesOfCapsulesAreTakenInEntryOrder) {
    CapsuleScene scene;
    for (uint32_t i = 0; i < SCOcclusionCapsule::kCapsuleCount; ++i) {
        scene.Place(i, static_cast<float>(i % 7) - 3.0f, 0.0f, -10.0f - static_cast<float>(i) * 0.1f);
    }
    scene.capsules->GetCapsule(0)->viewMask = 0;
    const OcclusionCapsuleRecords records = scene.Collect();
    ASSERT_EQ(records.count, OcclusionCapsuleRecords::kMost);
    EXPECT_FLOAT_EQ(records.records[0][0][2], -10.1f) << "the first taken is entry 1";
    EXPECT_FLOAT_EQ(records.records[103][0][2], -10.0f - 104 * 0.1f);
    // A sub-view's bit picks its own capsules.
    scene.capsules->GetCapsule(7)->viewMask = 4;
    EXPECT_EQ(scene.Collect(2).count, 1u);
    // No view volume without a perspective projection.
    OcclusionCapsuleRecords none;
    scene.projection[0] = 0.0f;
    EXPECT_FALSE(CollectOcclusionCapsules(*scene.capsules.Get(), 0, scene.view, scene.projection, 1.0f, 100.0f, 1.0f, &none));
    EXPECT_EQ(none.count, 0u);
}

TEST(DeferredDecal, InverseFallsBackToThePlacementWhenItCannotBeInverted) {
    const float placement[4][4] = {{2, 0, 0, 0}, {0, 0, 3, 0}, {0, -1, 0, 0}, {4, 5, 6, 1}};
    float inverse[4][4];
    ComputeDecalInverse(placement, inverse);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += placement[r][k] * inverse[k][c];
            EXPECT_NEAR(sum, r == c ? 1.0f : 0.0f, 1e-5f) << r << c;
        }
    }
    const float flat[4][4] = {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {4, 5, 6, 1}};
    ComputeDecalInverse(flat, inverse);
    EXPECT_EQ(std::memcmp(inverse, flat, sizeof(flat)), 0);
}

// Every face of the cube lies on its plane with its normal pointing out, and winds the same
// way seen from outside, so that culling keeps exactly the faces towards the camera.
TEST(DeferredDecal, CubeFacesPointOutAndWindAlike) {
    const DecalCubeVertex* v = DecalCubeVertices();
    for (uint32_t t = 0; t < kDecalCubeVertexCount; t += 3) {
        const float* n = v[t].normal;
        float e1[3], e2[3];
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(v[t + 1].normal[k], n[k]);
            e1[k] = v[t + 1].position[k] - v[t].position[k];
            e2[k] = v[t + 2].position[k] - v[t].position[k];
        }
        for (uint32_t j = 0; j < 3; ++j) {
            const float* p = v[t + j].position;
            EXPECT_EQ(p[0] * n[0] + p[1] * n[1] + p[2] * n[2], 1.0f) << "triangle " << t / 3;
        }
        const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        EXPECT_GT(cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2], 0.0f) << "triangle " << t / 3;
    }
}

}  // namespace
