#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "src/game/mode/ability/ability_manager.h"
#include "src/game/param/ability_battle_param.h"

namespace {

using Ability::GameMode::AbilityManager;
using Ability::GameMode::AbilityManagerConfig;
using Ability::GameMode::AbilityNotice;
using Ability::GameMode::AbilitySound;

// A match around the manager: skill rows per slot, a field that may be busy, a frame clock
// and a record of every announcement, sound and skill step.
class ManagerTestHost : public Ability::GameMode::AbilityManagerHost {
public:
    bool playing = true;
    bool fieldReady = true;
    bool effect = true;
    uint32_t frame = 0;
    uint32_t waitFrames = 0;
    std::map<int32_t, app::rfl::BaseSkillData> skills;
    std::vector<AbilityNotice> notices;
    std::vector<AbilitySound> sounds;
    std::vector<int32_t> used;
    std::vector<int32_t> applied;
    std::vector<int32_t> endedBossSkills;

    bool IsPlayPhase() const override { return playing; }
    bool IsFieldReadyForSkill(uint8_t) const override { return fieldReady; }
    uint32_t GetFrameCounter(uint8_t) const override { return frame; }
    app::rfl::BaseSkillData GetMemberSkill(uint8_t, int32_t slot) const override {
        const auto it = skills.find(slot);
        return it == skills.end() ? app::rfl::BaseSkillData{} : it->second;
    }
    uint32_t GetSkillWaitFrames(uint8_t) const override { return waitFrames; }
    bool CanSkillTakeEffect(uint8_t, int32_t, const app::rfl::BaseSkillData&) override { return effect; }
    void UseSkill(uint8_t, int32_t slot, const app::rfl::BaseSkillData&) override { used.push_back(slot); }
    void ApplySkill(uint8_t, int32_t slot, const app::rfl::BaseSkillData&) override { applied.push_back(slot); }
    void Notify(const AbilityNotice& notice) override { notices.push_back(notice); }
    void PlaySound(AbilitySound sound) override { sounds.push_back(sound); }
    void EndBossSkill(uint8_t, int32_t index) override { endedBossSkills.push_back(index); }

    size_t Count(uint32_t id) const {
        size_t n = 0;
        for (const AbilityNotice& notice : notices) n += notice.id == id ? 1 : 0;
        return n;
    }
};

app::rfl::BaseSkillData Skill(int8_t id, int32_t cost, float coolTime, int32_t value1 = 0, int32_t value2 = 0) {
    app::rfl::BaseSkillData skill;
    skill.element = id;
    skill.costMp = cost;
    skill.coolTime = coolTime;
    skill.value1 = value1;
    skill.value2 = value2;
    return skill;
}

struct ManagerFixture {
    ManagerTestHost host;
    app::rfl::BattleBaseParam battle{};
    AbilityManagerConfig config;
    std::unique_ptr<AbilityManager> manager;

