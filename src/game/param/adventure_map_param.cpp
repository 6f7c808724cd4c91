#include "src/game/param/adventure_map_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace stage_link_param {

#define PARAM_ENUMS_StageLinkParam(TABLE) TABLE(AreaType) TABLE(STAGE_TYPE) TABLE(BG_SET)
#define PARAM_MEMBERS_StageLinkParam(MEMBER, ENUM, AS) \
    ENUM(areaType, AreaType, "area type") \
    MEMBER(chapterNo, "chapter number") \
    MEMBER(stageNo, "stage number") \
    ENUM(stageType, STAGE_TYPE, "stage type") \
    MEMBER(spotIndex, "spot index") \
    MEMBER(linkStageIndex, "indexes of the linked stages") \
    MEMBER(linkJointIndex, "indexes of the linked joints") \
    ENUM(bgType, BG_SET, "background") \
    MEMBER(cameraTargetRatio, "camera target ratio") \
    MEMBER(openParamIndex, "opening-condition index")
PARAM_DEFINE_RECORD_WITH_ENUMS(StageLinkParam, &CleanNothing)

}  // namespace stage_link_param

namespace stage_joint_param {

#define PARAM_ENUMS_StageJointParam(TABLE) TABLE(AreaType) TABLE(BG_SET)
#define PARAM_MEMBERS_StageJointParam(MEMBER, ENUM, AS) \
    ENUM(areaType, AreaType, "area type") \
    MEMBER(spotIndex, "spot index") \
    MEMBER(castName, "layout cast name") \
    MEMBER(linkStageIndex, "indexes of the linked stages") \
    MEMBER(linkJointIndex, "indexes of the linked joints") \
    ENUM(bgType, BG_SET, "background") \
    MEMBER(cameraTargetRatio, "camera target ratio") \
    MEMBER(openParamIndex, "opening-condition index") \
    MEMBER(stopConditionParamIndex, "stop-condition index") \
    MEMBER(passLinkStageDirection, "direction to continue in when not stopping") \
    MEMBER(passLinkStageDirectionFromOtherArea, "direction to continue in when coming from another area and not stopping")
PARAM_DEFINE_RECORD_WITH_ENUMS(StageJointParam, &CleanParam<StageJointParam>)

}  // namespace stage_joint_param

namespace area_spot_param {

#define PARAM_ENUMS_AreaSpotParam(TABLE) TABLE(AreaType)
#define PARAM_MEMBERS_AreaSpotParam(MEMBER, ENUM, AS) \
    ENUM(areaType, AreaType, "area type") \
    MEMBER(castName, "layout cast name of the spot") \
    AS(Vector3, offset, "position offset") \
    MEMBER(hasConfuseVer, "the spot has a confused variant")
PARAM_DEFINE_RECORD_WITH_ENUMS(AreaSpotParam, &CleanParam<AreaSpotParam>)

}  // namespace area_spot_param

namespace area_open_param {

#define PARAM_ENUMS_AreaOpenParam(TABLE) TABLE(STAGE_TYPE)
#define PARAM_MEMBERS_AreaOpenParam(MEMBER, ENUM, AS) \
    MEMBER(chapterNo, "chapter number") \
    MEMBER(stageNo, "stage number") \
    ENUM(stageType, STAGE_TYPE, "stage type")
PARAM_DEFINE_RECORD_WITH_ENUMS(AreaOpenParam, &CleanNothing)

}  // namespace area_open_param

namespace area_change_param {

#define PARAM_MEMBERS_AreaChangeParam(MEMBER, ENUM, AS) \
    MEMBER(forwardRflParamIndex, "index of the entry used when moving to the next area") \
    MEMBER(isForwardJointIndex, "the target in the next area is a joint") \
    MEMBER(backRflParamIndex, "index of the entry used when moving to the previous area") \
    MEMBER(isBackJointIndex, "the target in the previous area is a joint")
PARAM_DEFINE_RECORD(AreaChangeParam, &CleanNothing)

}  // namespace area_change_param

