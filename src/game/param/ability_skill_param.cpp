#include "src/game/param/ability_skill_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace base_skill_data {

#define PARAM_ENUMS_BaseSkillData(TABLE) TABLE(enBaseSkillType)
#define PARAM_MEMBERS_BaseSkillData(MEMBER, ENUM, AS) \
    ENUM(element, enBaseSkillType, "base effect") \
    MEMBER(value1, "effect amount 1") \
    MEMBER(value2, "effect amount 2") \
    MEMBER(costMp, "MP cost") \
    MEMBER(coolTime, "cool-down time")
PARAM_DEFINE_RECORD_WITH_ENUMS(BaseSkillData, &CleanNothing)

}  // namespace base_skill_data

namespace base_skill_param {

#define PARAM_MEMBERS_BaseSkillParam(MEMBER, ENUM, AS) \
    MEMBER(unknown, "invalid entry, used for no skill") \
    MEMBER(gum_c_line02, "the three levels of the base skill gum_c_line02") \
    MEMBER(gum_c_line03, "the three levels of the base skill gum_c_line03") \
    MEMBER(gum_c_line04, "the three levels of the base skill gum_c_line04") \
    MEMBER(gum_c_ojama, "the three levels of the base skill gum_c_ojama") \
    MEMBER(gum_c_gumo01, "the three levels of the base skill gum_c_gumo01") \
    MEMBER(gum_c_gumo02, "the three levels of the base skill gum_c_gumo02") \
    MEMBER(gum_c_pair, "the three levels of the base skill gum_c_pair") \
    MEMBER(gum_c_pair_separate, "the three levels of the base skill gum_c_pair_separate") \
    MEMBER(klo_d_line02, "the three levels of the base skill klo_d_line02") \
    MEMBER(klo_d_line04, "the three levels of the base skill klo_d_line04") \
    MEMBER(klo_d_line06, "the three levels of the base skill klo_d_line06") \
    MEMBER(klo_d_line08, "the three levels of the base skill klo_d_line08") \
    MEMBER(klo_klotan, "the three levels of the base skill klo_klotan") \
    MEMBER(klo_t_spine_single, "the three levels of the base skill klo_t_spine_single") \
    MEMBER(klo_t_spine_double, "the three levels of the base skill klo_t_spine_double") \
    MEMBER(klo_t_spine_triple, "the three levels of the base skill klo_t_spine_triple") \
    MEMBER(klo_c_ordar_6, "the three levels of the base skill klo_c_ordar_6") \
    MEMBER(klo_c_ordar_10, "the three levels of the base skill klo_c_ordar_10") \
    MEMBER(klo_c_ordar_14, "the three levels of the base skill klo_c_ordar_14") \
    MEMBER(klo_c_ordar_20, "the three levels of the base skill klo_c_ordar_20") \
    MEMBER(klo_c_mino, "the three levels of the base skill klo_c_mino") \
    MEMBER(com_r_one, "the three levels of the base skill com_r_one") \
    MEMBER(com_r_ojama, "the three levels of the base skill com_r_ojama") \
    MEMBER(par_r_hp_1, "the three levels of the base skill par_r_hp_1") \
    MEMBER(par_r_hp_2, "the three levels of the base skill par_r_hp_2") \
    MEMBER(par_r_hp_3, "the three levels of the base skill par_r_hp_3") \
    MEMBER(par_u_atk, "the three levels of the base skill par_u_atk") \
    MEMBER(par_u_def, "the three levels of the base skill par_u_def") \
    MEMBER(par_u_rec, "the three levels of the base skill par_u_rec") \
    MEMBER(par_d_vs_atk, "the three levels of the base skill par_d_vs_atk") \
    MEMBER(par_d_vs_def, "the three levels of the base skill par_d_vs_def") \
    MEMBER(par_d_vs_rec, "the three levels of the base skill par_d_vs_rec") \
    MEMBER(par_r_status, "the three levels of the base skill par_r_status") \
    MEMBER(par_u_atk_u_def, "the three levels of the base skill par_u_atk_u_def") \
    MEMBER(par_u_def_u_rec, "the three levels of the base skill par_u_def_u_rec") \
    MEMBER(par_u_atk_d_vs_def, "the three levels of the base skill par_u_atk_d_vs_def") \
    MEMBER(par_u_def_d_vs_atk, "the three levels of the base skill par_u_def_d_vs_atk") \
    MEMBER(par_u_atk_u_def_u_rec, "the three levels of the base skill par_u_atk_u_def_u_rec")
PARAM_DEFINE_RECORD(BaseSkillParam, &CleanNothing)

}  // namespace base_skill_param

