#include <gtest/gtest.h>

#include "src/game/klotan/attack_tables.h"
#include "src/game/gumo/garbage_level_table.h"

namespace {

// A graded lookup: the base is the threshold at or below the value, base + remainder gives
// the value back, grades and bases rise with the value, and the top grade takes the rest.
template <class Lookup>
void ExpectGradedLookup(Lookup lookup, uint32_t topGrade, uint32_t span) {
    uint32_t previousGrade = 0;
    uint32_t previousBase = 0;
    for (uint32_t value = 0; value <= span; ++value) {
        uint32_t base = 99;
        uint32_t remainder = 99;
        const uint32_t grade = lookup(value, &base, &remainder);
        ASSERT_EQ(base + remainder, value) << value;
        ASSERT_LE(grade, topGrade) << value;
        ASSERT_GE(grade, previousGrade) << value;
        ASSERT_GE(base, previousBase) << value;
        ASSERT_EQ(grade != previousGrade, base != previousBase) << "a new grade starts at its own threshold: " << value;
        previousGrade = grade;
        previousBase = base;
    }
    EXPECT_EQ(lookup(0, nullptr, nullptr), 0u);
    EXPECT_EQ(previousGrade, topGrade) << "the top grade is reached";
    uint32_t remainder = 0;
    EXPECT_EQ(lookup(0xFFFFFFF0u, nullptr, &remainder), topGrade);
    EXPECT_EQ(remainder, 0xFFFFFFF0u - previousBase) << "past the last threshold the rest is all remainder";
}

TEST(GarbageGradeTest, RateGradesFollowTheirThresholds) {
    ExpectGradedLookup(&Gumo::GetRateGrade, 10, 5000);
}

TEST(GarbageGradeTest, GarbageLevelsFollowTheirThresholds) {
    ExpectGradedLookup(&Gumo::GetGarbageLevel, 99, 10000);
    // Every level's own amount lies in that level, and levels past the table keep the last.
    for (uint32_t level = 0; level < 100; ++level) {
        EXPECT_EQ(Gumo::GetGarbageLevel(Gumo::GetLevelAmount(level), nullptr, nullptr), level);
    }
    EXPECT_EQ(Gumo::GetLevelAmount(150), Gumo::GetLevelAmount(99));
    // The short copy agrees with the table up to its end and holds its last entry after.
    for (uint32_t index = 0; index <= 60; ++index) EXPECT_EQ(Gumo::GetLevelAmount60(index), Gumo::GetLevelAmount(index));
    EXPECT_EQ(Gumo::GetLevelAmount60(99), Gumo::GetLevelAmount60(60));
}

TEST(KlotanConversionTest, EntertainmentLevelsFollowTheirThresholds) {
    ExpectGradedLookup(&Klotan::GetEntertainmentLevel, 10, 5000);
    for (uint32_t level = 0; level <= 10; ++level) {
        EXPECT_EQ(Klotan::GetEntertainmentLevel(Klotan::GetEntertainmentThreshold(level), nullptr, nullptr), level);
    }
    // More lines never send fewer units, and the table ends at 60 lines.
    for (uint32_t lines = 1; lines <= 60; ++lines) {
        EXPECT_GE(Klotan::GetEntertainmentStep(lines), Klotan::GetEntertainmentStep(lines - 1)) << lines;
    }
    EXPECT_EQ(Klotan::GetEntertainmentStep(500), Klotan::GetEntertainmentStep(60));
}

TEST(SwapAttackTest, LinesSpinComboAndBonus) {
    EXPECT_EQ(Gumo::GetSwapKlotanAttack(4, false, 2, 25), 4 + 5 + 2);
    EXPECT_EQ(Gumo::GetSwapKlotanAttack(9, true, 0, 0), 6);
    EXPECT_EQ(Gumo::GetSwapKlotanAttack2(2, true, -1, 5), 4 + 2 - 1);
    EXPECT_EQ(Gumo::ReturnThirty(), 30u);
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

}  // namespace
