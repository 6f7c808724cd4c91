#include "src/ui/outgameobject/menu_utility.h"

#include <gtest/gtest.h>

#include <string>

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

struct CueCase {
    const char* name;
    uint32_t eventFlags;
    uint32_t pressedSlots;
    const char* cue;
};
class MenuInputCueTest : public ::testing::TestWithParam<CueCase> {};

// The event flags come before the actions; among actions the first in the table sounds, and
// action 2 and those past 6 are silent.
TEST_P(MenuInputCueTest, TheEventOrTheFirstPressedActionChoosesTheCue) {
    const CueCase& c = GetParam();
    const char* cue = app::ui::MenuInputCue(c.eventFlags, c.pressedSlots);
    if (c.cue == nullptr) {
        EXPECT_EQ(cue, nullptr);
    } else {
        ASSERT_NE(cue, nullptr);
        EXPECT_STREQ(cue, c.cue);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuInputCueTest,
    ::testing::Values(CueCase{"decide_event", 0x1, 0x2, "se_sys02_decide"},
                      CueCase{"cancel_event", 0x2, 0x1, "se_sys03_cancel"},
                      CueCase{"decide_before_cancel", 0x3, 0, "se_sys02_decide"},
                      CueCase{"silent_event", 0x4, 0x1, nullptr},
                      CueCase{"decide_action", 0, 0x1 | 0x8, "se_sys02_decide"},
                      CueCase{"cancel_before_cursor", 0, 0x2 | 0x40, "se_sys03_cancel"},
                      CueCase{"cursor_actions", 0, 0x8, "se_sys05_cursor"},
                      CueCase{"last_cursor_action", 0, 0x40, "se_sys05_cursor"},
                      CueCase{"action_two", 0, 0x4, nullptr}, CueCase{"action_seven", 0, 0x80, nullptr},
                      CueCase{"nothing", 0, 0, nullptr}),
    [](const ::testing::TestParamInfo<CueCase>& info) { return std::string(info.param.name); });

TEST(InputComponentDescTest, AMenuInputIsOnWithElevenActions) {
    const rk::game::GOCInputSetup setup = app::ui::InitInputComponentDesc(2, 5);
    EXPECT_EQ(setup.enabled, 1u);
    EXPECT_EQ(setup.playerIndex, 2u);
    EXPECT_EQ(setup.priority, 5u);
    EXPECT_EQ(setup.actionSlotCount, 11u);
    EXPECT_EQ(setup.axisSlotCount, 0u);
    EXPECT_EQ(setup.vectorSlotCount, 0u);
}

}  // namespace
