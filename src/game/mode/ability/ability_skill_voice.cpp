#include "src/game/mode/ability/ability_skill_voice.h"

#include <algorithm>

#include "src/game/mode/ability/team_data_build.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/state/team_data.h"

namespace Ability {

namespace {

constexpr uint32_t kSkillVoiceFirst = 41;  // the first skill voice cue
constexpr uint8_t kSkillVoiceSlots = 3;
constexpr uint8_t kSkillVoiceVariantBit = 0x01;

}  // namespace

SkillVoice ChooseSkillVoice(const TeamData* team, int32_t slot, const app::rfl::AbilityParam* params,
                            const app::rfl::BossData* boss) {
    SkillVoice out;
    out.voice = kSkillVoiceFirst;
    auto k = static_cast<size_t>(std::clamp<int32_t>(slot, 0, TeamData::kMemberCount - 1));
    if (team && team->heads[k].characterId == kNoCharacter) k = 0;
    if (team) {
        out.character = team->heads[k].characterId;
        out.variant = (team->heads[k].flags & kSkillVoiceVariantBit) != 0;
    }
    int32_t voice = -1;
    if (boss) {
        voice = boss->skill.baseSkills[k].voiceType;
    } else if (team && out.character != kNoCharacter && team->extras[k].valueD < kSkillVoiceSlots) {
        voice = GetCharaSkillType(params, out.character).spSkill.voiceType[team->extras[k].valueD];
    }
    // A cue the data leaves unset keeps the first skill voice.
    if (voice >= 0) out.voice = static_cast<uint32_t>(voice);
    return out;
}

}  // namespace Ability
