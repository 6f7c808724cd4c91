#include "src/game/param/ability_skill_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace base_skill_data {

using Record = BaseSkillData;

const ParamMemberAttributes kAttributes[] = {
    {"base effect"},
    {"effect amount 1"},
    {"effect amount 2"},
    {"MP cost"},
    {"cool-down time"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("enBaseSkillType", kEnumValues_enBaseSkillType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("element", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, element), kAttributes[0]),
    ParamValue("value1", RflType::kSint32, 0, offsetof(Record, value1), kAttributes[1]),
    ParamValue("value2", RflType::kSint32, 0, offsetof(Record, value2), kAttributes[2]),
    ParamValue("costMp", RflType::kSint32, 0, offsetof(Record, costMp), kAttributes[3]),
    ParamValue("coolTime", RflType::kFloat, 0, offsetof(Record, coolTime), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"BaseSkillData", "BaseSkillData",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace base_skill_data

namespace base_skill_param {

using Record = BaseSkillParam;

const ParamMemberAttributes kAttributes[] = {
    {"invalid entry, used for no skill"},
    {"the three levels of the base skill gum_c_line02"},
    {"the three levels of the base skill gum_c_line03"},
    {"the three levels of the base skill gum_c_line04"},
    {"the three levels of the base skill gum_c_ojama"},
    {"the three levels of the base skill gum_c_gumo01"},
    {"the three levels of the base skill gum_c_gumo02"},
    {"the three levels of the base skill gum_c_pair"},
    {"the three levels of the base skill gum_c_pair_separate"},
    {"the three levels of the base skill klo_d_line02"},
    {"the three levels of the base skill klo_d_line04"},
    {"the three levels of the base skill klo_d_line06"},
    {"the three levels of the base skill klo_d_line08"},
    {"the three levels of the base skill klo_klotan"},
    {"the three levels of the base skill klo_t_spine_single"},
    {"the three levels of the base skill klo_t_spine_double"},
    {"the three levels of the base skill klo_t_spine_triple"},
    {"the three levels of the base skill klo_c_ordar_6"},
    {"the three levels of the base skill klo_c_ordar_10"},
    {"the three levels of the base skill klo_c_ordar_14"},
    {"the three levels of the base skill klo_c_ordar_20"},
    {"the three levels of the base skill klo_c_mino"},
    {"the three levels of the base skill com_r_one"},
    {"the three levels of the base skill com_r_ojama"},
    {"the three levels of the base skill par_r_hp_1"},
    {"the three levels of the base skill par_r_hp_2"},
    {"the three levels of the base skill par_r_hp_3"},
    {"the three levels of the base skill par_u_atk"},
    {"the three levels of the base skill par_u_def"},
    {"the three levels of the base skill par_u_rec"},
    {"the three levels of the base skill par_d_vs_atk"},
    {"the three levels of the base skill par_d_vs_def"},
    {"the three levels of the base skill par_d_vs_rec"},
    {"the three levels of the base skill par_r_status"},
    {"the three levels of the base skill par_u_atk_u_def"},
    {"the three levels of the base skill par_u_def_u_rec"},
    {"the three levels of the base skill par_u_atk_d_vs_def"},
    {"the three levels of the base skill par_u_def_d_vs_atk"},
    {"the three levels of the base skill par_u_atk_u_def_u_rec"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("unknown", &BaseSkillData::kRflClass, 0, offsetof(Record, unknown), kAttributes[0]),
    ParamStruct("gum_c_line02", &BaseSkillData::kRflClass, 3,
                offsetof(Record, gum_c_line02), kAttributes[1]),
    ParamStruct("gum_c_line03", &BaseSkillData::kRflClass, 3,
                offsetof(Record, gum_c_line03), kAttributes[2]),
    ParamStruct("gum_c_line04", &BaseSkillData::kRflClass, 3,
                offsetof(Record, gum_c_line04), kAttributes[3]),
    ParamStruct("gum_c_ojama", &BaseSkillData::kRflClass, 3,
                offsetof(Record, gum_c_ojama), kAttributes[4]),
    ParamStruct("gum_c_gumo01", &BaseSkillData::kRflClass, 3,
                offsetof(Record, gum_c_gumo01), kAttributes[5]),
    ParamStruct("gum_c_gumo02", &BaseSkillData::kRflClass, 3,
                offsetof(Record, gum_c_gumo02), kAttributes[6]),
    ParamStruct("gum_c_pair", &BaseSkillData::kRflClass, 3,
                offsetof(Record, gum_c_pair), kAttributes[7]),
    ParamStruct("gum_c_pair_separate", &BaseSkillData::kRflClass, 3,
                offsetof(Record, gum_c_pair_separate), kAttributes[8]),
    ParamStruct("klo_d_line02", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_d_line02), kAttributes[9]),
    ParamStruct("klo_d_line04", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_d_line04), kAttributes[10]),
    ParamStruct("klo_d_line06", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_d_line06), kAttributes[11]),
    ParamStruct("klo_d_line08", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_d_line08), kAttributes[12]),
    ParamStruct("klo_klotan", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_klotan), kAttributes[13]),
    ParamStruct("klo_t_spine_single", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_t_spine_single), kAttributes[14]),
    ParamStruct("klo_t_spine_double", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_t_spine_double), kAttributes[15]),
    ParamStruct("klo_t_spine_triple", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_t_spine_triple), kAttributes[16]),
    ParamStruct("klo_c_ordar_6", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_c_ordar_6), kAttributes[17]),
    ParamStruct("klo_c_ordar_10", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_c_ordar_10), kAttributes[18]),
    ParamStruct("klo_c_ordar_14", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_c_ordar_14), kAttributes[19]),
    ParamStruct("klo_c_ordar_20", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_c_ordar_20), kAttributes[20]),
    ParamStruct("klo_c_mino", &BaseSkillData::kRflClass, 3,
                offsetof(Record, klo_c_mino), kAttributes[21]),
    ParamStruct("com_r_one", &BaseSkillData::kRflClass, 3,
                offsetof(Record, com_r_one), kAttributes[22]),
    ParamStruct("com_r_ojama", &BaseSkillData::kRflClass, 3,
                offsetof(Record, com_r_ojama), kAttributes[23]),
    ParamStruct("par_r_hp_1", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_r_hp_1), kAttributes[24]),
    ParamStruct("par_r_hp_2", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_r_hp_2), kAttributes[25]),
    ParamStruct("par_r_hp_3", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_r_hp_3), kAttributes[26]),
    ParamStruct("par_u_atk", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_u_atk), kAttributes[27]),
    ParamStruct("par_u_def", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_u_def), kAttributes[28]),
    ParamStruct("par_u_rec", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_u_rec), kAttributes[29]),
    ParamStruct("par_d_vs_atk", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_d_vs_atk), kAttributes[30]),
    ParamStruct("par_d_vs_def", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_d_vs_def), kAttributes[31]),
    ParamStruct("par_d_vs_rec", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_d_vs_rec), kAttributes[32]),
    ParamStruct("par_r_status", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_r_status), kAttributes[33]),
    ParamStruct("par_u_atk_u_def", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_u_atk_u_def), kAttributes[34]),
    ParamStruct("par_u_def_u_rec", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_u_def_u_rec), kAttributes[35]),
    ParamStruct("par_u_atk_d_vs_def", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_u_atk_d_vs_def), kAttributes[36]),
    ParamStruct("par_u_def_d_vs_atk", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_u_def_d_vs_atk), kAttributes[37]),
    ParamStruct("par_u_atk_u_def_u_rec", &BaseSkillData::kRflClass, 3,
                offsetof(Record, par_u_atk_u_def_u_rec), kAttributes[38]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"BaseSkillParam", "BaseSkillParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace base_skill_param

namespace special_skill_data {

using Record = SpecialSkillData;

const ParamMemberAttributes kAttributes[] = {
    {"skills per level", "SkillTypeCaption"},
    {"voice to play"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("enBaseSkillType", kEnumValues_enBaseSkillType),
    ParamEnum("GUMO_VOICE", kEnumValues_GUMO_VOICE),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("skill", &kEnums[0], RflType::kSint8, 3,
                   offsetof(Record, skill), kAttributes[0]),
    ParamEnumValue("voiceType", &kEnums[1], RflType::kSint8, 3,
                   offsetof(Record, voiceType), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"SpecialSkillData", "SpecialSkillData",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace special_skill_data

namespace auto_skill_data {

using Record = AutoSkillData;

const ParamMemberAttributes kAttributes[] = {
    {"automatic skill type"},
    {"raise of the automatic skill in percent, per level", "AutoSkillParamUpCaption"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("enAutoSkillType", kEnumValues_enAutoSkillType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("skill", &kEnums[0], RflType::kSint32, 0,
                   offsetof(Record, skill), kAttributes[0]),
    ParamValue("paramUpValue", RflType::kSint32, 3, offsetof(Record, paramUpValue), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AutoSkillData", "AutoSkillData",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace auto_skill_data

namespace skill_type_data {

using Record = SkillTypeData;

const ParamMemberAttributes kAttributes[] = {
    {"special skill"},
    {"automatic skill"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("spSkill", &SpecialSkillData::kRflClass, 0,
                offsetof(Record, spSkill), kAttributes[0]),
    ParamStruct("autoSkill", &AutoSkillData::kRflClass, 0,
                offsetof(Record, autoSkill), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"SkillTypeData", "SkillTypeData",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace skill_type_data

namespace chara_ability_param {

using Record = CharaAbilityParam;

const ParamMemberAttributes kAttributes[] = {
    {"invalid entry"},
    {"the entry of character 0"},
    {"the entry of character 1"},
    {"the entry of character 2"},
    {"the entry of character 3"},
    {"the entry of character 4"},
    {"the entry of character 5"},
    {"the entry of character 6"},
    {"the entry of character 7"},
    {"the entry of character 8"},
    {"the entry of character 9"},
    {"the entry of character 10"},
    {"the entry of character 11"},
    {"the entry of character 12"},
    {"the entry of character 13"},
    {"the entry of character 14"},
    {"the entry of character 15"},
    {"the entry of character 16"},
    {"the entry of character 17"},
    {"the entry of character 18"},
    {"the entry of character 19"},
    {"the entry of character 20"},
    {"the entry of character 21"},
    {"the entry of character 22"},
    {"the entry of character 23"},
    {"the entry of character 24"},
    {"the entry of character 25"},
    {"the entry of character 26"},
    {"the entry of character 27"},
    {"the entry of character 28"},
    {"the entry of character 29"},
    {"the entry of character 30"},
    {"the entry of character 31"},
    {"the entry of character 32"},
    {"the entry of character 33"},
    {"the entry of character 34"},
    {"the entry of character 35"},
    {"the entry of character 36"},
    {"the entry of character 37"},
    {"the entry of character 38"},
    {"the entry of character 39"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("unknown", &SkillTypeData::kRflClass, 0, offsetof(Record, unknown), kAttributes[0]),
    ParamStruct("chr00", &SkillTypeData::kRflClass, 0, offsetof(Record, chr00), kAttributes[1]),
    ParamStruct("chr01", &SkillTypeData::kRflClass, 0, offsetof(Record, chr01), kAttributes[2]),
    ParamStruct("chr02", &SkillTypeData::kRflClass, 0, offsetof(Record, chr02), kAttributes[3]),
    ParamStruct("chr03", &SkillTypeData::kRflClass, 0, offsetof(Record, chr03), kAttributes[4]),
    ParamStruct("chr04", &SkillTypeData::kRflClass, 0, offsetof(Record, chr04), kAttributes[5]),
    ParamStruct("chr05", &SkillTypeData::kRflClass, 0, offsetof(Record, chr05), kAttributes[6]),
    ParamStruct("chr06", &SkillTypeData::kRflClass, 0, offsetof(Record, chr06), kAttributes[7]),
    ParamStruct("chr07", &SkillTypeData::kRflClass, 0, offsetof(Record, chr07), kAttributes[8]),
    ParamStruct("chr08", &SkillTypeData::kRflClass, 0, offsetof(Record, chr08), kAttributes[9]),
    ParamStruct("chr09", &SkillTypeData::kRflClass, 0, offsetof(Record, chr09), kAttributes[10]),
    ParamStruct("chr10", &SkillTypeData::kRflClass, 0, offsetof(Record, chr10), kAttributes[11]),
    ParamStruct("chr11", &SkillTypeData::kRflClass, 0, offsetof(Record, chr11), kAttributes[12]),
    ParamStruct("chr12", &SkillTypeData::kRflClass, 0, offsetof(Record, chr12), kAttributes[13]),
    ParamStruct("chr13", &SkillTypeData::kRflClass, 0, offsetof(Record, chr13), kAttributes[14]),
    ParamStruct("chr14", &SkillTypeData::kRflClass, 0, offsetof(Record, chr14), kAttributes[15]),
    ParamStruct("chr15", &SkillTypeData::kRflClass, 0, offsetof(Record, chr15), kAttributes[16]),
    ParamStruct("chr16", &SkillTypeData::kRflClass, 0, offsetof(Record, chr16), kAttributes[17]),
    ParamStruct("chr17", &SkillTypeData::kRflClass, 0, offsetof(Record, chr17), kAttributes[18]),
    ParamStruct("chr18", &SkillTypeData::kRflClass, 0, offsetof(Record, chr18), kAttributes[19]),
    ParamStruct("chr19", &SkillTypeData::kRflClass, 0, offsetof(Record, chr19), kAttributes[20]),
    ParamStruct("chr20", &SkillTypeData::kRflClass, 0, offsetof(Record, chr20), kAttributes[21]),
    ParamStruct("chr21", &SkillTypeData::kRflClass, 0, offsetof(Record, chr21), kAttributes[22]),
    ParamStruct("chr22", &SkillTypeData::kRflClass, 0, offsetof(Record, chr22), kAttributes[23]),
    ParamStruct("chr23", &SkillTypeData::kRflClass, 0, offsetof(Record, chr23), kAttributes[24]),
    ParamStruct("chr24", &SkillTypeData::kRflClass, 0, offsetof(Record, chr24), kAttributes[25]),
    ParamStruct("chr25", &SkillTypeData::kRflClass, 0, offsetof(Record, chr25), kAttributes[26]),
    ParamStruct("chr26", &SkillTypeData::kRflClass, 0, offsetof(Record, chr26), kAttributes[27]),
    ParamStruct("chr27", &SkillTypeData::kRflClass, 0, offsetof(Record, chr27), kAttributes[28]),
    ParamStruct("chr28", &SkillTypeData::kRflClass, 0, offsetof(Record, chr28), kAttributes[29]),
    ParamStruct("chr29", &SkillTypeData::kRflClass, 0, offsetof(Record, chr29), kAttributes[30]),
    ParamStruct("chr30", &SkillTypeData::kRflClass, 0, offsetof(Record, chr30), kAttributes[31]),
    ParamStruct("chr31", &SkillTypeData::kRflClass, 0, offsetof(Record, chr31), kAttributes[32]),
    ParamStruct("chr32", &SkillTypeData::kRflClass, 0, offsetof(Record, chr32), kAttributes[33]),
    ParamStruct("chr33", &SkillTypeData::kRflClass, 0, offsetof(Record, chr33), kAttributes[34]),
    ParamStruct("chr34", &SkillTypeData::kRflClass, 0, offsetof(Record, chr34), kAttributes[35]),
    ParamStruct("chr35", &SkillTypeData::kRflClass, 0, offsetof(Record, chr35), kAttributes[36]),
    ParamStruct("chr36", &SkillTypeData::kRflClass, 0, offsetof(Record, chr36), kAttributes[37]),
    ParamStruct("chr37", &SkillTypeData::kRflClass, 0, offsetof(Record, chr37), kAttributes[38]),
    ParamStruct("chr38", &SkillTypeData::kRflClass, 0, offsetof(Record, chr38), kAttributes[39]),
    ParamStruct("chr39", &SkillTypeData::kRflClass, 0, offsetof(Record, chr39), kAttributes[40]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"CharaAbilityParam", "CharaAbilityParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace chara_ability_param

namespace skill_com_think_value_param {

using Record = SkillComThinkValueParam;

const ParamMemberAttributes kAttributes[] = {
    {"probability that the condition is tested"},
    {"condition variables"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("checkRate", RflType::kFloat, 0, offsetof(Record, checkRate), kAttributes[0]),
    ParamValue("variables", RflType::kSint32, 2, offsetof(Record, variables), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"SkillComThinkValueParam", "SkillComThinkValueParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace skill_com_think_value_param

namespace skill_com_think_level_param {

using Record = SkillComThinkLevelParam;

const ParamMemberAttributes kAttributes[] = {
    {"condition values"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("values", &SkillComThinkValueParam::kRflClass, 6,
                offsetof(Record, values), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"SkillComThinkLevelParam", "SkillComThinkLevelParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace skill_com_think_level_param

namespace skill_com_think_param {

using Record = SkillComThinkParam;

const ParamMemberAttributes kAttributes[] = {
    {"when the computer checks whether to use the skill"},
    {"values per computer level"},
    {"values independent of the computer level"},
    {"the computer must think again after using the skill"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("CheckTimingUseSkill", kEnumValues_CheckTimingUseSkill),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("checkTiming", &kEnums[0], RflType::kSint32, 0,
                   offsetof(Record, checkTiming), kAttributes[0]),
    ParamStruct("comLevelParam", &SkillComThinkLevelParam::kRflClass, 10,
                offsetof(Record, comLevelParam), kAttributes[1]),
    ParamValue("noDependComLevelValue", RflType::kSint32, 8,
               offsetof(Record, noDependComLevelValue), kAttributes[2]),
    ParamValue("isNeedThinkRestart", RflType::kBool, 0,
               offsetof(Record, isNeedThinkRestart), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"SkillComThinkParam", "SkillComThinkParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace skill_com_think_param

namespace skill_param_one {

using Record = SkillParamOne;

const ParamMemberAttributes kAttributes[] = {
    {"styles that may use the skill"},
    {"frames after use before pad input is accepted again"},
    {"computer think values"},
    {"the one-move removal effect of a used skill is switched off"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("SkillUsableStyle", kEnumValues_SkillUsableStyle),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("usableStyles", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, usableStyles), kAttributes[0]),
    ParamValue("waiteActiveFrame", RflType::kUint32, 0,
               offsetof(Record, waiteActiveFrame), kAttributes[1]),
    ParamStruct("comThinkParam", &SkillComThinkParam::kRflClass, 0,
                offsetof(Record, comThinkParam), kAttributes[2]),
    ParamValue("disableLastOneDelte", RflType::kBool, 0,
               offsetof(Record, disableLastOneDelte), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"SkillParamOne", "SkillParamOne",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace skill_param_one

}  // namespace

constinit const rk::fnd::RflTypeRecord BaseSkillData::kRflClass{
    "BaseSkillData", nullptr, sizeof(BaseSkillData), base_skill_data::kEnums, 1,
    base_skill_data::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord BaseSkillParam::kRflClass{
    "BaseSkillParam", nullptr, sizeof(BaseSkillParam), nullptr, 0,
    base_skill_param::kMembers, 39, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord SpecialSkillData::kRflClass{
    "SpecialSkillData", nullptr, sizeof(SpecialSkillData), special_skill_data::kEnums, 2,
    special_skill_data::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AutoSkillData::kRflClass{
    "AutoSkillData", nullptr, sizeof(AutoSkillData), auto_skill_data::kEnums, 1,
    auto_skill_data::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord SkillTypeData::kRflClass{
    "SkillTypeData", nullptr, sizeof(SkillTypeData), nullptr, 0,
    skill_type_data::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord CharaAbilityParam::kRflClass{
    "CharaAbilityParam", nullptr, sizeof(CharaAbilityParam), nullptr, 0,
    chara_ability_param::kMembers, 41, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord SkillComThinkValueParam::kRflClass{
    "SkillComThinkValueParam", nullptr, sizeof(SkillComThinkValueParam), nullptr, 0,
    skill_com_think_value_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord SkillComThinkLevelParam::kRflClass{
    "SkillComThinkLevelParam", nullptr, sizeof(SkillComThinkLevelParam), nullptr, 0,
    skill_com_think_level_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord SkillComThinkParam::kRflClass{
    "SkillComThinkParam", nullptr, sizeof(SkillComThinkParam), skill_com_think_param::kEnums, 1,
    skill_com_think_param::kMembers, 4, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord SkillParamOne::kRflClass{
    "SkillParamOne", nullptr, sizeof(SkillParamOne), skill_param_one::kEnums, 1,
    skill_param_one::kMembers, 4, nullptr, nullptr};

}  // namespace app::rfl
