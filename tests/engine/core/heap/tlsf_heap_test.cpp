#include "engine/core/heap/tlsf_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/heap/mutex.h"
#include "platform/os/virtual_memory.h"
#include "tests/engine/core/heap/heap_test_support.h"

namespace {

using heap_test::HeapMemory;
using heap_test::InfoOf;
using heap_test::StatisticsOf;
using heap_test::WalkFree;
using qel::fnd::TlsfHeapBase;

constexpr uint64_t kControl = TlsfHeapBase::kControlSize;

// One pool whose single free block holds `blockBytes`.
class TlsfHeapTest : public ::testing::Test {
protected:
    explicit TlsfHeapTest(uint64_t blockBytes = 4096)
        : memory_(kControl + blockBytes + TlsfHeapBase::kPoolOverhead), heap_("tlsf") {
        heap_.Initialize(memory_.Data(), memory_.Size());
    }

    HeapMemory memory_;
    TlsfHeapBase heap_;
};

TEST_F(TlsfHeapTest, StartsWithOneFreeBlockBehindTheControlStructure) {
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
    const auto info = InfoOf(heap_);
    EXPECT_EQ(info.TotalFreeSize, 4096u);
    EXPECT_EQ(info.MaxFreeSize, 4096u);
    EXPECT_EQ(info.HeapSize, memory_.Size());
    EXPECT_EQ(StatisticsOf(heap_).UsedSize, kControl + 16);
}

TEST_F(TlsfHeapTest, SizeZeroGetsTheSmallestBlock) {
    void* p = heap_.Alloc(0, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(memory_.OffsetOf(p), kControl + 8);
    EXPECT_EQ(heap_.GetBlockSize(p), TlsfHeapBase::kMinBlockSize);
    EXPECT_EQ(heap_.GetBlockSize(nullptr), 0u);
    heap_.Free(p);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, 4096u);
}

TEST_F(TlsfHeapTest, CountsUsedBytesWithHeadersAndPeak) {
    void* p = heap_.Alloc(100, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(heap_.GetBlockSize(p), 104u);
    auto statistics = StatisticsOf(heap_);
    EXPECT_EQ(statistics.UsedSize, kControl + 16 + 104 + 8);
    EXPECT_EQ(statistics.AllocatedBlockCount, 1u);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
    heap_.Free(p);
    statistics = StatisticsOf(heap_);
    EXPECT_EQ(statistics.UsedSize, kControl + 16);
    EXPECT_EQ(statistics.PeakUsedSize, kControl + 16 + 104 + 8);
    EXPECT_EQ(statistics.AllocationCount, 1u);
    EXPECT_EQ(statistics.AllocatedBlockCount, 0u);
}

TEST_F(TlsfHeapTest, FreeMergesWithBothNeighbours) {
    void* a = heap_.Alloc(64, 8);
    void* b = heap_.Alloc(64, 8);
    void* c = heap_.Alloc(64, 8);
    void* guard = heap_.Alloc(64, 8);
    ASSERT_NE(guard, nullptr);
    const uint32_t before = heap_.GetFreeBlockCount();
    heap_.Free(a);
    heap_.Free(c);
    EXPECT_EQ(heap_.GetFreeBlockCount(), before + 2);
    heap_.Free(b);
    EXPECT_EQ(heap_.GetFreeBlockCount(), before + 1);
    const auto blocks = WalkFree(heap_).blocks;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].first, reinterpret_cast<uintptr_t>(a));
    EXPECT_EQ(blocks[0].second, 3 * 64u + 2 * TlsfHeapBase::kBlockOverhead);
    heap_.Free(guard);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
    EXPECT_EQ(StatisticsOf(heap_).UsedSize, kControl + 16);
}

TEST_F(TlsfHeapTest, RequestsThatCannotBeAdjustedFail) {
    for (uint64_t size : {uint64_t{1} << 32, (uint64_t{1} << 32) - 7, (uint64_t{1} << 32) - 8,
                          uint64_t{1} << 63, ~uint64_t{0}, ~uint64_t{0} - 7}) {
        EXPECT_EQ(heap_.Alloc(size, 8), nullptr) << size;
        EXPECT_EQ(heap_.Alloc(size, 64), nullptr) << size;
    }
    EXPECT_EQ(heap_.Alloc(8, 0x80000000u), nullptr);
    EXPECT_EQ(heap_.GetAllocationCount(), 13u);
    EXPECT_EQ(heap_.GetAllocatedBlockCount(), 0u);
    EXPECT_EQ(InfoOf(heap_).TotalFreeSize, 4096u);
    EXPECT_NE(heap_.Alloc(4096, 8), nullptr);
}

