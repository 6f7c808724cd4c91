#include "src/overlay/bigbang2p/field_hp_gauge.h"

#include <gtest/gtest.h>

namespace BigBang::P2P {
namespace {

FieldHpGauge FullGauge(int32_t maxHp) {
    FieldHpGauge gauge;
    gauge.SetMaxHp(maxHp);
    gauge.Fill();
    return gauge;
}

TEST(FieldHpGaugeTest, ALossLeavesARedTrailThatShrinksTenPointsAFrame) {
    FieldHpGauge gauge = FullGauge(1000);
    gauge.SetHp(700);
    EXPECT_FLOAT_EQ(gauge.HpFraction(), 0.7f);
    EXPECT_FLOAT_EQ(gauge.TrailFraction(), 1.0f);
    int frames = 0;
    while (gauge.TrailHp() > gauge.Hp()) {
        gauge.Step();
        ++frames;
        ASSERT_LE(frames, 100);
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(gauge.TrailHp(), 700);
    // A last step shorter than ten stops on the hit points.
    gauge.SetHp(695);
    gauge.Step();
    EXPECT_EQ(gauge.TrailHp(), 695);
}

TEST(FieldHpGaugeTest, AHealShowsOnlyTheGreenBarUntilTheNextLoss) {
    FieldHpGauge gauge = FullGauge(100);
    gauge.SetHp(40);
    for (int i = 0; i < 10; ++i) gauge.Step();
    gauge.SetHp(80);
    gauge.Step();
    EXPECT_EQ(gauge.TrailHp(), 40);
    EXPECT_FLOAT_EQ(gauge.HpFraction(), 0.8f);
    gauge.Fill();
    EXPECT_EQ(gauge.TrailHp(), 100);
    EXPECT_EQ(gauge.Hp(), 100);
}

TEST(FieldHpGaugeTest, BarsStayInsideTheFrame) {
    struct Case {
        int32_t maxHp;
        int32_t hp;
        float fraction;
    };
    const Case cases[] = {{0, 0, 0.0f}, {-5, 3, 0.0f}, {100, -20, 0.0f}, {100, 0, 0.0f}, {100, 250, 1.0f}, {80, 20, 0.25f}};
    for (const Case& c : cases) {
        FieldHpGauge gauge;
        gauge.SetMaxHp(c.maxHp);
        gauge.SetHp(c.hp);
        EXPECT_FLOAT_EQ(gauge.HpFraction(), c.fraction) << c.hp << " of " << c.maxHp;
    }
}

TEST(FieldHpGaugeTest, FadesInAndOutOverThirtyOneFrames) {
    FieldHpGauge gauge = FullGauge(100);
    gauge.SetShowing(true);
    for (int i = 0; i < 30; ++i) gauge.Step();
    EXPECT_EQ(gauge.Alpha(), 30);
    gauge.Step();
    gauge.Step();
    EXPECT_EQ(gauge.Alpha(), FieldHpGauge::kOpaque);
    gauge.SetShowing(false);
    for (int i = 0; i < 31; ++i) gauge.Step();
    EXPECT_EQ(gauge.Alpha(), 0);
    gauge.Step();
    EXPECT_EQ(gauge.Alpha(), 0);
    gauge.SetShowing(true);
    gauge.Step();
    gauge.ResetFade();
    EXPECT_EQ(gauge.Alpha(), 0);
    EXPECT_FALSE(gauge.IsShowing());
}

TEST(FieldHpGaugeTest, PlacedAtTheOffsetAndScaledWithTheField) {
    FieldHpGauge gauge;
    EXPECT_FALSE(gauge.IsPlaced());
    gauge.Place({100.0f, 50.0f}, {-22.0f, 666.0f}, {0.5f, 2.0f});
    EXPECT_TRUE(gauge.IsPlaced());
    EXPECT_FLOAT_EQ(gauge.FramePosition().x, 78.0f);
    EXPECT_FLOAT_EQ(gauge.FramePosition().y, 716.0f);
    EXPECT_FLOAT_EQ(gauge.FrameSize().x, 202.0f);
    EXPECT_FLOAT_EQ(gauge.FrameSize().y, 108.0f);
    EXPECT_FLOAT_EQ(gauge.BarPosition().x, 86.0f);
    EXPECT_FLOAT_EQ(gauge.BarPosition().y, 724.0f);
    EXPECT_FLOAT_EQ(gauge.BarSize().x, 194.5f);
    EXPECT_FLOAT_EQ(gauge.BarSize().y, 78.0f);
    gauge.ResetFade();
    EXPECT_FALSE(gauge.IsPlaced());
}

}  // namespace
}  // namespace BigBang::P2P