namespace special_skill_data {

#define PARAM_ENUMS_SpecialSkillData(TABLE) TABLE(enBaseSkillType) TABLE(GUMO_VOICE)
#define PARAM_MEMBERS_SpecialSkillData(MEMBER, ENUM, AS) \
    ENUM(skill, enBaseSkillType, "skills per level", "SkillTypeCaption") \
    ENUM(voiceType, GUMO_VOICE, "voice to play")
PARAM_DEFINE_RECORD_WITH_ENUMS(SpecialSkillData, &CleanNothing)

}  // namespace special_skill_data

namespace auto_skill_data {

#define PARAM_ENUMS_AutoSkillData(TABLE) TABLE(enAutoSkillType)
#define PARAM_MEMBERS_AutoSkillData(MEMBER, ENUM, AS) \
    ENUM(skill, enAutoSkillType, "automatic skill type") \
    MEMBER(paramUpValue, "raise of the automatic skill in percent, per level", "AutoSkillParamUpCaption")
PARAM_DEFINE_RECORD_WITH_ENUMS(AutoSkillData, &CleanNothing)

}  // namespace auto_skill_data

namespace skill_type_data {

#define PARAM_MEMBERS_SkillTypeData(MEMBER, ENUM, AS) \
    MEMBER(spSkill, "special skill") \
    MEMBER(autoSkill, "automatic skill")
PARAM_DEFINE_RECORD(SkillTypeData, &CleanNothing)

}  // namespace skill_type_data

namespace chara_ability_param {

#define PARAM_MEMBERS_CharaAbilityParam(MEMBER, ENUM, AS) \
    MEMBER(unknown, "invalid entry") \
    MEMBER(chr00, "the entry of character 0") \
    MEMBER(chr01, "the entry of character 1") \
    MEMBER(chr02, "the entry of character 2") \
    MEMBER(chr03, "the entry of character 3") \
    MEMBER(chr04, "the entry of character 4") \
    MEMBER(chr05, "the entry of character 5") \
    MEMBER(chr06, "the entry of character 6") \
    MEMBER(chr07, "the entry of character 7") \
    MEMBER(chr08, "the entry of character 8") \
    MEMBER(chr09, "the entry of character 9") \
    MEMBER(chr10, "the entry of character 10") \
    MEMBER(chr11, "the entry of character 11") \
    MEMBER(chr12, "the entry of character 12") \
    MEMBER(chr13, "the entry of character 13") \
    MEMBER(chr14, "the entry of character 14") \
    MEMBER(chr15, "the entry of character 15") \
    MEMBER(chr16, "the entry of character 16") \
    MEMBER(chr17, "the entry of character 17") \
    MEMBER(chr18, "the entry of character 18") \
    MEMBER(chr19, "the entry of character 19") \
    MEMBER(chr20, "the entry of character 20") \
    MEMBER(chr21, "the entry of character 21") \
    MEMBER(chr22, "the entry of character 22") \
    MEMBER(chr23, "the entry of character 23") \
    MEMBER(chr24, "the entry of character 24") \
    MEMBER(chr25, "the entry of character 25") \
    MEMBER(chr26, "the entry of character 26") \
    MEMBER(chr27, "the entry of character 27") \
    MEMBER(chr28, "the entry of character 28") \
    MEMBER(chr29, "the entry of character 29") \
    MEMBER(chr30, "the entry of character 30") \
    MEMBER(chr31, "the entry of character 31") \
    MEMBER(chr32, "the entry of character 32") \
    MEMBER(chr33, "the entry of character 33") \
    MEMBER(chr34, "the entry of character 34") \
    MEMBER(chr35, "the entry of character 35") \
    MEMBER(chr36, "the entry of character 36") \
    MEMBER(chr37, "the entry of character 37") \
    MEMBER(chr38, "the entry of character 38") \
    MEMBER(chr39, "the entry of character 39")
PARAM_DEFINE_RECORD(CharaAbilityParam, &CleanNothing)

}  // namespace chara_ability_param

