#include "src/app/headless_run_limit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct FramesCase {
    const char* value;  // null: unset
    bool accepted;
    uint32_t frames;  // what an accepted value limits the run to
};

class HeadlessFramesTest : public ::testing::TestWithParam<FramesCase> {};

// A value that is no frame count is refused with its reason (the program ends with status 2
// on it), never taken as the default or as a number cut short.
TEST_P(HeadlessFramesTest, TheEnvironmentSetsTheLengthOfAHeadlessRunOrIsRefused) {
    const FramesCase& c = GetParam();
    if (c.value == nullptr) {
        unsetenv(app::HeadlessRunLimit::kFramesVariable);
    } else {
        setenv(app::HeadlessRunLimit::kFramesVariable, c.value, 1);
    }
    constexpr uint32_t kUntouched = 12345;
    uint32_t frames = kUntouched;
    std::string error;
    const bool accepted = app::HeadlessRunLimit::ReadFramesFromEnvironment(&frames, &error);
    unsetenv(app::HeadlessRunLimit::kFramesVariable);
    ASSERT_EQ(accepted, c.accepted) << error;
    if (c.accepted) {
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(error, "");
    } else {
        EXPECT_EQ(frames, kUntouched);
        EXPECT_EQ(error, std::string("FALLBLOCK_HEADLESS_FRAMES: \"") + c.value +
                             "\" is not a frame count from 0 (no limit) to 2147483647");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessFramesTest,
                         ::testing::Values(FramesCase{nullptr, true, 300}, FramesCase{"", true, 300},
                                           FramesCase{"0", true, 0}, FramesCase{"7200", true, 7200},
                                           FramesCase{"2147483647", true, 2147483647u},
                                           FramesCase{"abc", false, 0}, FramesCase{"-5", false, 0},
                                           FramesCase{"+5", false, 0}, FramesCase{"12x", false, 0},
                                           FramesCase{" 12", false, 0}, FramesCase{"2147483648", false, 0},
                                           FramesCase{"99999999999", false, 0}));

}  // namespace
