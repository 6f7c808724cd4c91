#include "engine/render/base/scratch_allocator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using rk::vadrel::ScratchAllocator;
using rk::vadrel::ScratchPagePool;

// Each case starts and ends with both pools empty.
class ScratchAllocatorTest : public ::testing::Test {
protected:
    void TearDown() override {
        (void)ScratchPagePool::FreeSmallPages(1000);
        (void)ScratchPagePool::FreeLargePages(1000);
        EXPECT_EQ(ScratchPagePool::GetLiveHeapPages(), 0u);
        EXPECT_EQ(ScratchPagePool::GetLiveHeapBlocks(), 0u);
    }
};

struct PageCase {
    uint64_t request;
    bool largePool;
    uint32_t kind;
    uint64_t capacity;
};
class ScratchPageKindTest : public ScratchAllocatorTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ScratchPageKindTest, RequestsTakeTheSmallestPageThatHoldsThem) {
    const PageCase& c = GetParam();
    if (c.largePool) {
        ASSERT_EQ(ScratchPagePool::ReserveLargePages(1), 1u);
    }
    ScratchAllocator scratch(true);
    ASSERT_NE(scratch.Allocate(c.request), nullptr);
    EXPECT_EQ(scratch.GetHeadPageKind(), c.kind);
    EXPECT_EQ(scratch.GetCapacity(), c.capacity);
}

INSTANTIATE_TEST_SUITE_P(Table, ScratchPageKindTest, ::testing::Values(
    PageCase{32736, false, 1, 32768},
    PageCase{32737, true, 4, 655360},
    PageCase{32737, false, 2, 32769},
    PageCase{655329, true, 2, 655361}));

TEST_F(ScratchAllocatorTest, PooledPagesGoBackToTheirPool) {
    ASSERT_EQ(ScratchPagePool::ReserveSmallPages(2), 2u);
    {
        ScratchAllocator scratch;
        EXPECT_EQ(scratch.GetHeadPageKind(), 3u);
        EXPECT_EQ(ScratchPagePool::GetLiveHeapPages(), 0u);
        ASSERT_NE(scratch.Allocate(32000), nullptr);  // a second pooled page
    }
    // Both pages are back: two more allocators take them without the heap.
    ScratchAllocator a;
    ScratchAllocator b;
    EXPECT_EQ(a.GetHeadPageKind(), 3u);
    EXPECT_EQ(b.GetHeadPageKind(), 3u);
}

TEST_F(ScratchAllocatorTest, ScopesGiveBackOnlyWhatTheyAdded) {
    ScratchAllocator scratch(true);
    auto* kept = static_cast<uint8_t*>(scratch.Allocate(64));
    std::memset(kept, 0xAB, 64);
    const uint64_t used = scratch.GetUsed();
    {
        ScratchAllocator scope(scratch, false);
        EXPECT_TRUE(scratch.HasOpenScope());
        auto* inPage = static_cast<uint8_t*>(scope.Allocate(128));
        EXPECT_EQ(inPage, kept + 64);
        ASSERT_NE(scope.Allocate(40000), nullptr);  // a block of its own
        EXPECT_EQ(ScratchPagePool::GetLiveHeapBlocks(), 1u);
        ScratchAllocator inner(scope, false);
        EXPECT_TRUE(inner.IsNested() == scope.IsNested());
    }
    EXPECT_FALSE(scratch.HasOpenScope());
    EXPECT_EQ(ScratchPagePool::GetLiveHeapBlocks(), 0u);
    EXPECT_EQ(scratch.GetUsed(), used);
    EXPECT_EQ(kept[63], 0xAB);
    EXPECT_EQ(scratch.Allocate(16), kept + 64);  // the scope's memory is reused
}

TEST_F(ScratchAllocatorTest, PoolBookkeeping) {
    EXPECT_EQ(ScratchPagePool::ReserveSmallPages(0), 0u);
    EXPECT_EQ(ScratchPagePool::GetSmallPageCount(), 0u);
    ASSERT_EQ(ScratchPagePool::ReserveSmallPages(3), 3u);
    EXPECT_EQ(ScratchPagePool::FreeSmallPages(10), 10u);
    EXPECT_EQ(ScratchPagePool::GetSmallPageCount(), 0u);
    EXPECT_EQ(ScratchPagePool::PopSmallPage(), nullptr);
    EXPECT_EQ(ScratchPagePool::GetSmallPageCapacity(), 32720u);
}

TEST_F(ScratchAllocatorTest, RequestsBeyondAnyBlockAreRefused) {
    ScratchAllocator scratch(true);
    EXPECT_EQ(scratch.Allocate(UINT64_MAX - 8), nullptr);
}

}  // namespace
