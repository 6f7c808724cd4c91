#include "src/game/param/ability_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace ability_param {

#define PARAM_MEMBERS_AbilityParam(MEMBER, ENUM, AS) \
    MEMBER(baseSkill, "base skill values") \
    MEMBER(charaAbility, "skills of each character") \
    MEMBER(charaStatus, "status of each character") \
    MEMBER(levelUpTable, "character level-up table") \
    MEMBER(btlBaseParam, "basic values of the skill battle") \
    MEMBER(skillParamOne, "values per skill, one per skill name", "SkillNameCaption") \
    MEMBER(baseSkill_1_3_0, "copy of the base skill values of data version 1.3.0")
PARAM_DEFINE_RECORD(AbilityParam, &CleanParam<AbilityParam>)

}  // namespace ability_param

}  // namespace

PARAM_TYPE_RECORD(AbilityParam, ability_param)

}  // namespace app::rfl
