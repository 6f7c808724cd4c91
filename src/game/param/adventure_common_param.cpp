#include "src/game/param/adventure_common_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace adventure_com_adjust_clamp_param {

#define PARAM_MEMBERS_AdventureComAdjustClampParam(MEMBER, ENUM, AS) \
    MEMBER(thinkMin, "lowest think value") \
    MEMBER(thinkMax, "highest think value") \
    MEMBER(speedMin, "lowest speed value") \
    MEMBER(speedMax, "highest speed value")
PARAM_DEFINE_RECORD(AdventureComAdjustClampParam, &CleanNothing)

}  // namespace adventure_com_adjust_clamp_param

namespace adventure_com_adjust_param {

#define PARAM_MEMBERS_AdventureComAdjustParam(MEMBER, ENUM, AS) \
    MEMBER(adjustValueLimit, "upper limit of the adjustment value used in the calculation") \
    MEMBER(addAdjusValueRatio, "factor on the rank difference when the adjustment value grows") \
    MEMBER(addAdjusValueRankMax, "value added while the player stays at the top rank") \
    MEMBER(subAdjustValueRankMin, "value subtracted while the player stays at the lowest rank") \
    MEMBER(addAdjustValueRatioMax, "upper limit, in percent, of the adjustment ratio when adding") \
    MEMBER(speedCoefficientGumo, "speed-level adjustment factor, blob game") \
    MEMBER(speedCoefficientKlotan, "speed-level adjustment factor, four-block game") \
    MEMBER(addAdjustLevelTable, "adjustment steps on the adding side") \
    MEMBER(subAdjustLevelTable, "adjustment steps on the subtracting side") \
    MEMBER(clampGumo, "clamp ranges of the adjustment, blob game, per chapter", "AdventureChapterNoName") \
    MEMBER(clampKlotan, "clamp ranges of the adjustment, four-block game, per chapter", "AdventureChapterNoName")
PARAM_DEFINE_RECORD(AdventureComAdjustParam, &CleanNothing)

}  // namespace adventure_com_adjust_param

namespace adventure_ability_data_set {

#define PARAM_ENUMS_AdventureAbilityDataSet(TABLE) TABLE(enBaseSkillType)
#define PARAM_MEMBERS_AdventureAbilityDataSet(MEMBER, ENUM, AS) \
    ENUM(skillType, enBaseSkillType, "skill type") \
    MEMBER(skillLevel, "skill level") \
    MEMBER(voiceIndex, "number of the voice to play")
PARAM_DEFINE_RECORD_WITH_ENUMS(AdventureAbilityDataSet, &CleanNothing)

}  // namespace adventure_ability_data_set

namespace item_skill_data_param {

#define PARAM_ENUMS_ItemSkillDataParam(TABLE) TABLE(enItemCardBaseSkillType)
#define PARAM_MEMBERS_ItemSkillDataParam(MEMBER, ENUM, AS) \
    ENUM(skillType, enItemCardBaseSkillType, "skill type") \
    MEMBER(value, "value")
PARAM_DEFINE_RECORD_WITH_ENUMS(ItemSkillDataParam, &CleanNothing)

}  // namespace item_skill_data_param

namespace item_card_base_data_param {

#define PARAM_ENUMS_ItemCardBaseDataParam(TABLE) TABLE(CategoryType)
#define PARAM_MEMBERS_ItemCardBaseDataParam(MEMBER, ENUM, AS) \
    MEMBER(uniqueId, "unique id") \
    MEMBER(level, "level") \
    ENUM(category, CategoryType, "category") \
    MEMBER(baseValue, "base value") \
    MEMBER(maxLevel, "the base value is at its upper limit") \
    MEMBER(itemSkillDatas, "item skills")
PARAM_DEFINE_RECORD_WITH_ENUMS(ItemCardBaseDataParam, &CleanNothing)

}  // namespace item_card_base_data_param

namespace adventure_ability_battle_team_data {

#define PARAM_ENUMS_AdventureAbilityBattleTeamData(TABLE) TABLE(CharacterID) TABLE(TeamSkillStyle)
#define PARAM_MEMBERS_AdventureAbilityBattleTeamData(MEMBER, ENUM, AS) \
    ENUM(charaId, CharacterID, "chosen characters") \
    MEMBER(useDarkChr25, "per character: use the dark variant of character 25") \
    MEMBER(charaAbility, "skill per character") \
    MEMBER(hp, "HP") \
    MEMBER(mp, "MP") \
    MEMBER(atk, "attack") \
    MEMBER(def, "defence") \
    MEMBER(rec, "recovery") \
    ENUM(skillStyle, TeamSkillStyle, "skill style (rule set) of this team") \
    MEMBER(itemCard, "item cards held")
PARAM_DEFINE_RECORD_WITH_ENUMS(AdventureAbilityBattleTeamData, &CleanNothing)

}  // namespace adventure_ability_battle_team_data

