#include "src/game/param/ability_battle_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace status_max_min_param {

#define PARAM_MEMBERS_StatusMaxMinParam(MEMBER, ENUM, AS) \
    MEMBER(minValue, "lowest value") \
    MEMBER(maxValue, "highest value")
PARAM_DEFINE_RECORD(StatusMaxMinParam, &CleanNothing)

}  // namespace status_max_min_param

namespace chara_personal_status_param {

#define PARAM_MEMBERS_CharaPersonalStatusParam(MEMBER, ENUM, AS) \
    MEMBER(hp, "HP range") \
    MEMBER(mp, "MP range") \
    MEMBER(atk, "attack range") \
    MEMBER(def, "defence range") \
    MEMBER(rec, "recovery range")
PARAM_DEFINE_RECORD(CharaPersonalStatusParam, &CleanNothing)

}  // namespace chara_personal_status_param

namespace chara_common_status_param {

#define PARAM_MEMBERS_CharaCommonStatusParam(MEMBER, ENUM, AS) \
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
PARAM_DEFINE_RECORD(CharaCommonStatusParam, &CleanNothing)

}  // namespace chara_common_status_param

namespace level_up_param {

#define PARAM_MEMBERS_LevelUpParam(MEMBER, ENUM, AS) \
    MEMBER(experiencePoint, "experience points per level", "LevelUpTable")
PARAM_DEFINE_RECORD(LevelUpParam, &CleanNothing)

}  // namespace level_up_param

namespace handi_param {

#define PARAM_MEMBERS_HandiParam(MEMBER, ENUM, AS) \
    MEMBER(deathPenaltyHpReductionRate, "HP reduction rate on a defeat") \
    MEMBER(autoHealMpSpeedRate, "factor on the MP recovery speed") \
    MEMBER(prohibitedUseSkillSec, "seconds during which skills may not be used")
PARAM_DEFINE_RECORD(HandiParam, &CleanNothing)

}  // namespace handi_param

namespace all_clear_bonus_param {

#define PARAM_MEMBERS_AllClearBonusParam(MEMBER, ENUM, AS) \
    MEMBER(ojamaCount, "garbage count") \
    MEMBER(score, "score")
PARAM_DEFINE_RECORD(AllClearBonusParam, &CleanNothing)

}  // namespace all_clear_bonus_param

namespace erase_count_bonus_param {

#define PARAM_MEMBERS_EraseCountBonusParam(MEMBER, ENUM, AS) \
    MEMBER(borderEraseCount, "simultaneous-erase count from which the bonus applies") \
    MEMBER(ojamaCount, "garbage count")
PARAM_DEFINE_RECORD(EraseCountBonusParam, &CleanNothing)

}  // namespace erase_count_bonus_param

namespace klotan_attack_line_param {

#define PARAM_MEMBERS_KlotanAttackLineParam(MEMBER, ENUM, AS) \
    MEMBER(tSpinSingle, "T-spin single") \
    MEMBER(tSpinDouble, "T-spin double") \
    MEMBER(tSpinTriple, "T-spin triple") \
    MEMBER(klotan, "four-line clear")
PARAM_DEFINE_RECORD(KlotanAttackLineParam, &CleanNothing)

}  // namespace klotan_attack_line_param

namespace margin_time_ojama_rate_param {

#define PARAM_MEMBERS_MarginTimeOjamaRateParam(MEMBER, ENUM, AS) \
    MEMBER(ojamaRates, "garbage rate per margin-time step", "MarginOjamaRateCaption")
PARAM_DEFINE_RECORD(MarginTimeOjamaRateParam, &CleanNothing)

}  // namespace margin_time_ojama_rate_param

namespace margin_time_damage_rate_param {

#define PARAM_MEMBERS_MarginTimeDamageRateParam(MEMBER, ENUM, AS) \
    MEMBER(damageRates, "damage correction per margin-time step", "MarginDamageRateCaption")
PARAM_DEFINE_RECORD(MarginTimeDamageRateParam, &CleanNothing)

}  // namespace margin_time_damage_rate_param

