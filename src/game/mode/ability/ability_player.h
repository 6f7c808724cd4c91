#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "src/game/gumo/player/gumo_player.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/mode/ability/ability_player_rules.h"
#include "src/game/mode/ability/think_skill_base.h"

namespace Ability::GameMode {

class AbilityManager;

// The computer's skill brain of a skill-battle player and its decision log, whatever rule set
// the player plays.
class AbilitySkillSeat {
public:
    virtual ~AbilitySkillSeat() = default;
    // Gives the player its skill brain (a computer-controlled player, once it has a brain).
    void SetThinkSkill(std::unique_ptr<ThinkSkillBase> brain) { thinkSkill_ = std::move(brain); }
    ThinkSkillBase* GetThinkSkill() const { return thinkSkill_.get(); }
    std::array<SkillDecisionLog, 3>& GetSkillLog() { return skillLog_; }

protected:
    std::unique_ptr<ThinkSkillBase> thinkSkill_;
    std::array<SkillDecisionLog, 3> skillLog_{};
};

// The player of a skill battle: garbage that falls on its field costs HP at the power it was
// sent with, and a computer-controlled player gets a skill brain beside its playing brain.
template <class PlayerClass>
class AbilityPlayer : public PlayerClass, public AbilitySkillSeat {
public:
    AbilityPlayer(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character, AbilityManager* manager);
    ~AbilityPlayer() override;

    uint32_t TakeDueOjama(uint32_t max, uint8_t* perSender) override;
    void* GetSkillState() const override { return thinkSkill_.get(); }

private:
    AbilityManager* manager_;
};

extern template class AbilityPlayer<Gumo::Player::GumoPlayer>;
extern template class AbilityPlayer<Klotan::Player::KlotanPlayer>;

}  // namespace Ability::GameMode
