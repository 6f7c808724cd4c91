#include "src/game/mode/ability/boss_behavior.h"

#include <algorithm>
#include <cmath>

namespace app::ability {

namespace {

constexpr float kDefaultWaitSeconds = 10.0f;
constexpr float kDefaultSkillSeconds = 10.0f;
constexpr float kDefaultDamageSeconds = 5.0f;
constexpr float kDefaultUniqueSkillSeconds = 5.0f;
constexpr float kDefaultFrameRate = 60.0f;
constexpr int32_t kAttackWeak = 1;
constexpr int32_t kAttackStrong = 2;
constexpr int32_t kBossCount = 72;
constexpr int32_t kUsableCharacters = 40;
constexpr uint8_t kNoDifficulty = 4;
constexpr size_t kDebugListLength = 10;
constexpr size_t kRunLength = 10;
constexpr int32_t kMaxCardLevel = 15;

}  // namespace

BossBehavior::BossBehavior(BossBehaviorHost* host, const app::rfl::BossData* bossData)
    : host_(host), bossData_(bossData) {}

int32_t BossBehavior::GetRequest() const {
    if (host_->GetBossBattleState() != 0) return kBossRequestFinished;
    if (flags_ & kFlagLandedWhileWaiting) return kBossRequestRevivalEntry;
    if (flags_ & kFlagRevivalWait) return kBossRequestRevivalWait;
    if (flags_ & kFlagChanceTime) return kBossRequestChanceTime;
    if (flags_ & kFlagDamaged) return kBossRequestDamage;
    return kBossRequestNone;
}

void BossBehavior::OnLocalRevivalTime(float seconds) {
    if (seconds < 1.0f) {
        flags_ &= ~kFlagRevivalWait;
    } else {
        flags_ |= kFlagRevivalWait;
    }
}

void BossBehavior::OnBossFallEnd() {
    if (flags_ & kFlagRevivalWait) flags_ |= kFlagLandedWhileWaiting;
}

void BossBehavior::Exit() {
    switch (state_) {
        case BossBehaviorState::kDamage: flags_ &= ~kFlagDamaged; break;
        case BossBehaviorState::kChanceTime:
        case BossBehaviorState::kRevivalWait:
            flags_ &= ~kFlagDamaged;
            host_->SetFieldSuspended(false);
            break;
        default: break;
    }
}

void BossBehavior::Enter(BossBehaviorState next) {
    Exit();
    state_ = next;
    switch (next) {
        case BossBehaviorState::kWait:
            timer_.Enter(kBossStateWait, bossData_ ? bossData_->actionDecideTime : kDefaultWaitSeconds);
            break;
        case BossBehaviorState::kAttack:
            DrawAttack();
            timer_.Enter(kBossStateAttack, attack_.activateTime);
            break;
        case BossBehaviorState::kSkill:
            timer_.Enter(kBossStateSkill, bossData_ ? bossData_->skill.activateTime : kDefaultSkillSeconds);
            break;
        case BossBehaviorState::kDamage:
            timer_.Enter(kBossStateDamage, bossData_ ? bossData_->damageTime : kDefaultDamageSeconds);
            break;
        case BossBehaviorState::kChanceTime:
        case BossBehaviorState::kRevivalWait: host_->SetFieldSuspended(true); break;
        case BossBehaviorState::kRevivalEntry:
            host_->StartRevivalEntry();
            flags_ &= ~kFlagLandedWhileWaiting;
            break;
        default: break;
    }
}

bool BossBehavior::FollowRequest(int32_t request, bool damageCounts) {
    switch (request) {
        case kBossRequestDamage:
            if (!damageCounts) return false;
            Enter(BossBehaviorState::kDamage);
            return true;
        case kBossRequestChanceTime: Enter(BossBehaviorState::kChanceTime); return true;
        case kBossRequestRevivalEntry: Enter(BossBehaviorState::kRevivalEntry); return true;
        case kBossRequestFinished: Enter(BossBehaviorState::kFinished); return true;
        default: return false;  // a revival wait is acted on only after the boss's next landing
    }
}

void BossBehavior::Update(float elapsedSeconds) {
    const int32_t request = GetRequest();
    switch (state_) {
        case BossBehaviorState::kStart:
            if (host_->GetBossPlayerState() != 0) Enter(BossBehaviorState::kWait);
            break;
        case BossBehaviorState::kWait:
            if (!FollowRequest(request, true) && timer_.Advance(elapsedSeconds)) DecideAction();
            break;
        case BossBehaviorState::kAttack:
            if (!FollowRequest(request, true) && timer_.Advance(elapsedSeconds)) {
                host_->FireAttack(attackKind_, attack_);
                Enter(BossBehaviorState::kWait);
            }
            break;
        case BossBehaviorState::kSkill:
            if (!FollowRequest(request, true) && timer_.Advance(elapsedSeconds)) {
                CastUniqueSkill();
                Enter(BossBehaviorState::kWait);
            }
            break;
        case BossBehaviorState::kDamage:
            if (!FollowRequest(request, false) && timer_.Advance(elapsedSeconds)) Enter(BossBehaviorState::kWait);
            break;
        case BossBehaviorState::kChanceTime:
            if (request == kBossRequestFinished) {
                Enter(BossBehaviorState::kFinished);
            } else if ((flags_ & kFlagChanceTime) == 0) {
                Enter(BossBehaviorState::kWait);
            }
            break;
        case BossBehaviorState::kRevivalWait:
            if (request == kBossRequestFinished) {
                Enter(BossBehaviorState::kFinished);
            } else if ((flags_ & kFlagRevivalWait) == 0) {
                Enter(BossBehaviorState::kWait);
            }
            break;
        case BossBehaviorState::kRevivalEntry:
            if (host_->IsFieldEntering()) break;
            if (request == kBossRequestRevivalWait) {
                Enter(BossBehaviorState::kRevivalWait);
            } else if (request == kBossRequestFinished) {
                Enter(BossBehaviorState::kFinished);
            } else {
                Enter(BossBehaviorState::kWait);
            }
            break;
        case BossBehaviorState::kFinished: break;
    }
}

void BossBehavior::DecideAction() {
    ++actionCount_;
    const bool cast = bossData_ && BossCastsSkill(bossData_->skill.activateCondition, bossData_->skill.value,
                                                  actionCount_, host_->GetBossHp());
    Enter(cast ? BossBehaviorState::kSkill : BossBehaviorState::kAttack);
}

void BossBehavior::DrawAttack() {
    if (!bossData_) {
        attackKind_ = 0;
        return;
    }
    const float weak = bossData_->weakAttack.rate;
    const float r = host_->RandomRange(0.0f, weak + bossData_->strongAttack.rate);
    attackKind_ = r < weak ? kAttackWeak : kAttackStrong;
    attack_ = attackKind_ == kAttackWeak ? bossData_->weakAttack : bossData_->strongAttack;
}

uint8_t PickUniqueSkillKind(const app::rfl::SkillData& skill, float r) {
    float before = 0.0f;
    for (uint8_t kind = 0; kind < 4; ++kind) {
        const float rate = skill.bossSkills[kind].useRate;
        if (before <= r && r < before + rate) return kind;
        before += rate;
    }
    return kBossNoUniqueSkill;
}

void BossBehavior::CastUniqueSkill() {
    uint8_t kind = kBossNoUniqueSkill;
    float duration = kDefaultUniqueSkillSeconds;
    if (bossData_) {
        float total = 0.0f;
        for (const auto& unique : bossData_->skill.bossSkills) total += unique.useRate;
        kind = PickUniqueSkillKind(bossData_->skill, host_->RandomRange(0.0f, total));
        duration = bossData_->skill.activateTime;
    }
    const float rate = host_->GetFrameRate() > 0.0f ? host_->GetFrameRate() : kDefaultFrameRate;
    host_->SetBossSkillTimer(kind, static_cast<int32_t>(duration * rate));
}

bool BuildBossBattleList(std::vector<uint32_t>& list, uint8_t difficulty, const app::rfl::BossParam& bosses,
                         const app::rfl::BossDifficultyParam* difficultyParams, const int32_t* debugList,
                         const std::function<uint32_t(uint32_t n)>& quickRandom) {
    if (debugList && debugList[0] != -1) {
        for (size_t i = 0; i < kDebugListLength && debugList[i] != -1; ++i) list.push_back(static_cast<uint32_t>(debugList[i]));
        return true;
    }
    if (difficulty >= kNoDifficulty || !difficultyParams) return false;
    const app::rfl::BossDifficultyParam& param = difficultyParams[difficulty];
    std::vector<uint32_t> pool;
    for (int32_t id = 0; id < kBossCount; ++id) {
        const app::rfl::BossData& boss = bosses.bossData[id];
        if (boss.charaId != -1 && boss.charaId < kUsableCharacters && boss.difficulty == difficulty) {
            pool.push_back(static_cast<uint32_t>(id));
        }
    }
    if (static_cast<int64_t>(pool.size()) < param.gameCount) return false;
    for (size_t k = pool.size() > 0 ? pool.size() - 1 : 0; k >= 1; --k) {
        const uint32_t j = std::min<uint32_t>(quickRandom(static_cast<uint32_t>(k)), static_cast<uint32_t>(k - 1));
        std::swap(pool[j], pool[k]);
    }
    const int32_t battles = std::min<int32_t>(param.gameCount, static_cast<int32_t>(kRunLength));
    for (int32_t battle = 0; battle < battles; ++battle) {
        const int32_t* wanted = param.consecutiveBattleParam[battle].resultParamId;
        const auto matches = [&](uint32_t id) {
            for (size_t i = 0; i < 15 && wanted[i] != -1; ++i) {
                if (bosses.bossData[id].resultParamId == wanted[i]) return true;
            }
            return false;
        };
        const auto found = std::find_if(pool.begin(), pool.end(), matches);
        if (found == pool.end()) return false;
        list.push_back(*found);
        pool.erase(found);
    }
    return true;
}

int32_t PickDropCardLevel(const app::rfl::AdventureAbilityBattleDropItem& item, uint32_t r, int32_t bonus) {
    int32_t sum = 0;
    const app::rfl::LevelParam* chosen = &item.levelParam[2];
    for (const app::rfl::LevelParam& entry : item.levelParam) {
        sum += static_cast<int32_t>(entry.probability * 100.0f);
        if (static_cast<int64_t>(sum) > static_cast<int64_t>(r)) {
            chosen = &entry;
            break;
        }
    }
    return std::min(chosen->level + bonus, kMaxCardLevel);
}

}  // namespace app::ability
