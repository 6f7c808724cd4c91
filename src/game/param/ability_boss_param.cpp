#include "src/game/param/ability_boss_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace condition_value_range {

#define PARAM_MEMBERS_ConditionValueRange(MEMBER, ENUM, AS) \
    MEMBER(min, "lower limit") \
    MEMBER(max, "upper limit")
PARAM_DEFINE_RECORD(ConditionValueRange, &CleanNothing)

}  // namespace condition_value_range

namespace chance_time_data {

#define PARAM_ENUMS_ChanceTimeData(TABLE) TABLE(ConditionType)
#define PARAM_MEMBERS_ChanceTimeData(MEMBER, ENUM, AS) \
    ENUM(condition, ConditionType, "start condition of chance time") \
    MEMBER(isAlwaysNormalRange, "always use the limits of the medium difficulty") \
    MEMBER(ranges, "upper and lower limits of the start test value, per difficulty", "DifficultyCaption")
PARAM_DEFINE_RECORD_WITH_ENUMS(ChanceTimeData, &CleanNothing)

}  // namespace chance_time_data

namespace chance_time_data_param {

#define PARAM_MEMBERS_ChanceTimeDataParam(MEMBER, ENUM, AS) \
    MEMBER(unknown, "invalid entry") \
    MEMBER(totalDamage1, "total damage dealt to the boss") \
    MEMBER(oneBigDamag1, "damage above a limit dealt at once") \
    MEMBER(survival1, "surviving for a given time")
PARAM_DEFINE_RECORD(ChanceTimeDataParam, &CleanNothing)

}  // namespace chance_time_data_param

namespace chance_time_duration {

#define PARAM_MEMBERS_ChanceTimeDuration(MEMBER, ENUM, AS) \
    MEMBER(durationOnePlayer, "one player") \
    MEMBER(durationTwoPlayer, "two players") \
    MEMBER(durationThreePlayer, "three players") \
    MEMBER(durationFourPlayer, "four players")
PARAM_DEFINE_RECORD(ChanceTimeDuration, &CleanNothing)

}  // namespace chance_time_duration

namespace chance_time_param {

#define PARAM_MEMBERS_ChanceTimeParam(MEMBER, ENUM, AS) \
    MEMBER(data, "chance time entries") \
    MEMBER(minChainSeed, "smallest falling chain seed") \
    MEMBER(maxChainSeed, "largest falling chain seed") \
    MEMBER(duration, "time limit by number of players") \
    MEMBER(coolTime, "cool-down time")
PARAM_DEFINE_RECORD(ChanceTimeParam, &CleanNothing)

}  // namespace chance_time_param

namespace attack_data {

#define PARAM_MEMBERS_AttackData(MEMBER, ENUM, AS) \
    MEMBER(rate, "probability of choosing this attack") \
    MEMBER(powerToGumo, "power against a blob player (garbage blobs)") \
    MEMBER(powerToKlot, "power against a four-block player (garbage lines)") \
    MEMBER(activateTime, "time to activate")
PARAM_DEFINE_RECORD(AttackData, &CleanNothing)

}  // namespace attack_data

namespace boss_unique_skill_data_one {

#define PARAM_ENUMS_BossUniqueSkillDataOne(TABLE) TABLE(GUMO_VOICE)
#define PARAM_MEMBERS_BossUniqueSkillDataOne(MEMBER, ENUM, AS) \
    MEMBER(useRate, "probability of using the skill") \
    ENUM(voiceType, GUMO_VOICE, "voice to play")
PARAM_DEFINE_RECORD_WITH_ENUMS(BossUniqueSkillDataOne, &CleanNothing)

}  // namespace boss_unique_skill_data_one

namespace boss_base_skill_data_one {

#define PARAM_ENUMS_BossBaseSkillDataOne(TABLE) TABLE(enBaseSkillType) TABLE(GUMO_VOICE)
#define PARAM_MEMBERS_BossBaseSkillDataOne(MEMBER, ENUM, AS) \
    ENUM(skillType, enBaseSkillType, "skill type") \
    MEMBER(level, "skill level") \
    ENUM(voiceType, GUMO_VOICE, "voice to play")
PARAM_DEFINE_RECORD_WITH_ENUMS(BossBaseSkillDataOne, &CleanNothing)

}  // namespace boss_base_skill_data_one

