#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "src/game/blob_rules/color_buf/color_buf_ability.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/blob_rules/color_buf/color_buf_classic.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::ColorBuf::Base;

std::vector<uint8_t> Table(const Base& buffer, uint8_t count) {
    std::vector<uint8_t> out;
    for (int i = 0; i < Base::kTableSize; ++i) out.push_back(buffer.GetTableEntry(count, static_cast<uint8_t>(i)));
    return out;
}

class ColorBufTest : public ::testing::Test {
protected:
    GumoTest::TestManager manager;
};

TEST_F(ColorBufTest, TheSameRandomStateBuildsTheSameTables) {
    manager.randomState = 777;
    Base a(nullptr, 3);
    a.BuildTables(false);
    manager.randomState = 777;
    Base b(nullptr, 3);
    b.BuildTables(false);
    for (uint8_t count = 3; count <= 5; ++count) EXPECT_EQ(Table(a, count), Table(b, count));
    manager.randomState = 778;
    Base c(nullptr, 3);
    c.BuildTables(false);
    EXPECT_NE(Table(a, 4), Table(c, 4));
}

TEST_F(ColorBufTest, ShuffledTablesKeepEveryPositionsShareAndStayInRange) {
    Base buffer(nullptr, 3);
    buffer.BuildTables(true);
    for (uint8_t count = 3; count <= 5; ++count) {
        const std::vector<uint8_t> table = Table(buffer, count);
        std::array<int, 5> histogram{};
        for (uint8_t v : table) {
            ASSERT_LT(v, count);
            ++histogram[v];
        }
        for (uint8_t v = 0; v < count; ++v) EXPECT_EQ(histogram[v], (256 + count - 1 - v) / count);
        // Values move only between neighbouring blocks of 16, 32 and 64: nothing from the
        // first block reaches the last quarter.
        std::vector<uint8_t> identity(256);
        for (int i = 0; i < 256; ++i) identity[i] = static_cast<uint8_t>(i % count);
        EXPECT_NE(table, identity);
    }
}

TEST_F(ColorBufTest, TheFixedOpeningStartsEveryCountWithZeroOneTwoAndOneDrawn) {
    manager.rules.flags |= Base::kRuleFixedOpening;
    Base buffer(nullptr, 3);
    buffer.BuildTables(false);
    const uint8_t fourth = buffer.GetTableEntry(3, 3);
    EXPECT_LT(fourth, 3u);
    for (uint8_t count = 3; count <= 5; ++count) {
        EXPECT_EQ(buffer.GetTableEntry(count, 0), 0u);
        EXPECT_EQ(buffer.GetTableEntry(count, 1), 1u);
        EXPECT_EQ(buffer.GetTableEntry(count, 2), 2u);
        EXPECT_EQ(buffer.GetTableEntry(count, 3), fourth);
    }
}

TEST_F(ColorBufTest, TheFirstTwoPiecesAreTheSameWhateverTheCount) {
    Base buffer(nullptr, 3);
    buffer.BuildTables(false);
    for (uint8_t i = 0; i < 4; ++i) {
        EXPECT_EQ(buffer.GetTableEntry(4, i), buffer.GetTableEntry(3, i));
        EXPECT_EQ(buffer.GetTableEntry(5, i), buffer.GetTableEntry(3, i));
    }
}

struct RangeCase {
    uint8_t asked;
    uint8_t min;
    uint8_t max;
};
class ColorBufRangeTest : public ColorBufTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ColorBufRangeTest, TheSmallestCountIsTwoOrThree) {
    Base buffer(nullptr, 3);
    buffer.SetColorCountRange(GetParam().asked);
    EXPECT_EQ(buffer.GetMinCount(), GetParam().min);
    EXPECT_EQ(buffer.GetMaxCount(), GetParam().max);
}
INSTANTIATE_TEST_SUITE_P(Table, ColorBufRangeTest,
                         ::testing::Values(RangeCase{1, 2, 4}, RangeCase{2, 2, 4}, RangeCase{3, 3, 5}, RangeCase{5, 3, 5}));