    explicit ManagerFixture(uint32_t gameKind = 5) {
        config.gameKind = gameKind;
        config.battle = &battle;
        Build();
    }
    void Build() {
        manager = std::make_unique<AbilityManager>(&host, config);
        manager->SetBaseStats(0, {1000, 100, 100, 100, 100});
        manager->SetBaseStats(1, {1000, 100, 100, 100, 100});
        manager->ResetForGame();
    }
    // One update of a side, a frame later.
    void Frame(uint8_t player = 0, uint32_t frames = 1) {
        host.frame += frames;
        manager->Update(player, host.frame);
    }
};

TEST(AbilityManagerTest, DamageFromGarbageFollowsAttackDefenceAndTheAttackersStyle) {
    ManagerFixture f;
    // sqrt(100) = 10 per unit of base power; a 20% buff and a 50% debuff net to 70%.
    EXPECT_FLOAT_EQ(f.manager->GetAttackPower(0, 1.0f, 0), 10.0f);
    f.manager->AdjustBuff(0, Ability::GameMode::kAtkUp, 20);
    f.manager->AdjustBuff(0, Ability::GameMode::kAtkDown, 50);
    EXPECT_FLOAT_EQ(f.manager->GetAttackPower(0, 2.0f, 0), std::sqrt(70.0f) * 2.0f);

    // Defence 100 lets 90% through; a defence of 10000 or more keeps the 0.1 floor.
    EXPECT_EQ(f.manager->GarbageToDamage(1, 10, 10.0f), 90);
    f.manager->SetBaseStats(1, {1000, 100, 100, 20000, 100});
    f.manager->ResetForGame();
    EXPECT_EQ(f.manager->GarbageToDamage(1, 10, 10.0f), 10);

    f.config.klotan = {true, false};
    f.battle.damageAdjustRateFromKlotan = 1.5f;
    f.Build();
    EXPECT_EQ(f.manager->GarbageToDamage(1, 10, 10.0f), 135) << "a four-block attacker's damage is adjusted";
    // A four-block receiver counts lines: 2 lines from a blob attacker are worth the 6 blob
    // units that raise them, 2 lines from a four-block attacker the 5 units its clear sends.
    EXPECT_EQ(f.manager->GarbageToDamage(0, 2, 10.0f), 54);
    f.config.klotan = {true, true};
    f.Build();
    EXPECT_EQ(f.manager->GarbageToDamage(0, 2, 10.0f), 67) << "5 units x 10 x 0.9 x 1.5";
}

TEST(AbilityManagerTest, AttackBonusesCountOnlyTheFlagsOfTheAttackersStyle) {
    ManagerFixture f;
    f.manager->ApplyItemCardEntry(0, 9, 50.0f);   // blob 2-chain
    f.manager->ApplyItemCardEntry(0, 12, 30.0f);  // four-block 2-line clear
    f.manager->ApplyItemCardEntry(0, 25, 44.0f);  // all clear: attack x 1.44, so sqrt gives x 1.2
    f.manager->ApplyItemCardEntry(0, 99, 500.0f); // not an item skill
    EXPECT_FLOAT_EQ(f.manager->GetAttackPower(0, 1.0f, 0x2 | 0x200), 15.0f);
    EXPECT_FLOAT_EQ(f.manager->GetAttackPower(0, 1.0f, 0x8000), 12.0f);
}

TEST(AbilityManagerTest, DamageAndPenaltiesAreClampedAndAnnounced) {
    ManagerFixture f;
    f.manager->ApplyDamageRatio(0, 0.25f);
    EXPECT_EQ(f.manager->GetHp(0), 750u);
    ASSERT_EQ(f.host.Count(Ability::GameMode::kNoticeDamage), 1u);
    const AbilityNotice& damage = f.host.notices.back();
    EXPECT_EQ(damage.values[0], 250);
    EXPECT_EQ(damage.values[1], 0xFF) << "a penalty has no source";
    EXPECT_EQ(damage.values[2], 0) << "and kind 0";

    f.manager->ApplyDamage(0, 5000, 1, 0xFF);
    EXPECT_EQ(f.manager->GetHp(0), 0u);
    EXPECT_FALSE(f.manager->IsAlive(0));
    f.manager->Heal(0, 100);
    EXPECT_EQ(f.manager->GetHp(0), 0u) << "a knocked-out side is not healed";
    f.manager->Heal(1, 100);
    EXPECT_EQ(f.manager->GetHp(1), 1000u) << "healing stops at the maximum";
}

TEST(AbilityManagerTest, RecoveryRunsOnlyBelowTheMaximumAndUsesTheFallbackDivisor) {
    ManagerFixture f;
    f.battle.autoHealIntervalTime = 1.0f;
    f.battle.autoHealHpValue02 = 0.0f;  // every interval heals 2 plus the per-second card heal
    f.Build();
    f.manager->ApplyItemCardEntry(0, 8, 1.0f);
    for (int i = 0; i < 120; ++i) f.Frame();
    EXPECT_EQ(f.manager->GetHp(0), 1000u);
    EXPECT_FLOAT_EQ(f.manager->Status(0).hpRegenTimer, 0.0f) << "full HP accumulates nothing";

    f.manager->ApplyDamage(0, 100, 1, 0xFF);
    for (int i = 0; i < 59; ++i) f.Frame();
    EXPECT_EQ(f.manager->GetHp(0), 900u) << "the interval starts at the hit";
    // Sixty steps of a sixtieth sum to just under a second in single precision.
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.manager->GetHp(0), 903u);

