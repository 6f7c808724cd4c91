#include "src/game/param/lesson_skill_battle_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace lesson_skill_battle_chara_param {

using Record = LessonSkillBattleCharaParam;

const ParamMemberAttributes kAttributes[] = {
    {"character"},
    {"level"},
    {"skill"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("CharacterID", kEnumValues_CharacterID),
    ParamEnum("enBaseSkillType", kEnumValues_enBaseSkillType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("charaID", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, charaID), kAttributes[0]),
    ParamValue("level", RflType::kSint32, 0, offsetof(Record, level), kAttributes[1]),
    ParamEnumValue("element", &kEnums[1], RflType::kSint8, 0,
                   offsetof(Record, element), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"LessonSkillBattleCharaParam", "LessonSkillBattleCharaParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace lesson_skill_battle_chara_param

namespace lesson_skill_battle_item_skill_param {

using Record = LessonSkillBattleItemSkillParam;

const ParamMemberAttributes kAttributes[] = {
    {"skill"},
    {"value"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("enItemCardBaseSkillType", kEnumValues_enItemCardBaseSkillType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("element", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, element), kAttributes[0]),
    ParamValue("skillValue", RflType::kFloat, 0, offsetof(Record, skillValue), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"LessonSkillBattleItemSkillParam", "LessonSkillBattleItemSkillParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace lesson_skill_battle_item_skill_param

namespace lesson_skill_battle_item_param {

using Record = LessonSkillBattleItemParam;

const ParamMemberAttributes kAttributes[] = {
    {"card id"},
    {"skill 1"},
    {"skill 2"},
    {"skill 3"},
    {"skill 4"},
    {"skill 5"},
    {"skill 6"},
    {"skill 7"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("itemCardID", RflType::kSint32, 0, offsetof(Record, itemCardID), kAttributes[0]),
    ParamStruct("skill01", &LessonSkillBattleItemSkillParam::kRflClass, 0,
                offsetof(Record, skill01), kAttributes[1]),
    ParamStruct("skill02", &LessonSkillBattleItemSkillParam::kRflClass, 0,
                offsetof(Record, skill02), kAttributes[2]),
    ParamStruct("skill03", &LessonSkillBattleItemSkillParam::kRflClass, 0,
                offsetof(Record, skill03), kAttributes[3]),
    ParamStruct("skill04", &LessonSkillBattleItemSkillParam::kRflClass, 0,
                offsetof(Record, skill04), kAttributes[4]),
    ParamStruct("skill05", &LessonSkillBattleItemSkillParam::kRflClass, 0,
                offsetof(Record, skill05), kAttributes[5]),
    ParamStruct("skill06", &LessonSkillBattleItemSkillParam::kRflClass, 0,
                offsetof(Record, skill06), kAttributes[6]),
    ParamStruct("skill07", &LessonSkillBattleItemSkillParam::kRflClass, 0,
                offsetof(Record, skill07), kAttributes[7]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"LessonSkillBattleItemParam", "LessonSkillBattleItemParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace lesson_skill_battle_item_param

namespace lesson_skill_battle_base_stats {

using Record = LessonSkillBattleBaseStats;

const ParamMemberAttributes kAttributes[] = {
    {"HP"},
    {"MP"},
    {"attack"},
    {"defence"},
    {"recovery"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("hp", RflType::kUint16, 0, offsetof(Record, hp), kAttributes[0]),
    ParamValue("mp", RflType::kUint16, 0, offsetof(Record, mp), kAttributes[1]),
    ParamValue("atk", RflType::kUint16, 0, offsetof(Record, atk), kAttributes[2]),
    ParamValue("def", RflType::kUint16, 0, offsetof(Record, def), kAttributes[3]),
    ParamValue("rec", RflType::kUint16, 0, offsetof(Record, rec), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"LessonSkillBattleBaseStats", "LessonSkillBattleBaseStats",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace lesson_skill_battle_base_stats

namespace lesson_skill_battle_team_param {

using Record = LessonSkillBattleTeamParam;

const ParamMemberAttributes kAttributes[] = {
    {"character 1"},
    {"character 2"},
    {"character 3"},
    {"true: blob style"},
    {"item card 1"},
    {"item card 2"},
    {"item card 3"},
    {"item card 4"},
    {"status values"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("chara01", &LessonSkillBattleCharaParam::kRflClass, 0,
                offsetof(Record, chara01), kAttributes[0]),
    ParamStruct("chara02", &LessonSkillBattleCharaParam::kRflClass, 0,
                offsetof(Record, chara02), kAttributes[1]),
    ParamStruct("chara03", &LessonSkillBattleCharaParam::kRflClass, 0,
                offsetof(Record, chara03), kAttributes[2]),
    ParamValue("gumoStlye", RflType::kBool, 0, offsetof(Record, gumoStlye), kAttributes[3]),
    ParamStruct("itemCard01", &LessonSkillBattleItemParam::kRflClass, 0,
                offsetof(Record, itemCard01), kAttributes[4]),
    ParamStruct("itemCard02", &LessonSkillBattleItemParam::kRflClass, 0,
                offsetof(Record, itemCard02), kAttributes[5]),
    ParamStruct("itemCard03", &LessonSkillBattleItemParam::kRflClass, 0,
                offsetof(Record, itemCard03), kAttributes[6]),
    ParamStruct("itemCard04", &LessonSkillBattleItemParam::kRflClass, 0,
                offsetof(Record, itemCard04), kAttributes[7]),
    ParamStruct("stats", &LessonSkillBattleBaseStats::kRflClass, 0,
                offsetof(Record, stats), kAttributes[8]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"LessonSkillBattleTeamParam", "LessonSkillBattleTeamParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace lesson_skill_battle_team_param

namespace lesson_skill_battle_param {

using Record = LessonSkillBattleParam;

const ParamMemberAttributes kAttributes[] = {
    {"basic lesson"},
    {"applied lesson"},
    {"advanced lesson"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("lesson01", &LessonSkillBattleTeamParam::kRflClass, 0,
                offsetof(Record, lesson01), kAttributes[0]),
    ParamStruct("lesson02", &LessonSkillBattleTeamParam::kRflClass, 0,
                offsetof(Record, lesson02), kAttributes[1]),
    ParamStruct("lesson03", &LessonSkillBattleTeamParam::kRflClass, 0,
                offsetof(Record, lesson03), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"LessonSkillBattleParam", "LessonSkillBattleParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace lesson_skill_battle_param

}  // namespace

constinit const rk::fnd::RflTypeRecord LessonSkillBattleCharaParam::kRflClass{
    "LessonSkillBattleCharaParam", nullptr, sizeof(LessonSkillBattleCharaParam), lesson_skill_battle_chara_param::kEnums, 2,
    lesson_skill_battle_chara_param::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord LessonSkillBattleItemSkillParam::kRflClass{
    "LessonSkillBattleItemSkillParam", nullptr, sizeof(LessonSkillBattleItemSkillParam), lesson_skill_battle_item_skill_param::kEnums, 1,
    lesson_skill_battle_item_skill_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord LessonSkillBattleItemParam::kRflClass{
    "LessonSkillBattleItemParam", nullptr, sizeof(LessonSkillBattleItemParam), nullptr, 0,
    lesson_skill_battle_item_param::kMembers, 8, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord LessonSkillBattleBaseStats::kRflClass{
    "LessonSkillBattleBaseStats", nullptr, sizeof(LessonSkillBattleBaseStats), nullptr, 0,
    lesson_skill_battle_base_stats::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord LessonSkillBattleTeamParam::kRflClass{
    "LessonSkillBattleTeamParam", nullptr, sizeof(LessonSkillBattleTeamParam), nullptr, 0,
    lesson_skill_battle_team_param::kMembers, 9, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord LessonSkillBattleParam::kRflClass{
    "LessonSkillBattleParam", nullptr, sizeof(LessonSkillBattleParam), nullptr, 0,
    lesson_skill_battle_param::kMembers, 3, nullptr, nullptr};

}  // namespace app::rfl
