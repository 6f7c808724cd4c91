#pragma once

#include <cstdint>

#include "src/game/mode/ability/skill_effect_rules.h"
#include "src/game/mode/ability/think_skill_base.h"

namespace Ability {

// The blob field and playing brain as the blob skill brain reads them.
class GumoThinkSkillView {
public:
    virtual ~GumoThinkSkillView() = default;
    virtual const SkillCellReader& Cells() const = 0;
    virtual uint32_t GetBlobCount() const = 0;
    virtual uint32_t GetOjamaCount() const = 0;
    virtual bool IsFallingPairOfColour(uint32_t colour) const = 0;
    virtual bool HasThink() const = 0;
    // The chain of the playing brain's chosen placement, -1 without one.
    virtual int32_t GetChosenChain() const = 0;
    virtual int32_t GetStandingChain() const = 0;
    // The blob colour of the character that uses the slot's skill.
    virtual uint32_t GetUserColour(int32_t slot) const = 0;
};

constexpr uint32_t kGumoDangerBlobs = 64;
constexpr uint32_t kGumoTopOutBlobs = 110;

// The skill brain of a blob player: row, garbage and colour changes by the field's contents.
class GumoThinkSkill : public ThinkSkillBase {
public:
    GumoThinkSkill(uint8_t player, uint32_t seed) : ThinkSkillBase(player, seed) {}
    void SetView(const GumoThinkSkillView* view) { view_ = view; }

protected:
    bool DecideStyleSkill(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill) override;
    bool IsBigAttackReady(GameMode::SkillDecisionLog& log) override;
    bool IsInDanger() override;
    bool WouldTopOut(int32_t extra) override;

private:
    bool ChainAtMost(GameMode::SkillDecisionLog& log, int32_t n);
    bool DecideRowChange(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill, uint32_t colour);
    bool DecideGarbageChange(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill);
    bool DecideColourChange(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill);
    bool OpponentHpAtMostPercent(GameMode::SkillDecisionLog& log, int32_t percent);

    const GumoThinkSkillView* view_ = nullptr;
};

}  // namespace Ability