    f.host.playing = false;
    for (int i = 0; i < 120; ++i) f.Frame();
    EXPECT_EQ(f.manager->GetHp(0), 903u) << "nothing moves outside play";
}

TEST(AbilityManagerTest, SkillRequestsQueueTwoAndRefuseWhatCannotBePaid) {
    ManagerFixture f;
    f.host.skills[0] = Skill(25, 30, 5.0f, 20);
    f.host.skills[1] = Skill(26, 30, 5.0f, 20);
    f.host.skills[2] = Skill(27, 500, 5.0f, 20);

    EXPECT_FALSE(f.manager->RequestSkill(0, 2));
    EXPECT_EQ(f.host.sounds, std::vector<AbilitySound>{AbilitySound::kRefused});

    EXPECT_TRUE(f.manager->RequestSkill(0, 0));
    EXPECT_TRUE(f.manager->RequestSkill(0, 0));
    EXPECT_TRUE(f.manager->RequestSkill(0, 1));
    EXPECT_EQ(f.manager->Status(0).queuedSlot, 0);
    EXPECT_EQ(f.manager->Status(0).nextSlot, 1) << "the third press replaces the second";
    EXPECT_EQ(f.host.Count(Ability::GameMode::kNoticePlayAbilityAnim), 3u);

    f.Frame();  // to waiting for the field
    f.host.fieldReady = false;
    f.Frame();
    EXPECT_TRUE(f.host.used.empty()) << "a busy field holds the skill";
    f.host.fieldReady = true;
    f.Frame();
    EXPECT_EQ(f.host.used, std::vector<int32_t>{0});
    EXPECT_EQ(f.manager->GetMp(0), 70u);
    EXPECT_FLOAT_EQ(f.manager->GetCooldown(0, 0), 5.0f);
    EXPECT_EQ(f.host.Count(Ability::GameMode::kNoticeCutin), 1u);
    f.Frame();
    EXPECT_EQ(f.host.applied, std::vector<int32_t>{0});

    // The queued second skill was affordable when asked for; MP that has gone by the time it
    // starts drops it without a sound.
    f.manager->ApplyDamage(0, 0, 1, 0xFF);
    f.manager->MutableStatus(0).mp = 10;
    f.Frame();
    EXPECT_EQ(f.host.used, std::vector<int32_t>{0});
    EXPECT_EQ(f.manager->Status(0).skillState, 0u);
    EXPECT_EQ(f.host.sounds.size(), 2u) << "the refusal and the first skill's start only";
}

TEST(AbilityManagerTest, TheEffectWaitsForItsDelayAndExpiresWithTheCooldown) {
    ManagerFixture f;
    f.host.skills[0] = Skill(34, 10, 1.0f, 10, 20);
    f.host.waitFrames = 30;
    ASSERT_TRUE(f.manager->RequestSkill(0, 0));
    f.Frame();
    f.Frame();
    ASSERT_EQ(f.host.used.size(), 1u);
    f.Frame(0, 29);
    EXPECT_TRUE(f.host.applied.empty());
    f.Frame();
    EXPECT_EQ(f.host.applied.size(), 1u);
    // The skill's buffs are given by the effect (here by hand) and undone when it expires.
    f.manager->AdjustBuff(0, Ability::GameMode::kAtkUp, 10);
    f.manager->AdjustBuff(1, Ability::GameMode::kDefDown, 20);
    f.Frame(0, 60);
    f.Frame();
    EXPECT_EQ(f.manager->GetNetBuff(0, Ability::GameMode::kStatAttack), 0);
    EXPECT_EQ(f.manager->GetNetBuff(1, Ability::GameMode::kStatDefence), 0);
    EXPECT_EQ(f.manager->Status(0).activeEffect[0], Ability::GameMode::kNoEffect);
}

