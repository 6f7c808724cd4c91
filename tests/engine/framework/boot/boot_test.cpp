#include "engine/framework/boot/boot_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/app/application.h"
#include "engine/framework/boot/boot_record.h"
#include "engine/framework/boot/machine_check.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/setup/framework_setup_info.h"
#include "platform/gpu/device.h"
#include "platform/os/cpu_id.h"
#include "platform/os/manual_clock.h"
#include "platform/os/message_box.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

using rk::fw::Application;
using rk::fw::FrameworkContext;

// The machine the boot sees.
struct Machine {
    int32_t gpuResult = platform::gpu::kResultOk;
    uint32_t gpuLevel = platform::gpu::kFeatureLevel11_0;
    uint32_t highestLeaf = 0xD;
    bool avx = true;
};

Machine g_machine;
std::vector<std::string> g_boxes;
std::vector<std::string> g_events;
rk::fw::FrameworkSetupInfo* g_seenSetup = nullptr;
std::string g_seenTitle;

bool FakeCpuId(uint32_t leaf, uint32_t, platform::os::CpuIdResult* result) {
    *result = {};
    if (leaf == 0) {
        result->eax = g_machine.highestLeaf;
    } else if (leaf == 1) {
        result->ecx = g_machine.avx ? (1u << 28) : 0;
    }
    return true;
}

int32_t CaptureBox(void*, const char* text, const char* caption, uint32_t style) {
    g_boxes.push_back(std::string(caption) + "|" + text + "|" + std::to_string(style));
    return platform::os::kMessageBoxAnswerOk;
}

class QuickApplication final : public Application {
public:
    QuickApplication(qel::fnd::IAllocator* allocator, FrameworkContext* context)
        : Application(allocator, context) {}
    int32_t Update() override { return 0; }
};

Application* CreateQuickApplication(FrameworkContext* context, qel::fnd::IAllocator* allocator) {
    g_events.push_back("factory");
    g_seenSetup = context->setup;
    g_seenTitle = context->setup->applicationTitle;
    return new (allocator) QuickApplication(allocator, context);
}

void NoteMemory() { g_events.push_back("memory"); }
void NoteHeapManagerGone() { g_events.push_back("heap manager gone"); }

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_machine = Machine{};
        g_boxes.clear();
        g_events.clear();
        g_seenSetup = nullptr;
        platform::os::SetCpuIdHook(&FakeCpuId);
        previousPresenter = platform::os::SetMessageBoxPresenter({&CaptureBox, nullptr});
        rk::fw::SetApplicationFactory(&CreateQuickApplication);
        description.title = "Marravelle";
        description.imageRoot = "./image/x64/raw";
        description.initializeMemory = &NoteMemory;
        description.destroyAppHeapManager = &NoteHeapManagerGone;
    }
    void TearDown() override {
        platform::os::SetCpuIdHook(nullptr);
        platform::gpu::SetDeviceOverride(nullptr);
        platform::os::SetMessageBoxPresenter(previousPresenter);
        rk::fw::SetApplicationFactory(nullptr);
    }

    int32_t Boot(std::vector<const char*> args = {"fallblock"}) {
        const platform::gpu::DeviceOverride device{g_machine.gpuResult, g_machine.gpuLevel};
        platform::gpu::SetDeviceOverride(&device);
        return rk::fw::RunBoot(description, static_cast<int32_t>(args.size()),
                               const_cast<char**>(args.data()));
    }

    platform::os::ManualClock clock;
    test::CountingAllocator allocator;
    test::ScopedGlobalAllocator globalAllocator{&allocator};
    test::ScopedNullDisplay display;
    rk::fw::BootDescription description;
    platform::os::MessageBoxPresenter previousPresenter;
};

struct MachineCase {
    const char* name;
    Machine machine;
    const char* message;  // null: the machine passes
};

class MachineCheckTest : public BootTest, public ::testing::WithParamInterface<MachineCase> {};

