#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/string/dynamic_string.h"
#include "src/game/param/param_enums.h"

// The story map: stage links, joints, spots, areas and stage-opening conditions.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct StageLinkParam {
    int8_t areaType = AreaType::TYPE_INVALID;
    uint32_t chapterNo = 0;
    uint32_t stageNo = 0;
    int8_t stageType = STAGE_TYPE::NORMAL;
    int32_t spotIndex = -1;
    int32_t linkStageIndex[4] = {-1, -1, -1, -1};
    int32_t linkJointIndex[4] = {-1, -1, -1, -1};
    int32_t bgType = BG_SET::BG_01;
    float cameraTargetRatio = 0.5f;
    int32_t openParamIndex[3] = {-1, -1, -1};

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(StageLinkParam) == 72);
static_assert(offsetof(StageLinkParam, chapterNo) == 4);
static_assert(offsetof(StageLinkParam, stageNo) == 8);
static_assert(offsetof(StageLinkParam, stageType) == 12);
static_assert(offsetof(StageLinkParam, spotIndex) == 16);
static_assert(offsetof(StageLinkParam, linkStageIndex) == 20);
static_assert(offsetof(StageLinkParam, linkJointIndex) == 36);
static_assert(offsetof(StageLinkParam, bgType) == 52);
static_assert(offsetof(StageLinkParam, cameraTargetRatio) == 56);
static_assert(offsetof(StageLinkParam, openParamIndex) == 60);

struct StageJointParam {
    int8_t areaType = AreaType::TYPE_INVALID;
    int32_t spotIndex = -1;
    qel::ut::DynamicString castName;
    int32_t linkStageIndex[4] = {-1, -1, -1, -1};
    int32_t linkJointIndex[4] = {-1, -1, -1, -1};
    int32_t bgType = BG_SET::BG_01;
    float cameraTargetRatio = 0.5f;
    int32_t openParamIndex = -1;
    int32_t stopConditionParamIndex = -1;
    int32_t passLinkStageDirection[2] = {-1, -1};
    int32_t passLinkStageDirectionFromOtherArea = -1;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(StageJointParam) == 88);
static_assert(offsetof(StageJointParam, spotIndex) == 4);
static_assert(offsetof(StageJointParam, castName) == 8);
static_assert(offsetof(StageJointParam, linkStageIndex) == 24);
static_assert(offsetof(StageJointParam, linkJointIndex) == 40);
static_assert(offsetof(StageJointParam, bgType) == 56);
static_assert(offsetof(StageJointParam, cameraTargetRatio) == 60);
static_assert(offsetof(StageJointParam, openParamIndex) == 64);
static_assert(offsetof(StageJointParam, stopConditionParamIndex) == 68);
static_assert(offsetof(StageJointParam, passLinkStageDirection) == 72);
static_assert(offsetof(StageJointParam, passLinkStageDirectionFromOtherArea) == 80);

struct AreaSpotParam {
    int8_t areaType = AreaType::TYPE_INVALID;
    qel::ut::DynamicString castName;
    qel::math::Vector4 offset = {0.0f, 0.0f, 0.0f, 0.0f};
    bool hasConfuseVer = false;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AreaSpotParam) == 64);
static_assert(offsetof(AreaSpotParam, castName) == 8);
static_assert(offsetof(AreaSpotParam, offset) == 32);
static_assert(offsetof(AreaSpotParam, hasConfuseVer) == 48);

struct AreaOpenParam {
    int32_t chapterNo = 0;
    int32_t stageNo = 0;
    int32_t stageType = STAGE_TYPE::NORMAL;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AreaOpenParam) == 12);
static_assert(offsetof(AreaOpenParam, stageNo) == 4);
static_assert(offsetof(AreaOpenParam, stageType) == 8);

struct AreaChangeParam {
    int32_t forwardRflParamIndex = -1;
    bool isForwardJointIndex = false;
    int32_t backRflParamIndex = -1;
    bool isBackJointIndex = false;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AreaChangeParam) == 16);
static_assert(offsetof(AreaChangeParam, isForwardJointIndex) == 4);
static_assert(offsetof(AreaChangeParam, backRflParamIndex) == 8);
static_assert(offsetof(AreaChangeParam, isBackJointIndex) == 12);

struct AreaChangeStageParam {
    int32_t index = -1;
    bool isJoint = false;
    int32_t moveIndex[2] = {-1, -1};
    bool isMoveIndexJoint[2] = {};
    uint8_t inputDirectionType[2] = {InputDirectionType::INPUT_DIRECTION_TYPE_UP, InputDirectionType::INPUT_DIRECTION_TYPE_UP};
    int32_t notOpenStageParamIndex = -1;
    int32_t openStageParamIndex = -1;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AreaChangeStageParam) == 28);
static_assert(offsetof(AreaChangeStageParam, isJoint) == 4);
static_assert(offsetof(AreaChangeStageParam, moveIndex) == 8);
static_assert(offsetof(AreaChangeStageParam, isMoveIndexJoint) == 16);
static_assert(offsetof(AreaChangeStageParam, inputDirectionType) == 18);
static_assert(offsetof(AreaChangeStageParam, notOpenStageParamIndex) == 20);
static_assert(offsetof(AreaChangeStageParam, openStageParamIndex) == 24);

struct StageOpenParam {
    uint32_t chapterNo = 0;
    uint32_t stageNo = 0;
    int8_t stageType = STAGE_TYPE::NORMAL;
    int32_t unlockItemType = UnlockItemType::UNLOCK_ITEM_TYPE_NONE;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(StageOpenParam) == 16);
static_assert(offsetof(StageOpenParam, stageNo) == 4);
static_assert(offsetof(StageOpenParam, stageType) == 8);
static_assert(offsetof(StageOpenParam, unlockItemType) == 12);

struct AllStageDataParam {
    StageLinkParam linkParam[100];
    StageJointParam jointParam[5];
    AreaSpotParam spotParam[20];
    AreaOpenParam areaOpenParam[6];
    AreaChangeParam areaChangeParam[6];
    AreaChangeStageParam areaChangeStageParam[15];
    StageOpenParam stageOpenParam[100];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AllStageDataParam) == 11120);
static_assert(offsetof(AllStageDataParam, jointParam) == 7200);
static_assert(offsetof(AllStageDataParam, spotParam) == 7648);
static_assert(offsetof(AllStageDataParam, areaOpenParam) == 8928);
static_assert(offsetof(AllStageDataParam, areaChangeParam) == 9000);
static_assert(offsetof(AllStageDataParam, areaChangeStageParam) == 9096);
static_assert(offsetof(AllStageDataParam, stageOpenParam) == 9516);

struct AdventureMapParam {
    AllStageDataParam allStageData;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureMapParam) == 11120);

struct PointData {
    int32_t id = -1;
    qel::ut::DynamicString castName;
    int32_t nextIds[5] = {-1, -1, -1, -1, -1};
    uint32_t chapterNo = 0;
    uint32_t stageNo = 0;
    qel::ut::DynamicString spotName;
    int32_t stageType = STAGE_TYPE::NORMAL;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(PointData) == 80);
static_assert(offsetof(PointData, castName) == 8);
static_assert(offsetof(PointData, nextIds) == 24);
static_assert(offsetof(PointData, chapterNo) == 44);
static_assert(offsetof(PointData, stageNo) == 48);
static_assert(offsetof(PointData, spotName) == 56);
static_assert(offsetof(PointData, stageType) == 72);

}  // namespace app::rfl
