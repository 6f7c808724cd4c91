#pragma once

#include <cstdint>

struct TeamData;

namespace app::rfl {
struct AbilityParam;
struct BossData;
}  // namespace app::rfl

namespace Ability {

// The voice a skill's user calls out: whose character, which cue and the character's other
// voice.
struct SkillVoice {
    uint8_t character = 0xFF;
    uint32_t voice = 0;
    bool variant = false;
};

// The user of a skill slot is the team member of that slot (member 0 when it has no
// character). Its voice is the one its character's parameters give the member's special
// slot; a boss calls out the voice of its own skill entry; the first skill voice otherwise.
[[nodiscard]] SkillVoice ChooseSkillVoice(const TeamData* team, int32_t slot, const app::rfl::AbilityParam* params,
                                          const app::rfl::BossData* boss);

}  // namespace Ability
