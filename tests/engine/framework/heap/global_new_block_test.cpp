#include "engine/framework/heap/global_new_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/framework/heap/crt_heap.h"

namespace {

using rk::fw::FreeGlobalNewBlock;
using rk::fw::TryAllocateGlobalNewBlock;

// In a test program the engine heaps are never built for the process, so these blocks come
// from the C library; the process test (crt_heap_test.cpp) covers the engine heap side.
TEST(GlobalNewBlockTest, BeforeTheHeapSetUpTheCLibraryServesAlignedBlocks) {
    ASSERT_EQ(rk::fw::GetGlobalNewAllocator(), nullptr);
    for (uint64_t alignment : {1ull, 8ull, 16ull, 64ull, 4096ull}) {
        void* block = TryAllocateGlobalNewBlock(24, alignment);
        ASSERT_NE(block, nullptr) << alignment;
        const uint64_t expected = alignment < 16 ? 16 : alignment;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % expected, 0u) << alignment;
        std::memset(block, 0xEE, 24);
        FreeGlobalNewBlock(block);
    }
    void* first = TryAllocateGlobalNewBlock(0, 16);
    void* second = TryAllocateGlobalNewBlock(0, 16);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "every request gets a block of its own";
    FreeGlobalNewBlock(first);
    FreeGlobalNewBlock(second);
    FreeGlobalNewBlock(nullptr);
}

TEST(GlobalNewBlockTest, ImpossibleRequestsAreNullForTheCallerThatChecks) {
    EXPECT_EQ(TryAllocateGlobalNewBlock(64, 48), nullptr) << "not a power of two";
    EXPECT_EQ(TryAllocateGlobalNewBlock(UINT64_MAX, 16), nullptr);
    EXPECT_EQ(TryAllocateGlobalNewBlock(UINT64_MAX - 8, 64), nullptr);
}

TEST(GlobalNewBlockDeathTest, RunningOutOfMemoryEndsTheProgramWithAMessage) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH((void)rk::fw::AllocateGlobalNewBlock(UINT64_MAX, 16),
                 "Out of memory: a request for 18446744073709551615 bytes \\(alignment 16\\) "
                 "could not be met. The program ends.");
}

}  // namespace