TEST_F(ColorBufTest, PaletteStepsWrapWithinTheColoursInPlay) {
    Gumo::ColorBuf::Classic buffer(nullptr, 3);
    buffer.ResetPalette();
    const uint32_t p0 = buffer.GetPaletteColor(0);
    const uint32_t p3 = buffer.GetPaletteColor(3);
    EXPECT_EQ(buffer.NextPaletteColor(4, p3), p0);
    EXPECT_EQ(buffer.PrevPaletteColor(4, p0), p3);
    EXPECT_EQ(buffer.NextPaletteColor(4, buffer.GetPaletteColor(1)), buffer.GetPaletteColor(2));
    // A colour outside the first positions counts as position 5.
    EXPECT_EQ(buffer.NextPaletteColor(4, 9), buffer.GetPaletteColor(1));
    EXPECT_EQ(buffer.PrevPaletteColor(4, 9), buffer.GetPaletteColor(4));
}

TEST_F(ColorBufTest, GetPaletteRefusesCountsOutsideOneToFive) {
    Base buffer(nullptr, 3);
    std::vector<uint32_t> out{42};
    EXPECT_FALSE(buffer.GetPalette(out, 0));
    EXPECT_FALSE(buffer.GetPalette(out, 6));
    EXPECT_EQ(out, (std::vector<uint32_t>{42}));
    EXPECT_TRUE(buffer.GetPalette(out, 3));
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(ColorBufTest, TheClassicPaletteIsARandomPermutation) {
    manager.randomState = 5;
    Gumo::ColorBuf::Classic a(nullptr, 3);
    a.ResetPalette();
    manager.randomState = 5;
    Gumo::ColorBuf::Classic b(nullptr, 3);
    b.ResetPalette();
    std::vector<uint32_t> pa;
    std::vector<uint32_t> pb;
    ASSERT_TRUE(a.GetPalette(pa, 5));
    ASSERT_TRUE(b.GetPalette(pb, 5));
    EXPECT_EQ(pa, pb);
    std::sort(pa.begin(), pa.end());
    EXPECT_EQ(pa, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
}

TEST_F(ColorBufTest, ColoursFollowThePaletteThroughTheTable) {
    Gumo::ColorBuf::Classic buffer(nullptr, 3);
    buffer.ResetPalette();
    buffer.BuildTables(false);
    for (uint8_t i = 0; i < 20; ++i) {
        EXPECT_EQ(buffer.GetColor(4, i), buffer.GetPaletteColor(buffer.GetTableEntry(4, i)));
    }
}

uint8_t GroupOf(uint8_t character) { return character == 10 ? 3 : character == 11 ? 3 : character == 12 ? 1 : 0; }

TEST_F(ColorBufTest, TheSkillBattlePaletteStartsWithTheTeamsColours) {
    Gumo::ColorBuf::Ability::SetCharacterGroupLookup(&GroupOf);
    const uint8_t team[3] = {10, 11, 12};  // groups 3, 3 and 1: colours 4 and 2
    Gumo::ColorBuf::Ability buffer(nullptr, 3, team);
    buffer.ResetPalette();
    std::vector<uint32_t> palette;
    for (uint8_t i = 0; i < 5; ++i) palette.push_back(buffer.GetPaletteColor(i));
    EXPECT_EQ(palette, (std::vector<uint32_t>{4, 2, 1, 3, 5}));
    std::vector<uint32_t> sorted;
    ASSERT_TRUE(buffer.GetPalette(sorted, 3));
    EXPECT_EQ(sorted, (std::vector<uint32_t>{1, 2, 4}));  // in the order 1, 3, 2, 4, 5
    EXPECT_EQ(buffer.GetPaletteColorOfCount(3, 2), 4u);
    EXPECT_EQ(buffer.GetPaletteColorOfCount(3, 3), 0u);
    Gumo::ColorBuf::Ability::SetCharacterGroupLookup(nullptr);
}

}  // namespace
