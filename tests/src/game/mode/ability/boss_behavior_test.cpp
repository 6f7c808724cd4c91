#include <gtest/gtest.h>

#include <vector>

#include "src/game/mode/ability/boss_behavior.h"

namespace {

using namespace app::ability;
using BossTestState = BossBehaviorState;

// A match around the boss that answers draws from a script and records what the boss does.
class BossBehaviorTestHost : public BossBehaviorHost {
public:
    int32_t playerState = 1;
    int32_t hp = 10000;
    int32_t battleState = 0;
    bool entering = false;
    std::vector<float> draws;
    std::vector<int32_t> attacks;
    std::vector<std::pair<uint8_t, int32_t>> skills;
    std::vector<bool> suspends;
    int32_t entries = 0;

    int32_t GetBossPlayerState() const override { return playerState; }
    int32_t GetBossHp() const override { return hp; }
    int32_t GetBossBattleState() const override { return battleState; }
    float RandomRange(float low, float) override {
        if (draws.empty()) return low;
        const float r = draws.front();
        draws.erase(draws.begin());
        return r;
    }
    void FireAttack(int32_t kind, const app::rfl::AttackData&) override { attacks.push_back(kind); }
    void SetBossSkillTimer(uint8_t kind, int32_t frames) override { skills.emplace_back(kind, frames); }
    void SetFieldSuspended(bool on) override { suspends.push_back(on); }
    void StartRevivalEntry() override { ++entries; }
    bool IsFieldEntering() const override { return entering; }
    float GetFrameRate() const override { return 0.0f; }
};

app::rfl::BossData BossBehaviorTestBoss() {
    app::rfl::BossData boss;
    boss.actionDecideTime = 10.0f;
    boss.damageTime = 5.0f;
    boss.weakAttack = {3.0f, 10, 2, 1.0f};
    boss.strongAttack = {1.0f, 30, 6, 2.0f};
    boss.skill.activateCondition = kBossConditionActionCount;
    boss.skill.value = 3;
    boss.skill.activateTime = 2.0f;
    boss.skill.bossSkills[2].useRate = 1.0f;
    return boss;
}

// Steps one-second updates until the boss reaches a state or the limit runs out.
void RunBossUntil(BossBehavior& boss, BossTestState state, int limit = 100) {
    for (int i = 0; i < limit && boss.State() != state; ++i) boss.Update(1.0f);
}

TEST(BossBehaviorTest, EveryThirdActionIsAUniqueSkill) {
    BossBehaviorTestHost host;
    const app::rfl::BossData data = BossBehaviorTestBoss();
    BossBehavior boss(&host, &data);
    std::vector<BossTestState> decided;
    boss.Update(1.0f);
    ASSERT_EQ(boss.State(), BossTestState::kWait);
    for (int action = 0; action < 6; ++action) {
        RunBossUntil(boss, BossTestState::kAttack, 11);
        if (boss.State() != BossTestState::kAttack) RunBossUntil(boss, BossTestState::kSkill, 1);
        decided.push_back(boss.State());
        RunBossUntil(boss, BossTestState::kWait);
    }
    EXPECT_EQ(decided, (std::vector<BossTestState>{BossTestState::kAttack, BossTestState::kAttack, BossTestState::kSkill, BossTestState::kAttack,
                                           BossTestState::kAttack, BossTestState::kSkill}));
    ASSERT_EQ(host.skills.size(), 2u);
    EXPECT_EQ(host.skills[0], std::make_pair(uint8_t{2}, 120)) << "the faster fall for 2 s at 60 frames";
    EXPECT_EQ(host.attacks.size(), 4u);
}

TEST(BossBehaviorTest, AttackDrawFollowsTheRates) {
    BossBehaviorTestHost host;
    host.draws = {2.9f, 3.0f};
    const app::rfl::BossData data = BossBehaviorTestBoss();
    BossBehavior boss(&host, &data);
    for (int i = 0; i < 40 && host.attacks.size() < 2; ++i) boss.Update(1.0f);
    EXPECT_EQ(host.attacks, (std::vector<int32_t>{1, 2}));
}

TEST(BossBehaviorTest, ChanceTimeParksTheWaitAndDamageRestartsIt) {
    BossBehaviorTestHost host;
    const app::rfl::BossData data = BossBehaviorTestBoss();
    BossBehavior boss(&host, &data);
    boss.Update(1.0f);
    for (int i = 0; i < 4; ++i) boss.Update(1.0f);
    boss.OnStartChanceTime();
    boss.Update(1.0f);
    EXPECT_EQ(boss.State(), BossTestState::kChanceTime);
    boss.OnFinishChanceTime();
    boss.Update(1.0f);
    EXPECT_EQ(boss.State(), BossTestState::kWait);
    EXPECT_FLOAT_EQ(boss.Timer().Timer(), 4.0f) << "the interrupted wait resumes";
    EXPECT_EQ(host.suspends, (std::vector<bool>{true, false}));

    boss.OnBossDamaged();
    boss.Update(1.0f);
    EXPECT_EQ(boss.State(), BossTestState::kDamage);
    RunBossUntil(boss, BossTestState::kWait);
    EXPECT_FLOAT_EQ(boss.Timer().Timer(), 0.0f) << "a wait after damage starts again";
    EXPECT_EQ(boss.Flags(), 0u);
}

TEST(BossBehaviorTest, RevivalWaitsForTheBossToLandAndTheEndStopsEverything) {
    BossBehaviorTestHost host;
    const app::rfl::BossData data = BossBehaviorTestBoss();
    BossBehavior boss(&host, &data);
    boss.Update(1.0f);
    boss.OnLocalRevivalTime(3.0f);
    boss.OnBossDamaged();
    boss.Update(1.0f);
    EXPECT_EQ(boss.State(), BossTestState::kWait) << "the revival request hides the damage";
    boss.OnBossFallEnd();
    host.entering = true;
    boss.Update(1.0f);
    EXPECT_EQ(boss.State(), BossTestState::kRevivalEntry);
    EXPECT_EQ(host.entries, 1);
    boss.Update(1.0f);
    EXPECT_EQ(boss.State(), BossTestState::kRevivalEntry) << "still entering";
    host.entering = false;
    boss.Update(1.0f);
    EXPECT_EQ(boss.State(), BossTestState::kRevivalWait);
    boss.OnLocalRevivalTime(0.0f);
    boss.Update(1.0f);
    EXPECT_EQ(boss.State(), BossTestState::kWait);

    host.battleState = 1;
    boss.Update(1.0f);
    EXPECT_EQ(boss.State(), BossTestState::kFinished);
    for (int i = 0; i < 30; ++i) boss.Update(1.0f);
    EXPECT_EQ(boss.State(), BossTestState::kFinished);
}

TEST(BossBehaviorTest, WithoutARecordTheBossOnlyAttacksWithNothing) {
    BossBehaviorTestHost host;
    BossBehavior boss(&host, nullptr);
    for (int i = 0; i < 30; ++i) boss.Update(1.0f);
    ASSERT_FALSE(host.attacks.empty());
    EXPECT_EQ(host.attacks[0], 0);
    EXPECT_TRUE(host.skills.empty());
}

TEST(BossBehaviorTest, BattleListAndDropLevels) {
    static app::rfl::BossParam bosses;
    for (auto& b : bosses.bossData) b.charaId = -1;
    const int ids[] = {4, 9, 20};
    for (int i = 0; i < 3; ++i) {
        bosses.bossData[ids[i]].charaId = 1;
        bosses.bossData[ids[i]].difficulty = 1;
        bosses.bossData[ids[i]].resultParamId = i;
    }
    app::rfl::BossDifficultyParam difficulties[4];
    difficulties[1].gameCount = 2;
    difficulties[1].consecutiveBattleParam[0].resultParamId[0] = 2;
    difficulties[1].consecutiveBattleParam[1].resultParamId[0] = 0;
    const auto firstIndex = [](uint32_t) { return 0u; };

    std::vector<uint32_t> list;
    EXPECT_TRUE(BuildBossBattleList(list, 1, bosses, difficulties, nullptr, firstIndex));
    EXPECT_EQ(list, (std::vector<uint32_t>{20, 4}));

    list.clear();
    difficulties[1].gameCount = 4;
    EXPECT_FALSE(BuildBossBattleList(list, 1, bosses, difficulties, nullptr, firstIndex));
    EXPECT_FALSE(BuildBossBattleList(list, 4, bosses, difficulties, nullptr, firstIndex));
    const int32_t debug[10] = {7, 3, -1, 5, 5, 5, 5, 5, 5, 5};
    EXPECT_TRUE(BuildBossBattleList(list, 4, bosses, difficulties, debug, firstIndex));
    EXPECT_EQ(list, (std::vector<uint32_t>{7, 3}));

    app::rfl::AdventureAbilityBattleDropItem item;
    item.levelParam[0] = {0.5f, 1};
    item.levelParam[1] = {0.3f, 4};
    item.levelParam[2] = {0.1f, 9};
    EXPECT_EQ(PickDropCardLevel(item, 49, 0), 1);
    EXPECT_EQ(PickDropCardLevel(item, 50, 0), 4);
    EXPECT_EQ(PickDropCardLevel(item, 99, 0), 9) << "past every sum: the third";
    EXPECT_EQ(PickDropCardLevel(item, 99, 10), 15);
}

}  // namespace