TEST_F(TlsfHeapTest, BackRequestsAreServedLikeFrontRequests) {
    void* p = heap_.AllocBack(40, 8);
    EXPECT_EQ(memory_.OffsetOf(p), kControl + 8);
    heap_.Free(p);
}

TEST_F(TlsfHeapTest, WalksFreeBlocksInAddressOrder) {
    void* a = heap_.Alloc(64, 8);
    void* b = heap_.Alloc(128, 8);
    void* c = heap_.Alloc(64, 8);
    ASSERT_NE(c, nullptr);
    heap_.Free(b);
    heap_.Free(a);  // merges with b
    const auto blocks = WalkFree(heap_).blocks;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].first, reinterpret_cast<uintptr_t>(a));
    EXPECT_EQ(blocks[0].second, 64u + 128u + 8u);
    EXPECT_GT(blocks[1].first, reinterpret_cast<uintptr_t>(c));
    heap_.Free(c);
}

class TlsfListTest : public TlsfHeapTest {
protected:
    TlsfListTest() : TlsfHeapTest(64 * 1024) {}
};

// Two freed blocks share one list, the later freed first. Small requests carved from the first
// leave its rest at the head of that list, ahead of the other block, which can still leave the
// list (here by merging with its freed neighbour) without touching the carved blocks; the
// rest comes out before it, and everything merges back into one block.
TEST_F(TlsfListTest, CarvesFromAListsHeadKeepTheListsOrder) {
    constexpr uint64_t kLarge = 16800;  // 16384 + 416: one list holds both, and their rests
    constexpr uint64_t kSmall = 24;
    void* first = heap_.Alloc(kLarge, 8);
    void* guard = heap_.Alloc(64, 8);
    void* second = heap_.Alloc(kLarge, 8);
    void* tailGuard = heap_.Alloc(64, 8);
    ASSERT_NE(tailGuard, nullptr);
    heap_.Free(second);
    heap_.Free(first);

    void* carved = heap_.Alloc(kSmall, 8);
    void* carvedNext = heap_.Alloc(kSmall, 16);
    EXPECT_EQ(carved, first);
    EXPECT_EQ(memory_.OffsetOf(carvedNext), memory_.OffsetOf(carved) + kSmall + TlsfHeapBase::kBlockOverhead);
    std::memset(carved, 0xA5, kSmall);
    heap_.Free(tailGuard);
    const std::vector<uint8_t> kept(static_cast<uint8_t*>(carved), static_cast<uint8_t*>(carved) + kSmall);
    EXPECT_EQ(kept, std::vector<uint8_t>(kSmall, 0xA5));
    // Requests of 16 KiB search the list itself: the rest comes first, then the other block.
    void* rest = heap_.Alloc(16 * 1024, 8);
    void* other = heap_.Alloc(16 * 1024, 8);
    EXPECT_EQ(memory_.OffsetOf(rest), memory_.OffsetOf(carvedNext) + kSmall + TlsfHeapBase::kBlockOverhead);
    EXPECT_EQ(other, second);
    EXPECT_EQ(WalkFree(heap_).blocks.size(), heap_.GetFreeBlockCount());

    for (void* block : {carved, carvedNext, rest, other, guard}) heap_.Free(block);
    EXPECT_EQ(heap_.GetFreeBlockCount(), 1u);
    EXPECT_EQ(StatisticsOf(heap_).UsedSize, kControl + 16);
}

class TlsfOneBlockTest : public TlsfHeapTest {
protected:
    TlsfOneBlockTest() : TlsfHeapTest(32) {}
};