namespace adventure_ability_battle_param {

#define PARAM_ENUMS_AdventureAbilityBattleParam(TABLE) TABLE(STAGE_TYPE)
#define PARAM_MEMBERS_AdventureAbilityBattleParam(MEMBER, ENUM, AS) \
    MEMBER(chapterNo, "chapter number") \
    MEMBER(stageNo, "stage number") \
    ENUM(stageType, STAGE_TYPE, "stage type") \
    MEMBER(teamData, "the two teams", "AdventureAbilityBattleTeamTypeName") \
    MEMBER(dropItemData, "experience and item drops of the battle")
PARAM_DEFINE_RECORD_WITH_ENUMS(AdventureAbilityBattleParam, &CleanNothing)

}  // namespace adventure_ability_battle_param

namespace adventure_unlock_param {

#define PARAM_ENUMS_AdventureUnlockParam(TABLE) TABLE(UnlockItemType) TABLE(UnlockTimingKind)
#define PARAM_MEMBERS_AdventureUnlockParam(MEMBER, ENUM, AS) \
    ENUM(unlockItemType, UnlockItemType, "what is unlocked") \
    ENUM(unlockTimingKind, UnlockTimingKind, "when it is unlocked")
PARAM_DEFINE_RECORD_WITH_ENUMS(AdventureUnlockParam, &CleanNothing)

}  // namespace adventure_unlock_param

namespace adventure_stage_param {

#define PARAM_ENUMS_AdventureStageParam(TABLE) TABLE(STAGE_TYPE) TABLE(StageRuleType) TABLE(StageSymbolType) TABLE(StageBgType) TABLE(StageInGameBgType) TABLE(StageBgmType) TABLE(CharacterID) TABLE(StageBattleMode) TABLE(StageTimeType) TABLE(StageRankType)
#define PARAM_MEMBERS_AdventureStageParam(MEMBER, ENUM, AS) \
    MEMBER(stageNo, "stage number") \
    ENUM(stageType, STAGE_TYPE, "stage type") \
    ENUM(ruleType, StageRuleType, "rule of the stage") \
    ENUM(symbolType, StageSymbolType, "map symbol type") \
    MEMBER(symbolVisible, "symbol shown, per symbol type 0 to 6") \
    ENUM(stageBgType, StageBgType, "background") \
    ENUM(ingameChangeBgType, StageInGameBgType, "backgrounds switched to during the match") \
    ENUM(bossBgmType, StageBgmType, "boss music") \
    ENUM(playerCharaId, CharacterID, "player character") \
    MEMBER(isPlayerDarkChr25, "player uses the dark variant of character 25") \
    ENUM(comCharaId, CharacterID, "opponent character") \
    MEMBER(isComDarkChr25, "opponent uses the dark variant of character 25") \
    ENUM(playerBattleMode, StageBattleMode, "rule set of the player") \
    ENUM(comBattleMode, StageBattleMode, "rule set of the opponent") \
    MEMBER(playerBigBangHp, "player HP for the big-bang rule") \
    MEMBER(comBigBangHp, "opponent HP for the big-bang rule") \
    MEMBER(playerGumoFallSpeedLevel, "player fall-speed level, blob game") \
    MEMBER(playerKlotanFallSpeedLevel, "player fall-speed level, four-block game") \
    MEMBER(comGumoFallSpeedLevel, "opponent fall-speed level, blob game") \
    MEMBER(comKlotanFallSpeedLevel, "opponent fall-speed level, four-block game") \
    MEMBER(comGumoThinkLevel, "opponent think level, blob game") \
    MEMBER(comKlotanThinkLevel, "opponent think level, four-block game") \
    MEMBER(clearLimitValue, "clear limit value") \
    MEMBER(clearLimitInitValue, "initial value of the clear limit") \
    ENUM(timeType, StageTimeType, "duration of special effects") \
    MEMBER(clearNorma, "clear condition per rank", "AdventureClearNormaRankName") \
    ENUM(rankType, StageRankType, "kind of clear condition")
PARAM_DEFINE_RECORD_WITH_ENUMS(AdventureStageParam, &CleanNothing)

}  // namespace adventure_stage_param

