#include "src/game/gumo/obj/recycled_block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Gumo::Obj::RecycledBlockPool;

TEST(RecycledBlockPool, HandsBackTheLastBlockOfTheSameSizeClass) {
    void* first = RecycledBlockPool::Take(272);
    std::memset(first, 0xAB, 272);
    RecycledBlockPool::Give(first, 272);
    // 265..272 bytes share one size class, so the block comes back whole.
    void* again = RecycledBlockPool::Take(265);
    EXPECT_EQ(again, first);
    std::memset(again, 0, 272);
    RecycledBlockPool::Give(again, 265);
}

TEST(RecycledBlockPool, KeepsSizeClassesApart) {
    void* small = RecycledBlockPool::Take(48);
    RecycledBlockPool::Give(small, 48);
    // A larger object never receives the smaller block.
    void* large = RecycledBlockPool::Take(64);
    EXPECT_NE(large, small);
    std::memset(large, 0x5A, 64);
    void* smallAgain = RecycledBlockPool::Take(40);
    EXPECT_EQ(smallAgain, small);
    RecycledBlockPool::Give(large, 64);
    RecycledBlockPool::Give(smallAgain, 40);
}

TEST(RecycledBlockPool, BlocksAreAlignedAndLargeOnesGoToTheHeap) {
    void* blocks[4];
    for (void*& block : blocks) {
        block = RecycledBlockPool::Take(100);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    }
    for (void* block : blocks) RecycledBlockPool::Give(block, 100);
    void* big = RecycledBlockPool::Take(RecycledBlockPool::kLargestBlock + 1);
    std::memset(big, 1, RecycledBlockPool::kLargestBlock + 1);
    RecycledBlockPool::Give(big, RecycledBlockPool::kLargestBlock + 1);
    RecycledBlockPool::Give(nullptr, 16);
}

TEST(RecycledBlockPool, ABlockMayBeGivenBackOnAnotherThread) {
    void* block = nullptr;
    std::thread taker([&] { block = RecycledBlockPool::Take(32); });
    taker.join();
    ASSERT_NE(block, nullptr);
    RecycledBlockPool::Give(block, 32);
    EXPECT_EQ(RecycledBlockPool::Take(32), block);
    RecycledBlockPool::Give(block, 32);
}

// A field's reservation comes from the heap in one piece, and its blocks wander: here the
// thread that reserved them ends while another still uses them, and that other thread
// ends with them on its own lists. Every block must stay usable until it is handed back,
// and each thread's end must give back only what may go (the address checker tells).
TEST(RecycledBlockPool, ReservedBlocksOutliveTheThreadThatReservedThem) {
    constexpr std::size_t kSize = 96;
    constexpr std::size_t kCount = 4;
    const std::size_t sizes[] = {kSize};
    std::vector<void*> taken;
    std::thread reserver([&] {
        RecycledBlockPool::Reserve(sizes, kCount);
        for (std::size_t i = 0; i < kCount; ++i) taken.push_back(RecycledBlockPool::Take(kSize));
        RecycledBlockPool::Give(taken.back(), kSize);
        taken.pop_back();
        RecycledBlockPool::Release(sizes, kCount);
    });
    reserver.join();
    ASSERT_EQ(taken.size(), kCount - 1);
    for (std::size_t i = 0; i < taken.size(); ++i) std::memset(taken[i], static_cast<int>(i + 1), kSize);
    std::thread user([&] {
        for (std::size_t i = 0; i < taken.size(); ++i) {
            const auto* bytes = static_cast<const unsigned char*>(taken[i]);
            EXPECT_EQ(bytes[0], static_cast<unsigned char>(i + 1));
            EXPECT_EQ(bytes[kSize - 1], static_cast<unsigned char>(i + 1));
            RecycledBlockPool::Give(taken[i], kSize);
        }
        // Handed back here, the blocks serve this thread's next objects.
        void* again = RecycledBlockPool::Take(kSize);
        EXPECT_EQ(again, taken.back());
        std::memset(again, 0, kSize);
        RecycledBlockPool::Give(again, kSize);
    });
    user.join();
}

TEST(RecycledBlockPool, AVectorOverTheAllocatorKeepsItsValuesThroughGrowthAndCopies) {
    using List = std::vector<uint32_t, Gumo::Obj::RecycledAllocator<uint32_t>>;
    List list;
    for (uint32_t i = 0; i < 200; ++i) list.push_back(i * 3);  // outgrows the largest block
    List copy = list;
    list.clear();
    list.shrink_to_fit();
    ASSERT_EQ(copy.size(), 200u);
    for (uint32_t i = 0; i < 200; ++i) EXPECT_EQ(copy[i], i * 3);
    List small{7, 8, 9};
    List smallCopy = small;
    EXPECT_EQ(smallCopy, small);
}

}  // namespace
