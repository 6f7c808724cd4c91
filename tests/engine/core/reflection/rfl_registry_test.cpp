#include "engine/core/reflection/rfl_registry.h"

#include <gtest/gtest.h>

#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_class_registry.h"
#include "engine/core/reflection/rfl_registry_filler.h"
#include "engine/core/reflection/rfl_type_info_registry.h"
#include "engine/core/registration/singleton_node.h"
#include "tests/engine/core/reflection/rfl_test_support.h"

namespace rk::fnd::test {
namespace {

TEST(RflRegistryTableTest, RegistersANullTerminatedTableAndFindsByExactName) {
    ExactAllocator heap;
    {
        RflClassRegistry registry(&heap);
        const RflTypeRecord* table[] = {&TestItemRecord(), &TestBaseRecord(), &TestPointRecord(),
                                        nullptr};
        ASSERT_TRUE(registry.RegisterTable(table));
        EXPECT_EQ(registry.Count(), 3u);
        EXPECT_EQ(registry.Find("TestBase"), &TestBaseRecord());
        EXPECT_EQ(registry.Find("testbase"), nullptr);
        EXPECT_EQ(registry.Find("TestBas"), nullptr);
        EXPECT_EQ(registry.Find(nullptr), nullptr);
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(RflRegistryTableTest, AFullHeapIsReported) {
    ExactAllocator heap;
    heap.SetRefuseAll(true);
    RflClassRegistry registry(&heap);
    const RflTypeRecord* table[] = {&TestItemRecord(), nullptr};
    EXPECT_FALSE(registry.RegisterTable(table));
    EXPECT_EQ(registry.Find("TestItem"), nullptr);
}

using RflFilledRegistryTest = RflRegistryTest;

TEST_F(RflFilledRegistryTest, TheFillRegistersEveryStaticallyRegisteredClass) {
    const RflClassRegistry* classes = RflClassRegistry::GetInstance();
    const RflTypeInfoRegistry* infos = RflTypeInfoRegistry::GetInstance();
    for (const char* name : {"TestItem", "TestBase", "TestPoint", "TestNode", "CaptionAttribute",
                             "UiAttribute"}) {
        ASSERT_NE(classes->Find(name), nullptr) << name;
        EXPECT_STREQ(classes->Find(name)->GetName(), name);
        ASSERT_NE(infos->Find(name), nullptr) << name;
    }
    EXPECT_EQ(classes->Find("CaptionAttribute"), &CaptionAttribute::GetRflClass());
}

TEST_F(RflFilledRegistryTest, TypeInfoRegistryMakesAndUnmakesObjectsByName) {
    const RflTypeInfoRegistry* infos = RflTypeInfoRegistry::GetInstance();
    auto* node = static_cast<TestNode*>(infos->CreateObject(&heap, "TestNode"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->value, -1);
    EXPECT_EQ(heap.SizeOf(node), sizeof(TestNode));
    infos->DestroyObject(node, "TestNode");
    EXPECT_EQ(Counters().nodesDestroyed, 1);
    infos->DestroyObject(node, "Unregistered");
    EXPECT_EQ(Counters().nodesDestroyed, 1);
    heap.Free(node);
    EXPECT_EQ(infos->CreateObject(&heap, "Unregistered"), nullptr);
    EXPECT_EQ(infos->CreateObject(nullptr, "TestNode"), nullptr);
}

// The filling singleton waits for both registries; the singleton list retries it.
TEST(RflRegistrySingletonTest, TheFillerIsMadeOnlyOnceBothRegistriesExist) {
    ExactAllocator heap;
    AllocatorHolder holder = &heap;
    AllocatorHolder* previous = GetGlobalAllocatorHolder();
    SetGlobalAllocatorHolder(&holder);
    qel::fnd::SingletonNode& classes = RflClassRegistry::GetSingletonNode();
    qel::fnd::SingletonNode& infos = RflTypeInfoRegistry::GetSingletonNode();
    qel::fnd::SingletonNode& filler = RflRegistryFiller::GetSingletonNode();

    EXPECT_EQ(filler.create(), nullptr);
    classes.instance = classes.create();
    EXPECT_EQ(filler.create(), nullptr);
    infos.instance = infos.create();
    filler.instance = filler.create();
    ASSERT_NE(filler.instance, nullptr);
    EXPECT_NE(RflClassRegistry::GetInstance()->Find("TestNode"), nullptr);
    EXPECT_NE(RflTypeInfoRegistry::GetInstance()->Find("TestNode"), nullptr);

    for (qel::fnd::SingletonNode* node : {&filler, &infos, &classes}) {
        node->destroy(node->instance);
        node->instance = nullptr;
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    SetGlobalAllocatorHolder(nullptr);
    EXPECT_EQ(RflClassRegistry::Create(), nullptr) << "no default allocator yet";
    SetGlobalAllocatorHolder(previous);
}

}  // namespace
}  // namespace rk::fnd::test
