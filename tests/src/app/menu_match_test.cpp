#include "src/app/menu_match.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct HoldCase {
    const char* value;  // null: unset
    uint32_t frame;
    bool warns;  // a value that is not a frame count is named on standard error
};

class MenuMatchHoldTest : public ::testing::TestWithParam<HoldCase> {};

TEST_P(MenuMatchHoldTest, TheEnvironmentNamesTheFrameOfPlayAMatchIsHeldAt) {
    const HoldCase& c = GetParam();
    if (c.value == nullptr) {
        unsetenv(app::MenuMatch::kHoldVariable);
    } else {
        setenv(app::MenuMatch::kHoldVariable, c.value, 1);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::MenuMatch::HoldFrameFromEnvironment(), c.frame);
    const std::string warning = testing::internal::GetCapturedStderr();
    unsetenv(app::MenuMatch::kHoldVariable);
    if (c.warns) {
        EXPECT_EQ(warning, std::string("FALLBLOCK_MATCH_HOLD_FRAME: \"") + c.value +
                               "\" is not a frame count; matches are played out.\n");
    } else {
        EXPECT_EQ(warning, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MenuMatchHoldTest,
                         ::testing::Values(HoldCase{nullptr, 0, false}, HoldCase{"", 0, false},
                                           HoldCase{"0", 0, false}, HoldCase{"90", 90, false},
                                           HoldCase{"abc", 0, true}, HoldCase{"-5", 0, true},
                                           HoldCase{"12x", 0, true}, HoldCase{"99999999999", 0, true}));

}  // namespace
