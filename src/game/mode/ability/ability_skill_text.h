#pragma once
#include <cstdint>
#include <string>

namespace Ability {

// The text key of a skill's shown name ("skill_name_NNN", several skills of one family sharing
// a number); false, and nothing written, for an id outside the 38 skills.
bool FormatSkillNameKey(std::string* out, int32_t skillId);

}  // namespace Ability
