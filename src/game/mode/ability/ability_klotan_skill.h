#pragma once

#include "src/game/param/ability_skill_param.h"

namespace Ability {

struct SkillSide;

// The four-block skills (rows vanish, base patterns, aligned rows, piece change) and the
// four-block halves of the common skills.
// Whether using the skill now would change anything on the side's four-block field.
bool KlotanSkillTakesEffect(const SkillSide& side, const app::rfl::BaseSkillData& skill);
// The start of a four-block skill: the piece change takes its next kind.
void StartKlotanSkill(SkillSide& side, const app::rfl::BaseSkillData& skill);
// The effect; answers whether the skill sound should play.
bool ApplyKlotanSkill(SkillSide& side, const app::rfl::BaseSkillData& skill);

}  // namespace Ability