TEST_P(MachineCheckTest, AMachineBelowTheRequirementsIsToldOnceAndEndsWithMinusOne) {
    const MachineCase& c = GetParam();
    g_machine = c.machine;
    const int32_t exitCode = Boot();
    if (c.message == nullptr) {
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(g_boxes.empty());
        EXPECT_EQ(g_events, (std::vector<std::string>{"memory", "factory", "heap manager gone"}));
        return;
    }
    EXPECT_EQ(exitCode, -1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], std::string("Marravelle|") + c.message + "|0");
    // The framework was never built, and the heap manager is left as it is.
    EXPECT_EQ(g_events, (std::vector<std::string>{"memory"}));
}

constexpr const char* kGpu = "The GPU of this PC does not meet the minimum operating requirements.";
constexpr const char* kCpu = "The CPU of this PC does not meet the minimum operating requirements.";

INSTANTIATE_TEST_SUITE_P(
    Table, MachineCheckTest,
    ::testing::Values(
        MachineCase{"passes", Machine{}, nullptr},
        MachineCase{"no_device", Machine{platform::gpu::kResultUnsupported}, kGpu},
        MachineCase{"level_10_1",
                    Machine{platform::gpu::kResultOk, platform::gpu::kFeatureLevel10_1}, kGpu},
        MachineCase{"both_fail",
                    Machine{platform::gpu::kResultUnsupported, 0xB000, 0xD, false}, kGpu},
        MachineCase{"no_avx", Machine{platform::gpu::kResultOk, 0xB000, 0xD, false}, kCpu},
        MachineCase{"no_leaf_1", Machine{platform::gpu::kResultOk, 0xB000, 0, true}, kCpu}),
    [](const ::testing::TestParamInfo<MachineCase>& info) { return std::string(info.param.name); });

TEST_F(BootTest, TheBootFillsInTheSetUpRecord) {
    EXPECT_EQ(Boot(), 0);
    EXPECT_EQ(g_seenTitle, "Marravelle");
    ASSERT_NE(g_seenSetup, nullptr);  // lives on the boot's stack; only its values were read
}

TEST_F(BootTest, ViewerModeIsAcceptedAndAnUnknownOptionStillStarts) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Boot({"fallblock", "--viewer_mode"}), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(g_events.size(), 3u);

    g_events.clear();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Boot({"fallblock", "--no_such_option"}), 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("--no_such_option"), std::string::npos);
    EXPECT_EQ(g_events.size(), 3u);
}

TEST_F(BootTest, TheCpuCheckReadsLeafOneOfTheCollectedLeaves) {
    g_machine.highestLeaf = 1;
    EXPECT_TRUE(rk::fw::CheckProcessor());
    g_machine.avx = false;
    EXPECT_FALSE(rk::fw::CheckProcessor());
    g_machine.highestLeaf = 0xFFFFFFFFu;  // a broken report still ends
    g_machine.avx = true;
    EXPECT_TRUE(rk::fw::CheckProcessor());
}

int32_t g_launchedArgc = 0;
char** g_launchedArgv = nullptr;

int32_t Entry(int32_t argc, char** argv) {
    g_launchedArgc = argc;
    g_launchedArgv = argv;
    return 42;
}

TEST(LaunchFrameworkTest, RunsTheRecordsEntryWithItsCommandLine) {
    char first[] = "prog";
    char* argv[] = {first, nullptr};
    rk::fw::BootRecord record{&Entry, 1, argv};
    EXPECT_EQ(rk::fw::LaunchFramework(record, argv, nullptr), 42);
    EXPECT_EQ(g_launchedArgc, 1);
    EXPECT_EQ(g_launchedArgv, argv);
    EXPECT_EQ(rk::fw::LaunchFramework(rk::fw::BootRecord{}, nullptr, nullptr), 0);
}

}  // namespace
