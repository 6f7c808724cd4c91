#include "engine/render/resource/mesh_group_level.h"

#include <gtest/gtest.h>

#include "engine/render/resource/model_data.h"

namespace {

namespace vr = rk::vadrel;

// Three groups with mask bits 4, 1 and 7.
vr::ModelData* MakeMeshGroupLevelModel() {
    vr::ModelData* model = vr::ModelData::Create(3, 0, 0, 0, 0);
    if (model == nullptr) return nullptr;
    model->AddRef();
    model->Groups()[0].groupBit = 4;
    model->Groups()[1].groupBit = 1;
    model->Groups()[2].groupBit = 7;
    return model;
}

TEST(MeshGroupLevel, HighestGroupInTheMask) {
    vr::ModelData* model = MakeMeshGroupLevelModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(vr::FindHighestMeshGroupInMask(*model, (1u << 4) | (1u << 1)), 1);
    EXPECT_EQ(vr::FindHighestMeshGroupInMask(*model, 0xFFFFFFFFu), 2);
    EXPECT_EQ(vr::FindHighestMeshGroupInMask(*model, 1u << 4), 0);
    EXPECT_EQ(vr::FindHighestMeshGroupInMask(*model, 1u << 5), vr::kNoMeshGroup);
    model->Release();
}

TEST(MeshGroupLevel, DistanceSelections) {
    const float thresholds[] = {50.0f, 10.0f, 100.0f};
    const uint32_t results[] = {0x2, 0x1, 0x4};
    struct ThresholdCase {
        float distance;
        uint32_t result;
    };
    for (const ThresholdCase& c : {ThresholdCase{5, 0}, ThresholdCase{10, 0}, ThresholdCase{20, 0x1},
                                   ThresholdCase{60, 0x2}, ThresholdCase{1000, 0x4}}) {
        EXPECT_EQ(vr::SelectLevelByThresholds(thresholds, results, 3, c.distance), c.result) << c.distance;
    }

    vr::ModelData* model = MakeMeshGroupLevelModel();
    ASSERT_NE(model, nullptr);
    float table[32] = {};
    table[4] = 20.0f;  // group 0
    table[1] = 60.0f;  // group 1
    table[7] = 40.0f;  // group 2
    struct GroupCase {
        float distance;
        uint32_t group;
    };
    for (const GroupCase& c : {GroupCase{10, 0}, GroupCase{30, 1}, GroupCase{59, 1}, GroupCase{70, 1},
                               GroupCase{-1, 0}}) {
        EXPECT_EQ(vr::SelectMeshGroupByDistance(*model, table, c.distance), c.group) << c.distance;
    }
    table[1] = 10.0f;  // now every threshold lies below 45: the nearest one below wins
    EXPECT_EQ(vr::SelectMeshGroupByDistance(*model, table, 45.0f), 2u);
    model->Release();
}

TEST(MeshGroupLevel, BoundsCarriedByAMatrixStayAxisAligned) {
    // A quarter turn about z, a doubling of x and a move by (10, 20, 30).
    const vr::Matrix44 matrix{{{0, 2, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}}};
    const float low[3] = {-1, -2, -3};
    const float high[3] = {1, 4, 3};
    float outMin[3], outMax[3];
    vr::TransformBoundsToBox(matrix, low, high, outMin, outMax);
    EXPECT_FLOAT_EQ(outMin[0], 6.0f);
    EXPECT_FLOAT_EQ(outMax[0], 12.0f);
    EXPECT_FLOAT_EQ(outMin[1], 18.0f);
    EXPECT_FLOAT_EQ(outMax[1], 22.0f);
    EXPECT_FLOAT_EQ(outMin[2], 27.0f);
    EXPECT_FLOAT_EQ(outMax[2], 33.0f);
}

}  // namespace

namespace {

TEST(MeshGroupLevel, SelectorKindsChooseTheGroup) {
    vr::ModelData* model = MakeMeshGroupLevelModel();
    ASSERT_NE(model, nullptr);
    const float thresholds[] = {10.0f, 50.0f};
    const uint32_t results[] = {1u << 1, 1u << 7};
    vr::LevelSelector byThresholds;
    byThresholds.kind = vr::LevelSelector::kThresholds;
    byThresholds.count = 2;
    byThresholds.thresholds = thresholds;
    byThresholds.results = results;
    vr::LevelSelector stateOne;
    stateOne.kind = vr::LevelSelector::kStateValue;
    stateOne.count = 1;
    stateOne.firstValue = 1u << 4;
    stateOne.alternativeValue = 1u << 7;
    vr::LevelSelector stateTwo = stateOne;
    stateTwo.count = 2;
    vr::LevelSelector byTable;
    byTable.kind = vr::LevelSelector::kGroupDistances;
    vr::LevelSelector unknown;
    unknown.kind = 9;
    float table[32] = {};
    table[4] = 20.0f;
    table[1] = 40.0f;
    table[7] = 80.0f;
    struct Case {
        const char* what;
        const vr::LevelSelector* list;
        const vr::LevelSelector* instance;
        float distance;
        int32_t group;
    };
    const Case cases[] = {
        {"no selector draws group 0", nullptr, nullptr, 30.0f, 0},
        {"thresholds: near", &byThresholds, nullptr, 20.0f, 1},
        {"thresholds: far", &byThresholds, nullptr, 60.0f, 2},
        {"thresholds: none below, mask 0", &byThresholds, nullptr, 5.0f, vr::kNoMeshGroup},
        {"the instance's selector when the list has none", nullptr, &byThresholds, 60.0f, 2},
        {"state value with fewer than two entries", &stateOne, nullptr, 0.0f, 0},
        {"state value read from the instance's selector", &stateOne, &stateTwo, 0.0f, 2},
        {"level table: first threshold past the distance", &byTable, nullptr, 30.0f, 1},
        {"level table: nearest below when none is past", &byTable, nullptr, 500.0f, 2},
        {"unknown kind: mask 0", &unknown, nullptr, 30.0f, vr::kNoMeshGroup},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vr::SelectMeshGroupLevel(c.list, c.instance, *model, c.distance, table), c.group) << c.what;
    }
    model->Release();
}

}  // namespace
