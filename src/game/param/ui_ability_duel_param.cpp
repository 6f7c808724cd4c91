#include "src/game/param/ui_ability_duel_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace alert_param {

#define PARAM_MEMBERS_AlertParam(MEMBER, ENUM, AS) \
    MEMBER(hpRateBoarder, "HP rate that starts the alert") \
    MEMBER(animationName, "layout animation to play") \
    MEMBER(seName, "sound effect name") \
    MEMBER(playSeIntervalSec, "interval between plays of the sound effect, seconds")
PARAM_DEFINE_RECORD(AlertParam, &CleanParam<AlertParam>)

}  // namespace alert_param

namespace skill_name_draw_pos_param {

#define PARAM_ENUMS_SkillNameDrawPosParam(TABLE) TABLE(SkillNameDrawPosType) TABLE(SkillNameDrawTextLabelType)
#define PARAM_MEMBERS_SkillNameDrawPosParam(MEMBER, ENUM, AS) \
    ENUM(posType, SkillNameDrawPosType, "where the skill name is shown") \
    ENUM(labelType, SkillNameDrawTextLabelType, "label used to show the skill name")
PARAM_DEFINE_RECORD_WITH_ENUMS(SkillNameDrawPosParam, &CleanNothing)

}  // namespace skill_name_draw_pos_param

namespace ui_ability_duel_param {

#define PARAM_MEMBERS_UIAbilityDuelParam(MEMBER, ENUM, AS) \
    MEMBER(gaugeSpeed, "gauge update speed") \
    MEMBER(gaugeChangeStartFrame, "frames from the start of the damage display animation to the start of the gauge update") \
    MEMBER(alertParams, "alert effects") \
    MEMBER(skillNameDrawPosParams, "skill-name position kinds, per skill", "SkillNameCaption") \
    MEMBER(bossSkillNameDrawPosParams, "skill-name position kinds of boss skills") \
    MEMBER(offsetDispSkillNameOperateObj, "offset of a skill name shown on the piece being moved") \
    MEMBER(offsetDispSkillNameLastObj, "offset of a skill name shown on the last placed piece") \
    MEMBER(damageSeName, "damage sound effect name") \
    MEMBER(damageHitSePlaySec, "second at which the damage-hit sound effect starts") \
    MEMBER(damageHitSeName, "damage-hit sound effect name (when the bar is hit)") \
    MEMBER(missionOrderDispSec, "seconds the first mission task is shown")
PARAM_DEFINE_RECORD(UIAbilityDuelParam, &CleanParam<UIAbilityDuelParam>)

}  // namespace ui_ability_duel_param

}  // namespace

PARAM_TYPE_RECORD(AlertParam, alert_param)
PARAM_TYPE_RECORD(SkillNameDrawPosParam, skill_name_draw_pos_param)
PARAM_TYPE_RECORD(UIAbilityDuelParam, ui_ability_duel_param)

}  // namespace app::rfl
