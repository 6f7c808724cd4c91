#include "src/game/param/ability_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace ability_param {

using Record = AbilityParam;

const ParamMemberAttributes kAttributes[] = {
    {"base skill values"},
    {"skills of each character"},
    {"status of each character"},
    {"character level-up table"},
    {"basic values of the skill battle"},
    {"values per skill, one per skill name", "SkillNameCaption"},
    {"copy of the base skill values of data version 1.3.0"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("baseSkill", &BaseSkillParam::kRflClass, 0,
                offsetof(Record, baseSkill), kAttributes[0]),
    ParamStruct("charaAbility", &CharaAbilityParam::kRflClass, 0,
                offsetof(Record, charaAbility), kAttributes[1]),
    ParamStruct("charaStatus", &CharaCommonStatusParam::kRflClass, 0,
                offsetof(Record, charaStatus), kAttributes[2]),
    ParamStruct("levelUpTable", &LevelUpParam::kRflClass, 0,
                offsetof(Record, levelUpTable), kAttributes[3]),
    ParamStruct("btlBaseParam", &BattleBaseParam::kRflClass, 0,
                offsetof(Record, btlBaseParam), kAttributes[4]),
    ParamStruct("skillParamOne", &SkillParamOne::kRflClass, 38,
                offsetof(Record, skillParamOne), kAttributes[5]),
    ParamStruct("baseSkill_1_3_0", &BaseSkillParam::kRflClass, 0,
                offsetof(Record, baseSkill_1_3_0), kAttributes[6]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AbilityParam", "AbilityParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace ability_param

}  // namespace

constinit const rk::fnd::RflTypeRecord AbilityParam::kRflClass{
    "AbilityParam", nullptr, sizeof(AbilityParam), nullptr, 0,
    ability_param::kMembers, 7, nullptr, nullptr};

}  // namespace app::rfl