TEST(AbilityManagerTest, ABossTimerOfTheOtherSideBlocksSkillsAndEndsItsSkill) {
    ManagerFixture f(6);
    f.host.skills[0] = Skill(25, 0, 0.0f);
    f.manager->SetBossSkillTimer(1, 3, 10);
    EXPECT_FALSE(f.manager->CanUseSkill(0, 0));
    f.Frame(1, 10);
    EXPECT_EQ(f.host.endedBossSkills, std::vector<int32_t>{3});
    EXPECT_TRUE(f.manager->CanUseSkill(0, 0));
    EXPECT_FALSE(f.manager->SetBossSkillTimer(1, 4, 10));
}

TEST(AbilityManagerTest, PairAndPieceCyclesAndInstantRepeats) {
    ManagerFixture f;
    std::vector<int32_t> cycle;
    for (int i = 0; i < 8; ++i) cycle.push_back(f.manager->AdvancePieceCycle(0));
    EXPECT_EQ(cycle, (std::vector<int32_t>{6, 4, 0, 1, 2, 3, 5, 6}));

    for (int i = 0; i < 4; ++i) f.manager->AdvancePairIndex(0, 0);
    EXPECT_EQ(f.manager->Status(0).pairIndex, 3);
    EXPECT_EQ(f.manager->AdvancePairIndex(0, 0), 0) << "one-colour pairs wrap after 4";
    EXPECT_EQ(f.manager->AdvancePairIndex(0, 1), 0) << "a change of mode restarts";

    // A running pair skill is repeated for free.
    f.host.skills[0] = Skill(7, 90, 9.0f);
    f.manager->MutableStatus(0).mp = 0;
    EXPECT_TRUE(f.manager->CanUseSkill(0, 0));
    f.manager->ResetSkillState(0, 7);
    EXPECT_FALSE(f.manager->CanUseSkill(0, 0));
}

TEST(AbilityManagerTest, AContinuedBossBattleKeepsOrRevivesTheFirstPlayer) {
    ManagerFixture f(6);
    f.config.boss.revivalHpRate = 0.3f;
    f.config.boss.revivalMpRate = 0.5f;
    f.Build();
    f.manager->ApplyDamage(0, 400, 1, 0xFF);
    f.manager->ResetForGame(true);
    EXPECT_EQ(f.manager->GetHp(0), 600u) << "a surviving player keeps its HP";
    EXPECT_EQ(f.manager->GetHp(1), 1000u);

    f.manager->KnockOut(0);
    f.manager->ResetForGame(true);
    EXPECT_EQ(f.manager->GetHp(0), 300u);
    EXPECT_EQ(f.manager->GetMp(0), 50u);
    EXPECT_EQ(f.manager->Status(0).reviveCount, 1u);
}

TEST(AbilityManagerTest, AKnockedOutBossBattlePlayerRevivesAfterItsTimer) {
    ManagerFixture f(6);
    f.config.boss.revivalTimers = {2.0f, 3.0f, 3.0f, 3.0f, 3.0f};
    f.config.boss.revivalHpRate = 0.5f;
    f.Build();
    f.manager->KnockOut(0);
    f.manager->OnLose(0);
    EXPECT_EQ(f.manager->Status(0).revivalFrames, 120u);
    f.Frame(0, 60);
    EXPECT_EQ(f.manager->GetHp(0), 0u);
    f.Frame(0, 60);
    EXPECT_EQ(f.manager->GetHp(0), 500u);
    EXPECT_EQ(f.host.Count(Ability::GameMode::kNoticeRevive), 1u);
    EXPECT_EQ(f.manager->Status(0).reviveCount, 1u);
}

TEST(AbilityManagerTest, TheDeficitRemembersTheLargestGapOfTheGame) {
    ManagerFixture f;
    f.manager->ApplyDamage(0, 900, 1, 0xFF);
    f.manager->TrackHpDeficit();
    f.manager->Heal(0, 900);
    f.manager->TrackHpDeficit();
    EXPECT_NEAR(f.manager->GetMaxDeficit(0), 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ(f.manager->GetMaxDeficit(1), 0.0f);
}

}  // namespace
