#include "src/app/boot_main.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/framework/app/application.h"
#include "engine/render/device/rendering_device.h"
#include "engine/sound/sound_source_manager.h"
#include "platform/os/cpu_id.h"
#include "src/app/headless_run_limit.h"

namespace {

bool AvxCpu(uint32_t leaf, uint32_t, platform::os::CpuIdResult* result) {
    *result = {};
    if (leaf == 0) result->eax = 1;
    if (leaf == 1) result->ecx = 1u << 28;
    return true;
}

// The program's own boot, headless, for a few frames.
TEST(BootMainTest, AHeadlessRunEndsByItselfWithExitCodeZero) {
    setenv("FALLBLOCK_HEADLESS", "1", 1);
    setenv(app::HeadlessRunLimit::kFramesVariable, "3", 1);
    platform::os::SetCpuIdHook(&AvxCpu);
    char program[] = "fallblock";
    char* argv[] = {program, nullptr};
    rk::fw::BootRecord& record = app::GetBootRecord();
    record.argc = 1;
    record.argv = argv;
    EXPECT_EQ(rk::fw::LaunchFramework(record, argv, nullptr), 0);
    platform::os::SetCpuIdHook(nullptr);
    unsetenv(app::HeadlessRunLimit::kFramesVariable);
    unsetenv("FALLBLOCK_HEADLESS");
    // Everything the run made is gone again.
    EXPECT_EQ(rk::fw::Application::GetInstance(), nullptr);
    EXPECT_EQ(rk::snd::SoundSourceManager::GetInstance(), nullptr);
    EXPECT_EQ(rk::vadrel::RenderingDevice::GetLiveObjectCount(), 0u);
}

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
