#include <gtest/gtest.h>

#include <algorithm>

#include "src/game/klogumo/color_buf/color_buf_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

TEST(MixedColorBufTest, FixedOpeningStartsEveryTableWithTheFirstThreeColours) {
    GumoTest::Match match;
    match.manager.rules.flags |= Gumo::ColorBuf::Base::kRuleFixedOpening;
    for (uint32_t seed : {1u, 77u, 4242u}) {
        match.manager.randomState = seed;
        KloGumo::ColorBuf::Base buffer(nullptr, 3);
        for (uint8_t count = 3; count <= 5; ++count) {
            buffer.BuildTable(count);
            EXPECT_EQ(buffer.GetTableEntry(count, 0), 0) << seed;
            EXPECT_EQ(buffer.GetTableEntry(count, 1), 1) << seed;
            EXPECT_EQ(buffer.GetTableEntry(count, 2), 2) << seed;
        }
    }
}

TEST(MixedColorBufTest, TwoColourTableHoldsHalfOfEachAndNoPaletteIsHandedOut) {
    GumoTest::Match match;
    KloGumo::ColorBuf::Base buffer(nullptr, 2);
    buffer.BuildTable(2);
    int zeros = 0;
    int ones = 0;
    for (int i = 0; i < Gumo::ColorBuf::Base::kTableSize; ++i) {
        const uint8_t entry = buffer.GetTableEntry(2, static_cast<uint8_t>(i));
        zeros += entry == 0;
        ones += entry == 1;
    }
    EXPECT_EQ(zeros, 128);
    EXPECT_EQ(ones, 128);
    std::vector<uint32_t> palette{9};
    EXPECT_FALSE(buffer.GetPalette(palette, 3));
    EXPECT_EQ(palette, std::vector<uint32_t>{9});
}

TEST(MixedColorBufTest, TheSameMatchSeedBuildsTheSameTables) {
    GumoTest::Match match;
    auto build = [&](uint32_t seed) {
        match.manager.randomState = seed;
        KloGumo::ColorBuf::Base buffer(nullptr, 3);
        buffer.BuildTable(4);
        std::vector<uint8_t> table;
        for (int i = 0; i < Gumo::ColorBuf::Base::kTableSize; ++i) {
            table.push_back(buffer.GetTableEntry(4, static_cast<uint8_t>(i)));
        }
        return table;
    };
    EXPECT_EQ(build(99), build(99));
    EXPECT_NE(build(99), build(100));
}

}  // namespace
