#include "engine/core/handle/handle_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/object/ref_by_handle_object.h"
#include "tests/engine/core/container/tracking_allocator.h"

namespace rk::fnd {
namespace {

using qel::test::TrackingAllocator;

class HandleManagerTest : public ::testing::Test {
protected:
    HandleManager* Make(uint32_t slots) {
        table_ = HandleManager::Create(&allocator_, slots);
        return table_;
    }
    ~HandleManagerTest() override {
        if (table_ != nullptr) {
            table_->AddRef();
            table_->Release();
        }
        EXPECT_EQ(allocator_.LiveBlocks(), 0u);
    }

    TrackingAllocator allocator_;
    HandleManager* table_ = nullptr;
};

TEST_F(HandleManagerTest, IssuesHandlesFromGenerationOneInSlotOrder) {
    HandleManager* table = Make(4096);
    ASSERT_NE(table, nullptr);
    RefByHandleObject objects[3];
    for (RefByHandleObject& object : objects) {
        ASSERT_TRUE(table->Add(&object));
    }
    EXPECT_EQ(objects[0].GetHandle(), 0x00010000u);
    EXPECT_EQ(objects[1].GetHandle(), 0x00010001u);
    EXPECT_EQ(objects[2].GetHandle(), 0x00010002u);
    EXPECT_EQ(table->Lookup(0x00010001u), &objects[1]);
    EXPECT_EQ(Handle::FromObject(&objects[2]).Resolve(table), &objects[2]);
    EXPECT_EQ(Handle::FromObject(nullptr).value, 0u);
}

TEST_F(HandleManagerTest, ReusedSlotGetsTheNextGenerationAndOldHandlesDie) {
    HandleManager* table = Make(4);
    RefByHandleObject a, b, c, d, e;
    for (RefByHandleObject* object : {&a, &b, &c, &d}) {
        ASSERT_TRUE(table->Add(object));
    }
    const uint32_t oldB = b.GetHandle();
    table->Remove(&b);
    EXPECT_EQ(table->Lookup(oldB), nullptr);
    ASSERT_TRUE(table->Add(&e));
    EXPECT_EQ(e.GetHandle(), 0x00020001u);
    EXPECT_EQ(table->Lookup(oldB), nullptr);
    EXPECT_EQ(table->Lookup(0x00020001u), &e);
    EXPECT_EQ(table->SlotCount(), 4u);
}

TEST_F(HandleManagerTest, NullAndOutOfRangeHandlesResolveToNull) {
    HandleManager* table = Make(8);
    RefByHandleObject object;
    ASSERT_TRUE(table->Add(&object));
    for (uint32_t handle : {0u, 0x0000FFFFu, 0x00000000u, 0x00010008u, 0x0001FFFFu, 0x00020000u}) {
        EXPECT_EQ(table->Lookup(handle), nullptr) << std::hex << handle;
    }
    EXPECT_EQ(Handle{}.Resolve(table), nullptr);
    EXPECT_EQ(Handle{0x00010000u}.Resolve(nullptr), nullptr);
}

TEST_F(HandleManagerTest, FreedSlotsAreReusedInTheOrderTheyWereFreed) {
    HandleManager* table = Make(4);
    RefByHandleObject objects[4];
    for (RefByHandleObject& object : objects) {
        ASSERT_TRUE(table->Add(&object));
    }
    table->Remove(&objects[2]);
    table->Remove(&objects[0]);
    RefByHandleObject first, second;
    ASSERT_TRUE(table->Add(&first));
    ASSERT_TRUE(table->Add(&second));
    EXPECT_EQ(Handle::IndexOf(first.GetHandle()), 2u);
    EXPECT_EQ(Handle::IndexOf(second.GetHandle()), 0u);
}

TEST_F(HandleManagerTest, SlotsNeverUsedComeBeforeFreedOnesAndCountAsFree) {
    HandleManager* table = Make(4);
    RefByHandleObject a, b, c, d, e;
    ASSERT_TRUE(table->Add(&a));
    ASSERT_TRUE(table->Add(&b));
    table->Remove(&a);
    EXPECT_EQ(table->FreeSlotCount(), 3u);
    // A handle naming a slot that has never held an object finds nothing.
    EXPECT_EQ(table->Lookup(0x00010002u), nullptr);
    ASSERT_TRUE(table->Add(&c));
    ASSERT_TRUE(table->Add(&d));
    ASSERT_TRUE(table->Add(&e));
    EXPECT_EQ(c.GetHandle(), 0x00010002u);
    EXPECT_EQ(d.GetHandle(), 0x00010003u);
    EXPECT_EQ(e.GetHandle(), 0x00020000u);
    EXPECT_EQ(table->FreeSlotCount(), 0u);
    EXPECT_EQ(table->SlotCount(), 4u);
    EXPECT_EQ(table->Lookup(b.GetHandle()), &b);
}

TEST_F(HandleManagerTest, TheTableDoublesWhenEverySlotIsInUse) {
    HandleManager* table = Make(4096);
    auto objects = std::make_unique<RefByHandleObject[]>(4097);
    for (uint32_t i = 0; i < 4097; ++i) {
        ASSERT_TRUE(table->Add(&objects[i]));
    }
    EXPECT_EQ(table->SlotCount(), 8192u);
    EXPECT_EQ(objects[4096].GetHandle(), 0x00011000u);
    for (uint32_t i = 0; i < 4097; i += 1024) {
        EXPECT_EQ(table->Lookup(objects[i].GetHandle()), &objects[i]);
    }
    EXPECT_EQ(table->FreeSlotCount(), 8192u - 4097u);
}

TEST_F(HandleManagerTest, GenerationWrapsFromFFFFToOne) {
    HandleManager* table = Make(1);
    RefByHandleObject object;
    for (uint32_t generation = 1; generation <= 0xFFFF; ++generation) {
        ASSERT_TRUE(table->Add(&object));
        table->Remove(&object);
    }
    EXPECT_EQ(object.GetHandle(), 0xFFFF0000u);
    ASSERT_TRUE(table->Add(&object));
    EXPECT_EQ(object.GetHandle(), 0x00010000u);
    EXPECT_EQ(table->Lookup(0x00010000u), &object);
    EXPECT_EQ(table->Lookup(0xFFFF0000u), nullptr);
}

TEST_F(HandleManagerTest, TheTableStopsAtTheSlotsAHandleCanAddress) {
    HandleManager* table = Make(0x8000);
    auto objects = std::make_unique<RefByHandleObject[]>(HandleManager::kMaxSlots + 1);
    for (uint32_t i = 0; i < HandleManager::kMaxSlots; ++i) {
        ASSERT_TRUE(table->Add(&objects[i]));
    }
    EXPECT_EQ(table->SlotCount(), HandleManager::kMaxSlots);
    EXPECT_EQ(objects[0xFFFF].GetHandle(), 0x0001FFFFu);

    RefByHandleObject& extra = objects[HandleManager::kMaxSlots];
    EXPECT_FALSE(table->Add(&extra));
    EXPECT_EQ(extra.GetHandle(), 0u);
    EXPECT_EQ(table->SlotCount(), HandleManager::kMaxSlots);
    // Index 0 must still mean the first object, not a wrapped 65,537th.
    EXPECT_EQ(table->Lookup(0x00010000u), &objects[0]);

    table->Remove(&objects[7]);
    ASSERT_TRUE(table->Add(&extra));
    EXPECT_EQ(extra.GetHandle(), 0x00020007u);
}

TEST_F(HandleManagerTest, RemovingAnObjectTwiceQueuesItsSlotOnce) {
    HandleManager* table = Make(2);
    RefByHandleObject a, b, c, never;
    ASSERT_TRUE(table->Add(&a));
    ASSERT_TRUE(table->Add(&b));
    table->Remove(&a);
    table->Remove(&a);
    table->Remove(&never);
    EXPECT_EQ(table->FreeSlotCount(), 1u);
    ASSERT_TRUE(table->Add(&c));
    EXPECT_EQ(Handle::IndexOf(c.GetHandle()), 0u);
    RefByHandleObject d;
    ASSERT_TRUE(table->Add(&d));  // no second copy of slot 0: the table grows instead
    EXPECT_EQ(Handle::IndexOf(d.GetHandle()), 2u);
    EXPECT_EQ(table->Lookup(c.GetHandle()), &c);
    EXPECT_EQ(table->Lookup(b.GetHandle()), &b);
}

TEST_F(HandleManagerTest, FailedGrowthLeavesTheTableWorking) {
    HandleManager* table = Make(2);
    RefByHandleObject a, b, c;
    ASSERT_TRUE(table->Add(&a));
    ASSERT_TRUE(table->Add(&b));
    allocator_.refuseAll = true;
    EXPECT_FALSE(table->Add(&c));
    EXPECT_EQ(c.GetHandle(), 0u);
    EXPECT_EQ(table->SlotCount(), 2u);
    EXPECT_EQ(table->Lookup(a.GetHandle()), &a);
    table->Remove(&a);
    EXPECT_TRUE(table->Add(&c));
    allocator_.refuseAll = false;
}

TEST_F(HandleManagerTest, CreateRefusesSizesAHandleCannotAddress) {
    EXPECT_EQ(HandleManager::Create(&allocator_, 0), nullptr);
    EXPECT_EQ(HandleManager::Create(&allocator_, HandleManager::kMaxSlots + 1), nullptr);
    EXPECT_EQ(HandleManager::Create(nullptr, 16), nullptr);
    allocator_.refuseAfter = 1;  // the table object, but not its slots
    EXPECT_EQ(HandleManager::Create(&allocator_, 16), nullptr);
    allocator_.refuseAfter = -1;
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
}

TEST_F(HandleManagerTest, LastReleaseGivesEveryBufferBack) {
    HandleManager* table = HandleManager::Create(&allocator_, 16);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->IsCounted());
    RefByHandleObject object;
    ASSERT_TRUE(table->Add(&object));
    EXPECT_GE(allocator_.LiveBlocks(), 3u);  // the table, its slots and its free ring
    table->AddRef();
    table->Release();
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
}

}  // namespace
}  // namespace rk::fnd
