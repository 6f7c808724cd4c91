#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/heap/freelist_heap.h"
#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/module_heap_allocator.h"
#include "engine/core/heap/optimized_freelist_heap_allocator.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "tests/engine/core/heap/heap_test_support.h"
#include "tests/support/counting_allocator.h"

namespace {

using heap_test::CountingAllocator;
using heap_test::HeapMemory;
using rk::fnd::HeapSetupInfo;
using rk::fnd::ModuleHeapAllocator;
using rk::fnd::OptimizedFreelistHeapSetupInfo;
using rk::fnd::ThreadSafeOptimizedFreelistHeapAllocator;
using rk::fnd::ThreadSafeTlsfHeapAllocator;

uint64_t OffsetInHeap(const qel::fnd::HeapBase& heap, const void* p) {
    return reinterpret_cast<uintptr_t>(p) - heap.GetHeapStart();
}

TEST(FreelistHeapAllocator, NegativeAlignmentTakesTheBlockFromTheTop) {
    CountingAllocator parent;
    ThreadSafeOptimizedFreelistHeapAllocator allocator("freelist");
    OptimizedFreelistHeapSetupInfo setup;
    setup.size = 64 * 1024;
    ASSERT_TRUE(allocator.Initialize(&parent, setup));
    EXPECT_EQ(parent.LastAlignment(), 16);
    qel::fnd::HeapBase& heap = *allocator.GetHeap();

    void* top = allocator.Alloc(1000, -16);
    void* bottom = allocator.Alloc(1000, 16);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(top) % 16, 0u);
    EXPECT_GE(OffsetInHeap(heap, top) + 1000, setup.size - 16);
    EXPECT_LT(OffsetInHeap(heap, bottom), 64u);
    allocator.Free(top);
    allocator.Free(bottom);
    allocator.Free(nullptr);
    EXPECT_EQ(heap.GetAllocatedBlockCount(), 0u);
}

TEST(TlsfHeapAllocator, NegativeAlignmentPlacesLikeThePositiveOne) {
    // Both heaps' memory starts on a page, so that their offsets compare whatever the C heap
    // hands out.
    test_support::CountingAllocator parent(4096);
    ThreadSafeTlsfHeapAllocator front("front");
    ThreadSafeTlsfHeapAllocator back("back");
    HeapSetupInfo setup;
    setup.size = 64 * 1024;
    ASSERT_TRUE(front.Initialize(&parent, setup));
    ASSERT_TRUE(back.Initialize(&parent, setup));
    for (int32_t alignment : {8, 16, 64, 256}) {
        void* a = front.Alloc(300, alignment);
        void* b = back.Alloc(300, -alignment);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(OffsetInHeap(*front.GetHeap(), a), OffsetInHeap(*back.GetHeap(), b));
    }
    EXPECT_STREQ(front.GetHeap()->GetName(), "front");
    EXPECT_TRUE(front.GetHeap()->IsThreadSafe());
}

TEST(TlsfHeapAllocator, MostNegativeAlignmentFailsCleanly) {
    CountingAllocator parent;
    ThreadSafeTlsfHeapAllocator allocator("extreme");
    HeapSetupInfo setup;
    setup.size = 64 * 1024;
    ASSERT_TRUE(allocator.Initialize(&parent, setup));
    EXPECT_EQ(allocator.Alloc(16, INT32_MIN), nullptr);
    EXPECT_NE(allocator.Alloc(16, -8), nullptr);
}

TEST(HeapAllocatorLifetime, MemoryGoesBackToTheParentExactlyOnce) {
    CountingAllocator parent;
    {
        ThreadSafeTlsfHeapAllocator tlsf("tlsf");
        HeapSetupInfo setup;
        setup.size = 32 * 1024;
        ASSERT_TRUE(tlsf.Initialize(&parent, setup));
        ThreadSafeOptimizedFreelistHeapAllocator freelist("freelist");
        OptimizedFreelistHeapSetupInfo freelistSetup;
        freelistSetup.size = 32 * 1024;
        ASSERT_TRUE(freelist.Initialize(&parent, freelistSetup));
        EXPECT_EQ(parent.LiveBlocks(), 2u);
        ThreadSafeTlsfHeapAllocator neverInitialised("idle");
    }
    EXPECT_EQ(parent.LiveBlocks(), 0u);
    EXPECT_EQ(parent.Frees(), 2u);
    EXPECT_EQ(parent.ForeignFrees(), 0u);
}

TEST(HeapAllocatorLifetime, ParentWithoutMemoryLeavesAnEmptyHeap) {
    CountingAllocator parent;
    parent.RefuseFrom(1);
    ThreadSafeTlsfHeapAllocator tlsf("tlsf");
    HeapSetupInfo setup;
    setup.size = 32 * 1024;
    EXPECT_FALSE(tlsf.Initialize(&parent, setup));
    EXPECT_EQ(tlsf.Alloc(16, 8), nullptr);
    ThreadSafeOptimizedFreelistHeapAllocator freelist("freelist");
    EXPECT_FALSE(freelist.Initialize(&parent, OptimizedFreelistHeapSetupInfo{32 * 1024}));
    EXPECT_EQ(freelist.Alloc(16, 8), nullptr);
}

