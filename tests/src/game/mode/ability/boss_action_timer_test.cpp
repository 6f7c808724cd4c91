#include <gtest/gtest.h>

#include "src/game/mode/ability/boss_action_timer.h"

namespace {

using namespace app::ability;

TEST(BossActionTimerTest, AnInterruptedWaitResumesAndAWaitAfterDamageStartsAgain) {
    BossActionTimer timer;
    timer.Enter(kBossStateWait, 10.0f);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(timer.Advance(1.0f));
    // A chance time parks the field without a timed state of its own, then Wait is entered again.
    timer.Enter(kBossStateWait, 10.0f);
    EXPECT_FLOAT_EQ(timer.Timer(), 4.0f);

    timer.Enter(kBossStateDamage, 5.0f);
    EXPECT_FLOAT_EQ(timer.Timer(), 0.0f);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(timer.Advance(1.0f));
    EXPECT_TRUE(timer.Advance(1.0f)) << "acts in the update that reaches the limit";
    timer.Enter(kBossStateWait, 10.0f);
    EXPECT_FLOAT_EQ(timer.Timer(), 0.0f);

    for (int i = 0; i < 10; ++i) timer.Advance(1.0f);
    timer.Enter(kBossStateWait, 10.0f);
    EXPECT_FLOAT_EQ(timer.Timer(), 0.0f) << "a finished Wait starts anew";
}

TEST(BossActionTimerTest, SkillsFollowTheActionCountOrTheBossHp) {
    struct Case {
        uint8_t condition;
        uint32_t value;
        int32_t action;
        int32_t hp;
        bool skill;
    };
    const Case cases[] = {
        {kBossConditionActionCount, 3, 1, 9999, false}, {kBossConditionActionCount, 3, 2, 9999, false},
        {kBossConditionActionCount, 3, 3, 9999, true},  {kBossConditionActionCount, 3, 6, 9999, true},
        {kBossConditionActionCount, 3, 7, 9999, false}, {kBossConditionActionCount, 0, 1, 9999, true},
        {kBossConditionHp, 5000, 1, 5001, false},       {kBossConditionHp, 5000, 2, 5000, true},
        {kBossConditionHp, 5000, 3, -20, true},         {kBossConditionInvalid, 0, 3, 0, false},
        {7, 3, 3, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BossCastsSkill(c.condition, c.value, c.action, c.hp), c.skill)
            << int(c.condition) << " " << c.value << " action " << c.action << " hp " << c.hp;
}

}  // namespace

#include "src/game/mode/ability/boss_battle_rules.h"

namespace {

using namespace app::ability;

TEST(BossBattleRulesTest, RevivalWaitsAndTopOutPenaltiesStayInRange) {
    const RevivalTimers timers = {3.0f, 5.0f, 8.0f, 12.0f, 20.0f};
    EXPECT_FLOAT_EQ(GetRevivalTime(timers, 1), 3.0f);
    EXPECT_FLOAT_EQ(GetRevivalTime(timers, 0), 3.0f);
    EXPECT_FLOAT_EQ(GetRevivalTime(timers, 5), 20.0f);
    EXPECT_FLOAT_EQ(GetRevivalTime(timers, 500), 20.0f);
    EXPECT_FLOAT_EQ(GetRevivalTime(timers, -7), 3.0f);

    EXPECT_FLOAT_EQ(BossDeathPenaltyRate(1, 2.0f), 0.25f);
    EXPECT_FLOAT_EQ(BossDeathPenaltyRate(3, 2.0f), 1.0f / 8.0f);
    EXPECT_FLOAT_EQ(BossDeathPenaltyRate(0, 2.0f), 1.0f / 10.0f) << "no relay counts four players";
    EXPECT_FLOAT_EQ(BossDeathPenaltyRate(4, -4.0f / 3.0f), 0.25f) << "a zero divisor falls back";
    EXPECT_FLOAT_EQ(BossDeathPenaltyRate(4, -3.0f), 0.25f) << "a negative divisor never heals";
}

}  // namespace
