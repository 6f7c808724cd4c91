#include "src/game/param/ui_ability_duel_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace alert_param {

using Record = AlertParam;

const ParamMemberAttributes kAttributes[] = {
    {"HP rate that starts the alert"},
    {"layout animation to play"},
    {"sound effect name"},
    {"interval between plays of the sound effect, seconds"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("hpRateBoarder", RflType::kFloat, 0,
               offsetof(Record, hpRateBoarder), kAttributes[0]),
    ParamValue("animationName", RflType::kString, 0,
               offsetof(Record, animationName), kAttributes[1]),
    ParamValue("seName", RflType::kString, 0, offsetof(Record, seName), kAttributes[2]),
    ParamValue("playSeIntervalSec", RflType::kFloat, 0,
               offsetof(Record, playSeIntervalSec), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AlertParam", "AlertParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace alert_param

namespace skill_name_draw_pos_param {

using Record = SkillNameDrawPosParam;

const ParamMemberAttributes kAttributes[] = {
    {"where the skill name is shown"},
    {"label used to show the skill name"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("SkillNameDrawPosType", kEnumValues_SkillNameDrawPosType),
    ParamEnum("SkillNameDrawTextLabelType", kEnumValues_SkillNameDrawTextLabelType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("posType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, posType), kAttributes[0]),
    ParamEnumValue("labelType", &kEnums[1], RflType::kSint8, 0,
                   offsetof(Record, labelType), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"SkillNameDrawPosParam", "SkillNameDrawPosParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace skill_name_draw_pos_param

namespace ui_ability_duel_param {

using Record = UIAbilityDuelParam;

const ParamMemberAttributes kAttributes[] = {
    {"gauge update speed"},
    {"frames from the start of the damage display animation to the start of the gauge update"},
    {"alert effects"},
    {"skill-name position kinds, per skill", "SkillNameCaption"},
    {"skill-name position kinds of boss skills"},
    {"offset of a skill name shown on the piece being moved"},
    {"offset of a skill name shown on the last placed piece"},
    {"damage sound effect name"},
    {"second at which the damage-hit sound effect starts"},
    {"damage-hit sound effect name (when the bar is hit)"},
    {"seconds the first mission task is shown"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("gaugeSpeed", RflType::kFloat, 0, offsetof(Record, gaugeSpeed), kAttributes[0]),
    ParamValue("gaugeChangeStartFrame", RflType::kSint32, 0,
               offsetof(Record, gaugeChangeStartFrame), kAttributes[1]),
    ParamStruct("alertParams", &AlertParam::kRflClass, 3,
                offsetof(Record, alertParams), kAttributes[2]),
    ParamStruct("skillNameDrawPosParams", &SkillNameDrawPosParam::kRflClass, 38,
                offsetof(Record, skillNameDrawPosParams), kAttributes[3]),
    ParamStruct("bossSkillNameDrawPosParams", &SkillNameDrawPosParam::kRflClass, 4,
                offsetof(Record, bossSkillNameDrawPosParams), kAttributes[4]),
    ParamValue("offsetDispSkillNameOperateObj", RflType::kFloat, 0,
               offsetof(Record, offsetDispSkillNameOperateObj), kAttributes[5]),
    ParamValue("offsetDispSkillNameLastObj", RflType::kFloat, 0,
               offsetof(Record, offsetDispSkillNameLastObj), kAttributes[6]),
    ParamValue("damageSeName", RflType::kString, 0, offsetof(Record, damageSeName), kAttributes[7]),
    ParamValue("damageHitSePlaySec", RflType::kFloat, 0,
               offsetof(Record, damageHitSePlaySec), kAttributes[8]),
    ParamValue("damageHitSeName", RflType::kString, 0,
               offsetof(Record, damageHitSeName), kAttributes[9]),
    ParamValue("missionOrderDispSec", RflType::kFloat, 0,
               offsetof(Record, missionOrderDispSec), kAttributes[10]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"UIAbilityDuelParam", "UIAbilityDuelParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace ui_ability_duel_param

}  // namespace

constinit const rk::fnd::RflTypeRecord AlertParam::kRflClass{
    "AlertParam", nullptr, sizeof(AlertParam), nullptr, 0,
    alert_param::kMembers, 4, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord SkillNameDrawPosParam::kRflClass{
    "SkillNameDrawPosParam", nullptr, sizeof(SkillNameDrawPosParam), skill_name_draw_pos_param::kEnums, 2,
    skill_name_draw_pos_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord UIAbilityDuelParam::kRflClass{
    "UIAbilityDuelParam", nullptr, sizeof(UIAbilityDuelParam), nullptr, 0,
    ui_ability_duel_param::kMembers, 11, nullptr, nullptr};

}  // namespace app::rfl
