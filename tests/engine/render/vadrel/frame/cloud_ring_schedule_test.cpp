#include "engine/render/vadrel/frame/cloud_ring_schedule.h"

#include <gtest/gtest.h>

namespace {

using namespace rk::vadrel;
using Schedule = CloudRingSchedule;
using March = CloudRingSchedule::RayMarch;

SkyAtmosphereSettings CloudSettings(bool animated) {
    SkyAtmosphereSettings s;
    s.enable = true;
    s.cloudEnable = true;
    s.cloudEnableAnimation = animated;
    return s;
}

float NoDraw() { return 0.5f; }

TEST(CloudRingSchedule, EnablingAnimationBuildsFourTexturesAndFillsThemOnceTheCounterReachesOne) {
    Schedule schedule;
    const SkyAtmosphereSettings off;
    const SkyAtmosphereSettings on = CloudSettings(true);
    EXPECT_EQ(schedule.OnParameterChanged(on, off), 4u);
    EXPECT_EQ(schedule.GetMode(), Schedule::Mode::kAnimated);
    schedule.BeginFrame(on, 1.0f / 60.0f, NoDraw);  // counter 0: the ring index moves to 1
    EXPECT_EQ(schedule.GetFrameCounter(), 0);
    EXPECT_EQ(schedule.GetRingIndex(), 1u);
    Schedule::FramePlan plan = schedule.PlanUpdate(false);
    ASSERT_EQ(plan.rayMarches.size(), 1u) << "too early for the first fill";
    EXPECT_EQ(plan.rayMarches[0], (March{1, true}));
    schedule.BeginFrame(on, 1.0f / 60.0f, NoDraw);
    plan = schedule.PlanUpdate(false);
    ASSERT_EQ(plan.rayMarches.size(), 4u);
    const uint32_t order[4] = {1, 2, 3, 0};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(plan.rayMarches[k], (March{order[k], false})) << k;
    EXPECT_TRUE(plan.weather);
    // The two complete textures behind the marched one are cross-faded into the one ahead.
    EXPECT_TRUE(plan.blend);
    EXPECT_EQ(plan.blendLeft, 3u);
    EXPECT_EQ(plan.blendRight, 0u);
    EXPECT_EQ(plan.blendTarget, 2u);
    EXPECT_EQ(schedule.ReadIndex(), 2u);
    schedule.BeginFrame(on, 1.0f / 60.0f, NoDraw);
    plan = schedule.PlanUpdate(false);
    ASSERT_EQ(plan.rayMarches.size(), 1u);
    EXPECT_TRUE(plan.rayMarches[0].tiled);

    // Switching the animation off builds one texture and still clouds.
    EXPECT_EQ(schedule.OnParameterChanged(CloudSettings(false), on), 1u);
    EXPECT_EQ(schedule.GetMode(), Schedule::Mode::kStatic);
    EXPECT_EQ(schedule.ReadIndex(), 0u);
}

TEST(CloudRingSchedule, ChangesThatKeepTheRingDoNotRebuildIt) {
    Schedule schedule;
    SkyAtmosphereSettings on = CloudSettings(true);
    ASSERT_EQ(schedule.OnParameterChanged(on, SkyAtmosphereSettings{}), 4u);
    SkyAtmosphereSettings faster = on;
    faster.cloudAnimationSpeed = 3.0f;
    EXPECT_EQ(schedule.OnParameterChanged(faster, on), 0u);
    // Only the weather switching changed: the switch time restarts at the cloud time.
    schedule.BeginFrame(faster, 2.0f, NoDraw);
    ASSERT_EQ(schedule.GetCloudTime(), 6.0f);
    SkyAtmosphereSettings blending = faster;
    blending.cloudBlendEnable = true;
    EXPECT_EQ(schedule.OnParameterChanged(blending, faster), 0u);
    EXPECT_EQ(schedule.GetSwitchTime(), 6.0f);
    // Records without clouds change nothing at all.
    SkyAtmosphereSettings cloudless = blending;
    cloudless.cloudEnable = false;
    EXPECT_EQ(schedule.OnParameterChanged(cloudless, blending), 0u);
    EXPECT_EQ(schedule.GetMode(), Schedule::Mode::kAnimated);
}

TEST(CloudRingSchedule, EveryThirtySixFramesTheRingMovesOnAndTheCrossFadeRestarts) {
    Schedule schedule;
    const SkyAtmosphereSettings on = CloudSettings(true);
    (void)schedule.OnParameterChanged(on, SkyAtmosphereSettings{});
    schedule.BeginFrame(on, 0.0f, NoDraw);  // counter 0
    const uint32_t start = schedule.GetRingIndex();
    for (int frame = 1; frame <= 35; ++frame) schedule.BeginFrame(on, 0.0f, NoDraw);
    EXPECT_EQ(schedule.GetFrameCounter(), 35);
    EXPECT_NEAR(schedule.GetBlendRate(), 35.0f / 36.0f, 1e-5f);
    EXPECT_EQ(schedule.GetRingIndex(), start);
    schedule.BeginFrame(on, 0.0f, NoDraw);
    EXPECT_EQ(schedule.GetFrameCounter(), 36);
    EXPECT_EQ(schedule.GetBlendRate(), 0.0f);
    EXPECT_EQ(schedule.GetRingIndex(), (start + 1) % 4);
}

TEST(CloudRingSchedule, TilesWalkTheSixBySixGridAndRepeatEveryThirtySixFrames) {
    Schedule schedule;
    struct Case {
        int32_t frame;
        Schedule::Tile tile;
    };
    const Case cases[] = {
        {0, {0, 0, 256, 256}},     {1, {256, 0, 256, 256}},   {5, {1280, 0, 256, 256}},
        {6, {0, 256, 256, 256}},   {35, {1280, 1280, 256, 256}}, {36, {0, 0, 256, 256}},
        {41, {1280, 0, 256, 256}},
    };
    for (const Case& c : cases) {
        schedule.SetFrameCounter(c.frame);
        EXPECT_EQ(schedule.CurrentTile(1536, 1536), c.tile) << c.frame;
    }
    schedule.SetFrameCounter(7);
    EXPECT_EQ(schedule.CurrentTile(100, 50), (Schedule::Tile{16, 8, 16, 8})) << "integer division of odd sizes";
}

TEST(CloudRingSchedule, WeatherSwitchesOnDrawsAtOrBelowTheProbabilityAfterTheHold) {
    struct Case {
        float probability;
        float draw;
        bool switches;
    };
    const Case cases[] = {
        {1.0f, 0.999f, true},   // probability 1: every draw switches
        {0.0f, 0.25f, false},   // probability 0: every draw but 0 skips
        {0.0f, 0.0f, true},
        {0.5f, 0.5f, true},
        {0.5f, 0.51f, false},
    };
    for (const Case& c : cases) {
        Schedule schedule;
        SkyAtmosphereSettings s = CloudSettings(false);
        s.cloudBlendEnable = true;
        s.cloudBlendProbability = c.probability;
        s.cloudAnimationFrame = 20000.0f;  // past the 18000 hold
        int draws = 0;
        schedule.BeginFrame(s, 0.0f, [&] {
            ++draws;
            return c.draw;
        });
        EXPECT_EQ(draws, 1);
        if (c.switches) {
            EXPECT_EQ(schedule.GetSwitchTime(), 20000.0f) << c.probability << " " << c.draw;
            EXPECT_EQ(schedule.GetSkipCount(), 0.0f);
        } else {
            EXPECT_EQ(schedule.GetSwitchTime(), 0.0f) << c.probability << " " << c.draw;
            EXPECT_EQ(schedule.GetSkipCount(), 1.0f);
        }
    }
    // Within the hold nothing is drawn and the skips are forgotten.
    Schedule schedule;
    SkyAtmosphereSettings s = CloudSettings(false);
    s.cloudBlendEnable = true;
    s.cloudAnimationFrame = 100.0f;
    int draws = 0;
    schedule.BeginFrame(s, 0.0f, [&] {
        ++draws;
        return 0.0f;
    });
    EXPECT_EQ(draws, 0);
    // A cloud time before the switch time pulls it back.
    s.cloudAnimationFrame = 20000.0f;
    s.cloudBlendProbability = 1.0f;
    schedule.BeginFrame(s, 0.0f, [] { return 0.0f; });
    ASSERT_EQ(schedule.GetSwitchTime(), 20000.0f);
    s.cloudAnimationFrame = 50.0f;
    schedule.BeginFrame(s, 0.0f, [] { return 0.0f; });
    EXPECT_EQ(schedule.GetSwitchTime(), 50.0f);
}

TEST(CloudRingSchedule, DisabledCloudsStillAdvanceTheCountersAndTheTime) {
    Schedule schedule;
    SkyAtmosphereSettings s;
    s.cloudEnableAnimation = true;
    s.cloudAnimationSpeed = 2.0f;
    s.shadowCoverage = 1000;
    EXPECT_EQ(schedule.GetShadowCoverage(), 4092);
    schedule.BeginFrame(s, 0.5f, NoDraw);
    schedule.BeginFrame(s, 0.5f, NoDraw);
    EXPECT_EQ(schedule.GetFrameCounter(), 1);
    EXPECT_EQ(schedule.GetCloudTime(), 2.0f);
    EXPECT_EQ(schedule.GetShadowCoverage(), 1000);
    EXPECT_EQ(schedule.GetMode(), Schedule::Mode::kNone);
    EXPECT_TRUE(schedule.PlanUpdate(true).rayMarches.empty());
}

TEST(CloudRingSchedule, StillCloudsAreRedrawnOnlyWhenAskedAndAfterTheFirstFrame) {
    Schedule schedule;
    const SkyAtmosphereSettings s = CloudSettings(false);
    ASSERT_EQ(schedule.OnParameterChanged(s, SkyAtmosphereSettings{}), 1u);
    schedule.BeginFrame(s, 0.0f, NoDraw);
    EXPECT_TRUE(schedule.PlanUpdate(true).rayMarches.empty()) << "counter 0";
    schedule.BeginFrame(s, 0.0f, NoDraw);
    EXPECT_TRUE(schedule.PlanUpdate(false).rayMarches.empty()) << "not asked";
    const Schedule::FramePlan plan = schedule.PlanUpdate(true);
    ASSERT_EQ(plan.rayMarches.size(), 1u);
    EXPECT_EQ(plan.rayMarches[0], (March{0, false}));
    EXPECT_TRUE(plan.weather);
    EXPECT_FALSE(plan.blend);
    EXPECT_TRUE(plan.clearsStaticRequest);
}

}  // namespace
