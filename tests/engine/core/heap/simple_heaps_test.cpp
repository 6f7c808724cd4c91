// The stack, pool and external heaps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/heap/external_heap.h"
#include "engine/core/heap/mutex.h"
#include "engine/core/heap/pool_heap.h"
#include "engine/core/heap/stack_heap.h"
#include "tests/engine/core/heap/heap_test_support.h"

namespace {

using heap_test::HeapMemory;
using heap_test::InfoOf;
using heap_test::StatisticsOf;
using heap_test::WalkFree;
using qel::fnd::ExternalHeapBase;
using qel::fnd::PoolHeapBase;
using qel::fnd::StackHeapBase;

class StackHeapTest : public ::testing::Test {
protected:
    StackHeapTest() : memory_(1024), heap_("stack") {
        heap_.Initialize(memory_.Data(), memory_.Size());
    }

    HeapMemory memory_;
    StackHeapBase heap_;
};

TEST_F(StackHeapTest, FrontAndBackBlocksMayMeetExactly) {
    void* front = heap_.AllocFront(600, 1);
    void* back = heap_.AllocBack(424, 1);
    EXPECT_EQ(memory_.OffsetOf(front), 0u);
    EXPECT_EQ(memory_.OffsetOf(back), 600u);
    EXPECT_EQ(heap_.AllocFront(1, 1), nullptr);
    EXPECT_EQ(heap_.AllocBack(1, 1), nullptr);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, 0u);

    heap_.Reset(StackHeapBase::kResetFront | StackHeapBase::kResetBack);
    EXPECT_EQ(heap_.GetAllocatedBlockCount(), 0u);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, 1024u);
    const auto statistics = StatisticsOf(heap_);
    EXPECT_EQ(statistics.PeakUsedSize, 1024u);
    EXPECT_EQ(statistics.AllocationCount, 4u);
}

TEST_F(StackHeapTest, AlignmentSkipsBytesUntilReset) {
    void* a = heap_.AllocFront(3, 1);
    void* b = heap_.AllocFront(8, 16);
    EXPECT_EQ(memory_.OffsetOf(a), 0u);
    EXPECT_EQ(memory_.OffsetOf(b), 16u);
    heap_.Free(b);  // ignored
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, 1024u - 24u);
    void* c = heap_.AllocBack(10, 16);
    EXPECT_EQ(memory_.OffsetOf(c), 1008u);
    heap_.Reset(StackHeapBase::kResetFront);
    EXPECT_EQ(heap_.GetAllocatedBlockCount(), 1u);
    EXPECT_EQ(memory_.OffsetOf(heap_.AllocFront(8, 1)), 0u);
}

TEST_F(StackHeapTest, HugeRequestsFailWithoutWrapping) {
    EXPECT_EQ(heap_.AllocFront(~uint64_t{0}, 1), nullptr);
    EXPECT_EQ(heap_.AllocFront(~uint64_t{0} - 4000, 16), nullptr);
    EXPECT_EQ(heap_.AllocBack(~uint64_t{0}, 1), nullptr);
    EXPECT_EQ(heap_.AllocBack(1025, 1), nullptr);
    EXPECT_EQ(heap_.GetAllocatedBlockCount(), 0u);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, 1024u);
}

TEST_F(StackHeapTest, ReportsOneFreeBlockBetweenTheEnds) {
    ASSERT_NE(heap_.AllocFront(100, 1), nullptr);
    ASSERT_NE(heap_.AllocBack(100, 1), nullptr);
    const auto blocks = WalkFree(heap_).blocks;
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].first, reinterpret_cast<uintptr_t>(memory_.Data()) + 100);
    EXPECT_EQ(blocks[0].second, 824u);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
    EXPECT_EQ(heap_.GetBlockSize(memory_.Data()), 0u);
    EXPECT_STREQ(heap_.GetTypeName(), "StackHeap");
}

TEST(PoolHeap, HandsOutBlocksInAddressOrderAndReusesTheLastFreed) {
    HeapMemory memory(PoolHeapBase::GetRequiredSize(4, 24));
    PoolHeapBase pool("pool");
    pool.Initialize(memory.Data(), 4, 24, 7);
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i) blocks.push_back(pool.AllocFront(24, 8));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(memory.OffsetOf(blocks[i]), 24u * i);
    EXPECT_EQ(pool.AllocFront(24, 8), nullptr);
    pool.Free(blocks[1]);
    EXPECT_EQ(pool.AllocBack(24, 8), blocks[1]);
    EXPECT_EQ(pool.GetAllocationCount(), 6u);
    EXPECT_EQ(pool.GetAllocatedBlockCount(), 4u);
    EXPECT_EQ(pool.GetOptionWord(), 7u);
    EXPECT_EQ(pool.GetBlockSize(blocks[0]), 24u);
}

TEST(PoolHeap, SmallBlocksAreEightBytesApart) {
    EXPECT_EQ(PoolHeapBase::GetRequiredSize(10, 4), 80u);
    EXPECT_EQ(PoolHeapBase::GetRequiredSize(3, 100), 300u);
    EXPECT_EQ(PoolHeapBase::GetRequiredSize(2, ~uint64_t{0}), 0u);  // cannot be expressed
    HeapMemory memory(PoolHeapBase::GetRequiredSize(3, 4));
    PoolHeapBase pool("tiny");
    pool.Initialize(memory.Data(), 3, 4, 0);
    void* a = pool.AllocFront(4, 4);
    void* b = pool.AllocFront(4, 4);
    EXPECT_EQ(static_cast<uint8_t*>(b) - static_cast<uint8_t*>(a), 8);
}

