#include "engine/core/container/reallocate.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/core/container/tracking_allocator.h"

namespace qel::ut {
namespace {

using test::TrackingAllocator;

TEST(ReallocateTest, SmallerOrEqualRequestKeepsTheBlock) {
    TrackingAllocator allocator;
    void* block = allocator.Alloc(32, 8);
    EXPECT_EQ(Reallocate(&allocator, block, 32, 32, 8), block);
    EXPECT_EQ(Reallocate(&allocator, block, 32, 8, 8), block);
    EXPECT_EQ(allocator.allocCalls, 1);
    allocator.Free(block);
}

TEST(ReallocateTest, LargerRequestCopiesTheOldBytesAndFreesTheOldBlock) {
    TrackingAllocator allocator;
    auto* old = static_cast<uint8_t*>(allocator.Alloc(4, 4));
    std::memcpy(old, "\x11\x22\x33\x44", 4);
    auto* grown = static_cast<uint8_t*>(Reallocate(&allocator, old, 4, 64, 16));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "\x11\x22\x33\x44", 4), 0);
    EXPECT_FALSE(allocator.Owns(old));
    EXPECT_EQ(allocator.lastAlignment, 16);
    EXPECT_EQ(allocator.SizeOf(grown), 64u);
    allocator.Free(grown);
}

TEST(ReallocateTest, FailedRequestLeavesTheOldBlockAlone) {
    TrackingAllocator allocator;
    void* old = allocator.Alloc(4, 4);
    allocator.refuseAll = true;
    EXPECT_EQ(Reallocate(&allocator, old, 4, 64, 8), nullptr);
    EXPECT_TRUE(allocator.Owns(old));
    EXPECT_EQ(Reallocate(nullptr, nullptr, 0, 8, 8), nullptr);
    allocator.Free(old);
}

TEST(ReallocateTest, CheckedMulRefusesProductsBeyond64Bits) {
    uint64_t product = 0;
    EXPECT_TRUE(CheckedMul(uint64_t{1} << 31, 24, &product));
    EXPECT_EQ(product, (uint64_t{1} << 31) * 24);
    EXPECT_FALSE(CheckedMul(uint64_t{1} << 62, 8, &product));
    EXPECT_FALSE(CheckedMul(~uint64_t{0}, 2, &product));
}

}  // namespace
}  // namespace qel::ut