namespace margin_time_param {

#define PARAM_MEMBERS_MarginTimeParam(MEMBER, ENUM, AS) \
    MEMBER(ojamaRateGumo, "garbage rates, blob game") \
    MEMBER(ojamaRateKlo, "garbage rates, four-block game") \
    MEMBER(damageRateFromGumo, "damage correction for attacks from a blob player") \
    MEMBER(damageRateFromKlotan, "damage correction for attacks from a four-block player") \
    MEMBER(ojamaRateGumo_1_3_0, "copy of the blob garbage rates of data version 1.3.0")
PARAM_DEFINE_RECORD(MarginTimeParam, &CleanNothing)

}  // namespace margin_time_param

namespace death_penalty_hp_correction_param {

#define PARAM_MEMBERS_DeathPenaltyHpCorrectionParam(MEMBER, ENUM, AS) \
    MEMBER(table, "added damage correction rates") \
    MEMBER(maxRate, "largest damage rate")
PARAM_DEFINE_RECORD(DeathPenaltyHpCorrectionParam, &CleanNothing)

}  // namespace death_penalty_hp_correction_param

namespace battle_base_param {

#define PARAM_MEMBERS_BattleBaseParam(MEMBER, ENUM, AS) \
    MEMBER(autoHealIntervalTime, "HP recovery interval, seconds") \
    MEMBER(autoHealHpValue01, "HP recovery adjustment value 1") \
    MEMBER(autoHealHpValue02, "HP recovery adjustment value 2") \
    MEMBER(autoHealMpValue, "automatic MP recovery amount") \
    MEMBER(autoHealMpValue01, "MP recovery adjustment value 1") \
    MEMBER(autoHealMpValue02, "MP recovery adjustment value 2") \
    MEMBER(damageAdjustRateFromGumo, "damage correction for attacks from a blob player") \
    MEMBER(damageAdjustRateFromKlotan, "damage correction for attacks from a four-block player") \
    MEMBER(handiParams, "settings per handicap", "HandiLevelCaption") \
    MEMBER(allClearBonusTable, "all-clear bonus table") \
    MEMBER(eraseCountBonusTable, "simultaneous-erase bonus table") \
    MEMBER(klotanAttackLineParam, "attack values from a four-block player to a blob player") \
    MEMBER(marginTimeParam, "margin-time damage correction") \
    MEMBER(orderLineComThinkMax, "upper limit of the number of lines that count for the line-ordering condition") \
    MEMBER(deathPenaltyHpCorrectionTable, "HP loss correction on a defeat") \
    MEMBER(deathPenaltyHpCorrectionTable_1_3_0, "copy of the HP loss correction of data version 1.3.0")
PARAM_DEFINE_RECORD(BattleBaseParam, &CleanParam<BattleBaseParam>)

}  // namespace battle_base_param

}  // namespace

PARAM_TYPE_RECORD(StatusMaxMinParam, status_max_min_param)
PARAM_TYPE_RECORD(CharaPersonalStatusParam, chara_personal_status_param)
PARAM_TYPE_RECORD(CharaCommonStatusParam, chara_common_status_param)
PARAM_TYPE_RECORD(LevelUpParam, level_up_param)
PARAM_TYPE_RECORD(HandiParam, handi_param)
PARAM_TYPE_RECORD(AllClearBonusParam, all_clear_bonus_param)
PARAM_TYPE_RECORD(EraseCountBonusParam, erase_count_bonus_param)
PARAM_TYPE_RECORD(KlotanAttackLineParam, klotan_attack_line_param)
PARAM_TYPE_RECORD(MarginTimeOjamaRateParam, margin_time_ojama_rate_param)
PARAM_TYPE_RECORD(MarginTimeDamageRateParam, margin_time_damage_rate_param)
PARAM_TYPE_RECORD(MarginTimeParam, margin_time_param)
PARAM_TYPE_RECORD(DeathPenaltyHpCorrectionParam, death_penalty_hp_correction_param)
PARAM_TYPE_RECORD(BattleBaseParam, battle_base_param)

}  // namespace app::rfl
