#include "src/overlay/ability2p/field_hp_gauge.h"

#include <gtest/gtest.h>

#include "src/overlay/ability2p/ability2p_mode.h"

namespace Ability::P2P {
namespace {

FieldHpGauge FullGauge(int32_t maximum) {
    FieldHpGauge gauge;
    gauge.SetMaxHp(maximum);
    gauge.FillHp();
    return gauge;
}

// After a fill of 1000 a hit to 700 shows the green bar at 70 % at once and a red tail from
// 70 % to 100 % that loses 10 HP a frame: 30 frames to meet the bar.
TEST(FieldHpGauge, AHitLeavesARedTailThatFallsTenAFrame) {
    FieldHpGauge gauge = FullGauge(1000);
    gauge.SetHp(700);
    EXPECT_FLOAT_EQ(gauge.BarFraction(), 0.7f);
    EXPECT_FLOAT_EQ(gauge.TailFraction(), 1.0f);
    for (int frame = 1; frame <= 29; ++frame) {
        gauge.Step();
        ASSERT_EQ(gauge.GetShownHp(), 1000 - 10 * frame) << frame;
    }
    gauge.Step();
    EXPECT_EQ(gauge.GetShownHp(), 700);
    gauge.Step();
    EXPECT_EQ(gauge.GetShownHp(), 700) << "the tail stops at the current HP";
    EXPECT_FLOAT_EQ(gauge.TailFraction(), gauge.BarFraction());
}

// A last step smaller than ten lands exactly on the current HP, never below it.
TEST(FieldHpGauge, TheTailNeverFallsBelowTheBar) {
    FieldHpGauge gauge = FullGauge(1000);
    gauge.SetHp(995);
    gauge.Step();
    EXPECT_EQ(gauge.GetShownHp(), 995);
}

// A heal above the shown HP shows only the green bar: the tail never rises by itself, only a
// fill raises it.
TEST(FieldHpGauge, AHealAboveTheTailShowsOnlyTheBar) {
    FieldHpGauge gauge = FullGauge(1000);
    gauge.SetHp(500);
    for (int frame = 0; frame < 60; ++frame) gauge.Step();
    ASSERT_EQ(gauge.GetShownHp(), 500);
    gauge.SetHp(800);
    gauge.Step();
    EXPECT_EQ(gauge.GetShownHp(), 500);
    EXPECT_FLOAT_EQ(gauge.BarFraction(), 0.8f);
    EXPECT_LT(gauge.TailFraction(), gauge.BarFraction()) << "the green bar covers the whole tail";
    gauge.FillHp();
    EXPECT_EQ(gauge.GetShownHp(), 1000);
}

// Fading in takes 31 frames from hidden, fading out the same; a reset hides at once.
TEST(FieldHpGauge, FadesInAndOutInThirtyOneFrames) {
    FieldHpGauge gauge = FullGauge(100);
    EXPECT_EQ(gauge.GetAlpha(), 0);
    gauge.SetVisible(true);
    for (int frame = 1; frame <= 30; ++frame) {
        gauge.Step();
        ASSERT_EQ(gauge.GetAlpha(), frame);
    }
    gauge.Step();
    EXPECT_EQ(gauge.GetAlpha(), FieldHpGauge::kOpaque);
    gauge.Step();
    EXPECT_EQ(gauge.GetAlpha(), FieldHpGauge::kOpaque);
    gauge.SetVisible(false);
    for (int frame = 0; frame < 31; ++frame) gauge.Step();
    EXPECT_EQ(gauge.GetAlpha(), 0);
    gauge.Step();
    EXPECT_EQ(gauge.GetAlpha(), 0);
    gauge.SetVisible(true);
    gauge.Step();
    gauge.ResetFade();
    EXPECT_EQ(gauge.GetAlpha(), 0);
    EXPECT_FALSE(gauge.IsFadingIn());
}

struct ShareCase {
    int32_t maximum;
    int32_t current;
    float bar;
};

// No positive maximum draws no bar, whatever the HP (nothing divides by zero); an HP past the
// maximum keeps the bar inside its frame.
TEST(FieldHpGauge, BarsNeedAPositiveMaximum) {
    const ShareCase cases[] = {
        {0, 100, 0.0f}, {-5, 100, 0.0f}, {0, 0, 0.0f}, {200, 0, 0.0f}, {200, -3, 0.0f}, {200, 50, 0.25f}, {200, 300, 1.0f},
    };
    for (const ShareCase& c : cases) {
        FieldHpGauge gauge;
        gauge.SetMaxHp(c.maximum);
        gauge.SetHp(c.current);
        EXPECT_FLOAT_EQ(gauge.BarFraction(), c.bar) << c.current << " of " << c.maximum;
    }
}

// A four-block player's gauge stands 20 units left and 4 units higher than a blob player's;
// every index above 1 answers the four-block entry.
TEST(AbilityMode2PGauge, OffsetsByRuleSet) {
    EXPECT_FLOAT_EQ(AbilityMode2P::GetHpGaugeOffset(0).x, -2.0f);
    EXPECT_FLOAT_EQ(AbilityMode2P::GetHpGaugeOffset(0).y, 670.0f);
    for (uint32_t index : {1u, 2u, 3u, 255u}) {
        EXPECT_FLOAT_EQ(AbilityMode2P::GetHpGaugeOffset(index).x, -22.0f) << index;
        EXPECT_FLOAT_EQ(AbilityMode2P::GetHpGaugeOffset(index).y, 666.0f) << index;
    }
}

}  // namespace
}  // namespace Ability::P2P
