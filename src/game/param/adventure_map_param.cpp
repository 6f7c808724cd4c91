#include "src/game/param/adventure_map_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace stage_link_param {

using Record = StageLinkParam;

const ParamMemberAttributes kAttributes[] = {
    {"area type"},
    {"chapter number"},
    {"stage number"},
    {"stage type"},
    {"spot index"},
    {"indexes of the linked stages"},
    {"indexes of the linked joints"},
    {"background"},
    {"camera target ratio"},
    {"opening-condition index"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("AreaType", kEnumValues_AreaType),
    ParamEnum("STAGE_TYPE", kEnumValues_STAGE_TYPE),
    ParamEnum("BG_SET", kEnumValues_BG_SET),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("areaType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, areaType), kAttributes[0]),
    ParamValue("chapterNo", RflType::kUint32, 0, offsetof(Record, chapterNo), kAttributes[1]),
    ParamValue("stageNo", RflType::kUint32, 0, offsetof(Record, stageNo), kAttributes[2]),
    ParamEnumValue("stageType", &kEnums[1], RflType::kSint8, 0,
                   offsetof(Record, stageType), kAttributes[3]),
    ParamValue("spotIndex", RflType::kSint32, 0, offsetof(Record, spotIndex), kAttributes[4]),
    ParamValue("linkStageIndex", RflType::kSint32, 4,
               offsetof(Record, linkStageIndex), kAttributes[5]),
    ParamValue("linkJointIndex", RflType::kSint32, 4,
               offsetof(Record, linkJointIndex), kAttributes[6]),
    ParamEnumValue("bgType", &kEnums[2], RflType::kSint32, 0,
                   offsetof(Record, bgType), kAttributes[7]),
    ParamValue("cameraTargetRatio", RflType::kFloat, 0,
               offsetof(Record, cameraTargetRatio), kAttributes[8]),
    ParamValue("openParamIndex", RflType::kSint32, 3,
               offsetof(Record, openParamIndex), kAttributes[9]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"StageLinkParam", "StageLinkParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace stage_link_param

namespace stage_joint_param {

using Record = StageJointParam;

const ParamMemberAttributes kAttributes[] = {
    {"area type"},
    {"spot index"},
    {"layout cast name"},
    {"indexes of the linked stages"},
    {"indexes of the linked joints"},
    {"background"},
    {"camera target ratio"},
    {"opening-condition index"},
    {"stop-condition index"},
    {"direction to continue in when not stopping"},
    {"direction to continue in when coming from another area and not stopping"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("AreaType", kEnumValues_AreaType),
    ParamEnum("BG_SET", kEnumValues_BG_SET),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("areaType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, areaType), kAttributes[0]),
    ParamValue("spotIndex", RflType::kSint32, 0, offsetof(Record, spotIndex), kAttributes[1]),
    ParamValue("castName", RflType::kString, 0, offsetof(Record, castName), kAttributes[2]),
    ParamValue("linkStageIndex", RflType::kSint32, 4,
               offsetof(Record, linkStageIndex), kAttributes[3]),
    ParamValue("linkJointIndex", RflType::kSint32, 4,
               offsetof(Record, linkJointIndex), kAttributes[4]),
    ParamEnumValue("bgType", &kEnums[1], RflType::kSint32, 0,
                   offsetof(Record, bgType), kAttributes[5]),
    ParamValue("cameraTargetRatio", RflType::kFloat, 0,
               offsetof(Record, cameraTargetRatio), kAttributes[6]),
    ParamValue("openParamIndex", RflType::kSint32, 0,
               offsetof(Record, openParamIndex), kAttributes[7]),
    ParamValue("stopConditionParamIndex", RflType::kSint32, 0,
               offsetof(Record, stopConditionParamIndex), kAttributes[8]),
    ParamValue("passLinkStageDirection", RflType::kSint32, 2,
               offsetof(Record, passLinkStageDirection), kAttributes[9]),
    ParamValue("passLinkStageDirectionFromOtherArea", RflType::kSint32, 0,
               offsetof(Record, passLinkStageDirectionFromOtherArea), kAttributes[10]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"StageJointParam", "StageJointParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace stage_joint_param

namespace area_spot_param {

using Record = AreaSpotParam;

const ParamMemberAttributes kAttributes[] = {
    {"area type"},
    {"layout cast name of the spot"},
    {"position offset"},
    {"the spot has a confused variant"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("AreaType", kEnumValues_AreaType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("areaType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, areaType), kAttributes[0]),
    ParamValue("castName", RflType::kString, 0, offsetof(Record, castName), kAttributes[1]),
    ParamValue("offset", RflType::kVector3, 0, offsetof(Record, offset), kAttributes[2]),
    ParamValue("hasConfuseVer", RflType::kBool, 0, offsetof(Record, hasConfuseVer), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AreaSpotParam", "AreaSpotParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace area_spot_param

namespace area_open_param {

using Record = AreaOpenParam;

const ParamMemberAttributes kAttributes[] = {
    {"chapter number"},
    {"stage number"},
    {"stage type"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("STAGE_TYPE", kEnumValues_STAGE_TYPE),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("chapterNo", RflType::kSint32, 0, offsetof(Record, chapterNo), kAttributes[0]),
    ParamValue("stageNo", RflType::kSint32, 0, offsetof(Record, stageNo), kAttributes[1]),
    ParamEnumValue("stageType", &kEnums[0], RflType::kSint32, 0,
                   offsetof(Record, stageType), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AreaOpenParam", "AreaOpenParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace area_open_param

namespace area_change_param {

using Record = AreaChangeParam;

const ParamMemberAttributes kAttributes[] = {
    {"index of the entry used when moving to the next area"},
    {"the target in the next area is a joint"},
    {"index of the entry used when moving to the previous area"},
    {"the target in the previous area is a joint"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("forwardRflParamIndex", RflType::kSint32, 0,
               offsetof(Record, forwardRflParamIndex), kAttributes[0]),
    ParamValue("isForwardJointIndex", RflType::kBool, 0,
               offsetof(Record, isForwardJointIndex), kAttributes[1]),
    ParamValue("backRflParamIndex", RflType::kSint32, 0,
               offsetof(Record, backRflParamIndex), kAttributes[2]),
    ParamValue("isBackJointIndex", RflType::kBool, 0,
               offsetof(Record, isBackJointIndex), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AreaChangeParam", "AreaChangeParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace area_change_param

namespace area_change_stage_param {

using Record = AreaChangeStageParam;

const ParamMemberAttributes kAttributes[] = {
    {"index of the referred entry"},
    {"the entry is a joint"},
    {"indexes of the move targets"},
    {"each move target is a joint"},
    {"pad direction for each move target"},
    {"index into the opening-condition table used while the condition is not met"},
    {"index into the opening-condition table used once the condition is met"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("InputDirectionType", kEnumValues_InputDirectionType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("index", RflType::kSint32, 0, offsetof(Record, index), kAttributes[0]),
    ParamValue("isJoint", RflType::kBool, 0, offsetof(Record, isJoint), kAttributes[1]),
    ParamValue("moveIndex", RflType::kSint32, 2, offsetof(Record, moveIndex), kAttributes[2]),
    ParamValue("isMoveIndexJoint", RflType::kBool, 2,
               offsetof(Record, isMoveIndexJoint), kAttributes[3]),
    ParamEnumValue("inputDirectionType", &kEnums[0], RflType::kUint8, 2,
                   offsetof(Record, inputDirectionType), kAttributes[4]),
    ParamValue("notOpenStageParamIndex", RflType::kSint32, 0,
               offsetof(Record, notOpenStageParamIndex), kAttributes[5]),
    ParamValue("openStageParamIndex", RflType::kSint32, 0,
               offsetof(Record, openStageParamIndex), kAttributes[6]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AreaChangeStageParam", "AreaChangeStageParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace area_change_stage_param

namespace stage_open_param {

using Record = StageOpenParam;

const ParamMemberAttributes kAttributes[] = {
    {"chapter number"},
    {"stage number"},
    {"stage type"},
    {"unlock flag"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("STAGE_TYPE", kEnumValues_STAGE_TYPE),
    ParamEnum("UnlockItemType", kEnumValues_UnlockItemType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("chapterNo", RflType::kUint32, 0, offsetof(Record, chapterNo), kAttributes[0]),
    ParamValue("stageNo", RflType::kUint32, 0, offsetof(Record, stageNo), kAttributes[1]),
    ParamEnumValue("stageType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, stageType), kAttributes[2]),
    ParamEnumValue("unlockItemType", &kEnums[1], RflType::kSint32, 0,
                   offsetof(Record, unlockItemType), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"StageOpenParam", "StageOpenParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace stage_open_param

namespace all_stage_data_param {

using Record = AllStageDataParam;

const ParamMemberAttributes kAttributes[] = {
    {"stage links"},
    {"joints between stages"},
    {"map spots"},
    {"opening of each area", "AdventureAreaName"},
    {"moving between areas", "AdventureAreaName"},
    {"stages at which the area changes"},
    {"stage opening conditions"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("linkParam", &StageLinkParam::kRflClass, 100,
                offsetof(Record, linkParam), kAttributes[0]),
    ParamStruct("jointParam", &StageJointParam::kRflClass, 5,
                offsetof(Record, jointParam), kAttributes[1]),
    ParamStruct("spotParam", &AreaSpotParam::kRflClass, 20,
                offsetof(Record, spotParam), kAttributes[2]),
    ParamStruct("areaOpenParam", &AreaOpenParam::kRflClass, 6,
                offsetof(Record, areaOpenParam), kAttributes[3]),
    ParamStruct("areaChangeParam", &AreaChangeParam::kRflClass, 6,
                offsetof(Record, areaChangeParam), kAttributes[4]),
    ParamStruct("areaChangeStageParam", &AreaChangeStageParam::kRflClass, 15,
                offsetof(Record, areaChangeStageParam), kAttributes[5]),
    ParamStruct("stageOpenParam", &StageOpenParam::kRflClass, 100,
                offsetof(Record, stageOpenParam), kAttributes[6]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AllStageDataParam", "AllStageDataParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace all_stage_data_param

namespace adventure_map_param {

using Record = AdventureMapParam;

const ParamMemberAttributes kAttributes[] = {
    {"data of all stages"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("allStageData", &AllStageDataParam::kRflClass, 0,
                offsetof(Record, allStageData), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureMapParam", "AdventureMapParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_map_param

namespace point_data {

using Record = PointData;

const ParamMemberAttributes kAttributes[] = {
    {"point id"},
    {"layout cast name of the point (reference cast)"},
    {"ids of the neighbouring points"},
    {"chapter number"},
    {"stage number"},
    {"name of the spot the point belongs to"},
    {"route branch"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("STAGE_TYPE", kEnumValues_STAGE_TYPE),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("id", RflType::kSint32, 0, offsetof(Record, id), kAttributes[0]),
    ParamValue("castName", RflType::kString, 0, offsetof(Record, castName), kAttributes[1]),
    ParamValue("nextIds", RflType::kSint32, 5, offsetof(Record, nextIds), kAttributes[2]),
    ParamValue("chapterNo", RflType::kUint32, 0, offsetof(Record, chapterNo), kAttributes[3]),
    ParamValue("stageNo", RflType::kUint32, 0, offsetof(Record, stageNo), kAttributes[4]),
    ParamValue("spotName", RflType::kString, 0, offsetof(Record, spotName), kAttributes[5]),
    ParamEnumValue("stageType", &kEnums[0], RflType::kSint32, 0,
                   offsetof(Record, stageType), kAttributes[6]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"PointData", "PointData",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace point_data

}  // namespace

constinit const rk::fnd::RflTypeRecord StageLinkParam::kRflClass{
    "StageLinkParam", nullptr, sizeof(StageLinkParam), stage_link_param::kEnums, 3,
    stage_link_param::kMembers, 10, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord StageJointParam::kRflClass{
    "StageJointParam", nullptr, sizeof(StageJointParam), stage_joint_param::kEnums, 2,
    stage_joint_param::kMembers, 11, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AreaSpotParam::kRflClass{
    "AreaSpotParam", nullptr, sizeof(AreaSpotParam), area_spot_param::kEnums, 1,
    area_spot_param::kMembers, 4, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AreaOpenParam::kRflClass{
    "AreaOpenParam", nullptr, sizeof(AreaOpenParam), area_open_param::kEnums, 1,
    area_open_param::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AreaChangeParam::kRflClass{
    "AreaChangeParam", nullptr, sizeof(AreaChangeParam), nullptr, 0,
    area_change_param::kMembers, 4, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AreaChangeStageParam::kRflClass{
    "AreaChangeStageParam", nullptr, sizeof(AreaChangeStageParam), area_change_stage_param::kEnums, 1,
    area_change_stage_param::kMembers, 7, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord StageOpenParam::kRflClass{
    "StageOpenParam", nullptr, sizeof(StageOpenParam), stage_open_param::kEnums, 2,
    stage_open_param::kMembers, 4, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AllStageDataParam::kRflClass{
    "AllStageDataParam", nullptr, sizeof(AllStageDataParam), nullptr, 0,
    all_stage_data_param::kMembers, 7, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureMapParam::kRflClass{
    "AdventureMapParam", nullptr, sizeof(AdventureMapParam), nullptr, 0,
    adventure_map_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord PointData::kRflClass{
    "PointData", nullptr, sizeof(PointData), point_data::kEnums, 1,
    point_data::kMembers, 7, nullptr, nullptr};

}  // namespace app::rfl
