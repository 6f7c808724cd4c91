#include "src/overlay/bigbang2p/field_damage.h"

#include <gtest/gtest.h>

#include <string>

namespace BigBang::P2P {
namespace {

TEST(FieldDamageTest, ShakeLevelsStayInTheTable) {
    struct Case {
        int32_t hp;
        int32_t maxHp;
        int32_t level;
    };
    const Case cases[] = {
        {100, 100, 0}, {95, 100, 1}, {50, 100, 5}, {1, 100, 9}, {0, 100, 9},
        // Few hit points at most: the count would fall below the first level.
        {15, 15, 0}, {9, 9, 1}, {5, 5, 5}, {0, 0, 9}, {250, 100, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShakeLevel(c.hp, c.maxHp), c.level) << c.hp << " of " << c.maxHp;
    }
    EXPECT_EQ(ShakeAmplitude(0), 5);
    EXPECT_EQ(ShakeAmplitude(6), 40);
    EXPECT_EQ(ShakeAmplitude(9), 100);
    EXPECT_EQ(ShakeAmplitude(-3), 5);
    EXPECT_EQ(ShakeAmplitude(12), 100);
}

TEST(FieldDamageTest, CracksShowOncePerStageAndSkipToTheLast) {
    FieldDamageTracker damage;
    damage.Reset(100);
    EXPECT_EQ(damage.OnHit(95), 0);
    EXPECT_EQ(damage.OnHit(79), 1);
    EXPECT_STREQ(CrackAnimationName(1), "field_damage_0_1");
    EXPECT_EQ(damage.OnHit(78), 0);
    EXPECT_EQ(damage.OnHit(61), 0);
    EXPECT_EQ(damage.OnHit(19), 4);
    EXPECT_STREQ(CrackAnimationName(4), "field_damage_3_4");
    EXPECT_EQ(damage.OnHit(0), 0);
    EXPECT_EQ(damage.Stage(), 4);
    EXPECT_EQ(CrackAnimationName(0), nullptr);
    EXPECT_EQ(CrackAnimationName(5), nullptr);
}

TEST(FieldDamageTest, HitPointsAboveTheMostSeenRaiseIt) {
    FieldDamageTracker damage;
    damage.Reset(40);
    EXPECT_EQ(damage.OnHit(120), 0);
    EXPECT_EQ(damage.MaxHp(), 120);
    EXPECT_EQ(damage.OnHit(90), 1);
}

}  // namespace
}  // namespace BigBang::P2P
