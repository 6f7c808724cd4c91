#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "src/game/mode/ability/ability_player_rules.h"

namespace app::rfl {
struct SkillParamOne;
}

namespace Ability {

constexpr uint8_t kSkillOperationSlot0 = 0x80;
constexpr uint8_t kSkillOperationSlot1 = 0x90;
constexpr uint8_t kSkillOperationSlot2 = 0xa0;
constexpr int32_t kSkillSlotCount = 3;

// A skill slot as the brain sees it: the skill id (255 none) and its first value.
struct ThinkSkillSlot {
    uint8_t skillId = 255;
    int32_t value1 = 0;
    int32_t slot = 0;
};

// What the skill brain asks of the match: the skill-battle manager, the mode and the players.
class ThinkSkillWorld {
public:
    virtual ~ThinkSkillWorld() = default;
    virtual const app::rfl::SkillParamOne* GetSkillParam(uint8_t skillId) const = 0;
    virtual ThinkSkillSlot GetMemberSkill(int32_t player, int32_t slot) const = 0;
    virtual bool CanUseSkill(int32_t player, int32_t slot) const = 0;
    virtual bool IsSkillBusy(int32_t player) const = 0;
    virtual int32_t GetComputerLevel(int32_t player) const = 0;
    virtual float GetHpRatio(int32_t player) const = 0;
    virtual float GetMpRatio(int32_t player) const = 0;
    virtual int32_t GetHp(int32_t player) const = 0;
    virtual int32_t GetMaxHp(int32_t player) const = 0;
    // The damage the player's announced garbage would deal, and what is left after an offset.
    virtual int32_t GetPendingDamage(int32_t player) const = 0;
    virtual int32_t GetDamageAfterOffset(int32_t player, uint32_t offset) const = 0;
    virtual uint32_t GetCurrentGaugeDue(int32_t player) const = 0;
    virtual bool IsBlobPlayer(int32_t player) const = 0;
    virtual uint32_t GetChainCount(int32_t player) const = 0;
    virtual uint32_t GetChainStepCounter(int32_t player) const = 0;
    virtual bool HasDebuff(int32_t player) const = 0;
};

// Text ids of the decision log lines.
enum ThinkSkillText : uint8_t {
    kTextGarbageAnnounced = 0,
    kTextOpponentChainEnded = 1,
    kTextTopsOutByGarbage = 2,
    kTextSavedByReduction = 3,
    kTextDiesToGarbage = 4,
    kTextSurvivesReduction = 5,
    kTextMpAtLeast = 6,
    kTextMyHpAtMost = 19,
    kTextOpponentHpAtMost = 20,
    kTextMyMpAtMost = 21,
    kTextDiesUnlessHealed = 25,
    kTextBigChainReady = 26,
    kTextDebuffed = 37,
    kTextRandom = 38,
};

// The computer's skill-use brain: at the check timings the field reports it runs the rule of
// every usable skill that waits for that timing and requests the first that answers yes.
class ThinkSkillBase {
public:
    ThinkSkillBase(uint8_t player, uint32_t seed);
    virtual ~ThinkSkillBase() = default;

    void PushEvent(uint32_t timingBit) { events_.push_back(timingBit); }
    void Process(std::array<GameMode::SkillDecisionLog, 3>& log);
    // The operation byte of a decided skill (0 none); taking it clears it.
    uint8_t TakePendingOperation();
    uint8_t PendingOperation() const { return pendingOp_; }
    uint32_t RandomState() const { return randomState_; }

    void SetWorld(const ThinkSkillWorld* world) { world_ = world; }

protected:
    // The rule of a style skill (ids 0..19 and 37); the style brains fill it.
    virtual bool DecideStyleSkill(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill) = 0;
    virtual bool IsBigAttackReady(GameMode::SkillDecisionLog& log) = 0;
    virtual bool IsInDanger() = 0;
    virtual bool WouldTopOut(int32_t extra) = 0;

    // A random try of condition k of a skill, passing at the rate of the computer's level.
    bool Check(GameMode::SkillDecisionLog& log, uint8_t skillId, int32_t k);
    int32_t NoDependValue(uint8_t skillId, int32_t k) const;
    int32_t LevelVariable(uint8_t skillId) const;

    bool HpAtMost(GameMode::SkillDecisionLog& log, int32_t player, float share);
    bool MpAtLeast(GameMode::SkillDecisionLog& log, float share);
    float HpAfterPending() const;
    bool DiesToPending(GameMode::SkillDecisionLog& log);

    int32_t Player() const { return player_; }
    int32_t Opponent() const { return 1 - player_; }
    const ThinkSkillWorld& World() const { return *world_; }
    static void WriteLine(GameMode::SkillDecisionLog& log, uint8_t textId, bool passed, int32_t threshold = -1);

private:
    bool Decide(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill);
    bool DecideCommonSkill(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill);
    bool RuleA(GameMode::SkillDecisionLog& log);
    bool RuleD(GameMode::SkillDecisionLog& log);
    bool RuleR(GameMode::SkillDecisionLog& log);
    bool DecideGarbageReduction(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill);
    bool DecideHeal(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill);

    uint8_t player_;
    uint8_t pendingOp_ = 0;
    std::vector<uint32_t> events_;
    uint32_t randomState_;
    const ThinkSkillWorld* world_ = nullptr;
};

}  // namespace Ability
