#include "engine/core/heap/optimized_freelist_heap.h"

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
using qel::fnd::OptimizedFreelistHeapBase;

constexpr uint32_t kNotPooled = OptimizedFreelistHeapBase::kNotPooled;

class OptimizedHeapTest : public ::testing::Test {
protected:
    explicit OptimizedHeapTest(uint64_t size = 64 * 1024, uint64_t chunkBytes = 4096)
        : memory_(size), heap_("pooled") {
        OptimizedFreelistHeapBase::SetupInfo setup;
        setup.memory = memory_.Data();
        setup.size = memory_.Size();
        setup.chunkBytes = chunkBytes;
        heap_.Initialize(setup);
    }

    HeapMemory memory_;
    OptimizedFreelistHeapBase heap_;
};

struct ClassCase {
    uint64_t size;
    uint32_t alignment;
    uint32_t pool;  // kNotPooled: served by the free list
};

class OptimizedSizeClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(OptimizedSizeClassTest, RequestGoesToItsPool) {
    const ClassCase& c = GetParam();
    EXPECT_EQ(OptimizedFreelistHeapBase::SizeClassOf(c.size, c.alignment), c.pool);

    HeapMemory memory(64 * 1024);
    OptimizedFreelistHeapBase heap("classes");
    heap.Initialize({memory.Data(), memory.Size(), 4096, 1});
    void* p = heap.AllocFront(c.size, c.alignment);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (c.alignment < 8 ? 8 : c.alignment), 0u);
    for (uint32_t pool = 0; pool < OptimizedFreelistHeapBase::kPoolCount; ++pool) {
        EXPECT_EQ(heap.GetPoolState(pool).blocksInUse, pool == c.pool ? 1u : 0u) << pool;
    }
    if (c.pool != kNotPooled) {
        EXPECT_EQ(heap.GetBlockSize(p), uint64_t{8} << c.pool);
    } else {
        EXPECT_GE(heap.GetBlockSize(p), c.size + 32);
    }
    EXPECT_EQ(heap.GetAllocatedBlockCount(), 1u);
    EXPECT_EQ(heap.GetAllocationCount(), 1u);
    heap.Free(p);
    EXPECT_EQ(heap.GetAllocatedBlockCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, OptimizedSizeClassTest,
                         ::testing::Values(ClassCase{1, 8, 0}, ClassCase{0, 8, 0},
                                           ClassCase{8, 8, 0}, ClassCase{9, 8, 1},
                                           ClassCase{16, 8, 1}, ClassCase{17, 8, 2},
                                           ClassCase{100, 8, 4}, ClassCase{256, 8, 5},
                                           ClassCase{257, 8, kNotPooled},
                                           ClassCase{8, 16, 1}, ClassCase{1, 1, 0},
                                           // Chunks only guarantee 16 bytes of alignment.
                                           ClassCase{8, 64, kNotPooled},
                                           ClassCase{200, 256, kNotPooled}));

TEST_F(OptimizedHeapTest, DefaultChunksHoldFourKilobytesOfBlocks) {
    const uint32_t expected[] = {512, 256, 128, 64, 32, 16};
    for (uint32_t pool = 0; pool < OptimizedFreelistHeapBase::kPoolCount; ++pool) {
        EXPECT_EQ(heap_.GetPoolState(pool).blocksPerChunk, expected[pool]);
        EXPECT_EQ(heap_.GetPoolState(pool).blockSize, uint64_t{8} << pool);
    }
}

TEST_F(OptimizedHeapTest, ChunksComeFromTheBackAndHoldContiguousBlocks) {
    auto* first = static_cast<uint8_t*>(heap_.AllocFront(8, 8));
    auto* second = static_cast<uint8_t*>(heap_.AllocFront(8, 8));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first + 8);
    // 48-byte chunk header plus 512 blocks, carved from the top of the heap.
    EXPECT_EQ(memory_.OffsetOf(first) + 512 * 8, memory_.Size());
    EXPECT_EQ(heap_.GetPoolChunkCount(), 1u);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, memory_.Size() - (32 + 48 + 512 * 8));
}

TEST_F(OptimizedHeapTest, The513thBlockOpensASecondChunk) {
    std::vector<void*> blocks;
    for (int i = 0; i < 512; ++i) blocks.push_back(heap_.AllocFront(8, 8));
    EXPECT_EQ(heap_.GetPoolState(0).chunkCount, 1u);
    const uint64_t freeWithOneChunk = InfoOf(heap_).TotalFreeSize;
    blocks.push_back(heap_.AllocFront(8, 8));
    EXPECT_EQ(heap_.GetPoolState(0).chunkCount, 2u);
    EXPECT_EQ(heap_.GetPoolChunkCount(), 2u);
    EXPECT_EQ(heap_.GetAllocatedBlockCount(), 513u);
    EXPECT_EQ(heap_.GetPoolState(0).blocksInUse, 513u);

    for (void* p : blocks) heap_.Free(p);
    EXPECT_EQ(heap_.GetPoolState(0).chunkCount, 1u);
    EXPECT_EQ(heap_.GetPoolChunkCount(), 1u);
    EXPECT_EQ(heap_.GetPoolState(0).blocksInUse, 0u);
    EXPECT_EQ(heap_.GetPoolState(0).peakBlocksInUse, 513u);
    EXPECT_EQ(heap_.GetAllocatedBlockCount(), 0u);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, freeWithOneChunk);
}

