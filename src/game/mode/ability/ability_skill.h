#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "src/game/mode/ability/gumo_skill_field.h"
#include "src/game/mode/ability/skill_effect_rules.h"
#include "src/game/mode/ability/skill_effect_view.h"
#include "src/game/param/ability_skill_param.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Ability {

namespace GameMode {
class AbilityManager;
}

constexpr int32_t kSkillLevelCount = 3;

// The row of a skill at a strength level: levels 3 and above read a built-in default row,
// ids above 37 the unknown row; without parameters the default row.
app::rfl::BaseSkillData GetBaseSkillData(const app::rfl::BaseSkillParam* param, int32_t skillId, int32_t level);

// Pending cells as the manager's side record keeps them (column high, row low).
uint64_t PackPendingCell(const SkillPendingCell& cell);
SkillPendingCell UnpackPendingCell(uint64_t packed);

// The side a skill is used for: its manager record, its player and field, and the match's
// random draw. Filled by the mode for every start and application.
struct SkillSide {
    GameMode::AbilityManager* manager = nullptr;
    Gumo::Player::GumoPlayerBase* player = nullptr;
    uint8_t index = 0;
    uint8_t playerCount = 2;
    bool fourBlock = false;
    uint32_t userColour = 1;
    // The side's four palette colours (for the pair skills).
    std::array<uint32_t, 4> palette{1, 2, 3, 4};
    SkillRandom random;
    // Story play's scripted colours for the colour skills (0 none).
    std::array<uint32_t, 2> scriptedColours{};
    // The side's skill-effect display of a drawn match (null: nothing is shown).
    SkillEffectView* view = nullptr;
};

// Whether using the skill now would change anything.
bool CanSkillTakeEffect(const SkillSide& side, const app::rfl::BaseSkillData& skill);
// The start of a skill: targets chosen and remembered on the side.
void UseSkill(SkillSide& side, const app::rfl::BaseSkillData& skill);
// The effect, some frames after the start; answers whether the skill sound should play.
bool ApplySkill(SkillSide& side, const app::rfl::BaseSkillData& skill);
// The sound cues a skill's effect plays, in order (0: none).
std::array<uint32_t, 2> GetSkillSoundCues(uint8_t skillId);

// The badges of a buff or debuff skill (25..36) a skill's start shows: 34 and 35 show one
// buff of the user's and one debuff of the opponent's; other ids show none.
void ShowSkillBuffs(SkillEffectView& view, uint8_t skillId, bool blob, uint32_t userColour);

// Skills 22..36: heals and buffs of the sides.
void ApplyStatusSkill(GameMode::AbilityManager& manager, uint8_t player, uint8_t playerCount,
                      const app::rfl::BaseSkillData& skill);

}  // namespace Ability
