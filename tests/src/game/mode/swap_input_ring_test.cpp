#include <gtest/gtest.h>

#include "src/game/mode/swap_input_ring.h"

namespace {

using Gumo::GameMode::Swap::InputRing;

TEST(SwapInputRingTest, FrontSideTakesBytesInOrderSkippingFillerBackSideReadsZero) {
    InputRing ring;
    EXPECT_EQ(ring.Queue(std::nullopt, false), InputRing::QueueResult::Dropped);
    EXPECT_EQ(ring.Queue(InputRing::kFillerByte, false), InputRing::QueueResult::Dropped);
    EXPECT_EQ(ring.Queue(7, true), InputRing::QueueResult::Dropped);  // the slot has ended
    EXPECT_EQ(ring.Queue(3, false), InputRing::QueueResult::Queued);
    EXPECT_EQ(ring.Queue(240, false), InputRing::QueueResult::Queued);

    EXPECT_EQ(ring.Pop(false, false), std::optional<uint8_t>(0));
    EXPECT_EQ(ring.Count(), 2u);  // the back side leaves the bytes for the front
    EXPECT_EQ(ring.Pop(true, false), std::optional<uint8_t>(3));
    EXPECT_EQ(ring.Pop(true, false), std::optional<uint8_t>(240));
    EXPECT_EQ(ring.Pop(true, false), std::nullopt);  // a live slot that sent nothing yet
    EXPECT_EQ(ring.Pop(true, true), std::optional<uint8_t>(0));  // an ended slot yields 0
}

TEST(SwapInputRingTest, FullRingOverflowsAndWrapsAfterDraining) {
    InputRing ring;
    for (uint32_t i = 0; i < InputRing::kCapacity; ++i) {
        ASSERT_EQ(ring.Queue(static_cast<uint8_t>(i % 200), false), InputRing::QueueResult::Queued);
    }
    EXPECT_EQ(ring.Queue(1, false), InputRing::QueueResult::Overflow);
    for (uint32_t i = 0; i < 10; ++i) ASSERT_TRUE(ring.Pop(true, false));
    for (uint32_t i = 0; i < 10; ++i) ASSERT_EQ(ring.Queue(199, false), InputRing::QueueResult::Queued);
    uint32_t popped = 0;
    std::optional<uint8_t> last;
    while (auto byte = ring.Pop(true, false)) {
        last = byte;
        ++popped;
    }
    EXPECT_EQ(popped, InputRing::kCapacity);
    EXPECT_EQ(last, std::optional<uint8_t>(199));
}

TEST(SwapInputRingTest, WaitingAtASwapPointTimesOutOnlyWithoutBytes) {
    InputRing ring;
    for (uint32_t i = 0; i + 1 < InputRing::kSwapStallLimit; ++i) ASSERT_FALSE(ring.CountStall(false));
    EXPECT_FALSE(ring.IsStallTimedOut());
    EXPECT_FALSE(ring.CountStall(false));
    EXPECT_TRUE(ring.IsStallTimedOut());

    ring.Queue(5, false);
    EXPECT_TRUE(ring.CountStall(false));
    EXPECT_FALSE(ring.IsStallTimedOut());
    ring.Clear();
    EXPECT_TRUE(ring.CountStall(true));  // an ended slot never holds the swap up
}

}  // namespace