TEST_F(OptimizedHeapTest, KeptEmptyChunkServesTheNextRequest) {
    void* p = heap_.AllocFront(64, 8);
    heap_.Free(p);
    EXPECT_EQ(heap_.GetPoolState(3).chunkCount, 1u);
    EXPECT_EQ(heap_.AllocFront(64, 8), p);
    EXPECT_EQ(heap_.GetPoolState(3).chunkCount, 1u);
}

TEST_F(OptimizedHeapTest, FreeingABlockOfAnEmptyChunkIsIgnored) {
    void* p = heap_.AllocFront(32, 8);
    heap_.Free(p);
    heap_.Free(p);
    EXPECT_EQ(heap_.GetPoolState(2).blocksInUse, 0u);
    EXPECT_EQ(heap_.AllocFront(32, 8), p);
}

TEST_F(OptimizedHeapTest, LargeRequestsUseTheFreeListFromEitherEnd) {
    void* low = heap_.AllocFront(1000, 8);
    void* high = heap_.AllocBack(1000, 16);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(memory_.OffsetOf(low), 32u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(high) % 16, 0u);
    EXPECT_GE(memory_.OffsetOf(high) + 1000, memory_.Size() - 16);
    EXPECT_EQ(heap_.GetPoolChunkCount(), 0u);
    heap_.Free(low);
    heap_.Free(high);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
}

class OptimizedSmallHeapTest : public OptimizedHeapTest {
protected:
    OptimizedSmallHeapTest() : OptimizedHeapTest(2048) {}
};

TEST_F(OptimizedSmallHeapTest, WithoutRoomForAChunkTheFreeListServes) {
    void* p = heap_.AllocFront(8, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(heap_.GetPoolState(0).chunkCount, 0u);
    EXPECT_EQ(heap_.GetBlockSize(p), 64u);
    EXPECT_EQ(heap_.GetAllocatedBlockCount(), 1u);
    EXPECT_EQ(heap_.GetAllocationCount(), 1u);
    heap_.Free(p);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, 2048u);
}

class OptimizedTinyChunkTest : public OptimizedHeapTest {
protected:
    OptimizedTinyChunkTest() : OptimizedHeapTest(64 * 1024, 128) {}
};

TEST_F(OptimizedTinyChunkTest, PoolWhoseBlockDoesNotFitAChunkIsSkipped) {
    EXPECT_EQ(heap_.GetPoolState(5).blocksPerChunk, 0u);
    void* p = heap_.AllocFront(200, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(heap_.GetPoolState(5).chunkCount, 0u);
    EXPECT_GE(heap_.GetBlockSize(p), 232u);
    void* q = heap_.AllocFront(100, 8);  // 128-byte pool: one block per chunk
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(heap_.GetPoolState(4).chunkCount, 1u);
    heap_.Free(p);
    heap_.Free(q);
    EXPECT_EQ(heap_.GetAllocatedBlockCount(), 0u);
}

TEST_F(OptimizedHeapTest, InformationCountsPooledBlocksButNotTheirFreeSpace) {
    void* a = heap_.AllocFront(16, 8);
    void* b = heap_.AllocFront(2000, 8);
    const auto info = InfoOf(heap_);
    EXPECT_EQ(info.BlockCount, 2u);
    EXPECT_EQ(info.HeapSize, memory_.Size());
    EXPECT_EQ(info.TotalFreeSize, memory_.Size() - (32 + 48 + 4096) - (32 + 2000));
    const auto statistics = StatisticsOf(heap_);
    EXPECT_EQ(statistics.AllocatedBlockCount, 2u);
    EXPECT_EQ(statistics.AllocationCount, 2u);
    EXPECT_STREQ(heap_.GetTypeName(), "OptimizedFreelistHeap");
    heap_.Free(a);
    heap_.Free(b);
}

TEST_F(OptimizedHeapTest, RandomMixKeepsEveryBlockIntact) {
    std::mt19937 random(11);
    struct Live {
        uint8_t* p;
        uint64_t size;
        uint8_t fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 5000; ++step) {
        if (live.empty() || random() % 5 < 3) {
            const uint64_t size = (random() % 4 == 0) ? random() % 1500 : random() % 300;
            auto* p = static_cast<uint8_t*>(heap_.AllocFront(size, 8u << (random() % 2)));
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
        ASSERT_EQ(heap_.GetAllocatedBlockCount(), live.size());
    }
    for (const Live& block : live) heap_.Free(block.p);
    EXPECT_EQ(heap_.GetAllocatedBlockCount(), 0u);
    // Each pool keeps at most one empty chunk; everything else is one free block.
    EXPECT_LE(heap_.GetPoolChunkCount(), OptimizedFreelistHeapBase::kPoolCount);
    EXPECT_LE(heap_.GetFreeBlockCount(), heap_.GetPoolChunkCount() + 1);
}

TEST(OptimizedHeapSetup, LockedVariantIsThreadSafe) {
    HeapMemory memory(16 * 1024);
    qel::fnd::OptimizedFreelistHeapTemplate<qel::fnd::Mutex> heap("locked");
    heap.Initialize({memory.Data(), memory.Size(), 4096, 1});
    EXPECT_TRUE(heap.IsThreadSafe());
    void* p = heap.AllocBack(24, 8);
    EXPECT_EQ(heap.GetBlockSize(p), 32u);
    heap.Free(p);
    EXPECT_EQ(heap.GetAllocatedBlockCount(), 0u);
}

}  // namespace
