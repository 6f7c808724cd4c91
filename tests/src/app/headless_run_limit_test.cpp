#include "src/app/headless_run_limit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct FramesCase {
    const char* value;  // null: unset
    uint32_t frames;
    bool warns;  // a value that is not a frame count is named on standard error
};

class HeadlessFramesTest : public ::testing::TestWithParam<FramesCase> {};

TEST_P(HeadlessFramesTest, TheEnvironmentSetsTheLengthOfAHeadlessRun) {
    const FramesCase& c = GetParam();
    if (c.value == nullptr) {
        unsetenv(app::HeadlessRunLimit::kFramesVariable);
    } else {
        setenv(app::HeadlessRunLimit::kFramesVariable, c.value, 1);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::HeadlessRunLimit::FramesFromEnvironment(), c.frames);
    const std::string warning = testing::internal::GetCapturedStderr();
    unsetenv(app::HeadlessRunLimit::kFramesVariable);
    if (c.warns) {
        EXPECT_EQ(warning, std::string("FALLBLOCK_HEADLESS_FRAMES: \"") + c.value +
                               "\" is not a frame count; running 300 frames.\n");
    } else {
        EXPECT_EQ(warning, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessFramesTest,
                         ::testing::Values(FramesCase{nullptr, 300, false}, FramesCase{"", 300, false},
                                           FramesCase{"0", 0, false}, FramesCase{"7200", 7200, false},
                                           FramesCase{"abc", 300, true}, FramesCase{"-5", 300, true},
                                           FramesCase{"12x", 300, true},
                                           FramesCase{"99999999999", 300, true}));

}  // namespace