namespace skill_data {

#define PARAM_ENUMS_SkillData(TABLE) TABLE(conditionType)
#define PARAM_MEMBERS_SkillData(MEMBER, ENUM, AS) \
    ENUM(activateCondition, conditionType, "condition for using a skill") \
    MEMBER(value, "comparison value of the condition") \
    MEMBER(activateTime, "time to activate") \
    MEMBER(bossSkills, "boss skills", "BossSkillNameCaption") \
    MEMBER(baseSkills, "base skills")
PARAM_DEFINE_RECORD_WITH_ENUMS(SkillData, &CleanNothing)

}  // namespace skill_data

namespace boss_data {

#define PARAM_ENUMS_BossData(TABLE) TABLE(CharacterID) TABLE(TeamSkillStyle) TABLE(BossDifficulty)
#define PARAM_MEMBERS_BossData(MEMBER, ENUM, AS) \
    ENUM(charaId, CharacterID, "character id") \
    MEMBER(voiceChanged, "voice-change flag") \
    ENUM(style, TeamSkillStyle, "puzzle style") \
    ENUM(difficulty, BossDifficulty, "difficulty") \
    MEMBER(comLevel, "computer level") \
    MEMBER(hp, "HP") \
    MEMBER(mp, "MP") \
    MEMBER(atk, "attack") \
    MEMBER(def, "defence") \
    MEMBER(rec, "recovery") \
    MEMBER(weakAttack, "small attacks") \
    MEMBER(strongAttack, "big attacks") \
    MEMBER(skill, "skills") \
    MEMBER(actionDecideTime, "time to decide on an action") \
    MEMBER(damageTime, "stun time after taking damage") \
    MEMBER(resultParamId, "result id")
PARAM_DEFINE_RECORD_WITH_ENUMS(BossData, &CleanNothing)

}  // namespace boss_data

namespace boss_param {

#define PARAM_MEMBERS_BossParam(MEMBER, ENUM, AS) \
    MEMBER(bossTest, "boss for tests") \
    MEMBER(bossData, "bosses")
PARAM_DEFINE_RECORD(BossParam, &CleanNothing)

}  // namespace boss_param

namespace boss_battle_base_param {

#define PARAM_ENUMS_BossBattleBaseParam(TABLE) TABLE(GUMO_VOICE)
#define PARAM_MEMBERS_BossBattleBaseParam(MEMBER, ENUM, AS) \
    MEMBER(skillSpeedUpLevel, "fall level when a skill speeds the boss up, per style", "StyleNameCaption") \
    MEMBER(revivalTimers, "revival times in seconds, per revival count", "CountCaption") \
    MEMBER(revivalHpRate, "HP rate after a revival") \
    MEMBER(revivalMpRate, "MP rate after a revival") \
    ENUM(revivalVoiceType, GUMO_VOICE, "voice played on a revival") \
    MEMBER(skillHealOtherPlayerReductionRate, "reduction of an HP-recovery skill on the other players") \
    MEMBER(playerHpHealCoefficient, "factor on the players' automatic HP recovery") \
    MEMBER(playerMpHealCoefficient, "factor on the players' automatic MP recovery") \
    MEMBER(waitSecForWinDialogue, "seconds before the experience and item screen moves on by itself")
PARAM_DEFINE_RECORD_WITH_ENUMS(BossBattleBaseParam, &CleanNothing)

}  // namespace boss_battle_base_param

namespace boss_consecutive_battle_param_one {

#define PARAM_MEMBERS_BossConsecutiveBattleParamOne(MEMBER, ENUM, AS) \
    MEMBER(resultParamId, "result id of the boss of each battle in the series")
PARAM_DEFINE_RECORD(BossConsecutiveBattleParamOne, &CleanNothing)

}  // namespace boss_consecutive_battle_param_one

