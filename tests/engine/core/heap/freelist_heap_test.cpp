#include "engine/core/heap/freelist_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/heap/mutex.h"
#include "tests/engine/core/heap/heap_test_support.h"

namespace {

using heap_test::HeapMemory;
using heap_test::InfoOf;
using heap_test::StatisticsOf;
using heap_test::WalkFree;
using qel::fnd::FreelistHeapBase;

class FreelistHeapTest : public ::testing::Test {
protected:
    explicit FreelistHeapTest(uint64_t size = 4096) : memory_(size), heap_("test") {
        heap_.Initialize(memory_.Data(), memory_.Size());
    }

    // Free blocks in address order never touch: every free merges with its neighbours.
    void ExpectSortedAndMerged() {
        const auto list = WalkFree(heap_).blocks;
        for (size_t i = 1; i < list.size(); ++i) {
            ASSERT_LT(list[i - 1].first + list[i - 1].second, list[i].first) << "at " << i;
        }
        EXPECT_EQ(list.size(), heap_.GetFreeBlockCount());
    }

    HeapMemory memory_;
    FreelistHeapBase heap_;
};

TEST_F(FreelistHeapTest, OneByteTakesTheSmallestBlock) {
    void* p = heap_.AllocFront(1, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(memory_.OffsetOf(p), 32u);  // header first, at the very start
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    EXPECT_EQ(heap_.GetBlockSize(p), 64u);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, 4096u - 64u);
    heap_.Free(p);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, 4096u);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
}

struct RemainderCase {
    uint64_t heapSize;
    uint64_t request;
    uint64_t blockSize;   // what the block occupies afterwards
    uint32_t freeBlocks;  // free blocks left
};

class FreelistRemainderTest : public ::testing::TestWithParam<RemainderCase> {};

// A remainder of 64 bytes or more becomes a free block; anything smaller stays in the block.
TEST_P(FreelistRemainderTest, SplitsOnlyWhenTheRestHoldsAFreeBlock) {
    const RemainderCase& c = GetParam();
    HeapMemory memory(c.heapSize);
    FreelistHeapBase heap("remainder");
    heap.Initialize(memory.Data(), memory.Size());
    void* p = heap.AllocFront(c.request, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(heap.GetBlockSize(p), c.blockSize);
    EXPECT_EQ(heap.GetFreeBlockCount(), c.freeBlocks);
    heap.Free(p);
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
    EXPECT_EQ(heap.GetLargestFreeBlock(), c.heapSize);
}

INSTANTIATE_TEST_SUITE_P(Table, FreelistRemainderTest,
                         ::testing::Values(RemainderCase{256, 160, 192, 1},
                                           RemainderCase{256, 161, 256, 0},
                                           RemainderCase{256, 168, 256, 0},
                                           RemainderCase{256, 224, 256, 0}));

TEST(FreelistRemainder, RequestLargerThanTheBlockFails) {
    HeapMemory memory(256);
    FreelistHeapBase heap("small");
    heap.Initialize(memory.Data(), memory.Size());
    EXPECT_EQ(heap.AllocFront(225, 8), nullptr);
    EXPECT_EQ(heap.AllocBack(225, 8), nullptr);
    EXPECT_EQ(heap.GetAllocationCount(), 2u);
    EXPECT_EQ(heap.GetAllocatedBlockCount(), 0u);
}

TEST_F(FreelistHeapTest, SmallLeadingGapStaysInTheBlock) {
    // The header would start 32 bytes into the block: too little for a free block.
    void* p = heap_.AllocFront(32, 64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(memory_.OffsetOf(p), 64u);
    EXPECT_EQ(heap_.GetBlockSize(p), 32u + 32u + 32u);
    EXPECT_EQ(WalkFree(heap_).blocks.front().first,
              reinterpret_cast<uintptr_t>(memory_.Data()) + 96);
    heap_.Free(p);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, 4096u);
}

TEST_F(FreelistHeapTest, LargeLeadingGapBecomesAFreeBlock) {
    void* p = heap_.AllocFront(32, 128);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(memory_.OffsetOf(p), 128u);
    EXPECT_EQ(heap_.GetBlockSize(p), 64u);
    const auto blocks = WalkFree(heap_).blocks;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].first, reinterpret_cast<uintptr_t>(memory_.Data()));
    EXPECT_EQ(blocks[0].second, 96u);
    heap_.Free(p);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
}

