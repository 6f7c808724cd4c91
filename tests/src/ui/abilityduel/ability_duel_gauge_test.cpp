#include "src/ui/abilityduel/ability_duel_gauge.h"

#include <gtest/gtest.h>

namespace {

using app::ui::AbilityDuelHpGauge;

constexpr float kGaugeFrame = 1.0f / 60.0f;

// A hit from full HP to 40 %: the notice and HP bars jump at once; the damage trail waits
// until it may start, then falls at a quarter of the bar a second; the number follows it.
TEST(AbilityDuelHpGauge, TheDamageTrailWaitsThenFallsAtAQuarterBarASecond) {
    AbilityDuelHpGauge gauge;
    gauge.SetRatio(0.4f, false);
    EXPECT_FLOAT_EQ(gauge.bars[AbilityDuelHpGauge::kNotice].Shown(), 0.4f);
    EXPECT_FLOAT_EQ(gauge.bars[AbilityDuelHpGauge::kHp].Shown(), 0.4f);
    EXPECT_FLOAT_EQ(gauge.bars[AbilityDuelHpGauge::kTrail].Shown(), 1.0f);
    for (int frame = 0; frame < 29; ++frame) gauge.StepBars(kGaugeFrame, false);
    EXPECT_FLOAT_EQ(gauge.bars[AbilityDuelHpGauge::kTrail].Shown(), 1.0f) << "held while it may not start";
    EXPECT_EQ(gauge.ShownHp(1000), 1000);

    for (int frame = 0; frame < 60; ++frame) gauge.StepBars(kGaugeFrame, true);
    EXPECT_NEAR(gauge.bars[AbilityDuelHpGauge::kTrail].Shown(), 0.75f, 1e-4f);
    EXPECT_NEAR(gauge.ShownHp(1000), 750, 1);
    EXPECT_FALSE(gauge.TrailArrived());

    int frames = 60;
    while (!gauge.TrailArrived() && frames < 1000) {
        gauge.StepBars(kGaugeFrame, false);  // once moving, a bar no longer waits
        ++frames;
    }
    EXPECT_NEAR(frames, 144, 1) << "0.6 of the bar at 0.25 a second";
    EXPECT_FLOAT_EQ(gauge.bars[AbilityDuelHpGauge::kTrail].Shown(), 0.4f) << "stops on the target";
    EXPECT_FALSE(gauge.bars[AbilityDuelHpGauge::kTrail].IsMoving());
    EXPECT_EQ(gauge.ShownHp(1000), 400);
}

TEST(AbilityDuelHpGauge, AnImmediateRatioMovesTheTrailAtOnceAndAHealRisesToo) {
    AbilityDuelHpGauge gauge;
    gauge.SetRatio(0.3f, true);
    EXPECT_TRUE(gauge.TrailArrived());
    EXPECT_EQ(gauge.ShownHp(200), 60);

    gauge.SetRatio(0.8f, false);
    for (int frame = 0; frame < 60; ++frame) gauge.StepBars(kGaugeFrame, true);
    EXPECT_NEAR(gauge.bars[AbilityDuelHpGauge::kTrail].Shown(), 0.55f, 1e-4f);
    for (int frame = 0; frame < 120; ++frame) gauge.StepBars(kGaugeFrame, true);
    EXPECT_FLOAT_EQ(gauge.bars[AbilityDuelHpGauge::kTrail].Shown(), 0.8f) << "never past the target";
}

}  // namespace