namespace skill_com_think_value_param {

#define PARAM_MEMBERS_SkillComThinkValueParam(MEMBER, ENUM, AS) \
    MEMBER(checkRate, "probability that the condition is tested") \
    MEMBER(variables, "condition variables")
PARAM_DEFINE_RECORD(SkillComThinkValueParam, &CleanNothing)

}  // namespace skill_com_think_value_param

namespace skill_com_think_level_param {

#define PARAM_MEMBERS_SkillComThinkLevelParam(MEMBER, ENUM, AS) \
    MEMBER(values, "condition values")
PARAM_DEFINE_RECORD(SkillComThinkLevelParam, &CleanNothing)

}  // namespace skill_com_think_level_param

namespace skill_com_think_param {

#define PARAM_ENUMS_SkillComThinkParam(TABLE) TABLE(CheckTimingUseSkill)
#define PARAM_MEMBERS_SkillComThinkParam(MEMBER, ENUM, AS) \
    ENUM(checkTiming, CheckTimingUseSkill, "when the computer checks whether to use the skill") \
    MEMBER(comLevelParam, "values per computer level") \
    MEMBER(noDependComLevelValue, "values independent of the computer level") \
    MEMBER(isNeedThinkRestart, "the computer must think again after using the skill")
PARAM_DEFINE_RECORD_WITH_ENUMS(SkillComThinkParam, &CleanNothing)

}  // namespace skill_com_think_param

namespace skill_param_one {

#define PARAM_ENUMS_SkillParamOne(TABLE) TABLE(SkillUsableStyle)
#define PARAM_MEMBERS_SkillParamOne(MEMBER, ENUM, AS) \
    ENUM(usableStyles, SkillUsableStyle, "styles that may use the skill") \
    MEMBER(waiteActiveFrame, "frames after use before pad input is accepted again") \
    MEMBER(comThinkParam, "computer think values") \
    MEMBER(disableLastOneDelte, "the one-move removal effect of a used skill is switched off")
PARAM_DEFINE_RECORD_WITH_ENUMS(SkillParamOne, &CleanNothing)

}  // namespace skill_param_one

}  // namespace

PARAM_TYPE_RECORD(BaseSkillData, base_skill_data)
PARAM_TYPE_RECORD(BaseSkillParam, base_skill_param)
PARAM_TYPE_RECORD(SpecialSkillData, special_skill_data)
PARAM_TYPE_RECORD(AutoSkillData, auto_skill_data)
PARAM_TYPE_RECORD(SkillTypeData, skill_type_data)
PARAM_TYPE_RECORD(CharaAbilityParam, chara_ability_param)
PARAM_TYPE_RECORD(SkillComThinkValueParam, skill_com_think_value_param)
PARAM_TYPE_RECORD(SkillComThinkLevelParam, skill_com_think_level_param)
PARAM_TYPE_RECORD(SkillComThinkParam, skill_com_think_param)
PARAM_TYPE_RECORD(SkillParamOne, skill_param_one)

}  // namespace app::rfl
