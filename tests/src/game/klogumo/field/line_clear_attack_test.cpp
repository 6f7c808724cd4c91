#include <gtest/gtest.h>

#include "src/game/klogumo/field/line_clear_attack.h"

namespace {

struct AttackCase {
    uint16_t rows;
    uint8_t spin;
    uint8_t backToBack;
    uint16_t combo;
    uint32_t value;
};

class LineClearAttackTest : public ::testing::TestWithParam<AttackCase> {};

TEST_P(LineClearAttackTest, ValuesRowsSpinsChainsAndBackToBack) {
    const AttackCase& c = GetParam();
    EXPECT_EQ(KloGumo::Field::LineAttackValue(c.rows, c.spin, c.backToBack, c.combo, 0), c.value);
    // The scaled variant is never valued by the mixed rules.
    EXPECT_EQ(KloGumo::Field::LineAttackValue(c.rows, c.spin, c.backToBack, c.combo, 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, LineClearAttackTest,
                         ::testing::Values(AttackCase{2, 0, 0, 1, 2},     // plain double
                                           AttackCase{3, 1, 1, 3, 9},     // spin triple, run open, third step
                                           AttackCase{20, 0, 0, 1, 22},   // beyond the table: one per row
                                           AttackCase{8, 0, 0, 0, 9},     // the table skips a value at 8
                                           AttackCase{5, 1, 0, 1, 6},     // spin rows above three count as three
                                           AttackCase{0, 0, 0, 25, 24},   // chain count 25: bonus 24
                                           AttackCase{4, 0, 1, 2, 6}));

TEST(LineClearPointsTest, PointsFollowTheValueAtTheHandicapPercentage) {
    EXPECT_EQ(KloGumo::Field::LineAttackPoints(0, 100), 0u);
    EXPECT_EQ(KloGumo::Field::LineAttackPoints(1, 100), 320u);
    EXPECT_EQ(KloGumo::Field::LineAttackPoints(2, 100), 640u);
    EXPECT_EQ(KloGumo::Field::LineAttackPoints(2, 75), 480u);
    EXPECT_EQ(KloGumo::Field::LineAttackPoints(40, 100), 640u * 39);  // the rule goes on past the table
}

}  // namespace
