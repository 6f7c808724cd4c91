#include <gtest/gtest.h>

#include "src/game/klotan/attack_tables.h"
#include "src/game/gumo/garbage_level_table.h"

namespace {

struct GradeCase {
    uint32_t value;
    uint32_t grade;
    uint32_t base;
    uint32_t remainder;
};

class RateGradeTest : public ::testing::TestWithParam<GradeCase> {};

TEST_P(RateGradeTest, FindsTheStepBelowTheValue) {
    const GradeCase& c = GetParam();
    uint32_t base = 99;
    uint32_t remainder = 99;
    EXPECT_EQ(Gumo::GetRateGrade(c.value, &base, &remainder), c.grade);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(remainder, c.remainder);
}

INSTANTIATE_TEST_SUITE_P(Table, RateGradeTest,
                         ::testing::Values(GradeCase{0, 0, 0, 0}, GradeCase{2, 0, 0, 2}, GradeCase{3, 1, 3, 0},
                                           GradeCase{24, 3, 15, 9}, GradeCase{1599, 9, 800, 799},
                                           GradeCase{1600, 10, 1600, 0}, GradeCase{5000, 10, 1600, 3400}));

TEST(GarbageLevelTest, LevelsAndTheirAmounts) {
    uint32_t base = 0;
    uint32_t remainder = 0;
    EXPECT_EQ(Gumo::GetGarbageLevel(2659, &base, &remainder), 98u);
    EXPECT_EQ(base, 2616u);
    EXPECT_EQ(remainder, 43u);
    EXPECT_EQ(Gumo::GetGarbageLevel(2660, &base, nullptr), 99u);
    EXPECT_EQ(Gumo::GetGarbageLevel(100000, nullptr, &remainder), 99u);
    EXPECT_EQ(remainder, 100000u - 2660u);
    EXPECT_EQ(Gumo::GetGarbageLevel(3, nullptr, nullptr), 0u);
    EXPECT_EQ(Gumo::GetGarbageLevel(114, nullptr, nullptr), 15u);
    EXPECT_EQ(Gumo::GetLevelAmount(150), 2660u);
    EXPECT_EQ(Gumo::GetLevelAmount(16), 128u);
    EXPECT_EQ(Gumo::GetLevelAmount60(60), 1170u);
    EXPECT_EQ(Gumo::GetLevelAmount60(99), 1170u);
    // Every level's own amount lies in that level.
    for (uint32_t level = 0; level < 100; ++level) {
        EXPECT_EQ(Gumo::GetGarbageLevel(Gumo::GetLevelAmount(level), nullptr, nullptr), level);
    }
}

TEST(SwapAttackTest, LinesSpinComboAndBonus) {
    EXPECT_EQ(Gumo::GetSwapKlotanAttack(4, false, 2, 25), 4 + 5 + 2);
    EXPECT_EQ(Gumo::GetSwapKlotanAttack(9, true, 0, 0), 6);
    EXPECT_EQ(Gumo::GetSwapKlotanAttack2(2, true, -1, 5), 4 + 2 - 1);
    EXPECT_EQ(Gumo::ReturnThirty(), 30u);
}

TEST(KlotanConversionTest, LinesToUnitsAndBack) {
    EXPECT_EQ(Klotan::GetEntertainmentStep(1), 4u);
    EXPECT_EQ(Klotan::GetEntertainmentStep(4), 8u);
    EXPECT_EQ(Klotan::GetEntertainmentStep(60), 1272u);
    EXPECT_EQ(Klotan::GetEntertainmentStep(500), 1272u);
    uint32_t base = 0;
    uint32_t remainder = 0;
    EXPECT_EQ(Klotan::GetEntertainmentLevel(2, &base, &remainder), 0u);
    EXPECT_EQ(remainder, 2u);
    EXPECT_EQ(Klotan::GetEntertainmentLevel(3, &base, &remainder), 1u);
    EXPECT_EQ(base, 3u);
    EXPECT_EQ(Klotan::GetEntertainmentLevel(1600, nullptr, nullptr), 10u);
    EXPECT_EQ(Klotan::GetEntertainmentLevel(99999, nullptr, &remainder), 10u);
    EXPECT_EQ(remainder, 99999u - 1600u);
    EXPECT_EQ(Klotan::GetEntertainmentThreshold(20), 1600u);
    EXPECT_EQ(Klotan::GetEntertainmentLevelOfCount(13), 3u);
    EXPECT_EQ(Klotan::GetEntertainmentLevelOfCount(100), 10u);
}

TEST(KlotanConversionTest, LineAndComboTables) {
    using Klotan::ComboTable;
    EXPECT_EQ(Klotan::GetLineAttack(4, false, 0, 1, ComboTable::kB), 4);
    EXPECT_EQ(Klotan::GetLineAttack(2, true, 1, 2, ComboTable::kB), 3 + 0 + 1);
    EXPECT_EQ(Klotan::GetAltLineAttack(3, true, 0, 5, ComboTable::kB), 6 + 2);
    EXPECT_EQ(Klotan::GetAltLineAttack(3, true, 0, 5, ComboTable::kA), 6 + 1);
    EXPECT_EQ(Klotan::GetComboAttack(30, ComboTable::kA), 5);
    EXPECT_EQ(Klotan::GetComboAttack(7, ComboTable::kB), 3);
    const int32_t supplied = 9;
    EXPECT_EQ(Klotan::GetSkillLineAttack(1, false, 0, 3, ComboTable::kB, &supplied), 10);
    EXPECT_EQ(Klotan::GetSkillLineAttack(1, false, 0, 3, ComboTable::kB, nullptr), 1);
    EXPECT_EQ(Klotan::GetPerfectClearLines(2, false), 6u);
    EXPECT_EQ(Klotan::GetPerfectClearLines(2, true), 4u);
    EXPECT_EQ(Klotan::GetPerfectClearAltLines(9, false), 10u);
    EXPECT_EQ(Klotan::GetPerfectClearAltLines(1, true), 6u);
    EXPECT_EQ(Klotan::GetComboScoreStep(2), 50u);
    EXPECT_EQ(Klotan::GetComboScoreStep(3), 100u);
    EXPECT_EQ(Klotan::GetComboScoreStep(40), 1000u);
}

TEST(KlotanDisplayTablesTest, ColoursAndModeValues) {
    const Klotan::Color t = Klotan::GetEntertainmentColor(5);  // piece type 4
    EXPECT_FLOAT_EQ(t.r, 149.0f / 255.0f);
    EXPECT_FLOAT_EQ(t.b, 152.0f / 255.0f);
    EXPECT_FLOAT_EQ(Klotan::GetEntertainmentColor(9).g, 1.0f);
    EXPECT_EQ(Klotan::GetModeEffectValue(17, 3), 13u);
    EXPECT_EQ(Klotan::GetModeEffectValue(18, 5), 26u);
    EXPECT_EQ(Klotan::GetModeEffectValue(20, 9), 28u);
    EXPECT_EQ(Klotan::GetModeEffectValue(3, 7), 8u);
}

}  // namespace
