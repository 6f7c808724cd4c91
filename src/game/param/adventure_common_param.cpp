#include "src/game/param/adventure_common_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace adventure_com_adjust_clamp_param {

using Record = AdventureComAdjustClampParam;

const ParamMemberAttributes kAttributes[] = {
    {"lowest think value"},
    {"highest think value"},
    {"lowest speed value"},
    {"highest speed value"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("thinkMin", RflType::kSint16, 0, offsetof(Record, thinkMin), kAttributes[0]),
    ParamValue("thinkMax", RflType::kSint16, 0, offsetof(Record, thinkMax), kAttributes[1]),
    ParamValue("speedMin", RflType::kSint16, 0, offsetof(Record, speedMin), kAttributes[2]),
    ParamValue("speedMax", RflType::kSint16, 0, offsetof(Record, speedMax), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureComAdjustClampParam", "AdventureComAdjustClampParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_com_adjust_clamp_param

namespace adventure_com_adjust_param {

using Record = AdventureComAdjustParam;

const ParamMemberAttributes kAttributes[] = {
    {"upper limit of the adjustment value used in the calculation"},
    {"factor on the rank difference when the adjustment value grows"},
    {"value added while the player stays at the top rank"},
    {"value subtracted while the player stays at the lowest rank"},
    {"upper limit, in percent, of the adjustment ratio when adding"},
    {"speed-level adjustment factor, blob game"},
    {"speed-level adjustment factor, four-block game"},
    {"adjustment steps on the adding side"},
    {"adjustment steps on the subtracting side"},
    {"clamp ranges of the adjustment, blob game, per chapter", "AdventureChapterNoName"},
    {"clamp ranges of the adjustment, four-block game, per chapter", "AdventureChapterNoName"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("adjustValueLimit", RflType::kFloat, 0,
               offsetof(Record, adjustValueLimit), kAttributes[0]),
    ParamValue("addAdjusValueRatio", RflType::kFloat, 0,
               offsetof(Record, addAdjusValueRatio), kAttributes[1]),
    ParamValue("addAdjusValueRankMax", RflType::kFloat, 0,
               offsetof(Record, addAdjusValueRankMax), kAttributes[2]),
    ParamValue("subAdjustValueRankMin", RflType::kFloat, 0,
               offsetof(Record, subAdjustValueRankMin), kAttributes[3]),
    ParamValue("addAdjustValueRatioMax", RflType::kFloat, 0,
               offsetof(Record, addAdjustValueRatioMax), kAttributes[4]),
    ParamValue("speedCoefficientGumo", RflType::kFloat, 0,
               offsetof(Record, speedCoefficientGumo), kAttributes[5]),
    ParamValue("speedCoefficientKlotan", RflType::kFloat, 0,
               offsetof(Record, speedCoefficientKlotan), kAttributes[6]),
    ParamValue("addAdjustLevelTable", RflType::kSint8, 16,
               offsetof(Record, addAdjustLevelTable), kAttributes[7]),
    ParamValue("subAdjustLevelTable", RflType::kSint8, 11,
               offsetof(Record, subAdjustLevelTable), kAttributes[8]),
    ParamStruct("clampGumo", &AdventureComAdjustClampParam::kRflClass, 10,
                offsetof(Record, clampGumo), kAttributes[9]),
    ParamStruct("clampKlotan", &AdventureComAdjustClampParam::kRflClass, 10,
                offsetof(Record, clampKlotan), kAttributes[10]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureComAdjustParam", "AdventureComAdjustParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_com_adjust_param

namespace adventure_ability_data_set {

using Record = AdventureAbilityDataSet;

const ParamMemberAttributes kAttributes[] = {
    {"skill type"},
    {"skill level"},
    {"number of the voice to play"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("enBaseSkillType", kEnumValues_enBaseSkillType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("skillType", &kEnums[0], RflType::kSint32, 0,
                   offsetof(Record, skillType), kAttributes[0]),
    ParamValue("skillLevel", RflType::kSint32, 0, offsetof(Record, skillLevel), kAttributes[1]),
    ParamValue("voiceIndex", RflType::kUint8, 0, offsetof(Record, voiceIndex), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureAbilityDataSet", "AdventureAbilityDataSet",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_ability_data_set

namespace item_skill_data_param {

using Record = ItemSkillDataParam;

const ParamMemberAttributes kAttributes[] = {
    {"skill type"},
    {"value"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("enItemCardBaseSkillType", kEnumValues_enItemCardBaseSkillType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("skillType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, skillType), kAttributes[0]),
    ParamValue("value", RflType::kFloat, 0, offsetof(Record, value), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemSkillDataParam", "ItemSkillDataParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_skill_data_param

namespace item_card_base_data_param {

using Record = ItemCardBaseDataParam;

const ParamMemberAttributes kAttributes[] = {
    {"unique id"},
    {"level"},
    {"category"},
    {"base value"},
    {"the base value is at its upper limit"},
    {"item skills"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("CategoryType", kEnumValues_CategoryType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("uniqueId", RflType::kSint32, 0, offsetof(Record, uniqueId), kAttributes[0]),
    ParamValue("level", RflType::kUint8, 0, offsetof(Record, level), kAttributes[1]),
    ParamEnumValue("category", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, category), kAttributes[2]),
    ParamValue("baseValue", RflType::kUint8, 0, offsetof(Record, baseValue), kAttributes[3]),
    ParamValue("maxLevel", RflType::kBool, 0, offsetof(Record, maxLevel), kAttributes[4]),
    ParamStruct("itemSkillDatas", &ItemSkillDataParam::kRflClass, 7,
                offsetof(Record, itemSkillDatas), kAttributes[5]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemCardBaseDataParam", "ItemCardBaseDataParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_card_base_data_param

namespace adventure_ability_battle_team_data {

using Record = AdventureAbilityBattleTeamData;

const ParamMemberAttributes kAttributes[] = {
    {"chosen characters"},
    {"per character: use the dark variant of character 25"},
    {"skill per character"},
    {"HP"},
    {"MP"},
    {"attack"},
    {"defence"},
    {"recovery"},
    {"skill style (rule set) of this team"},
    {"item cards held"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("CharacterID", kEnumValues_CharacterID),
    ParamEnum("TeamSkillStyle", kEnumValues_TeamSkillStyle),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("charaId", &kEnums[0], RflType::kSint8, 3,
                   offsetof(Record, charaId), kAttributes[0]),
    ParamValue("useDarkChr25", RflType::kBool, 3, offsetof(Record, useDarkChr25), kAttributes[1]),
    ParamStruct("charaAbility", &AdventureAbilityDataSet::kRflClass, 3,
                offsetof(Record, charaAbility), kAttributes[2]),
    ParamValue("hp", RflType::kUint16, 0, offsetof(Record, hp), kAttributes[3]),
    ParamValue("mp", RflType::kUint16, 0, offsetof(Record, mp), kAttributes[4]),
    ParamValue("atk", RflType::kUint16, 0, offsetof(Record, atk), kAttributes[5]),
    ParamValue("def", RflType::kUint16, 0, offsetof(Record, def), kAttributes[6]),
    ParamValue("rec", RflType::kUint16, 0, offsetof(Record, rec), kAttributes[7]),
    ParamEnumValue("skillStyle", &kEnums[1], RflType::kSint8, 0,
                   offsetof(Record, skillStyle), kAttributes[8]),
    ParamStruct("itemCard", &ItemCardBaseDataParam::kRflClass, 4,
                offsetof(Record, itemCard), kAttributes[9]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureAbilityBattleTeamData", "AdventureAbilityBattleTeamData",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_ability_battle_team_data

namespace adventure_ability_battle_param {

using Record = AdventureAbilityBattleParam;

const ParamMemberAttributes kAttributes[] = {
    {"chapter number"},
    {"stage number"},
    {"stage type"},
    {"the two teams", "AdventureAbilityBattleTeamTypeName"},
    {"experience and item drops of the battle"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("STAGE_TYPE", kEnumValues_STAGE_TYPE),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("chapterNo", RflType::kSint32, 0, offsetof(Record, chapterNo), kAttributes[0]),
    ParamValue("stageNo", RflType::kSint32, 0, offsetof(Record, stageNo), kAttributes[1]),
    ParamEnumValue("stageType", &kEnums[0], RflType::kSint32, 0,
                   offsetof(Record, stageType), kAttributes[2]),
    ParamStruct("teamData", &AdventureAbilityBattleTeamData::kRflClass, 2,
                offsetof(Record, teamData), kAttributes[3]),
    ParamStruct("dropItemData", &AdventureAbilityBattleDropItem::kRflClass, 0,
                offsetof(Record, dropItemData), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureAbilityBattleParam", "AdventureAbilityBattleParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_ability_battle_param

namespace adventure_unlock_param {

using Record = AdventureUnlockParam;

const ParamMemberAttributes kAttributes[] = {
    {"what is unlocked"},
    {"when it is unlocked"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("UnlockItemType", kEnumValues_UnlockItemType),
    ParamEnum("UnlockTimingKind", kEnumValues_UnlockTimingKind),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("unlockItemType", &kEnums[0], RflType::kSint32, 0,
                   offsetof(Record, unlockItemType), kAttributes[0]),
    ParamEnumValue("unlockTimingKind", &kEnums[1], RflType::kSint32, 0,
                   offsetof(Record, unlockTimingKind), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureUnlockParam", "AdventureUnlockParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_unlock_param

namespace adventure_stage_param {

using Record = AdventureStageParam;

const ParamMemberAttributes kAttributes[] = {
    {"stage number"},
    {"stage type"},
    {"rule of the stage"},
    {"map symbol type"},
    {"symbol shown, per symbol type 0 to 6"},
    {"background"},
    {"backgrounds switched to during the match"},
    {"boss music"},
    {"player character"},
    {"player uses the dark variant of character 25"},
    {"opponent character"},
    {"opponent uses the dark variant of character 25"},
    {"rule set of the player"},
    {"rule set of the opponent"},
    {"player HP for the big-bang rule"},
    {"opponent HP for the big-bang rule"},
    {"player fall-speed level, blob game"},
    {"player fall-speed level, four-block game"},
    {"opponent fall-speed level, blob game"},
    {"opponent fall-speed level, four-block game"},
    {"opponent think level, blob game"},
    {"opponent think level, four-block game"},
    {"clear limit value"},
    {"initial value of the clear limit"},
    {"duration of special effects"},
    {"clear condition per rank", "AdventureClearNormaRankName"},
    {"kind of clear condition"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("STAGE_TYPE", kEnumValues_STAGE_TYPE),
    ParamEnum("StageRuleType", kEnumValues_StageRuleType),
    ParamEnum("StageSymbolType", kEnumValues_StageSymbolType),
    ParamEnum("StageBgType", kEnumValues_StageBgType),
    ParamEnum("StageInGameBgType", kEnumValues_StageInGameBgType),
    ParamEnum("StageBgmType", kEnumValues_StageBgmType),
    ParamEnum("CharacterID", kEnumValues_CharacterID),
    ParamEnum("StageBattleMode", kEnumValues_StageBattleMode),
    ParamEnum("StageTimeType", kEnumValues_StageTimeType),
    ParamEnum("StageRankType", kEnumValues_StageRankType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("stageNo", RflType::kUint8, 0, offsetof(Record, stageNo), kAttributes[0]),
    ParamEnumValue("stageType", &kEnums[0], RflType::kSint32, 0,
                   offsetof(Record, stageType), kAttributes[1]),
    ParamEnumValue("ruleType", &kEnums[1], RflType::kUint8, 0,
                   offsetof(Record, ruleType), kAttributes[2]),
    ParamEnumValue("symbolType", &kEnums[2], RflType::kUint8, 0,
                   offsetof(Record, symbolType), kAttributes[3]),
    ParamValue("symbolVisible", RflType::kBool, 7, offsetof(Record, symbolVisible), kAttributes[4]),
    ParamEnumValue("stageBgType", &kEnums[3], RflType::kUint16, 0,
                   offsetof(Record, stageBgType), kAttributes[5]),
    ParamEnumValue("ingameChangeBgType", &kEnums[4], RflType::kUint16, 2,
                   offsetof(Record, ingameChangeBgType), kAttributes[6]),
    ParamEnumValue("bossBgmType", &kEnums[5], RflType::kUint8, 2,
                   offsetof(Record, bossBgmType), kAttributes[7]),
    ParamEnumValue("playerCharaId", &kEnums[6], RflType::kSint8, 0,
                   offsetof(Record, playerCharaId), kAttributes[8]),
    ParamValue("isPlayerDarkChr25", RflType::kBool, 0,
               offsetof(Record, isPlayerDarkChr25), kAttributes[9]),
    ParamEnumValue("comCharaId", &kEnums[6], RflType::kSint8, 0,
                   offsetof(Record, comCharaId), kAttributes[10]),
    ParamValue("isComDarkChr25", RflType::kBool, 0,
               offsetof(Record, isComDarkChr25), kAttributes[11]),
    ParamEnumValue("playerBattleMode", &kEnums[7], RflType::kUint8, 0,
                   offsetof(Record, playerBattleMode), kAttributes[12]),
    ParamEnumValue("comBattleMode", &kEnums[7], RflType::kUint8, 0,
                   offsetof(Record, comBattleMode), kAttributes[13]),
    ParamValue("playerBigBangHp", RflType::kSint32, 0,
               offsetof(Record, playerBigBangHp), kAttributes[14]),
    ParamValue("comBigBangHp", RflType::kSint32, 0,
               offsetof(Record, comBigBangHp), kAttributes[15]),
    ParamValue("playerGumoFallSpeedLevel", RflType::kUint8, 0,
               offsetof(Record, playerGumoFallSpeedLevel), kAttributes[16]),
    ParamValue("playerKlotanFallSpeedLevel", RflType::kUint8, 0,
               offsetof(Record, playerKlotanFallSpeedLevel), kAttributes[17]),
    ParamValue("comGumoFallSpeedLevel", RflType::kUint8, 0,
               offsetof(Record, comGumoFallSpeedLevel), kAttributes[18]),
    ParamValue("comKlotanFallSpeedLevel", RflType::kUint8, 0,
               offsetof(Record, comKlotanFallSpeedLevel), kAttributes[19]),
    ParamValue("comGumoThinkLevel", RflType::kUint8, 0,
               offsetof(Record, comGumoThinkLevel), kAttributes[20]),
    ParamValue("comKlotanThinkLevel", RflType::kUint8, 0,
               offsetof(Record, comKlotanThinkLevel), kAttributes[21]),
    ParamValue("clearLimitValue", RflType::kSint32, 0,
               offsetof(Record, clearLimitValue), kAttributes[22]),
    ParamValue("clearLimitInitValue", RflType::kSint32, 0,
               offsetof(Record, clearLimitInitValue), kAttributes[23]),
    ParamEnumValue("timeType", &kEnums[8], RflType::kUint8, 0,
                   offsetof(Record, timeType), kAttributes[24]),
    ParamValue("clearNorma", RflType::kSint32, 4, offsetof(Record, clearNorma), kAttributes[25]),
    ParamEnumValue("rankType", &kEnums[9], RflType::kUint8, 0,
                   offsetof(Record, rankType), kAttributes[26]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureStageParam", "AdventureStageParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_stage_param

namespace adventure_chapter_param {

using Record = AdventureChapterParam;

const ParamMemberAttributes kAttributes[] = {
    {"area id"},
    {"stages of the chapter"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("AreaId", kEnumValues_AreaId),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("areaId", &kEnums[0], RflType::kUint8, 0,
                   offsetof(Record, areaId), kAttributes[0]),
    ParamStruct("stageParam", &AdventureStageParam::kRflClass, 15,
                offsetof(Record, stageParam), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureChapterParam", "AdventureChapterParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_chapter_param

namespace range_param {

using Record = RangeParam;

const ParamMemberAttributes kAttributes[] = {
    {"lower limit"},
    {"upper limit"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("min", RflType::kUint32, 0, offsetof(Record, min), kAttributes[0]),
    ParamValue("max", RflType::kUint32, 0, offsetof(Record, max), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"RangeParam", "RangeParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace range_param

namespace order_param {

using Record = OrderParam;

const ParamMemberAttributes kAttributes[] = {
    {"the task needs a countdown"},
    {"tag replaced in the task text"},
    {"styles for which the task may be drawn"},
    {"the task depends on the computer level"},
    {"minimum and maximum of the task's random value, per computer level", "ComLevelCaption"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("SkillUsableStyle", kEnumValues_SkillUsableStyle),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("isCoundDown", RflType::kBool, 0, offsetof(Record, isCoundDown), kAttributes[0]),
    ParamValue("replaceTagStr", RflType::kString, 0,
               offsetof(Record, replaceTagStr), kAttributes[1]),
    ParamEnumValue("usableStyle", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, usableStyle), kAttributes[2]),
    ParamValue("dependComLevel", RflType::kBool, 0,
               offsetof(Record, dependComLevel), kAttributes[3]),
    ParamStruct("rangeParam", &RangeParam::kRflClass, 9,
                offsetof(Record, rangeParam), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"OrderParam", "OrderParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace order_param

namespace reward_param {

using Record = RewardParam;

const ParamMemberAttributes kAttributes[] = {
    {"tag replaced in the reward text"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("replaceTagStr", RflType::kString, 0,
               offsetof(Record, replaceTagStr), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"RewardParam", "RewardParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace reward_param

namespace mission_param {

using Record = MissionParam;

const ParamMemberAttributes kAttributes[] = {
    {"probability that a mission occurs"},
    {"mission tasks", "OrderCaption"},
    {"rewards", "RewardCaption"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("occureRate", RflType::kFloat, 0, offsetof(Record, occureRate), kAttributes[0]),
    ParamStruct("order", &OrderParam::kRflClass, 7, offsetof(Record, order), kAttributes[1]),
    ParamStruct("reward", &RewardParam::kRflClass, 3, offsetof(Record, reward), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"MissionParam", "MissionParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace mission_param

namespace adventure_common_param {

using Record = AdventureCommonParam;

const ParamMemberAttributes kAttributes[] = {
    {"computer-level adjustment"},
    {"skill battles of the story"},
    {"unlocks"},
    {"chapters", "AdventureChapterNoName"},
    {"missions"},
    {"experience factor for characters that do not take part in a battle"},
    {"time the area introduction is shown"},
    {"wait after the stage-opening scene"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("comAdjustParam", &AdventureComAdjustParam::kRflClass, 0,
                offsetof(Record, comAdjustParam), kAttributes[0]),
    ParamStruct("abilityBattleParam", &AdventureAbilityBattleParam::kRflClass, 12,
                offsetof(Record, abilityBattleParam), kAttributes[1]),
    ParamStruct("unlockParam", &AdventureUnlockParam::kRflClass, 96,
                offsetof(Record, unlockParam), kAttributes[2]),
    ParamStruct("chapterParam", &AdventureChapterParam::kRflClass, 10,
                offsetof(Record, chapterParam), kAttributes[3]),
    ParamStruct("missionParam", &MissionParam::kRflClass, 0,
                offsetof(Record, missionParam), kAttributes[4]),
    ParamValue("earnExpRateNoEntryChara", RflType::kFloat, 0,
               offsetof(Record, earnExpRateNoEntryChara), kAttributes[5]),
    ParamValue("areaIntroTime", RflType::kFloat, 0,
               offsetof(Record, areaIntroTime), kAttributes[6]),
    ParamValue("stageOpenEventAfterWaitTime", RflType::kFloat, 0,
               offsetof(Record, stageOpenEventAfterWaitTime), kAttributes[7]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureCommonParam", "AdventureCommonParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_common_param

}  // namespace

constinit const rk::fnd::RflTypeRecord AdventureComAdjustClampParam::kRflClass{
    "AdventureComAdjustClampParam", nullptr, sizeof(AdventureComAdjustClampParam), nullptr, 0,
    adventure_com_adjust_clamp_param::kMembers, 4, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureComAdjustParam::kRflClass{
    "AdventureComAdjustParam", nullptr, sizeof(AdventureComAdjustParam), nullptr, 0,
    adventure_com_adjust_param::kMembers, 11, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureAbilityDataSet::kRflClass{
    "AdventureAbilityDataSet", nullptr, sizeof(AdventureAbilityDataSet), adventure_ability_data_set::kEnums, 1,
    adventure_ability_data_set::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemSkillDataParam::kRflClass{
    "ItemSkillDataParam", nullptr, sizeof(ItemSkillDataParam), item_skill_data_param::kEnums, 1,
    item_skill_data_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemCardBaseDataParam::kRflClass{
    "ItemCardBaseDataParam", nullptr, sizeof(ItemCardBaseDataParam), item_card_base_data_param::kEnums, 1,
    item_card_base_data_param::kMembers, 6, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureAbilityBattleTeamData::kRflClass{
    "AdventureAbilityBattleTeamData", nullptr, sizeof(AdventureAbilityBattleTeamData), adventure_ability_battle_team_data::kEnums, 2,
    adventure_ability_battle_team_data::kMembers, 10, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureAbilityBattleParam::kRflClass{
    "AdventureAbilityBattleParam", nullptr, sizeof(AdventureAbilityBattleParam), adventure_ability_battle_param::kEnums, 1,
    adventure_ability_battle_param::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureUnlockParam::kRflClass{
    "AdventureUnlockParam", nullptr, sizeof(AdventureUnlockParam), adventure_unlock_param::kEnums, 2,
    adventure_unlock_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureStageParam::kRflClass{
    "AdventureStageParam", nullptr, sizeof(AdventureStageParam), adventure_stage_param::kEnums, 10,
    adventure_stage_param::kMembers, 27, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureChapterParam::kRflClass{
    "AdventureChapterParam", nullptr, sizeof(AdventureChapterParam), adventure_chapter_param::kEnums, 1,
    adventure_chapter_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord RangeParam::kRflClass{
    "RangeParam", nullptr, sizeof(RangeParam), nullptr, 0,
    range_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord OrderParam::kRflClass{
    "OrderParam", nullptr, sizeof(OrderParam), order_param::kEnums, 1,
    order_param::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord RewardParam::kRflClass{
    "RewardParam", nullptr, sizeof(RewardParam), nullptr, 0,
    reward_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord MissionParam::kRflClass{
    "MissionParam", nullptr, sizeof(MissionParam), nullptr, 0,
    mission_param::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureCommonParam::kRflClass{
    "AdventureCommonParam", nullptr, sizeof(AdventureCommonParam), nullptr, 0,
    adventure_common_param::kMembers, 8, nullptr, nullptr};

}  // namespace app::rfl
