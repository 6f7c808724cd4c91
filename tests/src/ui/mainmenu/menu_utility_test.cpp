#include "src/ui/mainmenu/menu_utility.h"

#include <gtest/gtest.h>

namespace {

struct RangeCase {
    int32_t count;
    int32_t kind;
    app::ui::ListRange plain;
    app::ui::ListRange clamped;
};
class ListRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ListRangeTest, GivesBothRanges) {
    const RangeCase& c = GetParam();
    const app::ui::ListRange plain = app::ui::ComputeListRange(c.count, c.kind);
    const app::ui::ListRange clamped = app::ui::ComputeListRangeClamped(c.count, c.kind);
    EXPECT_EQ(plain.first, c.plain.first);
    EXPECT_EQ(plain.second, c.plain.second);
    EXPECT_EQ(clamped.first, c.clamped.first);
    EXPECT_EQ(clamped.second, c.clamped.second);
}

INSTANTIATE_TEST_SUITE_P(Table, ListRangeTest,
                         ::testing::Values(RangeCase{10, 0, {9, 9}, {9, 9}}, RangeCase{10, 1, {9, 9}, {9, 9}},
                                           RangeCase{10, 2, {0, 8}, {8, 8}}, RangeCase{10, 4, {0, 8}, {6, 8}},
                                           // An empty list: only the clamped form keeps the first at 0.
                                           RangeCase{0, 1, {-1, -1}, {0, 0}}, RangeCase{1, 3, {0, -1}, {0, -1}}));

}  // namespace
