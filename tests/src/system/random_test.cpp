#include "src/system/random.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
    uint32_t state;
    uint32_t n;
    uint64_t result;
    uint32_t nextState;
};

class MatchRandomTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchRandomTest, StepsAndResults) {
    const MatchCase& c = GetParam();
    uint32_t state = c.state;
    EXPECT_EQ(MatchRandom(&state, c.n), c.result);
    EXPECT_EQ(state, c.nextState);
}

// x = state * 0x5851F42D4C957F2D + 1; new state = bits 32..62; result = x mod n (or state).
INSTANTIATE_TEST_SUITE_P(Table, MatchRandomTest, ::testing::Values(
    MatchCase{0, 0, 0, 0},
    MatchCase{0, 7, 1, 0},
    MatchCase{1, 0, 0x5851F42Du, 0x5851F42Du},
    MatchCase{1, 10, 0x5851F42D4C957F2Eull % 10, 0x5851F42Du},
    // 0xFFFFFFFF * m + 1 = 0x5851F42C F4435250 ... bit 63 cleared from the state.
    MatchCase{0xFFFFFFFFu, 0, ((0xFFFFFFFFull * 0x5851F42D4C957F2Dull + 1) >> 32) & 0x7FFFFFFF,
              static_cast<uint32_t>(((0xFFFFFFFFull * 0x5851F42D4C957F2Dull + 1) >> 32) & 0x7FFFFFFF)}));

TEST(MatchRandomSequenceTest, StateStaysBelow2To31AndResultBelowN) {
    uint32_t state = 0xFFFFFFFFu;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LT(MatchRandom(&state, 6), 6u);
        EXPECT_LT(state, 0x80000000u);
    }
}

TEST(MatchRandomSequenceTest, KnownSequenceFromSeedOne) {
    // A replay recorded with seed 1 must see exactly these draws.
    uint32_t state = 1;
    const uint64_t first = MatchRandom(&state, 0);
    const uint64_t second = MatchRandom(&state, 0);
    EXPECT_EQ(first, 0x5851F42Du);
    const uint64_t x = 0x5851F42Dull * 0x5851F42D4C957F2Dull + 1;
    EXPECT_EQ(second, (x >> 32) & 0x7FFFFFFF);
}

TEST(QuickRandomTest, StepsAndScales) {
    uint32_t state = 0;
    // s = 2531011 = 0x269EC3: upper half 0x26.
    EXPECT_EQ(StateQuickRandom(&state, 0), 0x26);
    EXPECT_EQ(state, 2531011u);
    uint32_t again = 0;
    EXPECT_EQ(StateQuickRandom(&again, 1000), static_cast<int32_t>((1000u * 0x26u) >> 16));
    SetGlobalRandomState(12345);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(GlobalQuickRandom(1), 0u);
    SetGlobalRandomState(12345);
    const uint64_t full = GlobalQuickRandom(0);
    EXPECT_EQ(full, (12345u * 1566083941u + 2531011u) >> 16);
}

TEST(QuickRandomTest, GlobalGeneratorsShareOneState) {
    SetGlobalRandomState(99);
    const int32_t undisturbed = GlobalRandom(0);
    SetGlobalRandomState(99);
    GlobalQuickRandom(10);
    EXPECT_NE(GlobalRandom(0), undisturbed);
}

TEST(ClockSeedTest, TimeOfDayTimes999) {
    EXPECT_EQ(ClockSeed(0, 0, 0, 0), 0u);
    EXPECT_EQ(ClockSeed(23, 59, 59, 999), 86313600u);
    EXPECT_EQ(ClockSeed(0, 0, 1, 0), 999u);
}

}  // namespace
