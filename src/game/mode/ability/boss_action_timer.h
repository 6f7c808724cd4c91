#pragma once

#include <cstdint>

namespace app::ability {

// Ids of the boss behaviour's timed states; the states that park the field keep the id.
enum BossTimedState : int32_t { kBossStateNone = 0, kBossStateWait = 2, kBossStateAttack = 3, kBossStateSkill = 4, kBossStateDamage = 5 };

// How a boss decides between a unique skill and a plain attack.
enum BossActivateCondition : uint8_t { kBossConditionInvalid = 0, kBossConditionActionCount = 1, kBossConditionHp = 2 };

// The timer of the boss's timed states: re-entering the same state with time left resumes it,
// so a Wait broken off by a chance time or a revival picks up where it stopped.
class BossActionTimer {
public:
    void Enter(int32_t stateId, float limit);
    // Advances the timer; true in the update in which it reaches the limit.
    bool Advance(float elapsedSeconds);

    int32_t StateId() const { return stateId_; }
    float Timer() const { return timer_; }
    float Limit() const { return limit_; }

private:
    int32_t stateId_ = kBossStateNone;
    float timer_ = 0.0f;
    float limit_ = 0.0f;
};

// Whether the action decided as number actionCount (from 1) is a unique skill.
bool BossCastsSkill(uint8_t condition, uint32_t value, int32_t actionCount, int32_t bossHp);

}  // namespace app::ability
