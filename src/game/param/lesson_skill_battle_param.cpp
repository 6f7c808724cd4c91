#include "src/game/param/lesson_skill_battle_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace lesson_skill_battle_chara_param {

#define PARAM_ENUMS_LessonSkillBattleCharaParam(TABLE) TABLE(CharacterID) TABLE(enBaseSkillType)
#define PARAM_MEMBERS_LessonSkillBattleCharaParam(MEMBER, ENUM, AS) \
    ENUM(charaID, CharacterID, "character") \
    MEMBER(level, "level") \
    ENUM(element, enBaseSkillType, "skill")
PARAM_DEFINE_RECORD_WITH_ENUMS(LessonSkillBattleCharaParam, &CleanNothing)

}  // namespace lesson_skill_battle_chara_param

namespace lesson_skill_battle_item_skill_param {

#define PARAM_ENUMS_LessonSkillBattleItemSkillParam(TABLE) TABLE(enItemCardBaseSkillType)
#define PARAM_MEMBERS_LessonSkillBattleItemSkillParam(MEMBER, ENUM, AS) \
    ENUM(element, enItemCardBaseSkillType, "skill") \
    MEMBER(skillValue, "value")
PARAM_DEFINE_RECORD_WITH_ENUMS(LessonSkillBattleItemSkillParam, &CleanNothing)

}  // namespace lesson_skill_battle_item_skill_param

namespace lesson_skill_battle_item_param {

#define PARAM_MEMBERS_LessonSkillBattleItemParam(MEMBER, ENUM, AS) \
    MEMBER(itemCardID, "card id") \
    MEMBER(skill01, "skill 1") \
    MEMBER(skill02, "skill 2") \
    MEMBER(skill03, "skill 3") \
    MEMBER(skill04, "skill 4") \
    MEMBER(skill05, "skill 5") \
    MEMBER(skill06, "skill 6") \
    MEMBER(skill07, "skill 7")
PARAM_DEFINE_RECORD(LessonSkillBattleItemParam, &CleanNothing)

}  // namespace lesson_skill_battle_item_param

namespace lesson_skill_battle_base_stats {

#define PARAM_MEMBERS_LessonSkillBattleBaseStats(MEMBER, ENUM, AS) \
    MEMBER(hp, "HP") \
    MEMBER(mp, "MP") \
    MEMBER(atk, "attack") \
    MEMBER(def, "defence") \
    MEMBER(rec, "recovery")
PARAM_DEFINE_RECORD(LessonSkillBattleBaseStats, &CleanNothing)

}  // namespace lesson_skill_battle_base_stats

namespace lesson_skill_battle_team_param {

#define PARAM_MEMBERS_LessonSkillBattleTeamParam(MEMBER, ENUM, AS) \
    MEMBER(chara01, "character 1") \
    MEMBER(chara02, "character 2") \
    MEMBER(chara03, "character 3") \
    MEMBER(gumoStlye, "true: blob style") \
    MEMBER(itemCard01, "item card 1") \
    MEMBER(itemCard02, "item card 2") \
    MEMBER(itemCard03, "item card 3") \
    MEMBER(itemCard04, "item card 4") \
    MEMBER(stats, "status values")
PARAM_DEFINE_RECORD(LessonSkillBattleTeamParam, &CleanNothing)

}  // namespace lesson_skill_battle_team_param

namespace lesson_skill_battle_param {

#define PARAM_MEMBERS_LessonSkillBattleParam(MEMBER, ENUM, AS) \
    MEMBER(lesson01, "basic lesson") \
    MEMBER(lesson02, "applied lesson") \
    MEMBER(lesson03, "advanced lesson")
PARAM_DEFINE_RECORD(LessonSkillBattleParam, &CleanNothing)

}  // namespace lesson_skill_battle_param

}  // namespace

PARAM_TYPE_RECORD(LessonSkillBattleCharaParam, lesson_skill_battle_chara_param)
PARAM_TYPE_RECORD(LessonSkillBattleItemSkillParam, lesson_skill_battle_item_skill_param)
PARAM_TYPE_RECORD(LessonSkillBattleItemParam, lesson_skill_battle_item_param)
PARAM_TYPE_RECORD(LessonSkillBattleBaseStats, lesson_skill_battle_base_stats)
PARAM_TYPE_RECORD(LessonSkillBattleTeamParam, lesson_skill_battle_team_param)
PARAM_TYPE_RECORD(LessonSkillBattleParam, lesson_skill_battle_param)

}  // namespace app::rfl
