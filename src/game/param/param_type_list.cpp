#include "src/game/param/param_type_list.h"

#include "src/game/param/ability_battle_param.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/ability_skill_param.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/adventure_manzai_param.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/param/character_common_param.h"
#include "src/game/param/content_item_param.h"
#include "src/game/param/dev_config_parameters.h"
#include "src/game/param/disconnected_device_notice_param.h"
#include "src/game/param/gumo2_klotan_param.h"
#include "src/game/param/input_param.h"
#include "src/game/param/item_card_param.h"
#include "src/game/param/key_bind_param.h"
#include "src/game/param/lesson_skill_battle_param.h"
#include "src/game/param/staff_roll_param.h"
#include "src/game/param/tokoton_param.h"
#include "src/game/param/ui_ability_duel_param.h"

namespace app::rfl {
namespace {

constexpr const rk::fnd::RflTypeRecord* kTypes[] = {
    &AbilityBossParam::kRflClass,
    &AbilityParam::kRflClass,
    &AdventureAbilityBattleDropItem::kRflClass,
    &AdventureAbilityBattleParam::kRflClass,
    &AdventureAbilityBattleTeamData::kRflClass,
    &AdventureAbilityDataSet::kRflClass,
    &AdventureChapterParam::kRflClass,
    &AdventureComAdjustClampParam::kRflClass,
    &AdventureComAdjustParam::kRflClass,
    &AdventureCommonParam::kRflClass,
    &AdventureManzaiDemoData::kRflClass,
    &AdventureManzaiParam::kRflClass,
    &AdventureMapParam::kRflClass,
    &AdventureStageParam::kRflClass,
    &AdventureUnlockParam::kRflClass,
    &AlertParam::kRflClass,
    &AllClearBonusParam::kRflClass,
    &AllStageDataParam::kRflClass,
    &AreaChangeParam::kRflClass,
    &AreaChangeStageParam::kRflClass,
    &AreaOpenParam::kRflClass,
    &AreaSpotParam::kRflClass,
    &AttackData::kRflClass,
    &AutoSkillData::kRflClass,
    &BaseSkillData::kRflClass,
    &BaseSkillParam::kRflClass,
    &BattleBaseParam::kRflClass,
    &BossBaseSkillDataOne::kRflClass,
    &BossBattleBaseParam::kRflClass,
    &BossConsecutiveBattleParamOne::kRflClass,
    &BossData::kRflClass,
    &BossDifficultyParam::kRflClass,
    &BossParam::kRflClass,
    &BossUniqueSkillDataOne::kRflClass,
    &ChanceTimeData::kRflClass,
    &ChanceTimeDataParam::kRflClass,
    &ChanceTimeDuration::kRflClass,
    &ChanceTimeParam::kRflClass,
    &CharaAbilityParam::kRflClass,
    &CharaCommonStatusParam::kRflClass,
    &CharaPersonalStatusParam::kRflClass,
    &CharacterCommonParam::kRflClass,
    &CharacterParam::kRflClass,
    &ConditionValueRange::kRflClass,
    &ConfigKeyBindParam::kRflClass,
    &ContentItemParam::kRflClass,
    &DeathPenaltyHpCorrectionParam::kRflClass,
    &DebugAbilityParam::kRflClass,
    &DevConfigParameters::kRflClass,
    &DisconnectedDeviceNoticeParam::kRflClass,
    &EraseCountBonusParam::kRflClass,
    &GameConfigKeyBindParam::kRflClass,
    &Gumo2KlotanParam::kRflClass,
    &HandiParam::kRflClass,
    &InputParam::kRflClass,
    &ItemBaseMaxMinParam::kRflClass,
    &ItemCardBaseDataParam::kRflClass,
    &ItemCardBaseParam::kRflClass,
    &ItemCardContentDataParam::kRflClass,
    &ItemCardContentSkillParam::kRflClass,
    &ItemCardLotteryGroupParam::kRflClass,
    &ItemCardLotterySkillTypeParam::kRflClass,
    &ItemCardParam::kRflClass,
    &ItemCardPersonalBaseParam::kRflClass,
    &ItemCardPersonalSkillBaseParam::kRflClass,
    &ItemCardSkillParam::kRflClass,
    &ItemSkillDataParam::kRflClass,
    &KeyBindParam::kRflClass,
    &KeyDirection::kRflClass,
    &KeyboardKeyParamOne::kRflClass,
    &KlotanAttackLineParam::kRflClass,
    &LessonSkillBattleBaseStats::kRflClass,
    &LessonSkillBattleCharaParam::kRflClass,
    &LessonSkillBattleItemParam::kRflClass,
    &LessonSkillBattleItemSkillParam::kRflClass,
    &LessonSkillBattleParam::kRflClass,
    &LessonSkillBattleTeamParam::kRflClass,
    &LevelParam::kRflClass,
    &LevelUpParam::kRflClass,
    &MarginTimeDamageRateParam::kRflClass,
    &MarginTimeOjamaRateParam::kRflClass,
    &MarginTimeParam::kRflClass,
    &MissionParam::kRflClass,
    &OptionMouseyParam::kRflClass,
    &OrderParam::kRflClass,
    &PointData::kRflClass,
    &RangeParam::kRflClass,
    &ReleaseItemCardParam::kRflClass,
    &RewardParam::kRflClass,
    &SameTimeEraseCountBonusParam::kRflClass,
    &SkillBaseMaxMinParam::kRflClass,
    &SkillComThinkLevelParam::kRflClass,
    &SkillComThinkParam::kRflClass,
    &SkillComThinkValueParam::kRflClass,
    &SkillData::kRflClass,
    &SkillNameDrawPosParam::kRflClass,
    &SkillParamOne::kRflClass,
    &SkillTypeData::kRflClass,
    &SpecialSkillData::kRflClass,
    &StaffParam::kRflClass,
    &StaffRollParam::kRflClass,
    &StageJointParam::kRflClass,
    &StageLinkParam::kRflClass,
    &StageOpenParam::kRflClass,
    &StatusMaxMinParam::kRflClass,
    &TokotonCommonParam::kRflClass,
    &TokotonHudParam::kRflClass,
    &TokotonParam::kRflClass,
    &UIAbilityDuelParam::kRflClass,
};

}  // namespace

std::span<const rk::fnd::RflTypeRecord* const> GetParamTypeRecords() { return kTypes; }

}  // namespace app::rfl
