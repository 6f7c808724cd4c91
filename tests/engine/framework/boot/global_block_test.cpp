#include "engine/framework/boot/global_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/framework/boot/process_allocator.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

using rk::fw::AllocateGlobalBlock;
using rk::fw::AllocateGlobalBlockOrExit;
using rk::fw::FreeGlobalBlock;

TEST(GlobalBlockTest, BlocksGoBackToWhereTheyCameFromWhateverIsPublishedMeanwhile) {
    test::CountingAllocator heap;
    void* early = nullptr;
    {
        test::ScopedGlobalAllocator none(nullptr);
        early = AllocateGlobalBlock(100, 16);  // from the C library
        ASSERT_NE(early, nullptr);
    }
    test::ScopedGlobalAllocator published(&heap);
    void* late = AllocateGlobalBlock(100, 16);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(heap.LiveBlocks(), 1u);
    std::memset(early, 0xAB, 100);
    std::memset(late, 0xCD, 100);
    FreeGlobalBlock(early);
    EXPECT_EQ(heap.BadFrees(), 0u);
    EXPECT_EQ(heap.LiveBlocks(), 1u);
    FreeGlobalBlock(late);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    FreeGlobalBlock(nullptr);
}

TEST(GlobalBlockTest, BlocksKeepTheirAlignment) {
    test::CountingAllocator heap;
    test::ScopedGlobalAllocator published(&heap);
    for (uint64_t alignment : {1ull, 16ull, 64ull, 4096ull}) {
        void* block = AllocateGlobalBlock(24, alignment);
        ASSERT_NE(block, nullptr);
        const uint64_t expected = alignment < 16 ? 16 : alignment;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % expected, 0u) << alignment;
        std::memset(block, 0, 24);
        FreeGlobalBlock(block);
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    void* zero = AllocateGlobalBlock(0, 16);
    EXPECT_NE(zero, nullptr);  // every request gets a block of its own
    FreeGlobalBlock(zero);
}

TEST(GlobalBlockTest, AFailedRequestIsNullForTheCallerThatChecks) {
    test::CountingAllocator heap;
    heap.SetFailAll(true);
    test::ScopedGlobalAllocator published(&heap);
    EXPECT_EQ(AllocateGlobalBlock(64, 16), nullptr);
    EXPECT_EQ(AllocateGlobalBlock(UINT64_MAX - 8, 16), nullptr);
    EXPECT_EQ(AllocateGlobalBlock(64, 48), nullptr);  // not a power of two
}

TEST(GlobalBlockDeathTest, RunningOutOfMemoryEndsTheProgramWithAMessage) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            test::CountingAllocator heap;
            heap.SetFailAll(true);
            test::ScopedGlobalAllocator published(&heap);
            (void)AllocateGlobalBlockOrExit(1000, 16);
        },
        "Out of memory: a request for 1000 bytes");
}

TEST(ProcessAllocatorTest, ServesAlignedBlocksAndIsPublishedOnlyWhenNoneIs) {
    rk::fw::ProcessAllocator allocator;
    void* block = allocator.Alloc(100, -64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    allocator.Free(block);

    test::CountingAllocator heap;
    test::ScopedGlobalAllocator published(&heap);
    rk::fw::PublishProcessAllocator();
    EXPECT_EQ(rk::fnd::GetGlobalAllocator(), &heap);
}

}  // namespace
