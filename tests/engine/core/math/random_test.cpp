#include "engine/core/math/random.h"

#include <gtest/gtest.h>

#include <random>

namespace qel::math {
namespace {

TEST(RandomTest, MatchesTheReferenceSequence) {
    Random reference(5489);
    EXPECT_EQ(reference.NextU32(), 3499211612u);

    for (uint32_t seed : {5489u, Random::kDefaultSeed, 0u, 1u, 0xFFFFFFFFu}) {
        Random random(seed);
        std::mt19937 expected(seed);
        for (int i = 0; i < 2000; ++i) {  // more than three whole state renewals
            ASSERT_EQ(random.NextU32(), expected()) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(RandomTest, DefaultAndReseededGeneratorsRepeatTheirSequence) {
    Random byDefault;
    std::mt19937 expected(0xBADED9A7u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(byDefault.NextU32(), expected());

    Random random(7);
    const uint32_t first = random.NextU32();
    random.NextU32();
    random.Seed(7);
    EXPECT_EQ(random.NextU32(), first);
}

TEST(RandomTest, FloatsUseTheTop23BitsAndStayBelowOne) {
    Random random(99);
    std::mt19937 expected(99);
    for (int i = 0; i < 5000; ++i) {
        const float value = random.NextFloat();
        ASSERT_EQ(value, static_cast<float>(expected() >> 9) * 0x1p-23f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
    Random ranged(99);
    std::mt19937 again(99);
    EXPECT_EQ(ranged.NextFloatRange(2.0f, 4.0f), 2.0f * (static_cast<float>(again() >> 9) * 0x1p-23f) + 2.0f);
}

TEST(RandomTest, BelowAndRangeEdges) {
    Random random(3);
    std::mt19937 expected(3);
    EXPECT_EQ(random.NextBelow(0), expected());                   // the full value
    EXPECT_EQ(random.NextBelow(1), 0u);
    expected();
    EXPECT_EQ(random.NextBelow(64), expected() & 63u);            // a power of two masks
    EXPECT_EQ(random.NextIntRange(0, 0xFFFFFFFFu), expected());   // the whole range is raw
    EXPECT_EQ(random.NextIntRange(5, 5), 5u);
    expected();
    EXPECT_EQ(random.NextIntRange(0xFFFFFFF8u, 7u), static_cast<uint32_t>((expected() & 0xFu) + 0xFFFFFFF8u));
}

TEST(RandomTest, RejectsDrawsThatWouldFavourLowResults) {
    // With n = 0x80000001 every draw at or above 0x80000001 * 1 = limit is drawn again, so
    // the results follow the reference draws below the limit only.
    const uint32_t n = 0x80000001u;
    const uint32_t limit = 0xFFFFFFFFu - 0xFFFFFFFFu % n;
    Random random(11);
    std::mt19937 expected(11);
    for (int i = 0; i < 200; ++i) {
        uint32_t u;
        do {
            u = expected();
        } while (u >= limit);
        ASSERT_EQ(random.NextBelow(n), u % n);
    }
}

TEST(RandomTest, SmallRangesCoverEveryValue) {
    Random random(42);
    int counts[6] = {};
    for (int i = 0; i < 6000; ++i) {
        const uint32_t value = random.NextIntRange(10, 15);
        ASSERT_GE(value, 10u);
        ASSERT_LE(value, 15u);
        ++counts[value - 10];
    }
    for (int count : counts) {
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
}

}  // namespace
}  // namespace qel::math