namespace adventure_chapter_param {

#define PARAM_ENUMS_AdventureChapterParam(TABLE) TABLE(AreaId)
#define PARAM_MEMBERS_AdventureChapterParam(MEMBER, ENUM, AS) \
    ENUM(areaId, AreaId, "area id") \
    MEMBER(stageParam, "stages of the chapter")
PARAM_DEFINE_RECORD_WITH_ENUMS(AdventureChapterParam, &CleanNothing)

}  // namespace adventure_chapter_param

namespace range_param {

#define PARAM_MEMBERS_RangeParam(MEMBER, ENUM, AS) \
    MEMBER(min, "lower limit") \
    MEMBER(max, "upper limit")
PARAM_DEFINE_RECORD(RangeParam, &CleanNothing)

}  // namespace range_param

namespace order_param {

#define PARAM_ENUMS_OrderParam(TABLE) TABLE(SkillUsableStyle)
#define PARAM_MEMBERS_OrderParam(MEMBER, ENUM, AS) \
    MEMBER(isCoundDown, "the task needs a countdown") \
    MEMBER(replaceTagStr, "tag replaced in the task text") \
    ENUM(usableStyle, SkillUsableStyle, "styles for which the task may be drawn") \
    MEMBER(dependComLevel, "the task depends on the computer level") \
    MEMBER(rangeParam, "minimum and maximum of the task's random value, per computer level", "ComLevelCaption")
PARAM_DEFINE_RECORD_WITH_ENUMS(OrderParam, &CleanParam<OrderParam>)

}  // namespace order_param

namespace reward_param {

#define PARAM_MEMBERS_RewardParam(MEMBER, ENUM, AS) \
    MEMBER(replaceTagStr, "tag replaced in the reward text")
PARAM_DEFINE_RECORD(RewardParam, &CleanParam<RewardParam>)

}  // namespace reward_param

namespace mission_param {

#define PARAM_MEMBERS_MissionParam(MEMBER, ENUM, AS) \
    MEMBER(occureRate, "probability that a mission occurs") \
    MEMBER(order, "mission tasks", "OrderCaption") \
    MEMBER(reward, "rewards", "RewardCaption")
PARAM_DEFINE_RECORD(MissionParam, &CleanParam<MissionParam>)

}  // namespace mission_param

namespace adventure_common_param {

#define PARAM_MEMBERS_AdventureCommonParam(MEMBER, ENUM, AS) \
    MEMBER(comAdjustParam, "computer-level adjustment") \
    MEMBER(abilityBattleParam, "skill battles of the story") \
    MEMBER(unlockParam, "unlocks") \
    MEMBER(chapterParam, "chapters", "AdventureChapterNoName") \
    MEMBER(missionParam, "missions") \
    MEMBER(earnExpRateNoEntryChara, "experience factor for characters that do not take part in a battle") \
    MEMBER(areaIntroTime, "time the area introduction is shown") \
    MEMBER(stageOpenEventAfterWaitTime, "wait after the stage-opening scene")
PARAM_DEFINE_RECORD(AdventureCommonParam, &CleanParam<AdventureCommonParam>)

}  // namespace adventure_common_param

}  // namespace

PARAM_TYPE_RECORD(AdventureComAdjustClampParam, adventure_com_adjust_clamp_param)
PARAM_TYPE_RECORD(AdventureComAdjustParam, adventure_com_adjust_param)
PARAM_TYPE_RECORD(AdventureAbilityDataSet, adventure_ability_data_set)
PARAM_TYPE_RECORD(ItemSkillDataParam, item_skill_data_param)
PARAM_TYPE_RECORD(ItemCardBaseDataParam, item_card_base_data_param)
PARAM_TYPE_RECORD(AdventureAbilityBattleTeamData, adventure_ability_battle_team_data)
PARAM_TYPE_RECORD(AdventureAbilityBattleParam, adventure_ability_battle_param)
PARAM_TYPE_RECORD(AdventureUnlockParam, adventure_unlock_param)
PARAM_TYPE_RECORD(AdventureStageParam, adventure_stage_param)
PARAM_TYPE_RECORD(AdventureChapterParam, adventure_chapter_param)
PARAM_TYPE_RECORD(RangeParam, range_param)
PARAM_TYPE_RECORD(OrderParam, order_param)
PARAM_TYPE_RECORD(RewardParam, reward_param)
PARAM_TYPE_RECORD(MissionParam, mission_param)
PARAM_TYPE_RECORD(AdventureCommonParam, adventure_common_param)

}  // namespace app::rfl
