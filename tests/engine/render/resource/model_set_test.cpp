#include "engine/render/resource/model_set.h"

#include <gtest/gtest.h>

#include "engine/render/resource/mesh_resource.h"

namespace rk::vadrel {
namespace {

NameSymbol gModelSetHip("model_set_hip");

// A mesh resource with one reference for the caller and `nodes` nodes, the first named.
MeshResource* MakeModelSetResource(uint32_t nodes) {
    MeshResource* resource = MeshResource::Create(0, 0, 0, 0, 0, nullptr);
    resource->AddRef();
    if (nodes != 0) {
        EXPECT_TRUE(resource->CreateNodeTables(nodes, false));
        resource->SetNodeName(0, gModelSetHip.GetEntry());
        resource->SetNodeParent(nodes - 1, 0);
    }
    return resource;
}

TEST(ModelSetTest, SlotsListInOrderWithTheCurrentOnesPosition) {
    ModelSet* set = ModelSet::Create();
    set->AddRef();
    MeshResource* first = MakeModelSetResource(2);
    MeshResource* second = MakeModelSetResource(0);
    int32_t position = 0;
    EXPECT_EQ(set->List(nullptr, nullptr, &position), 0u);
    EXPECT_EQ(position, -1);

    EXPECT_TRUE(set->Put(7, first, 70));
    EXPECT_TRUE(set->Put(2, second, 20));
    EXPECT_FALSE(set->Put(ModelSet::kSlotCount, first, 0));
    EXPECT_FALSE(set->Put(3, nullptr, 0));
    MeshResource* listed[ModelSet::kSlotCount];
    uint32_t slots[ModelSet::kSlotCount];
    ASSERT_EQ(set->List(listed, slots, &position), 2u);
    EXPECT_EQ(listed[0], second);
    EXPECT_EQ(slots[1], 7u);
    EXPECT_EQ(position, 0) << "slot 2, put last, lists first";
    EXPECT_EQ(set->GetWord(7), 70u);
    // The node table comes from the first resource put in, and stays.
    ASSERT_EQ(set->GetNodeCount(), 2u);
    EXPECT_STREQ(set->GetNodeName(0), "model_set_hip");
    EXPECT_EQ(set->GetNodeParent(1), 0u);
    EXPECT_EQ(set->GetNodeParent(0), MeshResource::kNoParent);

    // Putting into an occupied slot releases its previous resource.
    EXPECT_TRUE(set->Put(7, second, 71));
    EXPECT_EQ(first->GetRefCount(), 1u);
    EXPECT_EQ(set->GetCount(), 2u);
    for (uint32_t slot = 0; slot < ModelSet::kSlotCount; ++slot) EXPECT_TRUE(set->Put(slot, first, slot));
    EXPECT_EQ(set->List(listed, slots, &position), ModelSet::kSlotCount);
    EXPECT_EQ(set->GetMask(), 0xFFFFFFFFu);
    EXPECT_EQ(position, 31);
    EXPECT_EQ(first->GetRefCount(), 33u);
    EXPECT_EQ(second->GetRefCount(), 1u);
    set->Release();
    EXPECT_EQ(first->GetRefCount(), 1u);
    first->Release();
    second->Release();
}

}  // namespace
}  // namespace rk::vadrel