TEST(ModuleHeapAllocator, WithoutAHeapPassesRequestsOnUnchanged) {
    CountingAllocator fallback;
    ModuleHeapAllocator allocator(nullptr, &fallback);
    void* p = allocator.Alloc(64, -16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(fallback.LastAlignment(), -16);
    allocator.Free(p);
    EXPECT_EQ(fallback.LiveBlocks(), 0u);
    EXPECT_EQ(allocator.Alloc(0, 16), nullptr);
    ModuleHeapAllocator nothing(nullptr, nullptr);
    EXPECT_EQ(nothing.Alloc(16, 16), nullptr);
}

TEST(ModuleHeapAllocator, WithAHeapServesBothEnds) {
    HeapMemory memory(8192);
    qel::fnd::FreelistHeapBase heap("module");
    heap.Initialize(memory.Data(), memory.Size());
    CountingAllocator fallback;
    ModuleHeapAllocator allocator(&heap, &fallback);
    void* top = allocator.Alloc(100, -16);
    void* bottom = allocator.Alloc(100, 16);
    EXPECT_GT(memory.OffsetOf(top), 8000u);
    EXPECT_LT(memory.OffsetOf(bottom), 64u);
    EXPECT_EQ(allocator.Alloc(0, 8), nullptr);
    allocator.Free(top);
    allocator.Free(bottom);
    allocator.Free(nullptr);
    EXPECT_EQ(heap.GetAllocatedBlockCount(), 0u);
    EXPECT_EQ(heap.GetAllocationCount(), 2u);
    EXPECT_EQ(fallback.LiveBlocks(), 0u);
}

// The published holder goes back to `parent` before the parent itself goes away.
class EngineHeapTest : public ::testing::Test {
protected:
    ~EngineHeapTest() override { rk::fnd::DestroyEngineHeap(); }
    CountingAllocator parent;
};

TEST_F(EngineHeapTest, PublishesAThreadSafeTlsfHeapNamedTarvenol) {
    ASSERT_TRUE(rk::fnd::CreateEngineHeap(&parent, 1024 * 1024));
    rk::fnd::HeapAllocatorHolder* holder = rk::fnd::GetEngineHeapHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetAllocator(), &parent);
    ThreadSafeTlsfHeapAllocator* engineHeap = holder->GetHeapAllocator();
    ASSERT_NE(engineHeap, nullptr);
    EXPECT_STREQ(engineHeap->GetHeap()->GetName(), "tarvenol");
    EXPECT_STREQ(engineHeap->GetHeap()->GetTypeName(), "TlsfHeap");
    EXPECT_TRUE(engineHeap->GetHeap()->IsThreadSafe());
    EXPECT_EQ(engineHeap->GetHeap()->GetHeapEnd() - engineHeap->GetHeap()->GetHeapStart(),
              1024u * 1024u);
    void* p = engineHeap->Alloc(4096, 16);
    ASSERT_NE(p, nullptr);
    engineHeap->Free(p);
    // The holder, the heap allocator and the heap's memory.
    EXPECT_EQ(parent.LiveBlocks(), 3u);
    rk::fnd::DestroyEngineHeap();
    EXPECT_EQ(parent.LiveBlocks(), 0u);
    EXPECT_EQ(rk::fnd::GetEngineHeapHolder(), nullptr);
}

TEST_F(EngineHeapTest, SecondCreationReplacesTheFirst) {
    ASSERT_TRUE(rk::fnd::CreateEngineHeap(&parent, 256 * 1024));
    ASSERT_TRUE(rk::fnd::CreateEngineHeap(&parent, 256 * 1024));
    ASSERT_NE(rk::fnd::GetEngineHeapHolder(), nullptr);
    // Only the second holder, its heap allocator and its memory are left.
    EXPECT_EQ(parent.LiveBlocks(), 3u);
    EXPECT_EQ(parent.Frees(), 3u);
    EXPECT_EQ(parent.ForeignFrees(), 0u);
}

class EngineHeapFailureTest : public ::testing::TestWithParam<uint32_t> {
protected:
    ~EngineHeapFailureTest() override { rk::fnd::DestroyEngineHeap(); }
    CountingAllocator parent;
};

TEST_P(EngineHeapFailureTest, FailedCreationLeavesNothingBehind) {
    parent.RefuseFrom(GetParam());
    EXPECT_FALSE(rk::fnd::CreateEngineHeap(&parent, 256 * 1024));
    EXPECT_EQ(rk::fnd::GetEngineHeapHolder(), nullptr);
    EXPECT_EQ(parent.LiveBlocks(), 0u);
}

// The holder, the heap allocator object and the heap's memory are asked for in that order.
INSTANTIATE_TEST_SUITE_P(EachRequest, EngineHeapFailureTest, ::testing::Values(1u, 2u, 3u));

TEST(EngineHeapFailure, NoParentPublishesNothing) {
    EXPECT_FALSE(rk::fnd::CreateEngineHeap(nullptr, 1024));
    EXPECT_EQ(rk::fnd::GetEngineHeapHolder(), nullptr);
}

}  // namespace