TEST(PoolHeap, InformationCountsBlocks) {
    HeapMemory memory(PoolHeapBase::GetRequiredSize(8, 32));
    PoolHeapBase pool("info");
    pool.Initialize(memory.Data(), 8, 32, 0);
    void* a = pool.AllocFront(32, 8);
    void* b = pool.AllocFront(32, 8);
    pool.Free(a);
    const auto info = InfoOf(pool);
    EXPECT_EQ(info.BlockCount, 1u);
    EXPECT_EQ(info.HeapSize, 256u);
    EXPECT_EQ(info.TotalFreeSize, 224u);
    EXPECT_EQ(info.MaxFreeSize, 32u);
    const auto statistics = StatisticsOf(pool);
    EXPECT_EQ(statistics.UsedSize, 32u);
    EXPECT_EQ(statistics.PeakUsedSize, 64u);
    EXPECT_FALSE(pool.WalkFreeBlocks(nullptr));
    EXPECT_EQ(pool.GetFreeBlockCount(), qel::fnd::HeapBase::kNotCounted);
    pool.Free(b);
}

// An external heap over the C library's allocator, as the runtime-memory heaps sit over
// the runtime's allocators.
class MallocHeap final : public ExternalHeapBase {
public:
    using ExternalHeapBase::ExternalHeapBase;
    void* AllocFrontMemory(uint64_t size, uint32_t) override {
        ++blocks;
        return std::malloc(size);
    }
    void* AllocBackMemory(uint64_t size, uint32_t alignment) override {
        return AllocFrontMemory(size, alignment);
    }
    void FreeMemory(void* block) override {
        if (block != nullptr) --blocks;
        std::free(block);
    }
    uint64_t GetMemoryBlockSize(const void*) override { return 0; }
    void GetInfo(qel::fnd::HeapInfo* info) override {
        ExternalHeapBase::GetInfo(info);
        info->BlockCount = blocks;
        info->TotalFreeSize = 1000;
        info->MaxFreeSize = 600;
        info->HeapSize = 4096;
    }
    uint32_t blocks = 0;
};

TEST(ExternalHeap, TracksTheRangeOfWhatItHandsOut) {
    MallocHeap heap("malloc");
    heap.Initialize(nullptr, 0);
    EXPECT_FALSE(heap.IsInHeap(nullptr));
    auto* a = static_cast<uint8_t*>(heap.AllocFront(100, 8));
    auto* b = static_cast<uint8_t*>(heap.AllocBack(50, 8));
    EXPECT_TRUE(heap.IsInHeap(a));
    EXPECT_TRUE(heap.IsInHeap(b + 49));
    EXPECT_LE(heap.GetHeapStart(), reinterpret_cast<uintptr_t>(std::min(a, b)));
    EXPECT_EQ(heap.GetAllocationCount(), 2u);
    heap.Free(a);
    heap.Free(b);
    EXPECT_EQ(heap.blocks, 0u);
    EXPECT_STREQ(heap.GetTypeName(), "ExternalHeap");
    EXPECT_FALSE(heap.IsExternalReady(a, nullptr));
    EXPECT_EQ(heap.GetExternalCount(0), 0u);
}

TEST(ExternalHeap, PrintsItsInformationInFiveLines) {
    MallocHeap heap("runtime");
    heap.Initialize(nullptr, 0);
    heap.SetDescription("WOLM - MTBase");
    void* p = heap.AllocFront(10, 8);
    ::testing::internal::CaptureStdout();
    heap.PrintInformation();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    heap.Free(p);

    char first[128];
    std::snprintf(first, sizeof(first), "HeapInformation:runtime(0x%p) WOLM - MTBase\n",
                  static_cast<void*>(&heap));
    EXPECT_EQ(printed, std::string(first) +
                           "BlockCount   :1\n"
                           "TotalFreeSize:1000\n"
                           "MaxFreeSize  :600\n"
                           "HeapSize     :4096\n");
}

TEST(ExternalHeap, InitialisedHeapsJoinTheProcessList) {
    MallocHeap first("first");
    MallocHeap second("second");
    first.Initialize(nullptr, 0);
    second.Initialize(nullptr, 0);
    EXPECT_EQ(ExternalHeapBase::GetFirstExternalHeap(), &second);
    EXPECT_EQ(second.GetNextExternalHeap(), &first);
    {
        MallocHeap third("third");
        third.Initialize(nullptr, 0);
        EXPECT_EQ(ExternalHeapBase::GetFirstExternalHeap(), &third);
    }
    EXPECT_EQ(ExternalHeapBase::GetFirstExternalHeap(), &second);
}

TEST(ExternalHeap, LockedVariantHoldsItsLockAcrossAWalk) {
    class LockedMallocHeap final : public qel::fnd::ExternalHeapTemplate<qel::fnd::Mutex> {
    public:
        using ExternalHeapTemplate::ExternalHeapTemplate;
        void* AllocFrontMemory(uint64_t size, uint32_t) override { return std::malloc(size); }
        void* AllocBackMemory(uint64_t size, uint32_t) override { return std::malloc(size); }
        void FreeMemory(void* block) override { std::free(block); }
        uint64_t GetMemoryBlockSize(const void*) override { return 0; }
    };
    LockedMallocHeap heap("locked");
    heap.Initialize(nullptr, 0);
    EXPECT_TRUE(heap.IsThreadSafe());
    heap.BeginExternal();
    void* p = heap.AllocFront(16, 8);  // the holder may enter again
    heap.EndExternal();
    heap.Free(p);
}

}  // namespace
