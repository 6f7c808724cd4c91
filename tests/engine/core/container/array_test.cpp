#include "engine/core/container/array.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/core/container/tracking_allocator.h"

namespace qel::ut {
namespace {

using test::TrackingAllocator;

TEST(ArrayTest, GrowsOneThenDoublesAndAllocatesExactly) {
    TrackingAllocator allocator;
    Array<uint32_t> array(&allocator);
    EXPECT_EQ(array.Data(), nullptr);
    EXPECT_EQ(array.Capacity(), 0u);

    const std::vector<uint64_t> expected = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (uint32_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(array.PushBack(i * 10));
        EXPECT_EQ(array.Capacity(), expected[i]) << "after push " << i;
        EXPECT_EQ(allocator.SizeOf(array.Data()), expected[i] * sizeof(uint32_t));
    }
    for (uint32_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(array[i], i * 10);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 1u);
    EXPECT_EQ(allocator.lastAlignment, static_cast<int32_t>(alignof(uint32_t)));
}

TEST(ArrayTest, InlineBufferIsCopiedOnGrowthAndNeverFreed) {
    TrackingAllocator allocator;
    uint32_t inlineBuffer[4] = {1, 2, 3, 4};
    {
        Array<uint32_t> array(inlineBuffer, 4, 4, &allocator);
        EXPECT_FALSE(array.IsOwned());
        ASSERT_TRUE(array.PushBack(5));
        EXPECT_TRUE(array.IsOwned());
        EXPECT_EQ(array.Capacity(), 8u);
        EXPECT_NE(array.Data(), inlineBuffer);
        EXPECT_EQ(allocator.SizeOf(array.Data()), 8 * sizeof(uint32_t));
        for (uint32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(array[i], i + 1);
        }
        array[0] = 99;
    }
    EXPECT_EQ(inlineBuffer[0], 1u);
    EXPECT_EQ(allocator.foreignFrees, 0);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(ArrayTest, ReserveGrowsToExactlyTheRequestAndKeepsElements) {
    TrackingAllocator allocator;
    Array<uint64_t> array(&allocator);
    ASSERT_TRUE(array.Reserve(4));
    for (uint64_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(array.PushBack(i + 7));
    }
    ASSERT_TRUE(array.Reserve(10));
    EXPECT_EQ(array.Capacity(), 10u);
    EXPECT_EQ(array.Count(), 3u);
    EXPECT_EQ(allocator.SizeOf(array.Data()), 10 * sizeof(uint64_t));
    EXPECT_EQ(array[0], 7u);
    EXPECT_EQ(array[2], 9u);
}

TEST(ArrayTest, ReserveBelowCapacityKeepsTheBufferAndItsCapacity) {
    TrackingAllocator allocator;
    Array<uint32_t> array(&allocator);
    ASSERT_TRUE(array.Reserve(4));
    for (uint32_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(array.PushBack(i));
    }
    const uint32_t* before = array.Data();
    EXPECT_TRUE(array.Reserve(2));
    EXPECT_EQ(array.Capacity(), 4u);
    EXPECT_EQ(array.Data(), before);
    // A recorded capacity below the count would let this push write past the buffer.
    ASSERT_TRUE(array.PushBack(4));
    EXPECT_EQ(array.Capacity(), 8u);
    EXPECT_EQ(array[4], 4u);
}

struct Big {
    uint8_t bytes[1024];
};

TEST(ArrayTest, SizesThatOverflowAreRefusedWithoutAllocating) {
    TrackingAllocator allocator;
    Array<Big> array(&allocator);
    ASSERT_TRUE(array.PushBack(Big{}));
    const int64_t calls = allocator.allocCalls;
    const Big* before = array.Data();

    // n * 1024 overflows 64 bits; the capacity word holds at most 2^31 - 1 elements.
    EXPECT_FALSE(array.Reserve(uint64_t{1} << 60));
    EXPECT_FALSE(array.Reserve(Array<Big>::kMaxCapacity + 1));
    EXPECT_FALSE(array.Resize(uint64_t{1} << 60));
    EXPECT_EQ(allocator.allocCalls, calls);
    EXPECT_EQ(array.Data(), before);
    EXPECT_EQ(array.Count(), 1u);
    EXPECT_EQ(array.Capacity(), 1u);
}

TEST(ArrayTest, FailedGrowthKeepsTheContent) {
    TrackingAllocator allocator;
    Array<uint32_t> array(&allocator);
    for (uint32_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(array.PushBack(i));
    }
    allocator.refuseAll = true;
    EXPECT_FALSE(array.PushBack(4));
    EXPECT_EQ(array.EmplaceBack(4u), nullptr);
    EXPECT_FALSE(array.Insert(0, 9));
    EXPECT_EQ(array.Grow(), 4u);
    EXPECT_EQ(array.Count(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(array[i], i);
    }

    Array<uint32_t> withoutAllocator;
    EXPECT_FALSE(withoutAllocator.PushBack(1));
    EXPECT_TRUE(withoutAllocator.IsEmpty());
}

TEST(ArrayTest, PushingAnOwnElementWhileFullCopiesItBeforeTheBufferMoves) {
    TrackingAllocator allocator;
    Array<std::string> array(&allocator);
    ASSERT_TRUE(array.PushBack(std::string(40, 'x')));
    ASSERT_EQ(array.Count(), array.Capacity());
    ASSERT_TRUE(array.PushBack(array[0]));
    EXPECT_EQ(array[1], std::string(40, 'x'));
}

TEST(ArrayTest, OrderedAndSwappingRemovalOfOwningElements) {
    TrackingAllocator allocator;
    Array<std::string> array(&allocator);
    for (const char* text : {"a", "b", "c", "d", "e"}) {
        ASSERT_TRUE(array.PushBack(std::string(text) + std::string(30, '.')));
    }
    ASSERT_TRUE(array.Insert(1, std::string("z") + std::string(30, '.')));
    array.RemoveAt(3);       // drops "c"
    array.RemoveAtSwap(0);   // "e" moves into the hole
    std::vector<char> order;
    for (const std::string& s : array) {
        order.push_back(s[0]);
    }
    EXPECT_EQ(order, (std::vector<char>{'e', 'z', 'b', 'd'}));
    EXPECT_TRUE(array.Remove(std::string("b") + std::string(30, '.')));
    EXPECT_FALSE(array.Remove("missing"));
    EXPECT_EQ(array.IndexOf(std::string("d") + std::string(30, '.')), 2);
    ASSERT_TRUE(array.Resize(5));
    EXPECT_EQ(array[4], "");
    ASSERT_TRUE(array.Resize(1));
    EXPECT_EQ(array.Count(), 1u);
}

TEST(ArrayTest, MoveHandsTheBufferOver) {
    TrackingAllocator allocator;
    Array<uint32_t> source(&allocator);
    ASSERT_TRUE(source.PushBack(1));
    ASSERT_TRUE(source.PushBack(2));
    const uint32_t* buffer = source.Data();

    Array<uint32_t> target(std::move(source));
    EXPECT_EQ(target.Data(), buffer);
    EXPECT_EQ(target.Count(), 2u);
    EXPECT_EQ(source.Data(), nullptr);  // NOLINT(bugprone-use-after-move)

    Array<uint32_t> other(&allocator);
    ASSERT_TRUE(other.PushBack(7));
    other = std::move(target);
    EXPECT_EQ(other.Data(), buffer);
    EXPECT_EQ(allocator.LiveBlocks(), 1u);
    other.Release();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(ArrayTest, AssignCopiesTheItems) {
    TrackingAllocator allocator;
    Array<uint16_t> array(&allocator);
    const uint16_t items[] = {5, 6, 7};
    ASSERT_TRUE(array.Assign(items, 3));
    EXPECT_EQ(array.Capacity(), 3u);
    EXPECT_EQ(std::memcmp(array.Data(), items, sizeof(items)), 0);
}

}  // namespace
}  // namespace qel::ut