namespace boss_difficulty_param {

#define PARAM_MEMBERS_BossDifficultyParam(MEMBER, ENUM, AS) \
    MEMBER(needLevel, "required level") \
    MEMBER(gameCount, "number of battles in the series") \
    MEMBER(comLevel, "computer level per style", "StyleNameCaption") \
    MEMBER(hpLossCorrentValueChocked, "HP loss correction when a player is choked") \
    MEMBER(consecutiveBattleParam, "battles of the series", "ConsecutiveBattleCaption")
PARAM_DEFINE_RECORD(BossDifficultyParam, &CleanNothing)

}  // namespace boss_difficulty_param

namespace level_param {

#define PARAM_MEMBERS_LevelParam(MEMBER, ENUM, AS) \
    MEMBER(probability, "drop probability") \
    MEMBER(level, "item level")
PARAM_DEFINE_RECORD(LevelParam, &CleanNothing)

}  // namespace level_param

namespace adventure_ability_battle_drop_item {

#define PARAM_MEMBERS_AdventureAbilityBattleDropItem(MEMBER, ENUM, AS) \
    MEMBER(winExp, "experience points for a win") \
    MEMBER(loseExp, "experience points for a loss") \
    MEMBER(levelParam, "item level and drop probability per slot", "AdventureDropItemProbarblySlot")
PARAM_DEFINE_RECORD(AdventureAbilityBattleDropItem, &CleanNothing)

}  // namespace adventure_ability_battle_drop_item

namespace ability_boss_param {

#define PARAM_MEMBERS_AbilityBossParam(MEMBER, ENUM, AS) \
    MEMBER(chanceTime, "chance time settings") \
    MEMBER(boss, "boss data") \
    MEMBER(battleBaseParam, "basic battle values of boss battles") \
    MEMBER(difficultyParams, "values per difficulty", "DifficultyCaption") \
    MEMBER(resultParams, "result (experience and drop) values")
PARAM_DEFINE_RECORD(AbilityBossParam, &CleanNothing)

}  // namespace ability_boss_param

namespace debug_ability_param {

#define PARAM_MEMBERS_DebugAbilityParam(MEMBER, ENUM, AS) \
    MEMBER(skillDataList, "skills for debugging")
PARAM_DEFINE_RECORD(DebugAbilityParam, &CleanParam<DebugAbilityParam>)

}  // namespace debug_ability_param

}  // namespace

PARAM_TYPE_RECORD(ConditionValueRange, condition_value_range)
PARAM_TYPE_RECORD(ChanceTimeData, chance_time_data)
PARAM_TYPE_RECORD(ChanceTimeDataParam, chance_time_data_param)
PARAM_TYPE_RECORD(ChanceTimeDuration, chance_time_duration)
PARAM_TYPE_RECORD(ChanceTimeParam, chance_time_param)
PARAM_TYPE_RECORD(AttackData, attack_data)
PARAM_TYPE_RECORD(BossUniqueSkillDataOne, boss_unique_skill_data_one)
PARAM_TYPE_RECORD(BossBaseSkillDataOne, boss_base_skill_data_one)
PARAM_TYPE_RECORD(SkillData, skill_data)
PARAM_TYPE_RECORD(BossData, boss_data)
PARAM_TYPE_RECORD(BossParam, boss_param)
PARAM_TYPE_RECORD(BossBattleBaseParam, boss_battle_base_param)
PARAM_TYPE_RECORD(BossConsecutiveBattleParamOne, boss_consecutive_battle_param_one)
PARAM_TYPE_RECORD(BossDifficultyParam, boss_difficulty_param)
PARAM_TYPE_RECORD(LevelParam, level_param)
PARAM_TYPE_RECORD(AdventureAbilityBattleDropItem, adventure_ability_battle_drop_item)
PARAM_TYPE_RECORD(AbilityBossParam, ability_boss_param)
PARAM_TYPE_RECORD(DebugAbilityParam, debug_ability_param)

}  // namespace app::rfl