TEST_F(TlsfOneBlockTest, SmallestPoolServesOneRequestOfUpTo32Bytes) {
    EXPECT_EQ(heap_.Alloc(33, 8), nullptr);
    void* p = heap_.Alloc(32, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(heap_.Alloc(1, 8), nullptr);
    heap_.Free(p);
    EXPECT_NE(heap_.Alloc(1, 8), nullptr);
}

TEST_F(TlsfOneBlockTest, AlignedRequestsSearchForRoomToAlign) {
    // The block's payload happens to be 16-aligned, but an aligned search asks for
    // size + 48: the block is too small for that.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory_.Data() + kControl + 8) % 16, 0u);
    EXPECT_EQ(heap_.Alloc(8, 16), nullptr);
    EXPECT_NE(heap_.Alloc(8, 8), nullptr);
}

TEST(TlsfHeapSetup, RemainderPoolNeedsMoreThan40Bytes) {
    HeapMemory memory(kControl + 40);
    TlsfHeapBase heap("none");
    heap.Initialize(memory.Data(), memory.Size());
    EXPECT_EQ(heap.GetFreeBlockCount(), 0u);
    EXPECT_EQ(heap.Alloc(1, 8), nullptr);
    EXPECT_EQ(InfoOf(heap).TotalFreeSize, 0u);
    EXPECT_EQ(StatisticsOf(heap).UsedSize, kControl);
}

TEST(TlsfHeapSetup, MisalignedMemoryIsRefusedWithAMessage) {
    HeapMemory memory(kControl + 4096);
    TlsfHeapBase heap("odd");
    ::testing::internal::CaptureStdout();
    heap.Initialize(memory.Data() + 4, kControl + 1024);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "tlsf_create: Memory must be aligned to 8 bytes.\n");
    EXPECT_FALSE(heap.IsInitialized());
    EXPECT_EQ(heap.Alloc(8, 8), nullptr);
    heap.Free(nullptr);
}

TEST(TlsfHeapSetup, MemorySmallerThanTheControlStructureIsRefused) {
    HeapMemory memory(kControl);
    TlsfHeapBase heap("small");
    heap.Initialize(memory.Data(), kControl - 8);
    EXPECT_FALSE(heap.IsInitialized());
    EXPECT_EQ(heap.Alloc(8, 8), nullptr);
}

class TlsfAlignmentTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TlsfAlignmentTest, AlignedBlocksComeBackWhole) {
    const uint32_t alignment = GetParam();
    HeapMemory memory(kControl + 512 * 1024);
    TlsfHeapBase heap("aligned");
    heap.Initialize(memory.Data(), memory.Size());
    const uint64_t usedAtStart = StatisticsOf(heap).UsedSize;
    std::mt19937 random(alignment);
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i) {
        const uint64_t size = random() % 3000;
        auto* p = static_cast<uint8_t*>(heap.Alloc(size, alignment));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        ASSERT_GE(heap.GetBlockSize(p), size);
        std::memset(p, 0xA5, size);
        blocks.push_back(p);
    }
    std::shuffle(blocks.begin(), blocks.end(), random);
    for (void* p : blocks) heap.Free(p);
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
    EXPECT_EQ(StatisticsOf(heap).UsedSize, usedAtStart);
    EXPECT_EQ(InfoOf(heap).TotalFreeSize, 512u * 1024u - 16u);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TlsfAlignmentTest,
                         ::testing::Values(1u, 8u, 16u, 64u, 256u, 4096u));

// Requests of one alignment carved one after another lie back to back: no free gap block is
// left in front of any but the first, whatever the sizes.
TEST(TlsfHeapUse, AlignedRequestsInARowLeaveNoGapBlocks) {
    for (const uint32_t alignment : {16u, 32u, 64u}) {
        HeapMemory memory(kControl + 64 * 1024);
        TlsfHeapBase heap("packed");
        heap.Initialize(memory.Data(), memory.Size());
        auto* previous = static_cast<uint8_t*>(heap.Alloc(1, alignment));
        ASSERT_NE(previous, nullptr);
        const uint32_t freeBlocks = heap.GetFreeBlockCount();
        for (const uint64_t size : {1u, 8u, 9u, 24u, 40u, 100u, 129u, 1000u}) {
            auto* p = static_cast<uint8_t*>(heap.Alloc(size, alignment));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << alignment << " " << size;
            EXPECT_EQ(p, previous + heap.GetBlockSize(previous) + TlsfHeapBase::kBlockOverhead)
                << alignment << " " << size;
            EXPECT_EQ(heap.GetFreeBlockCount(), freeBlocks) << alignment << " " << size;
            EXPECT_GE(heap.GetBlockSize(p), size);
            EXPECT_LT(heap.GetBlockSize(p), size + alignment + TlsfHeapBase::kMinBlockSize);
            previous = p;
        }
    }
}

