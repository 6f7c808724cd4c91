#include "src/app/headless_run_limit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct FramesCase {
    const char* value;  // null: unset
    uint32_t frames;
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
    testing::internal::GetCapturedStderr();
    unsetenv(app::HeadlessRunLimit::kFramesVariable);
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessFramesTest,
                         ::testing::Values(FramesCase{nullptr, 300}, FramesCase{"", 300},
                                           FramesCase{"0", 0}, FramesCase{"7200", 7200},
                                           FramesCase{"abc", 300}, FramesCase{"-5", 300},
                                           FramesCase{"12x", 300},
                                           FramesCase{"99999999999", 300}));

}  // namespace
