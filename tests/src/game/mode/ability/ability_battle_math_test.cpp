#include <gtest/gtest.h>

#include "src/game/mode/ability/ability_battle_math.h"

namespace {

using namespace Ability::GameMode;

TEST(AbilityBattleMathTest, EffectiveStatsAndTheDefenceFloor) {
    EXPECT_FLOAT_EQ(EffectiveStat(200.0f, 30.0f, 10.0f), 240.0f);
    EXPECT_FLOAT_EQ(EffectiveStat(200.0f, 0.0f, 150.0f), 0.0f) << "a deep debuff stops at 0";
    EXPECT_FLOAT_EQ(DefenceFactor(2500.0f), 0.5f);
    EXPECT_FLOAT_EQ(DefenceFactor(10000.0f), 0.1f);
    EXPECT_FLOAT_EQ(DefenceFactor(40000.0f), 0.1f);
    EXPECT_FLOAT_EQ(DefenceFactor(0.0f), 1.0f);
    EXPECT_EQ(GarbageDamage(100.0f, 1.0f, DefenceFactor(2500.0f), 1.0f), 50);
    EXPECT_EQ(GarbageDamage(7.0f, 1.5f, 0.5f, 1.0f), 5) << "5.25 truncates";
    EXPECT_EQ(GarbageDamage(3e30f, 1.0f, 1.0f, 1.0f), INT32_MAX) << "absurd data does not overflow";
}

TEST(AbilityBattleMathTest, HitPointsTakeDamageRatiosAndHealsWithinBounds) {
    AbilityHp hp{1000, 1000};
    EXPECT_EQ(hp.ApplyDamageRatio(0.25f), 250);
    EXPECT_EQ(hp.hp, 750);
    EXPECT_FLOAT_EQ(hp.Ratio(), 0.75f);
    EXPECT_TRUE(hp.Heal(900));
    EXPECT_EQ(hp.hp, 1000) << "never above the maximum";
    hp.ApplyDamage(INT32_MAX);
    EXPECT_EQ(hp.hp, 0);
    EXPECT_FALSE(hp.Heal(10)) << "a knocked-out player is not healed";
    EXPECT_EQ(hp.hp, 0);
    EXPECT_FLOAT_EQ((AbilityHp{5, 0}).Ratio(), 0.0f);
}

}  // namespace