TEST(TlsfHeapUse, RandomUseKeepsBlocksApartAndCountsRight) {
    HeapMemory memory(kControl + 128 * 1024);
    TlsfHeapBase heap("random");
    heap.Initialize(memory.Data(), memory.Size());
    std::mt19937 random(3);
    struct Live {
        uint8_t* p;
        uint64_t size;
        uint8_t fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 6000; ++step) {
        if (live.empty() || random() % 5 < 3) {
            const uint64_t size = random() % 2000;
            auto* p = static_cast<uint8_t*>(heap.Alloc(size, 8u << (random() % 4)));
            if (p == nullptr) continue;
            const auto fill = static_cast<uint8_t>(random());
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        } else {
            const size_t index = random() % live.size();
            const Live block = live[index];
            for (uint64_t i = 0; i < block.size; ++i) ASSERT_EQ(block.p[i], block.fill);
            heap.Free(block.p);
            live[index] = live.back();
            live.pop_back();
        }
        ASSERT_EQ(heap.GetAllocatedBlockCount(), live.size());
        if (step % 100 == 0) {
            ASSERT_EQ(WalkFree(heap).blocks.size(), heap.GetFreeBlockCount());
        }
    }
    for (const Live& block : live) heap.Free(block.p);
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
}

TEST(TlsfHeapUse, LockedVariantServesThroughTheSameInterface) {
    HeapMemory memory(kControl + 4096 + 16);
    qel::fnd::TlsfHeapTemplate<qel::fnd::Mutex> heap("locked");
    heap.Initialize(memory.Data(), memory.Size());
    EXPECT_TRUE(heap.IsThreadSafe());
    EXPECT_STREQ(heap.GetTypeName(), "TlsfHeap");
    heap.Lock();
    heap.Lock();  // the lock may be entered again by its holder
    void* p = heap.AllocBack(64, 16);
    heap.Unlock();
    heap.Unlock();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    heap.Free(p);
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
}

#if !defined(ENGINE_ASAN)
// A heap larger than 4 GiB is cut into pools of 4 GiB + 8 bytes. Only the pages the heap
// touches are backed; the sanitizer build skips this because hiding 4 GiB from the
// sanitizer would itself take half a gigabyte of shadow memory.
TEST(TlsfHeapPools, MemoryBeyondFourGigabytesFormsASecondPool) {
    const uint64_t size = kControl + TlsfHeapBase::kPoolStride + 4096 + 16;
    void* memory = platform::os::VirtualReserve(size);
    ASSERT_NE(memory, nullptr);
    ASSERT_NE(platform::os::VirtualCommit(memory, size), nullptr);
    {
        TlsfHeapBase heap("big");
        heap.Initialize(memory, size);
        EXPECT_EQ(heap.GetFreeBlockCount(), 2u);
        const auto info = InfoOf(heap);
        EXPECT_EQ(info.MaxFreeSize, (uint64_t{1} << 32) - 8);
        EXPECT_EQ(info.TotalFreeSize, (uint64_t{1} << 32) - 8 + 4096);

        void* huge = heap.Alloc(uint64_t{3} << 30, 8);
        ASSERT_NE(huge, nullptr);
        void* small = heap.Alloc(4000, 8);
        ASSERT_NE(small, nullptr);
        EXPECT_GT(reinterpret_cast<uintptr_t>(small),
                  reinterpret_cast<uintptr_t>(memory) + kControl + TlsfHeapBase::kPoolStride);
        heap.Free(huge);
        heap.Free(small);
        EXPECT_EQ(heap.GetFreeBlockCount(), 2u);
        EXPECT_EQ(WalkFree(heap).blocks.size(), 2u);
    }
    platform::os::VirtualRelease(memory, size);
}
#endif

}  // namespace
