#include "src/game/mode/ability/think_skill_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "src/game/param/ability_skill_param.h"
#include "src/system/random.h"

namespace Ability {

namespace {

using GameMode::SkillDecisionLog;

constexpr size_t kReservedEvents = 8;
constexpr int32_t kLevelCount = 10;
constexpr int32_t kCheckValueCount = 6;
constexpr int32_t kNoDependValueCount = 8;
constexpr uint8_t kSkillAttackUp = 25;
constexpr uint8_t kSkillDefenceUp = 26;
constexpr uint8_t kSkillRecoveryUp = 27;
constexpr uint8_t kSkillClearAll = 30;
constexpr uint8_t kSkillClearDebuff = 31;
constexpr float kNearlyZero = 1e-6f;
constexpr std::array<uint8_t, kSkillSlotCount> kSlotOperations{kSkillOperationSlot0, kSkillOperationSlot1,
                                                                kSkillOperationSlot2};

// What each test line says; %d takes the threshold.
constexpr const char* kTestTexts[] = {
    "garbage is announced",
    "the opponent's chain has ended",
    "I top out if the garbage falls",
    "I do not top out if I reduce the garbage",
    "my HP reaches zero when the announced garbage falls",
    "my HP does not reach zero if I reduce the garbage",
    "at least %d%% of my MP is left",
    "blocks stand at least as high as the rows that vanish",
    "every row the skill works on is garbage",
    "the leftmost cell above the skill's rows is empty",
    "the two leftmost cells above the skill's rows are empty",
    "the stack reaches the skill's rows",
    "the current piece is the one the pattern needs",
    "nothing lies on the field",
    "I am safe (the stack is at most %d rows high)",
    "a four-row clear is ready and its piece is not near",
    "a spin is ready and its piece is not near",
    "I am about to top out",
    "the opponent is about to top out",
    "my HP is at most %d%%",
    "the opponent's HP is at most %d%%",
    "my MP is at most %d%%",
    "the opponent's MP is at most %d%%",
    "the rows that vanish are at least %d%% filled",
    "pattern blocks are at most %d%% of them",
    "my HP reaches zero unless I heal",
    "a %d-chain is set up and its trigger is falling",
    "a four-row clear or a spin clear is set up and its piece is falling",
    "at least %d blobs lie on the field",
    "garbage is not more than %d%% of them",
    "the standing chain is at most %d long",
    "the standing chain is at least %d long",
    "blobs stand at least as high as the rows that change",
    "garbage is not more than %d%% of the blobs in the rows that change",
    "the falling pair is of the colour the skill makes",
    "no garbage lies on the field",
    "garbage amounts to at least %d%% of what the skill changes",
    "my attack, defence or recovery is lowered",
    "random decision",
};

int32_t WholePercent(float share) { return static_cast<int32_t>(std::lround(share * 100.0f)); }

}  // namespace

ThinkSkillBase::ThinkSkillBase(uint8_t player, uint32_t seed) : player_(player), randomState_(seed) {
    events_.reserve(kReservedEvents);
}

uint8_t ThinkSkillBase::TakePendingOperation() {
    const uint8_t op = pendingOp_;
    pendingOp_ = 0;
    return op;
}

void ThinkSkillBase::WriteLine(SkillDecisionLog& log, uint8_t textId, bool passed, int32_t threshold) {
    if (textId >= std::size(kTestTexts)) return;
    char text[160];
    std::snprintf(text, sizeof(text), kTestTexts[textId], threshold);
    log.lines.push_back({text, passed, true});
}

bool ThinkSkillBase::Check(SkillDecisionLog& log, uint8_t skillId, int32_t k) {
    const float draw = std::clamp(static_cast<float>(MatchRandom(&randomState_, 101)) / 100.0f, 0.0f, 1.0f);
    const app::rfl::SkillParamOne* param = world_->GetSkillParam(skillId);
    const int32_t level = std::clamp(world_->GetComputerLevel(player_), 0, kLevelCount - 1);
    const float rate = param != nullptr && k >= 0 && k < kCheckValueCount
                           ? param->comThinkParam.comLevelParam[level].values[k].checkRate
                           : 0.0f;
    const bool passed = param != nullptr && draw < rate;
    char text[64];
    std::snprintf(text, sizeof(text), "条件%dをチェック(%d%%)", k + 1, WholePercent(rate));
    log.lines.push_back({text, passed, false});
    return passed;
}

int32_t ThinkSkillBase::NoDependValue(uint8_t skillId, int32_t k) const {
    const app::rfl::SkillParamOne* param = world_->GetSkillParam(skillId);
    if (param == nullptr || k < 0 || k >= kNoDependValueCount) return 0;
    return param->comThinkParam.noDependComLevelValue[k];
}

int32_t ThinkSkillBase::LevelVariable(uint8_t skillId) const {
    const app::rfl::SkillParamOne* param = world_->GetSkillParam(skillId);
    if (param == nullptr) return 0;
    const int32_t level = std::clamp(world_->GetComputerLevel(player_), 0, kLevelCount - 1);
    return param->comThinkParam.comLevelParam[level].values[0].variables[0];
}

bool ThinkSkillBase::HpAtMost(SkillDecisionLog& log, int32_t player, float share) {
    const bool passed = world_->GetHpRatio(player) <= share;
    WriteLine(log, player == player_ ? kTextMyHpAtMost : kTextOpponentHpAtMost, passed, WholePercent(share));
    return passed;
}

bool ThinkSkillBase::MpAtLeast(SkillDecisionLog& log, float share) {
    const bool passed = world_->GetMpRatio(player_) >= share;
    WriteLine(log, kTextMpAtLeast, passed, WholePercent(share));
    return passed;
}

float ThinkSkillBase::HpAfterPending() const {
    const int32_t maxHp = world_->GetMaxHp(player_);
    if (maxHp <= 0) return 0.0f;
    const float left = static_cast<float>(world_->GetHp(player_) - world_->GetPendingDamage(player_));
    return std::clamp(left / static_cast<float>(maxHp), 0.0f, 1.0f);
}

bool ThinkSkillBase::DiesToPending(SkillDecisionLog& log) {
    const bool passed = HpAfterPending() <= kNearlyZero;
    WriteLine(log, kTextDiesToGarbage, passed);
    return passed;
}

void ThinkSkillBase::Process(std::array<SkillDecisionLog, 3>& log) {
    for (const uint32_t event : events_) {
        if (pendingOp_ != 0) break;
        for (int32_t slot = 0; slot < kSkillSlotCount; ++slot) {
            SkillDecisionLog& slotLog = log[static_cast<size_t>(slot)];
            ThinkSkillSlot skill = world_->GetMemberSkill(player_, slot);
            skill.slot = slot;
            slotLog.skillId = skill.skillId;
            if (!world_->CanUseSkill(player_, slot)) {
                slotLog.usable = false;
                continue;
            }
            const app::rfl::SkillParamOne* param = world_->GetSkillParam(skill.skillId);
            if (param == nullptr) break;
            if ((static_cast<uint32_t>(param->comThinkParam.checkTiming) & event) == 0) continue;
            if (event == app::rfl::CheckTimingUseSkill::MOVING && world_->IsSkillBusy(player_)) continue;
            slotLog.usable = true;
            slotLog.lines.clear();
            slotLog.decided = false;
            if (Decide(slotLog, skill)) {
                pendingOp_ = kSlotOperations[static_cast<size_t>(slot)];
                slotLog.decided = true;
                break;
            }
        }
    }
    events_.clear();
}

bool ThinkSkillBase::Decide(SkillDecisionLog& log, ThinkSkillSlot skill) {
    if (skill.skillId >= 20 && skill.skillId <= 36) return DecideCommonSkill(log, skill);
    return DecideStyleSkill(log, skill);
}

bool ThinkSkillBase::RuleA(SkillDecisionLog& log) {
    if (IsBigAttackReady(log)) {
        return Check(log, kSkillAttackUp, 1) && MpAtLeast(log, static_cast<float>(NoDependValue(kSkillAttackUp, 0)) / 100.0f);
    }
    const bool answer = Check(log, kSkillAttackUp, 2);
    WriteLine(log, kTextRandom, answer);
    return answer;
}

bool ThinkSkillBase::RuleD(SkillDecisionLog& log) {
    if (!Check(log, kSkillDefenceUp, 0)) return false;
    const bool warned = world_->GetCurrentGaugeDue(player_) != 0;
    WriteLine(log, kTextGarbageAnnounced, warned);
    if (!warned) return false;
    if (world_->IsBlobPlayer(Opponent())) {
        const bool ended = world_->GetChainCount(Opponent()) >= world_->GetChainStepCounter(Opponent());
        WriteLine(log, kTextOpponentChainEnded, ended);
        if (!ended) return false;
    }
    if (Check(log, kSkillDefenceUp, 1) && DiesToPending(log)) return true;
    return Check(log, kSkillDefenceUp, 2) &&
           MpAtLeast(log, static_cast<float>(NoDependValue(kSkillDefenceUp, 0)) / 100.0f);
}

bool ThinkSkillBase::RuleR(SkillDecisionLog& log) {
    if (Check(log, kSkillRecoveryUp, 0) &&
        HpAtMost(log, player_, static_cast<float>(LevelVariable(kSkillRecoveryUp)) / 100.0f)) {
        return true;
    }
    const bool answer = Check(log, kSkillRecoveryUp, 1);
    WriteLine(log, kTextRandom, answer);
    return answer;
}

bool ThinkSkillBase::DecideGarbageReduction(SkillDecisionLog& log, ThinkSkillSlot skill) {
    const uint32_t due = world_->GetCurrentGaugeDue(player_);
    bool warned = false;
    if (Check(log, skill.skillId, 0)) {
        warned = due != 0;
        if (warned && world_->IsBlobPlayer(Opponent())) warned = world_->GetChainStepCounter(Opponent()) == 0;
        WriteLine(log, kTextGarbageAnnounced, warned);
    }
    if (!warned) {
        return Check(log, skill.skillId, 3) &&
               MpAtLeast(log, static_cast<float>(NoDependValue(skill.skillId, 0)) / 100.0f);
    }
    if (Check(log, skill.skillId, 1)) {
        const bool top = WouldTopOut(static_cast<int32_t>(due));
        WriteLine(log, kTextTopsOutByGarbage, top);
        const bool saved = !WouldTopOut(static_cast<int32_t>(due) - skill.value1);
        WriteLine(log, kTextSavedByReduction, saved);
        return top && saved;
    }
    if (!Check(log, skill.skillId, 2) || !DiesToPending(log)) return false;
    const int32_t maxHp = world_->GetMaxHp(player_);
    const int32_t left = world_->GetHp(player_) -
                         world_->GetDamageAfterOffset(player_, static_cast<uint32_t>(std::max(skill.value1, 0)));
    const bool survives = maxHp > 0 && static_cast<float>(left) / static_cast<float>(maxHp) > 0.0f;
    WriteLine(log, kTextSurvivesReduction, survives);
    return survives;
}

bool ThinkSkillBase::DecideHeal(SkillDecisionLog& log, ThinkSkillSlot skill) {
    if (Check(log, skill.skillId, 0) &&
        HpAtMost(log, player_, static_cast<float>(LevelVariable(skill.skillId)) / 100.0f)) {
        return true;
    }
    if (!Check(log, skill.skillId, 1)) return false;
    const int64_t pending = world_->GetPendingDamage(player_);
    const bool answer = HpAfterPending() <= 0.0f && pending < int64_t{skill.value1} + world_->GetHp(player_);
    WriteLine(log, kTextDiesUnlessHealed, answer);
    return answer;
}

bool ThinkSkillBase::DecideCommonSkill(SkillDecisionLog& log, ThinkSkillSlot skill) {
    switch (skill.skillId) {
        case 20: {
            const bool answer = Check(log, skill.skillId, 1);
            WriteLine(log, kTextRandom, answer);
            return answer;
        }
        case 21: return DecideGarbageReduction(log, skill);
        case 22:
        case 23:
        case 24: return DecideHeal(log, skill);
        case 25:
        case 29: return RuleA(log);
        case 26:
        case 28: return RuleD(log);
        case 27: return RuleR(log);
        case kSkillClearAll: {
            if (Check(log, kSkillClearAll, 0)) {
                bool low = HpAtMost(log, player_, 0.2f);
                if (!low) {
                    low = world_->GetMpRatio(player_) <= 0.2f;
                    WriteLine(log, kTextMyMpAtMost, low, 20);
                }
                if (low && Check(log, kSkillClearAll, 1)) return MpAtLeast(log, 0.85f);
            }
            const bool answer = Check(log, kSkillClearAll, 2);
            WriteLine(log, kTextRandom, answer);
            return answer;
        }
        case kSkillClearDebuff: {
            if (Check(log, kSkillClearDebuff, 0)) {
                const bool lowered = world_->HasDebuff(player_);
                WriteLine(log, kTextDebuffed, lowered);
                if (lowered && Check(log, kSkillClearDebuff, 1) && MpAtLeast(log, 0.75f)) return true;
            }
            const bool answer = Check(log, kSkillClearDebuff, 2);
            WriteLine(log, kTextRandom, answer);
            return answer;
        }
        case 32: return RuleA(log) || RuleD(log);
        case 33: return RuleD(log) || RuleR(log);
        case 34: return RuleA(log) || RuleA(log);
        case 35: return RuleD(log) || RuleD(log);
        case 36: return RuleA(log) || RuleD(log) || RuleR(log);
        default: return false;
    }
}

}  // namespace Ability
