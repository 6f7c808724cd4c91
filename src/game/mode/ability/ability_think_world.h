#pragma once

#include <cstdint>
#include <memory>

#include "src/game/mode/ability/gumo_skill_field.h"
#include "src/game/mode/ability/gumo_think_skill.h"

namespace Gumo::GameMode {
class AbilityMode;
}
namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Ability {

// The match as one computer player's skill brain reads it: the manager and the mode for both
// players, and the player's own blob field.
class AbilityThinkWorld final : public ThinkSkillWorld, public GumoThinkSkillView {
public:
    AbilityThinkWorld(Gumo::GameMode::AbilityMode& mode, uint8_t player);

    // ThinkSkillWorld
    const app::rfl::SkillParamOne* GetSkillParam(uint8_t skillId) const override;
    ThinkSkillSlot GetMemberSkill(int32_t player, int32_t slot) const override;
    bool CanUseSkill(int32_t player, int32_t slot) const override;
    bool IsSkillBusy(int32_t player) const override;
    int32_t GetComputerLevel(int32_t player) const override;
    float GetHpRatio(int32_t player) const override;
    float GetMpRatio(int32_t player) const override;
    int32_t GetHp(int32_t player) const override;
    int32_t GetMaxHp(int32_t player) const override;
    int32_t GetPendingDamage(int32_t player) const override;
    int32_t GetDamageAfterOffset(int32_t player, uint32_t offset) const override;
    uint32_t GetCurrentGaugeDue(int32_t player) const override;
    bool IsBlobPlayer(int32_t player) const override;
    uint32_t GetChainCount(int32_t player) const override;
    uint32_t GetChainStepCounter(int32_t player) const override;
    bool HasDebuff(int32_t player) const override;

    // GumoThinkSkillView (the brain's own player)
    const SkillCellReader& Cells() const override;
    uint32_t GetBlobCount() const override;
    uint32_t GetOjamaCount() const override;
    bool IsFallingPairOfColour(uint32_t colour) const override;
    bool HasThink() const override;
    int32_t GetChosenChain() const override { return -1; }
    int32_t GetStandingChain() const override { return -1; }
    uint32_t GetUserColour(int32_t slot) const override;

private:
    Gumo::Player::GumoPlayerBase* PlayerAt(int32_t player) const;

    Gumo::GameMode::AbilityMode& mode_;
    uint8_t player_;
    mutable std::unique_ptr<GumoSkillCells> cells_;
    mutable const Gumo::Field::GumoFieldBase* cellsField_ = nullptr;
};

// Builds the skill brain of a computer-controlled player with its world; null for a player
// without a playing brain.
std::unique_ptr<ThinkSkillBase> MakeThinkSkill(Gumo::Player::GumoPlayerBase& player, AbilityThinkWorld& world,
                                               uint32_t seed);

}  // namespace Ability