namespace area_change_stage_param {

#define PARAM_ENUMS_AreaChangeStageParam(TABLE) TABLE(InputDirectionType)
#define PARAM_MEMBERS_AreaChangeStageParam(MEMBER, ENUM, AS) \
    MEMBER(index, "index of the referred entry") \
    MEMBER(isJoint, "the entry is a joint") \
    MEMBER(moveIndex, "indexes of the move targets") \
    MEMBER(isMoveIndexJoint, "each move target is a joint") \
    ENUM(inputDirectionType, InputDirectionType, "pad direction for each move target") \
    MEMBER(notOpenStageParamIndex, "index into the opening-condition table used while the condition is not met") \
    MEMBER(openStageParamIndex, "index into the opening-condition table used once the condition is met")
PARAM_DEFINE_RECORD_WITH_ENUMS(AreaChangeStageParam, &CleanNothing)

}  // namespace area_change_stage_param

namespace stage_open_param {

#define PARAM_ENUMS_StageOpenParam(TABLE) TABLE(STAGE_TYPE) TABLE(UnlockItemType)
#define PARAM_MEMBERS_StageOpenParam(MEMBER, ENUM, AS) \
    MEMBER(chapterNo, "chapter number") \
    MEMBER(stageNo, "stage number") \
    ENUM(stageType, STAGE_TYPE, "stage type") \
    ENUM(unlockItemType, UnlockItemType, "unlock flag")
PARAM_DEFINE_RECORD_WITH_ENUMS(StageOpenParam, &CleanNothing)

}  // namespace stage_open_param

namespace all_stage_data_param {

#define PARAM_MEMBERS_AllStageDataParam(MEMBER, ENUM, AS) \
    MEMBER(linkParam, "stage links") \
    MEMBER(jointParam, "joints between stages") \
    MEMBER(spotParam, "map spots") \
    MEMBER(areaOpenParam, "opening of each area", "AdventureAreaName") \
    MEMBER(areaChangeParam, "moving between areas", "AdventureAreaName") \
    MEMBER(areaChangeStageParam, "stages at which the area changes") \
    MEMBER(stageOpenParam, "stage opening conditions")
PARAM_DEFINE_RECORD(AllStageDataParam, &CleanParam<AllStageDataParam>)

}  // namespace all_stage_data_param

namespace adventure_map_param {

#define PARAM_MEMBERS_AdventureMapParam(MEMBER, ENUM, AS) \
    MEMBER(allStageData, "data of all stages")
PARAM_DEFINE_RECORD(AdventureMapParam, &CleanParam<AdventureMapParam>)

}  // namespace adventure_map_param

namespace point_data {

#define PARAM_ENUMS_PointData(TABLE) TABLE(STAGE_TYPE)
#define PARAM_MEMBERS_PointData(MEMBER, ENUM, AS) \
    MEMBER(id, "point id") \
    MEMBER(castName, "layout cast name of the point (reference cast)") \
    MEMBER(nextIds, "ids of the neighbouring points") \
    MEMBER(chapterNo, "chapter number") \
    MEMBER(stageNo, "stage number") \
    MEMBER(spotName, "name of the spot the point belongs to") \
    ENUM(stageType, STAGE_TYPE, "route branch")
PARAM_DEFINE_RECORD_WITH_ENUMS(PointData, &CleanParam<PointData>)

}  // namespace point_data

}  // namespace

PARAM_TYPE_RECORD(StageLinkParam, stage_link_param)
PARAM_TYPE_RECORD(StageJointParam, stage_joint_param)
PARAM_TYPE_RECORD(AreaSpotParam, area_spot_param)
PARAM_TYPE_RECORD(AreaOpenParam, area_open_param)
PARAM_TYPE_RECORD(AreaChangeParam, area_change_param)
PARAM_TYPE_RECORD(AreaChangeStageParam, area_change_stage_param)
PARAM_TYPE_RECORD(StageOpenParam, stage_open_param)
PARAM_TYPE_RECORD(AllStageDataParam, all_stage_data_param)
PARAM_TYPE_RECORD(AdventureMapParam, adventure_map_param)
PARAM_TYPE_RECORD(PointData, point_data)

}  // namespace app::rfl
