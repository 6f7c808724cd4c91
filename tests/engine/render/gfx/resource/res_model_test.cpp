#include "engine/render/gfx/resource/res_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/resource/mesh_resource.h"
#include "tests/engine/render/gfx/written_model.h"
#include "tests/support/counting_allocator.h"
#include "tools/model_writer/model_writer.h"

namespace {

using rk::gfnd::ResModel;
using rk::gfnd::ResTerrainModel;

// A two-node model (a root and a child moved by 2 along x) with one mesh of `material`.
std::vector<uint8_t> TwoNodeModel(const std::string& material, const std::string& child = "child") {
    modelwriter::ModelDesc model;
    modelwriter::Node root;
    root.name = "root";
    modelwriter::Node moved;
    moved.name = child;
    moved.parent = 0;
    moved.matrix = {1, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    model.nodes = {root, moved};
    return picture_test::WrittenOpaqueModel(model, "body", picture_test::TriangleMesh(material));
}

TEST(ResModel, AnswersNodeAndMaterialQueries) {
    test_support::CountingAllocator heap;
    ResModel model(&heap);
    EXPECT_EQ(model.GetLodCount(), 1u);  // neither set nor model data
    EXPECT_EQ(model.GetModelData(), nullptr);
    EXPECT_EQ(model.GetNodeCount(), 0u);
    EXPECT_FALSE(model.HasMaterial("skin"));

    auto bytes = TwoNodeModel("skin");
    const auto original = bytes;
    const char* reason = nullptr;
    ASSERT_TRUE(model.LoadModel(bytes.data(), bytes.size(), &reason)) << reason;
    EXPECT_EQ(bytes, original);  // the offsets are turned back
    ASSERT_EQ(model.GetNodeCount(), 2u);
    EXPECT_STREQ(model.GetNodeName(1), "child");
    EXPECT_EQ(model.GetNodeParent(0), ResModel::kNoParent);
    EXPECT_EQ(model.GetNodeParent(1), 0u);
    EXPECT_EQ(model.GetNodeParent(7), ResModel::kNoParent);
    uint32_t poses = 0;
    const qel::math::Matrix44* matrices = model.GetBindPoseMatrices(&poses);
    ASSERT_EQ(poses, 2u);
    EXPECT_EQ(matrices[0].m[0][0], 1.0f);
    EXPECT_EQ(matrices[1].m[3][0], 2.0f);  // the child's move, in the translation row
    EXPECT_EQ(matrices[1].m[3][3], 1.0f);
    EXPECT_TRUE(model.HasMaterial("skin"));
    EXPECT_FALSE(model.HasMaterial("ski"));
    EXPECT_FALSE(model.HasMaterial(nullptr));
    std::vector<const char*> names;
    model.CollectMaterialNames(&names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0], "skin");
}

TEST(ResModel, RefusedBytesKeepTheModelItHad) {
    test_support::CountingAllocator heap;
    ResModel model(&heap);
    auto bytes = TwoNodeModel("skin");
    ASSERT_TRUE(model.LoadModel(bytes.data(), bytes.size()));
    rk::vadrel::MeshResource* loaded = model.GetModelData();

    std::vector<uint8_t> shortBytes(bytes.begin(), bytes.begin() + 24);
    std::vector<uint8_t> garbage(256, 0xEE);
    for (auto* bad : {&shortBytes, &garbage}) {
        const char* reason = nullptr;
        EXPECT_FALSE(model.LoadModel(bad->data(), bad->size(), &reason));
        EXPECT_NE(reason, nullptr);
        EXPECT_EQ(model.GetModelData(), loaded);
    }
    model.OnUnload(nullptr, 0);
    EXPECT_EQ(model.GetModelData(), nullptr);
    uint32_t poses = 9;
    EXPECT_EQ(model.GetBindPoseMatrices(&poses), nullptr);
    EXPECT_EQ(poses, 0u);
}

TEST(ResModel, TerrainModelHasNoBindPoses) {
    test_support::CountingAllocator heap;
    ResTerrainModel terrain(&heap);
    EXPECT_EQ(terrain.GetMode(), ResModel::Mode::Terrain);
    auto bytes = TwoNodeModel("ground");
    ASSERT_TRUE(terrain.LoadModel(bytes.data(), bytes.size()));
    ASSERT_NE(terrain.GetModelData(), nullptr);
    uint32_t poses = 9;
    EXPECT_EQ(terrain.GetBindPoseMatrices(&poses), nullptr);
    EXPECT_EQ(poses, 0u);
    EXPECT_STREQ(ResTerrainModel::GetTypeInfo()->typeName, "ResTerrainModel");
}

TEST(ResModel, LevelsOfDetailMergeOnDemand) {
    test_support::CountingAllocator heap;
    ResModel near(&heap);
    ResModel far(&heap);
    auto nearBytes = TwoNodeModel("skin");
    auto farBytes = TwoNodeModel("skin_far");
    ASSERT_TRUE(near.LoadModel(nearBytes.data(), nearBytes.size()));
    ASSERT_TRUE(far.LoadModel(farBytes.data(), farBytes.size()));

    near.SetLodCount(1);  // one level is no set
    EXPECT_EQ(near.GetLodCount(), 1u);
    near.SetLodCount(2);
    EXPECT_EQ(near.GetLodCount(), 1u);  // level 0 entered
    near.SetLodCount(3);                // a set exists: nothing
    near.SetLodModel(1, &far);
    EXPECT_EQ(near.GetLodCount(), 2u);
    // Before the merge the material queries see no materials.
    EXPECT_FALSE(near.HasMaterial("skin"));
    rk::vadrel::MeshResource* merged = near.GetModelData();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetMeshGroupCount(), 2u);
    EXPECT_EQ(near.GetNodeCount(), 2u);
    EXPECT_TRUE(near.HasMaterial("skin"));
    EXPECT_TRUE(near.HasMaterial("skin_far"));
    EXPECT_EQ(near.GetModelData(), merged);  // kept

    far.SetLodModel(0, &near);  // no set: nothing
    EXPECT_EQ(far.GetLodCount(), 1u);
}

}  // namespace
