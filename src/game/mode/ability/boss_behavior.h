#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "src/game/mode/ability/boss_action_timer.h"
#include "src/game/param/ability_boss_param.h"

namespace app::ability {

// What the boss's behaviour reads and drives in the match.
class BossBehaviorHost {
public:
    virtual ~BossBehaviorHost() = default;
    virtual int32_t GetBossPlayerState() const = 0;
    virtual int32_t GetBossHp() const = 0;
    // 0 while the battle is open.
    virtual int32_t GetBossBattleState() const = 0;
    // The match random in [low, high).
    virtual float RandomRange(float low, float high) = 0;
    virtual void FireAttack(int32_t attackKind, const app::rfl::AttackData& attack) = 0;
    virtual void SetBossSkillTimer(uint8_t kind, int32_t frames) = 0;
    virtual void SetFieldSuspended(bool suspended) = 0;
    virtual void StartRevivalEntry() = 0;
    virtual bool IsFieldEntering() const = 0;
    virtual float GetFrameRate() const = 0;
};

enum class BossBehaviorState : uint8_t { kStart, kWait, kAttack, kSkill, kDamage, kChanceTime, kRevivalWait, kRevivalEntry, kFinished };

// Requests that interrupt the boss's actions, highest first.
enum BossRequest : int32_t {
    kBossRequestNone = 0,
    kBossRequestDamage = 5,
    kBossRequestChanceTime = 6,
    kBossRequestRevivalWait = 7,
    kBossRequestRevivalEntry = 8,
    kBossRequestFinished = 9,
};

constexpr uint8_t kBossNoUniqueSkill = 255;

// The boss's own timed actions: every few seconds a fixed-power attack or a unique skill, a
// pause after damage, and a parked field during chance time and while the player revives.
class BossBehavior {
public:
    BossBehavior(BossBehaviorHost* host, const app::rfl::BossData* bossData);

    void Update(float elapsedSeconds);
    int32_t GetRequest() const;

    void OnStartChanceTime() { flags_ |= kFlagChanceTime; }
    void OnFinishChanceTime() { flags_ &= ~kFlagChanceTime; }
    void OnLocalRevivalTime(float seconds);
    void OnBossDamaged() { flags_ |= kFlagDamaged; }
    void OnBossFallEnd();

    BossBehaviorState State() const { return state_; }
    int32_t ActionCount() const { return actionCount_; }
    int32_t AttackKind() const { return attackKind_; }
    const BossActionTimer& Timer() const { return timer_; }
    uint32_t Flags() const { return flags_; }

private:
    static constexpr uint32_t kFlagDamaged = 1;
    static constexpr uint32_t kFlagChanceTime = 2;
    static constexpr uint32_t kFlagRevivalWait = 4;
    static constexpr uint32_t kFlagLandedWhileWaiting = 8;

    void Enter(BossBehaviorState next);
    void Exit();
    // The interrupting requests of the acting states; true when one moved the state on.
    bool FollowRequest(int32_t request, bool damageCounts);
    void DecideAction();
    void DrawAttack();
    void CastUniqueSkill();

    BossBehaviorHost* host_;
    const app::rfl::BossData* bossData_;
    BossBehaviorState state_ = BossBehaviorState::kStart;
    int32_t attackKind_ = 0;
    app::rfl::AttackData attack_{};
    BossActionTimer timer_;
    int32_t actionCount_ = 0;
    uint32_t flags_ = 0;
};

// The unique skill kind a draw r in [0, sum of rates) picks; 255 when none.
uint8_t PickUniqueSkillKind(const app::rfl::SkillData& skill, float r);

// Fills a run of boss ids for a difficulty: the debug list when set, otherwise one boss per
// battle from a shuffled pool; false when the pool cannot fill the run.
bool BuildBossBattleList(std::vector<uint32_t>& list, uint8_t difficulty, const app::rfl::BossParam& bosses,
                         const app::rfl::BossDifficultyParam* difficultyParams, const int32_t* debugList,
                         const std::function<uint32_t(uint32_t n)>& quickRandom);

// The level of a reward card for a draw r of 0..99 with the caller's bonus, at most 15.
int32_t PickDropCardLevel(const app::rfl::AdventureAbilityBattleDropItem& item, uint32_t r, int32_t bonus);

}  // namespace app::ability
