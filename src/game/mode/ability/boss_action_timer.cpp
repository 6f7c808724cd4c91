#include "src/game/mode/ability/boss_action_timer.h"

namespace app::ability {

void BossActionTimer::Enter(int32_t stateId, float limit) {
    const bool resumes = stateId == stateId_ && timer_ < limit;
    if (!resumes) timer_ = 0.0f;
    stateId_ = stateId;
    limit_ = limit;
}

bool BossActionTimer::Advance(float elapsedSeconds) {
    if (timer_ < limit_) timer_ += elapsedSeconds;
    return timer_ >= limit_;
}

bool BossCastsSkill(uint8_t condition, uint32_t value, int32_t actionCount, int32_t bossHp) {
    switch (condition) {
    case kBossConditionActionCount:
        return value == 0 || (actionCount > 0 && static_cast<uint32_t>(actionCount) % value == 0);
    case kBossConditionHp:
        return static_cast<int64_t>(bossHp) <= static_cast<int64_t>(value);
    default:
        return false;
    }
}

}  // namespace app::ability
