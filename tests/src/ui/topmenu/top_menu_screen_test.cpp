#include "src/ui/topmenu/top_menu_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::ui {
namespace {

namespace action = menu_action;

constexpr uint32_t ArrowBit(uint32_t slot) { return 1u << slot; }

struct ArrowFocusCase {
    const char* name;
    uint32_t pressedSlots;
    uint32_t refusedSlots;  // slots whose move finds nowhere to go
    std::vector<uint32_t> asked;
    bool moved;
};

class ArrowFocusTest : public ::testing::TestWithParam<ArrowFocusCase> {};

TEST_P(ArrowFocusTest, AsksThePressedArrowsInOrderUntilOneMoves) {
    const ArrowFocusCase& c = GetParam();
    std::vector<uint32_t> asked;
    const bool moved = TopMenuScreen::MoveFocusByArrows(c.pressedSlots, [&](uint32_t slot) {
        asked.push_back(slot);
        return (c.refusedSlots & ArrowBit(slot)) == 0;
    });
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(asked, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, ArrowFocusTest,
    ::testing::Values(
        ArrowFocusCase{"NoArrowAsksNothing", ArrowBit(action::kAdvance) | ArrowBit(action::kBack), 0, {}, false},
        ArrowFocusCase{"OneArrowMoves", ArrowBit(action::kLeft), 0, {action::kLeft}, true},
        ArrowFocusCase{"UpComesBeforeRight", ArrowBit(action::kRight) | ArrowBit(action::kUp), 0, {action::kUp}, true},
        ArrowFocusCase{"ABlockedArrowLetsTheNextOneMove", ArrowBit(action::kDown) | ArrowBit(action::kRight), ArrowBit(action::kDown),
                  {action::kDown, action::kRight}, true},
        ArrowFocusCase{"AllBlocked", ArrowBit(action::kUp) | ArrowBit(action::kLeft), ArrowBit(action::kUp) | ArrowBit(action::kLeft),
                  {action::kUp, action::kLeft}, false}),
    [](const ::testing::TestParamInfo<ArrowFocusCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::ui