TEST_F(FreelistHeapTest, BackAllocationTakesTheHighestAlignedAddress) {
    void* low = heap_.AllocFront(64, 8);
    void* p = heap_.AllocBack(100, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(memory_.OffsetOf(p), 3984u);  // (4096 - 104) rounded down to 16
    EXPECT_EQ(heap_.GetBlockSize(p), 4096u - 3984u + 32u);  // the 8 bytes behind stay in it
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
    heap_.Free(low);
    heap_.Free(p);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
    EXPECT_EQ(heap_.GetLargestFreeBlock(), 4096u);
}

TEST_F(FreelistHeapTest, BackAllocationUsesTheHighestFittingBlock) {
    // Free blocks at the bottom (large) and at the top (too small for the request).
    void* a = heap_.AllocFront(1000, 8);
    void* b = heap_.AllocFront(2900, 8);
    void* c = heap_.AllocFront(32, 8);
    ASSERT_NE(c, nullptr);
    heap_.Free(a);
    void* p = heap_.AllocBack(600, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_LT(memory_.OffsetOf(p), memory_.OffsetOf(b));
    EXPECT_GE(memory_.OffsetOf(p), 32u);
    heap_.Free(p);
    heap_.Free(b);
    heap_.Free(c);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
}

class FreelistFullHeapTest : public FreelistHeapTest {
protected:
    FreelistFullHeapTest() : FreelistHeapTest(64 * 1024) {}
};

TEST_F(FreelistFullHeapTest, FreeingAFullHeapInRandomOrderLeavesOneBlock) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        std::vector<void*> blocks;
        for (;;) {
            uint32_t alignment = 8u << (random() % 4);
            void* p = (random() % 2) != 0 ? heap_.AllocFront(random() % 700, alignment)
                                          : heap_.AllocBack(random() % 700, alignment);
            if (p == nullptr) {
                alignment = 8;
                p = heap_.AllocFront(1, alignment);
            }
            if (p == nullptr) break;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
            blocks.push_back(p);
        }
        ASSERT_GT(blocks.size(), 60u);
        std::shuffle(blocks.begin(), blocks.end(), random);
        for (size_t i = 0; i < blocks.size(); ++i) {
            heap_.Free(blocks[i]);
            if (i % 7 == 0) ExpectSortedAndMerged();
        }
        EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
        EXPECT_EQ(heap_.GetLargestFreeBlock(), memory_.Size());
        EXPECT_EQ(InfoOf(heap_).TotalFreeSize, memory_.Size());
        EXPECT_EQ(heap_.GetAllocatedBlockCount(), 0u);
    }
}

TEST_F(FreelistFullHeapTest, BlocksNeverOverlapUnderRandomUse) {
    std::mt19937 random(7);
    struct Live {
        uint8_t* p;
        uint64_t size;
        uint8_t fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 4000; ++step) {
        if (live.empty() || random() % 3 != 0) {
            const uint64_t size = random() % 500 + 1;
            auto* p = static_cast<uint8_t*>(heap_.AllocFront(size, 8u << (random() % 3)));
            if (p == nullptr) continue;
            const auto fill = static_cast<uint8_t>(random());
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        } else {
            const size_t index = random() % live.size();
            const Live block = live[index];
            for (uint64_t i = 0; i < block.size; ++i) ASSERT_EQ(block.p[i], block.fill);
            heap_.Free(block.p);
            live[index] = live.back();
            live.pop_back();
        }
    }
    for (const Live& block : live) heap_.Free(block.p);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
}

TEST_F(FreelistHeapTest, StatisticsFollowUseAndPeak) {
    void* a = heap_.AllocFront(100, 8);
    void* b = heap_.AllocFront(200, 8);
    heap_.Free(a);
    const auto statistics = StatisticsOf(heap_);
    EXPECT_EQ(statistics.TotalSize, 4096u);
    EXPECT_EQ(statistics.UsedSize, 32u + 200u);
    EXPECT_EQ(statistics.PeakUsedSize, 32u + 104u + 32u + 200u);
    EXPECT_EQ(statistics.AllocatedBlockCount, 1u);
    EXPECT_EQ(statistics.AllocationCount, 2u);
    const auto info = InfoOf(heap_);
    EXPECT_EQ(info.BlockCount, 1u);
    EXPECT_EQ(info.HeapSize, 4096u);
    EXPECT_EQ(info.TotalFreeSize, 4096u - 232u);
    EXPECT_EQ(info.MaxFreeSize, 4096u - 136u - 232u);
    heap_.Free(b);
}

TEST_F(FreelistHeapTest, DescribesItself) {
    EXPECT_STREQ(heap_.GetTypeName(), "FreelistHeap");
    EXPECT_TRUE(qel::fnd::HeapBase::IsKindOf(heap_.GetTypeInfo(), &qel::fnd::HeapBase::kTypeInfo));
    EXPECT_FALSE(heap_.IsThreadSafe());
    EXPECT_FALSE(heap_.CheckAllocations(nullptr));
    EXPECT_TRUE(heap_.IsInHeap(memory_.Data()));
    EXPECT_TRUE(heap_.IsInHeap(memory_.Data() + 4095));
    EXPECT_FALSE(heap_.IsInHeap(memory_.Data() + 4096));
    qel::fnd::FreelistHeapTemplate<qel::fnd::Mutex> locked("locked");
    EXPECT_TRUE(locked.IsThreadSafe());
    EXPECT_STREQ(locked.GetTypeName(), "FreelistHeap");
}

TEST(FreelistHeapSetup, InitializeTwiceKeepsTheFirstMemory) {
    HeapMemory first(1024);
    HeapMemory second(2048);
    FreelistHeapBase heap("twice");
    heap.Initialize(first.Data(), first.Size());
    heap.Initialize(second.Data(), second.Size());
    EXPECT_EQ(heap.GetHeapStart(), reinterpret_cast<uintptr_t>(first.Data()));
    EXPECT_EQ(InfoOf(heap).HeapSize, 1024u);
}

TEST(FreelistHeapSetup, UnusableMemoryLeavesTheHeapEmpty) {
    HeapMemory memory(1024);
    FreelistHeapBase misaligned("odd");
    misaligned.Initialize(memory.Data() + 4, 512);
    EXPECT_EQ(misaligned.AllocFront(8, 8), nullptr);
    FreelistHeapBase tiny("tiny");
    tiny.Initialize(memory.Data(), 63);
    EXPECT_EQ(tiny.AllocFront(8, 8), nullptr);
}

}  // namespace
