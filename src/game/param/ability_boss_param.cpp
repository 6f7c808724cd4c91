#include "src/game/param/ability_boss_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace condition_value_range {

using Record = ConditionValueRange;

const ParamMemberAttributes kAttributes[] = {
    {"lower limit"},
    {"upper limit"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("min", RflType::kUint32, 0, offsetof(Record, min), kAttributes[0]),
    ParamValue("max", RflType::kUint32, 0, offsetof(Record, max), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ConditionValueRange", "ConditionValueRange",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace condition_value_range

namespace chance_time_data {

using Record = ChanceTimeData;

const ParamMemberAttributes kAttributes[] = {
    {"start condition of chance time"},
    {"always use the limits of the medium difficulty"},
    {"upper and lower limits of the start test value, per difficulty", "DifficultyCaption"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("ConditionType", kEnumValues_ConditionType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("condition", &kEnums[0], RflType::kUint8, 0,
                   offsetof(Record, condition), kAttributes[0]),
    ParamValue("isAlwaysNormalRange", RflType::kBool, 0,
               offsetof(Record, isAlwaysNormalRange), kAttributes[1]),
    ParamStruct("ranges", &ConditionValueRange::kRflClass, 4,
                offsetof(Record, ranges), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ChanceTimeData", "ChanceTimeData",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace chance_time_data

namespace chance_time_data_param {

using Record = ChanceTimeDataParam;

const ParamMemberAttributes kAttributes[] = {
    {"invalid entry"},
    {"total damage dealt to the boss"},
    {"damage above a limit dealt at once"},
    {"surviving for a given time"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("unknown", &ChanceTimeData::kRflClass, 0,
                offsetof(Record, unknown), kAttributes[0]),
    ParamStruct("totalDamage1", &ChanceTimeData::kRflClass, 0,
                offsetof(Record, totalDamage1), kAttributes[1]),
    ParamStruct("oneBigDamag1", &ChanceTimeData::kRflClass, 0,
                offsetof(Record, oneBigDamag1), kAttributes[2]),
    ParamStruct("survival1", &ChanceTimeData::kRflClass, 0,
                offsetof(Record, survival1), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ChanceTimeDataParam", "ChanceTimeDataParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace chance_time_data_param

namespace chance_time_duration {

using Record = ChanceTimeDuration;

const ParamMemberAttributes kAttributes[] = {
    {"one player"},
    {"two players"},
    {"three players"},
    {"four players"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("durationOnePlayer", RflType::kFloat, 0,
               offsetof(Record, durationOnePlayer), kAttributes[0]),
    ParamValue("durationTwoPlayer", RflType::kFloat, 0,
               offsetof(Record, durationTwoPlayer), kAttributes[1]),
    ParamValue("durationThreePlayer", RflType::kFloat, 0,
               offsetof(Record, durationThreePlayer), kAttributes[2]),
    ParamValue("durationFourPlayer", RflType::kFloat, 0,
               offsetof(Record, durationFourPlayer), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ChanceTimeDuration", "ChanceTimeDuration",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace chance_time_duration

namespace chance_time_param {

using Record = ChanceTimeParam;

const ParamMemberAttributes kAttributes[] = {
    {"chance time entries"},
    {"smallest falling chain seed"},
    {"largest falling chain seed"},
    {"time limit by number of players"},
    {"cool-down time"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("data", &ChanceTimeDataParam::kRflClass, 0, offsetof(Record, data), kAttributes[0]),
    ParamValue("minChainSeed", RflType::kUint8, 0, offsetof(Record, minChainSeed), kAttributes[1]),
    ParamValue("maxChainSeed", RflType::kUint8, 0, offsetof(Record, maxChainSeed), kAttributes[2]),
    ParamStruct("duration", &ChanceTimeDuration::kRflClass, 0,
                offsetof(Record, duration), kAttributes[3]),
    ParamValue("coolTime", RflType::kFloat, 0, offsetof(Record, coolTime), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ChanceTimeParam", "ChanceTimeParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace chance_time_param

namespace attack_data {

using Record = AttackData;

const ParamMemberAttributes kAttributes[] = {
    {"probability of choosing this attack"},
    {"power against a blob player (garbage blobs)"},
    {"power against a four-block player (garbage lines)"},
    {"time to activate"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("rate", RflType::kFloat, 0, offsetof(Record, rate), kAttributes[0]),
    ParamValue("powerToGumo", RflType::kUint32, 0, offsetof(Record, powerToGumo), kAttributes[1]),
    ParamValue("powerToKlot", RflType::kUint32, 0, offsetof(Record, powerToKlot), kAttributes[2]),
    ParamValue("activateTime", RflType::kFloat, 0, offsetof(Record, activateTime), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AttackData", "AttackData",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace attack_data

namespace boss_unique_skill_data_one {

using Record = BossUniqueSkillDataOne;

const ParamMemberAttributes kAttributes[] = {
    {"probability of using the skill"},
    {"voice to play"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("GUMO_VOICE", kEnumValues_GUMO_VOICE),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("useRate", RflType::kFloat, 0, offsetof(Record, useRate), kAttributes[0]),
    ParamEnumValue("voiceType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, voiceType), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"BossUniqueSkillDataOne", "BossUniqueSkillDataOne",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace boss_unique_skill_data_one

namespace boss_base_skill_data_one {

using Record = BossBaseSkillDataOne;

const ParamMemberAttributes kAttributes[] = {
    {"skill type"},
    {"skill level"},
    {"voice to play"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("enBaseSkillType", kEnumValues_enBaseSkillType),
    ParamEnum("GUMO_VOICE", kEnumValues_GUMO_VOICE),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("skillType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, skillType), kAttributes[0]),
    ParamValue("level", RflType::kSint32, 0, offsetof(Record, level), kAttributes[1]),
    ParamEnumValue("voiceType", &kEnums[1], RflType::kSint8, 0,
                   offsetof(Record, voiceType), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"BossBaseSkillDataOne", "BossBaseSkillDataOne",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace boss_base_skill_data_one

namespace skill_data {

using Record = SkillData;

const ParamMemberAttributes kAttributes[] = {
    {"condition for using a skill"},
    {"comparison value of the condition"},
    {"time to activate"},
    {"boss skills", "BossSkillNameCaption"},
    {"base skills"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("conditionType", kEnumValues_conditionType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("activateCondition", &kEnums[0], RflType::kUint8, 0,
                   offsetof(Record, activateCondition), kAttributes[0]),
    ParamValue("value", RflType::kUint32, 0, offsetof(Record, value), kAttributes[1]),
    ParamValue("activateTime", RflType::kFloat, 0, offsetof(Record, activateTime), kAttributes[2]),
    ParamStruct("bossSkills", &BossUniqueSkillDataOne::kRflClass, 4,
                offsetof(Record, bossSkills), kAttributes[3]),
    ParamStruct("baseSkills", &BossBaseSkillDataOne::kRflClass, 3,
                offsetof(Record, baseSkills), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"SkillData", "SkillData",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace skill_data

namespace boss_data {

using Record = BossData;

const ParamMemberAttributes kAttributes[] = {
    {"character id"},
    {"voice-change flag"},
    {"puzzle style"},
    {"difficulty"},
    {"computer level"},
    {"HP"},
    {"MP"},
    {"attack"},
    {"defence"},
    {"recovery"},
    {"small attacks"},
    {"big attacks"},
    {"skills"},
    {"time to decide on an action"},
    {"stun time after taking damage"},
    {"result id"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("CharacterID", kEnumValues_CharacterID),
    ParamEnum("TeamSkillStyle", kEnumValues_TeamSkillStyle),
    ParamEnum("BossDifficulty", kEnumValues_BossDifficulty),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("charaId", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, charaId), kAttributes[0]),
    ParamValue("voiceChanged", RflType::kBool, 0, offsetof(Record, voiceChanged), kAttributes[1]),
    ParamEnumValue("style", &kEnums[1], RflType::kSint8, 0,
                   offsetof(Record, style), kAttributes[2]),
    ParamEnumValue("difficulty", &kEnums[2], RflType::kUint8, 0,
                   offsetof(Record, difficulty), kAttributes[3]),
    ParamValue("comLevel", RflType::kUint16, 0, offsetof(Record, comLevel), kAttributes[4]),
    ParamValue("hp", RflType::kSint32, 0, offsetof(Record, hp), kAttributes[5]),
    ParamValue("mp", RflType::kSint32, 0, offsetof(Record, mp), kAttributes[6]),
    ParamValue("atk", RflType::kSint32, 0, offsetof(Record, atk), kAttributes[7]),
    ParamValue("def", RflType::kSint32, 0, offsetof(Record, def), kAttributes[8]),
    ParamValue("rec", RflType::kSint32, 0, offsetof(Record, rec), kAttributes[9]),
    ParamStruct("weakAttack", &AttackData::kRflClass, 0,
                offsetof(Record, weakAttack), kAttributes[10]),
    ParamStruct("strongAttack", &AttackData::kRflClass, 0,
                offsetof(Record, strongAttack), kAttributes[11]),
    ParamStruct("skill", &SkillData::kRflClass, 0, offsetof(Record, skill), kAttributes[12]),
    ParamValue("actionDecideTime", RflType::kFloat, 0,
               offsetof(Record, actionDecideTime), kAttributes[13]),
    ParamValue("damageTime", RflType::kFloat, 0, offsetof(Record, damageTime), kAttributes[14]),
    ParamValue("resultParamId", RflType::kSint32, 0,
               offsetof(Record, resultParamId), kAttributes[15]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"BossData", "BossData",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace boss_data

namespace boss_param {

using Record = BossParam;

const ParamMemberAttributes kAttributes[] = {
    {"boss for tests"},
    {"bosses"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("bossTest", &BossData::kRflClass, 0, offsetof(Record, bossTest), kAttributes[0]),
    ParamStruct("bossData", &BossData::kRflClass, 72, offsetof(Record, bossData), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"BossParam", "BossParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace boss_param

namespace boss_battle_base_param {

using Record = BossBattleBaseParam;

const ParamMemberAttributes kAttributes[] = {
    {"fall level when a skill speeds the boss up, per style", "StyleNameCaption"},
    {"revival times in seconds, per revival count", "CountCaption"},
    {"HP rate after a revival"},
    {"MP rate after a revival"},
    {"voice played on a revival"},
    {"reduction of an HP-recovery skill on the other players"},
    {"factor on the players' automatic HP recovery"},
    {"factor on the players' automatic MP recovery"},
    {"seconds before the experience and item screen moves on by itself"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("GUMO_VOICE", kEnumValues_GUMO_VOICE),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("skillSpeedUpLevel", RflType::kUint8, 2,
               offsetof(Record, skillSpeedUpLevel), kAttributes[0]),
    ParamValue("revivalTimers", RflType::kFloat, 5,
               offsetof(Record, revivalTimers), kAttributes[1]),
    ParamValue("revivalHpRate", RflType::kFloat, 0,
               offsetof(Record, revivalHpRate), kAttributes[2]),
    ParamValue("revivalMpRate", RflType::kFloat, 0,
               offsetof(Record, revivalMpRate), kAttributes[3]),
    ParamEnumValue("revivalVoiceType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, revivalVoiceType), kAttributes[4]),
    ParamValue("skillHealOtherPlayerReductionRate", RflType::kFloat, 0,
               offsetof(Record, skillHealOtherPlayerReductionRate), kAttributes[5]),
    ParamValue("playerHpHealCoefficient", RflType::kFloat, 0,
               offsetof(Record, playerHpHealCoefficient), kAttributes[6]),
    ParamValue("playerMpHealCoefficient", RflType::kFloat, 0,
               offsetof(Record, playerMpHealCoefficient), kAttributes[7]),
    ParamValue("waitSecForWinDialogue", RflType::kFloat, 0,
               offsetof(Record, waitSecForWinDialogue), kAttributes[8]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"BossBattleBaseParam", "BossBattleBaseParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace boss_battle_base_param

namespace boss_consecutive_battle_param_one {

using Record = BossConsecutiveBattleParamOne;

const ParamMemberAttributes kAttributes[] = {
    {"result id of the boss of each battle in the series"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("resultParamId", RflType::kSint32, 15,
               offsetof(Record, resultParamId), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"BossConsecutiveBattleParamOne", "BossConsecutiveBattleParamOne",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace boss_consecutive_battle_param_one

namespace boss_difficulty_param {

using Record = BossDifficultyParam;

const ParamMemberAttributes kAttributes[] = {
    {"required level"},
    {"number of battles in the series"},
    {"computer level per style", "StyleNameCaption"},
    {"HP loss correction when a player is choked"},
    {"battles of the series", "ConsecutiveBattleCaption"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("needLevel", RflType::kSint32, 0, offsetof(Record, needLevel), kAttributes[0]),
    ParamValue("gameCount", RflType::kSint32, 0, offsetof(Record, gameCount), kAttributes[1]),
    ParamValue("comLevel", RflType::kUint16, 2, offsetof(Record, comLevel), kAttributes[2]),
    ParamValue("hpLossCorrentValueChocked", RflType::kFloat, 0,
               offsetof(Record, hpLossCorrentValueChocked), kAttributes[3]),
    ParamStruct("consecutiveBattleParam", &BossConsecutiveBattleParamOne::kRflClass, 10,
                offsetof(Record, consecutiveBattleParam), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"BossDifficultyParam", "BossDifficultyParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace boss_difficulty_param

namespace level_param {

using Record = LevelParam;

const ParamMemberAttributes kAttributes[] = {
    {"drop probability"},
    {"item level"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("probability", RflType::kFloat, 0, offsetof(Record, probability), kAttributes[0]),
    ParamValue("level", RflType::kSint32, 0, offsetof(Record, level), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"LevelParam", "LevelParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace level_param

namespace adventure_ability_battle_drop_item {

using Record = AdventureAbilityBattleDropItem;

const ParamMemberAttributes kAttributes[] = {
    {"experience points for a win"},
    {"experience points for a loss"},
    {"item level and drop probability per slot", "AdventureDropItemProbarblySlot"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("winExp", RflType::kUint32, 0, offsetof(Record, winExp), kAttributes[0]),
    ParamValue("loseExp", RflType::kUint32, 0, offsetof(Record, loseExp), kAttributes[1]),
    ParamStruct("levelParam", &LevelParam::kRflClass, 3,
                offsetof(Record, levelParam), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureAbilityBattleDropItem", "AdventureAbilityBattleDropItem",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_ability_battle_drop_item

namespace ability_boss_param {

using Record = AbilityBossParam;

const ParamMemberAttributes kAttributes[] = {
    {"chance time settings"},
    {"boss data"},
    {"basic battle values of boss battles"},
    {"values per difficulty", "DifficultyCaption"},
    {"result (experience and drop) values"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("chanceTime", &ChanceTimeParam::kRflClass, 0,
                offsetof(Record, chanceTime), kAttributes[0]),
    ParamStruct("boss", &BossParam::kRflClass, 0, offsetof(Record, boss), kAttributes[1]),
    ParamStruct("battleBaseParam", &BossBattleBaseParam::kRflClass, 0,
                offsetof(Record, battleBaseParam), kAttributes[2]),
    ParamStruct("difficultyParams", &BossDifficultyParam::kRflClass, 4,
                offsetof(Record, difficultyParams), kAttributes[3]),
    ParamStruct("resultParams", &AdventureAbilityBattleDropItem::kRflClass, 15,
                offsetof(Record, resultParams), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AbilityBossParam", "AbilityBossParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace ability_boss_param

namespace debug_ability_param {

using Record = DebugAbilityParam;

const ParamMemberAttributes kAttributes[] = {
    {"skills for debugging"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStructArray("skillDataList", &BaseSkillData::kRflClass,
                     offsetof(Record, skillDataList), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"DebugAbilityParam", "DebugAbilityParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace debug_ability_param

}  // namespace

constinit const rk::fnd::RflTypeRecord ConditionValueRange::kRflClass{
    "ConditionValueRange", nullptr, sizeof(ConditionValueRange), nullptr, 0,
    condition_value_range::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ChanceTimeData::kRflClass{
    "ChanceTimeData", nullptr, sizeof(ChanceTimeData), chance_time_data::kEnums, 1,
    chance_time_data::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ChanceTimeDataParam::kRflClass{
    "ChanceTimeDataParam", nullptr, sizeof(ChanceTimeDataParam), nullptr, 0,
    chance_time_data_param::kMembers, 4, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ChanceTimeDuration::kRflClass{
    "ChanceTimeDuration", nullptr, sizeof(ChanceTimeDuration), nullptr, 0,
    chance_time_duration::kMembers, 4, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ChanceTimeParam::kRflClass{
    "ChanceTimeParam", nullptr, sizeof(ChanceTimeParam), nullptr, 0,
    chance_time_param::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AttackData::kRflClass{
    "AttackData", nullptr, sizeof(AttackData), nullptr, 0,
    attack_data::kMembers, 4, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord BossUniqueSkillDataOne::kRflClass{
    "BossUniqueSkillDataOne", nullptr, sizeof(BossUniqueSkillDataOne), boss_unique_skill_data_one::kEnums, 1,
    boss_unique_skill_data_one::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord BossBaseSkillDataOne::kRflClass{
    "BossBaseSkillDataOne", nullptr, sizeof(BossBaseSkillDataOne), boss_base_skill_data_one::kEnums, 2,
    boss_base_skill_data_one::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord SkillData::kRflClass{
    "SkillData", nullptr, sizeof(SkillData), skill_data::kEnums, 1,
    skill_data::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord BossData::kRflClass{
    "BossData", nullptr, sizeof(BossData), boss_data::kEnums, 3,
    boss_data::kMembers, 16, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord BossParam::kRflClass{
    "BossParam", nullptr, sizeof(BossParam), nullptr, 0,
    boss_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord BossBattleBaseParam::kRflClass{
    "BossBattleBaseParam", nullptr, sizeof(BossBattleBaseParam), boss_battle_base_param::kEnums, 1,
    boss_battle_base_param::kMembers, 9, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord BossConsecutiveBattleParamOne::kRflClass{
    "BossConsecutiveBattleParamOne", nullptr, sizeof(BossConsecutiveBattleParamOne), nullptr, 0,
    boss_consecutive_battle_param_one::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord BossDifficultyParam::kRflClass{
    "BossDifficultyParam", nullptr, sizeof(BossDifficultyParam), nullptr, 0,
    boss_difficulty_param::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord LevelParam::kRflClass{
    "LevelParam", nullptr, sizeof(LevelParam), nullptr, 0,
    level_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureAbilityBattleDropItem::kRflClass{
    "AdventureAbilityBattleDropItem", nullptr, sizeof(AdventureAbilityBattleDropItem), nullptr, 0,
    adventure_ability_battle_drop_item::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AbilityBossParam::kRflClass{
    "AbilityBossParam", nullptr, sizeof(AbilityBossParam), nullptr, 0,
    ability_boss_param::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord DebugAbilityParam::kRflClass{
    "DebugAbilityParam", nullptr, sizeof(DebugAbilityParam), nullptr, 0,
    debug_ability_param::kMembers, 1, nullptr, nullptr};

}  // namespace app::rfl
