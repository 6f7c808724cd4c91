#include "src/game/param/ability_battle_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace status_max_min_param {

using Record = StatusMaxMinParam;

const ParamMemberAttributes kAttributes[] = {
    {"lowest value"},
    {"highest value"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("minValue", RflType::kSint32, 0, offsetof(Record, minValue), kAttributes[0]),
    ParamValue("maxValue", RflType::kSint32, 0, offsetof(Record, maxValue), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"StatusMaxMinParam", "StatusMaxMinParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace status_max_min_param

namespace chara_personal_status_param {

using Record = CharaPersonalStatusParam;

const ParamMemberAttributes kAttributes[] = {
    {"HP range"},
    {"MP range"},
    {"attack range"},
    {"defence range"},
    {"recovery range"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("hp", &StatusMaxMinParam::kRflClass, 0, offsetof(Record, hp), kAttributes[0]),
    ParamStruct("mp", &StatusMaxMinParam::kRflClass, 0, offsetof(Record, mp), kAttributes[1]),
    ParamStruct("atk", &StatusMaxMinParam::kRflClass, 0, offsetof(Record, atk), kAttributes[2]),
    ParamStruct("def", &StatusMaxMinParam::kRflClass, 0, offsetof(Record, def), kAttributes[3]),
    ParamStruct("rec", &StatusMaxMinParam::kRflClass, 0, offsetof(Record, rec), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"CharaPersonalStatusParam", "CharaPersonalStatusParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace chara_personal_status_param

namespace chara_common_status_param {

using Record = CharaCommonStatusParam;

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
    ParamStruct("unknown", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, unknown), kAttributes[0]),
    ParamStruct("chr00", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr00), kAttributes[1]),
    ParamStruct("chr01", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr01), kAttributes[2]),
    ParamStruct("chr02", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr02), kAttributes[3]),
    ParamStruct("chr03", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr03), kAttributes[4]),
    ParamStruct("chr04", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr04), kAttributes[5]),
    ParamStruct("chr05", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr05), kAttributes[6]),
    ParamStruct("chr06", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr06), kAttributes[7]),
    ParamStruct("chr07", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr07), kAttributes[8]),
    ParamStruct("chr08", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr08), kAttributes[9]),
    ParamStruct("chr09", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr09), kAttributes[10]),
    ParamStruct("chr10", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr10), kAttributes[11]),
    ParamStruct("chr11", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr11), kAttributes[12]),
    ParamStruct("chr12", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr12), kAttributes[13]),
    ParamStruct("chr13", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr13), kAttributes[14]),
    ParamStruct("chr14", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr14), kAttributes[15]),
    ParamStruct("chr15", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr15), kAttributes[16]),
    ParamStruct("chr16", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr16), kAttributes[17]),
    ParamStruct("chr17", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr17), kAttributes[18]),
    ParamStruct("chr18", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr18), kAttributes[19]),
    ParamStruct("chr19", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr19), kAttributes[20]),
    ParamStruct("chr20", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr20), kAttributes[21]),
    ParamStruct("chr21", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr21), kAttributes[22]),
    ParamStruct("chr22", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr22), kAttributes[23]),
    ParamStruct("chr23", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr23), kAttributes[24]),
    ParamStruct("chr24", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr24), kAttributes[25]),
    ParamStruct("chr25", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr25), kAttributes[26]),
    ParamStruct("chr26", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr26), kAttributes[27]),
    ParamStruct("chr27", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr27), kAttributes[28]),
    ParamStruct("chr28", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr28), kAttributes[29]),
    ParamStruct("chr29", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr29), kAttributes[30]),
    ParamStruct("chr30", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr30), kAttributes[31]),
    ParamStruct("chr31", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr31), kAttributes[32]),
    ParamStruct("chr32", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr32), kAttributes[33]),
    ParamStruct("chr33", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr33), kAttributes[34]),
    ParamStruct("chr34", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr34), kAttributes[35]),
    ParamStruct("chr35", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr35), kAttributes[36]),
    ParamStruct("chr36", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr36), kAttributes[37]),
    ParamStruct("chr37", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr37), kAttributes[38]),
    ParamStruct("chr38", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr38), kAttributes[39]),
    ParamStruct("chr39", &CharaPersonalStatusParam::kRflClass, 0,
                offsetof(Record, chr39), kAttributes[40]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"CharaCommonStatusParam", "CharaCommonStatusParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace chara_common_status_param

namespace level_up_param {

using Record = LevelUpParam;

const ParamMemberAttributes kAttributes[] = {
    {"experience points per level", "LevelUpTable"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("experiencePoint", RflType::kUint32, 100,
               offsetof(Record, experiencePoint), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"LevelUpParam", "LevelUpParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace level_up_param

namespace handi_param {

using Record = HandiParam;

const ParamMemberAttributes kAttributes[] = {
    {"HP reduction rate on a defeat"},
    {"factor on the MP recovery speed"},
    {"seconds during which skills may not be used"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("deathPenaltyHpReductionRate", RflType::kFloat, 0,
               offsetof(Record, deathPenaltyHpReductionRate), kAttributes[0]),
    ParamValue("autoHealMpSpeedRate", RflType::kFloat, 0,
               offsetof(Record, autoHealMpSpeedRate), kAttributes[1]),
    ParamValue("prohibitedUseSkillSec", RflType::kFloat, 0,
               offsetof(Record, prohibitedUseSkillSec), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"HandiParam", "HandiParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace handi_param

namespace all_clear_bonus_param {

using Record = AllClearBonusParam;

const ParamMemberAttributes kAttributes[] = {
    {"garbage count"},
    {"score"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("ojamaCount", RflType::kSint32, 0, offsetof(Record, ojamaCount), kAttributes[0]),
    ParamValue("score", RflType::kSint32, 0, offsetof(Record, score), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AllClearBonusParam", "AllClearBonusParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace all_clear_bonus_param

namespace erase_count_bonus_param {

using Record = EraseCountBonusParam;

const ParamMemberAttributes kAttributes[] = {
    {"simultaneous-erase count from which the bonus applies"},
    {"garbage count"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("borderEraseCount", RflType::kSint32, 0,
               offsetof(Record, borderEraseCount), kAttributes[0]),
    ParamValue("ojamaCount", RflType::kSint32, 0, offsetof(Record, ojamaCount), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"EraseCountBonusParam", "EraseCountBonusParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace erase_count_bonus_param

namespace klotan_attack_line_param {

using Record = KlotanAttackLineParam;

const ParamMemberAttributes kAttributes[] = {
    {"T-spin single"},
    {"T-spin double"},
    {"T-spin triple"},
    {"four-line clear"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("tSpinSingle", RflType::kSint8, 0, offsetof(Record, tSpinSingle), kAttributes[0]),
    ParamValue("tSpinDouble", RflType::kSint8, 0, offsetof(Record, tSpinDouble), kAttributes[1]),
    ParamValue("tSpinTriple", RflType::kSint8, 0, offsetof(Record, tSpinTriple), kAttributes[2]),
    ParamValue("klotan", RflType::kSint8, 0, offsetof(Record, klotan), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"KlotanAttackLineParam", "KlotanAttackLineParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace klotan_attack_line_param

namespace margin_time_ojama_rate_param {

using Record = MarginTimeOjamaRateParam;

const ParamMemberAttributes kAttributes[] = {
    {"garbage rate per margin-time step", "MarginOjamaRateCaption"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("ojamaRates", RflType::kUint16, 27, offsetof(Record, ojamaRates), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"MarginTimeOjamaRateParam", "MarginTimeOjamaRateParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace margin_time_ojama_rate_param

namespace margin_time_damage_rate_param {

using Record = MarginTimeDamageRateParam;

const ParamMemberAttributes kAttributes[] = {
    {"damage correction per margin-time step", "MarginDamageRateCaption"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("damageRates", RflType::kFloat, 20, offsetof(Record, damageRates), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"MarginTimeDamageRateParam", "MarginTimeDamageRateParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace margin_time_damage_rate_param

namespace margin_time_param {

using Record = MarginTimeParam;

const ParamMemberAttributes kAttributes[] = {
    {"garbage rates, blob game"},
    {"garbage rates, four-block game"},
    {"damage correction for attacks from a blob player"},
    {"damage correction for attacks from a four-block player"},
    {"copy of the blob garbage rates of data version 1.3.0"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("ojamaRateGumo", &MarginTimeOjamaRateParam::kRflClass, 0,
                offsetof(Record, ojamaRateGumo), kAttributes[0]),
    ParamStruct("ojamaRateKlo", &MarginTimeOjamaRateParam::kRflClass, 0,
                offsetof(Record, ojamaRateKlo), kAttributes[1]),
    ParamStruct("damageRateFromGumo", &MarginTimeDamageRateParam::kRflClass, 0,
                offsetof(Record, damageRateFromGumo), kAttributes[2]),
    ParamStruct("damageRateFromKlotan", &MarginTimeDamageRateParam::kRflClass, 0,
                offsetof(Record, damageRateFromKlotan), kAttributes[3]),
    ParamStruct("ojamaRateGumo_1_3_0", &MarginTimeOjamaRateParam::kRflClass, 0,
                offsetof(Record, ojamaRateGumo_1_3_0), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"MarginTimeParam", "MarginTimeParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace margin_time_param

namespace death_penalty_hp_correction_param {

using Record = DeathPenaltyHpCorrectionParam;

const ParamMemberAttributes kAttributes[] = {
    {"added damage correction rates"},
    {"largest damage rate"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("table", RflType::kFloat, 10, offsetof(Record, table), kAttributes[0]),
    ParamValue("maxRate", RflType::kFloat, 0, offsetof(Record, maxRate), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"DeathPenaltyHpCorrectionParam", "DeathPenaltyHpCorrectionParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace death_penalty_hp_correction_param

namespace battle_base_param {

using Record = BattleBaseParam;

const ParamMemberAttributes kAttributes[] = {
    {"HP recovery interval, seconds"},
    {"HP recovery adjustment value 1"},
    {"HP recovery adjustment value 2"},
    {"automatic MP recovery amount"},
    {"MP recovery adjustment value 1"},
    {"MP recovery adjustment value 2"},
    {"damage correction for attacks from a blob player"},
    {"damage correction for attacks from a four-block player"},
    {"settings per handicap", "HandiLevelCaption"},
    {"all-clear bonus table"},
    {"simultaneous-erase bonus table"},
    {"attack values from a four-block player to a blob player"},
    {"margin-time damage correction"},
    {"upper limit of the number of lines that count for the line-ordering condition"},
    {"HP loss correction on a defeat"},
    {"copy of the HP loss correction of data version 1.3.0"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("autoHealIntervalTime", RflType::kFloat, 0,
               offsetof(Record, autoHealIntervalTime), kAttributes[0]),
    ParamValue("autoHealHpValue01", RflType::kFloat, 0,
               offsetof(Record, autoHealHpValue01), kAttributes[1]),
    ParamValue("autoHealHpValue02", RflType::kFloat, 0,
               offsetof(Record, autoHealHpValue02), kAttributes[2]),
    ParamValue("autoHealMpValue", RflType::kSint32, 0,
               offsetof(Record, autoHealMpValue), kAttributes[3]),
    ParamValue("autoHealMpValue01", RflType::kFloat, 0,
               offsetof(Record, autoHealMpValue01), kAttributes[4]),
    ParamValue("autoHealMpValue02", RflType::kFloat, 0,
               offsetof(Record, autoHealMpValue02), kAttributes[5]),
    ParamValue("damageAdjustRateFromGumo", RflType::kFloat, 0,
               offsetof(Record, damageAdjustRateFromGumo), kAttributes[6]),
    ParamValue("damageAdjustRateFromKlotan", RflType::kFloat, 0,
               offsetof(Record, damageAdjustRateFromKlotan), kAttributes[7]),
    ParamStruct("handiParams", &HandiParam::kRflClass, 5,
                offsetof(Record, handiParams), kAttributes[8]),
    ParamStructArray("allClearBonusTable", &AllClearBonusParam::kRflClass,
                     offsetof(Record, allClearBonusTable), kAttributes[9]),
    ParamStructArray("eraseCountBonusTable", &EraseCountBonusParam::kRflClass,
                     offsetof(Record, eraseCountBonusTable), kAttributes[10]),
    ParamStruct("klotanAttackLineParam", &KlotanAttackLineParam::kRflClass, 0,
                offsetof(Record, klotanAttackLineParam), kAttributes[11]),
    ParamStruct("marginTimeParam", &MarginTimeParam::kRflClass, 0,
                offsetof(Record, marginTimeParam), kAttributes[12]),
    ParamValue("orderLineComThinkMax", RflType::kSint32, 0,
               offsetof(Record, orderLineComThinkMax), kAttributes[13]),
    ParamStruct("deathPenaltyHpCorrectionTable", &DeathPenaltyHpCorrectionParam::kRflClass, 0,
                offsetof(Record, deathPenaltyHpCorrectionTable), kAttributes[14]),
    ParamStruct("deathPenaltyHpCorrectionTable_1_3_0", &DeathPenaltyHpCorrectionParam::kRflClass, 0,
                offsetof(Record, deathPenaltyHpCorrectionTable_1_3_0), kAttributes[15]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"BattleBaseParam", "BattleBaseParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace battle_base_param

}  // namespace

constinit const rk::fnd::RflTypeRecord StatusMaxMinParam::kRflClass{
    "StatusMaxMinParam", nullptr, sizeof(StatusMaxMinParam), nullptr, 0,
    status_max_min_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord CharaPersonalStatusParam::kRflClass{
    "CharaPersonalStatusParam", nullptr, sizeof(CharaPersonalStatusParam), nullptr, 0,
    chara_personal_status_param::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord CharaCommonStatusParam::kRflClass{
    "CharaCommonStatusParam", nullptr, sizeof(CharaCommonStatusParam), nullptr, 0,
    chara_common_status_param::kMembers, 41, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord LevelUpParam::kRflClass{
    "LevelUpParam", nullptr, sizeof(LevelUpParam), nullptr, 0,
    level_up_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord HandiParam::kRflClass{
    "HandiParam", nullptr, sizeof(HandiParam), nullptr, 0,
    handi_param::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AllClearBonusParam::kRflClass{
    "AllClearBonusParam", nullptr, sizeof(AllClearBonusParam), nullptr, 0,
    all_clear_bonus_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord EraseCountBonusParam::kRflClass{
    "EraseCountBonusParam", nullptr, sizeof(EraseCountBonusParam), nullptr, 0,
    erase_count_bonus_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord KlotanAttackLineParam::kRflClass{
    "KlotanAttackLineParam", nullptr, sizeof(KlotanAttackLineParam), nullptr, 0,
    klotan_attack_line_param::kMembers, 4, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord MarginTimeOjamaRateParam::kRflClass{
    "MarginTimeOjamaRateParam", nullptr, sizeof(MarginTimeOjamaRateParam), nullptr, 0,
    margin_time_ojama_rate_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord MarginTimeDamageRateParam::kRflClass{
    "MarginTimeDamageRateParam", nullptr, sizeof(MarginTimeDamageRateParam), nullptr, 0,
    margin_time_damage_rate_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord MarginTimeParam::kRflClass{
    "MarginTimeParam", nullptr, sizeof(MarginTimeParam), nullptr, 0,
    margin_time_param::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord DeathPenaltyHpCorrectionParam::kRflClass{
    "DeathPenaltyHpCorrectionParam", nullptr, sizeof(DeathPenaltyHpCorrectionParam), nullptr, 0,
    death_penalty_hp_correction_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord BattleBaseParam::kRflClass{
    "BattleBaseParam", nullptr, sizeof(BattleBaseParam), nullptr, 0,
    battle_base_param::kMembers, 16, nullptr, nullptr};

}  // namespace app::rfl
