#include "engine/framework/setup/framework_setup_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::fw::FrameworkSetupInfo;
using rk::fw::ParseFrameworkOptions;
using rk::fw::WindowLayout;

// Owns writable copies of the arguments, as a process's argument vector is.
class CommandLine {
public:
    CommandLine(std::initializer_list<const char*> args) {
        for (const char* arg : args) storage_.emplace_back(arg, arg + std::strlen(arg) + 1);
        for (auto& s : storage_) pointers_.push_back(s.data());
    }
    int32_t argc() const { return static_cast<int32_t>(pointers_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::vector<char>> storage_;
    std::vector<char*> pointers_;
};

class FrameworkSetupTest : public ::testing::Test {
protected:
    bool Parse(CommandLine& line) {
        ::testing::internal::CaptureStdout();
        const bool ok = ParseFrameworkOptions(setup, line.argc(), line.argv());
        printed = ::testing::internal::GetCapturedStdout();
        return ok;
    }

    void TearDown() override {
        delete setup;
        EXPECT_EQ(allocator.LiveBlocks(), 0u);
    }

    test::CountingAllocator allocator;
    FrameworkSetupInfo* setup = new FrameworkSetupInfo(&allocator);
    std::string printed;
};

void ExpectDefaultWindow(const WindowLayout& layout) {
    EXPECT_EQ(layout.x, static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(layout.y, static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(layout.width, 1280);
    EXPECT_EQ(layout.height, 720);
    EXPECT_EQ(layout.clientWidth, 1280);
    EXPECT_EQ(layout.clientHeight, 720);
    EXPECT_EQ(layout.renderWidth, 1280);
    EXPECT_EQ(layout.renderHeight, 720);
}

TEST_F(FrameworkSetupTest, ConstructorFillsTheDefaults) {
    EXPECT_STREQ(setup->applicationTitle, "app");
    EXPECT_EQ(setup->showWindow, 1);
    EXPECT_EQ(setup->targetFrameRate, 60.0f);
    EXPECT_EQ(setup->drawInterval, 1);
    EXPECT_EQ(setup->haltWhilePaused, 0);
    EXPECT_EQ(setup->imageRoot, nullptr);
    EXPECT_EQ(setup->useConfigFolders, 0);
    EXPECT_STREQ(setup->fileName, "ini.lua");
    EXPECT_STREQ(setup->debugFontPackPath, "tarvenol/font/dbg_font.pac");
    EXPECT_EQ(setup->shaderFolder, nullptr);
    EXPECT_EQ(setup->controllerPortMap, 0x76543210u);
    EXPECT_EQ(setup->disableDialog, 0);
    EXPECT_EQ(setup->disableCrashReporter, 0);
    EXPECT_EQ(setup->outputToStdout, 0);
    EXPECT_TRUE(setup->launcherAppName.IsEmpty());
    EXPECT_TRUE(setup->userInfo.IsEmpty());
    ExpectDefaultWindow(setup->windowLayout);
}

TEST_F(FrameworkSetupTest, HelpListsTheFrameworkOptionsInOrder) {
    // The boot function adds one more flag after the record's own.
    ASSERT_TRUE(setup->optionParser.AddFlag("viewer_mode", 0, "Boot viewer mode."));
    CommandLine line{"game", "--help"};
    EXPECT_FALSE(Parse(line));
    const std::string expected =
        "usage: game [options] ... \n\n"
        "options:\n"
        "      --help     Display this information\n\n"
        "      --disable_dialog Dont show the VKR dialog.\n\n"
        "      --disable_vkr Disable the VKR.\n\n"
        "      --launcher_app Set the application name that was started this. (string)\n\n"
        "      --host_ip  Set the IP address of the host PC. (string)\n\n"
        "      --res_x    Set the horizontal resolution of window. (int [=0])\n\n"
        "      --res_y    Set the vertical resolution of window. (int [=0])\n\n"
        "      --renderres_x Set the horizontal rendering resolution of window. (int [=0])\n\n"
        "      --renderres_y Set the vertical rendering resolution of window. (int [=0])\n\n"
        "      --input_port Set controller port mapping. (int [=1985229328])\n\n"
        "  -O, --output   Outputs in standard output. (string)\n\n"
        "      --user_info Set user info. (string)\n\n"
        "      --test     Set test-mode. (string)\n\n"
        "      --test_param Set test parameter. (string)\n\n"
        "      --setenv   Set environment variable. (string)\n\n"
        "      --window_layout Set window layout filename. (string)\n\n"
        "      --screen_setting Set screen setting filename. (string)\n\n"
        "      --region   Set region-code. (string)\n\n"
        "      --viewer_mode Boot viewer mode.\n\n"
        "\nOption format: '--hoge=123' or '-h 123'\n\n\n";
    EXPECT_EQ(printed, expected);
    ExpectDefaultWindow(setup->windowLayout);
}

TEST_F(FrameworkSetupTest, OnlyTheProgramNameZeroesTheWindowSize) {
    CommandLine line{"game"};
    EXPECT_TRUE(Parse(line));
    EXPECT_EQ(setup->argc, 1);
    EXPECT_EQ(setup->argv, line.argv());
    // The framework run replaces zero sizes from the configuration or with 1280 x 720.
    EXPECT_EQ(setup->windowLayout.clientWidth, 0);
    EXPECT_EQ(setup->windowLayout.clientHeight, 0);
    EXPECT_EQ(setup->windowLayout.renderWidth, 0);
    EXPECT_EQ(setup->windowLayout.renderHeight, 0);
    EXPECT_EQ(setup->windowLayout.width, 1280);
    EXPECT_EQ(setup->controllerPortMap, 0x76543210u);
    EXPECT_TRUE(printed.empty());
}

TEST_F(FrameworkSetupTest, RejectedCommandLineKeepsEveryDefault) {
    CommandLine line{"game", "--res_x=1920", "--output=stdout", "--res_y", "1080"};
    EXPECT_FALSE(Parse(line));
    EXPECT_EQ(printed, "Value required: --res_y\n\n\n");
    ExpectDefaultWindow(setup->windowLayout);
    EXPECT_EQ(setup->outputToStdout, 0);
}

TEST_F(FrameworkSetupTest, NoArgumentsAtAllKeepEveryDefault) {
    EXPECT_FALSE(ParseFrameworkOptions(setup, 0, nullptr));
    EXPECT_FALSE(ParseFrameworkOptions(nullptr, 0, nullptr));
    ExpectDefaultWindow(setup->windowLayout);
}

struct WindowSizeCase {
    std::vector<const char*> args;
    int32_t clientWidth, clientHeight, renderWidth, renderHeight;
};
class FrameworkSizeTest : public FrameworkSetupTest, public ::testing::WithParamInterface<WindowSizeCase> {};

TEST_P(FrameworkSizeTest, WindowAndRenderSizeFollowTheOptions) {
    const WindowSizeCase& c = GetParam();
    CommandLine line{"game"};
    std::vector<std::vector<char>> copies;
    std::vector<char*> argv{line.argv()[0]};
    for (const char* a : c.args) copies.emplace_back(a, a + std::strlen(a) + 1);
    for (auto& s : copies) argv.push_back(s.data());
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(ParseFrameworkOptions(setup, static_cast<int32_t>(argv.size()), argv.data()));
    ::testing::internal::GetCapturedStdout();
    const WindowLayout& w = setup->windowLayout;
    EXPECT_EQ(w.clientWidth, c.clientWidth);
    EXPECT_EQ(w.clientHeight, c.clientHeight);
    EXPECT_EQ(w.renderWidth, c.renderWidth);
    EXPECT_EQ(w.renderHeight, c.renderHeight);
}
INSTANTIATE_TEST_SUITE_P(Table, FrameworkSizeTest, ::testing::Values(
    WindowSizeCase{{"--res_x=1920", "--res_y=1080"}, 1920, 1080, 1920, 1080},
    WindowSizeCase{{"--res_x=1920", "--res_y=1080", "--renderres_x=960"}, 1920, 1080, 960, 1080},
    WindowSizeCase{{"--res_x=1920", "--renderres_x=0", "--renderres_y=-5"}, 1920, 0, 1920, 0},
    WindowSizeCase{{"--renderres_x=640", "--renderres_y=360"}, 0, 0, 640, 360}));

struct PortCase {
    const char* arg;
    uint32_t map;
    uint32_t users[8];  // user of each port, port 0 from the lowest nibble
};
class FrameworkPortTest : public FrameworkSetupTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(FrameworkPortTest, PortMapGivesEachPortItsUser) {
    const PortCase& c = GetParam();
    CommandLine line{"game", c.arg};
    ASSERT_TRUE(Parse(line));
    EXPECT_EQ(setup->controllerPortMap, c.map);
    for (uint32_t port = 0; port < 8; ++port) {
        EXPECT_EQ((setup->controllerPortMap >> (port * 4)) & 0xF, c.users[port]) << "port " << port;
    }
}
INSTANTIATE_TEST_SUITE_P(Table, FrameworkPortTest, ::testing::Values(
    PortCase{"--input_port=0x10", 0x10, {0, 1, 0, 0, 0, 0, 0, 0}},
    PortCase{"--input_port=0xF", 0xF, {FrameworkSetupInfo::kNoUser, 0, 0, 0, 0, 0, 0, 0}},
    PortCase{"--input_port=0x76543210", 0x76543210, {0, 1, 2, 3, 4, 5, 6, 7}},
    PortCase{"--res_x=1", 0x76543210, {0, 1, 2, 3, 4, 5, 6, 7}}));

struct OutputCase {
    std::vector<const char*> args;
    uint8_t outputToStdout;
};
class FrameworkOutputTest : public FrameworkSetupTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(FrameworkOutputTest, OutputFlagNeedsExactlyStdout) {
    const OutputCase& c = GetParam();
    std::vector<std::vector<char>> copies;
    std::vector<char*> argv;
    for (const char* a : c.args) copies.emplace_back(a, a + std::strlen(a) + 1);
    for (auto& s : copies) argv.push_back(s.data());
    EXPECT_TRUE(ParseFrameworkOptions(setup, static_cast<int32_t>(argv.size()), argv.data()));
    EXPECT_EQ(setup->outputToStdout, c.outputToStdout);
}
INSTANTIATE_TEST_SUITE_P(Table, FrameworkOutputTest, ::testing::Values(
    OutputCase{{"game", "--output=stdout"}, 1},
    OutputCase{{"game", "-O", "stdout"}, 1},
    OutputCase{{"game", "--output=std"}, 0},
    OutputCase{{"game", "--output=stdout2"}, 0},
    OutputCase{{"game", "--output=STDOUT"}, 0}));

TEST_F(FrameworkSetupTest, SwitchesAndTextsAreCopiedIn) {
    setup->crashReporterWord = 5;
    CommandLine line{"game",           "--disable_dialog",       "--disable_vkr",
                     "--host_ip=10.1.2.3", "--launcher_app=launcher", "--user_info=alice",
                     "--window_layout=w.xml", "--screen_setting=s.xml", "--test=t",
                     "--test_param=p",  "--setenv=A=B",           "--region=eu",
                     "+connect_lobby"};
    ASSERT_TRUE(Parse(line));
    EXPECT_EQ(setup->disableDialog, 1);
    EXPECT_EQ(setup->disableCrashReporter, 1);
    EXPECT_EQ(setup->crashReporterWord, 0u);
    EXPECT_STREQ(setup->hostIpAddress.GetCString(), "10.1.2.3");
    EXPECT_STREQ(setup->launcherAppName.GetCString(), "launcher");
    EXPECT_STREQ(setup->userInfo.GetCString(), "alice");
    EXPECT_STREQ(setup->windowLayoutFileName.GetCString(), "w.xml");
    EXPECT_STREQ(setup->screenSettingFileName.GetCString(), "s.xml");
    // The texts are borrowed from the argument vector, not copied.
    EXPECT_EQ(setup->userInfo.GetRawText(), line.argv()[5] + std::strlen("--user_info="));
    EXPECT_FALSE(setup->userInfo.OwnsText());
}

TEST_F(FrameworkSetupTest, WithoutSwitchesTheCrashReporterIsLeftAlone) {
    setup->crashReporterWord = 5;
    setup->disableCrashReporter = 1;  // as the boot function sets it
    CommandLine line{"game"};
    ASSERT_TRUE(Parse(line));
    EXPECT_EQ(setup->crashReporterWord, 5u);
    EXPECT_EQ(setup->disableCrashReporter, 1);
    EXPECT_EQ(setup->disableDialog, 0);
}

TEST_F(FrameworkSetupTest, ConfigurationSearchListFollowsTheFolderFlag) {
    qel::ut::Array<qel::ut::DynamicString> list(&allocator);
    ASSERT_TRUE(rk::fw::BuildConfigFileList(*setup, "engine_config.lua", list));
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_STREQ(list[2].GetCString(), "project\\x64\\x64_engine_config.lua");

    list.Clear();
    setup->useConfigFolders = 1;
    setup->configFolder = "cfg";
    setup->savedConfigFolder = "save";
    ASSERT_TRUE(rk::fw::BuildConfigFileList(*setup, "engine_config.lua", list));
    ASSERT_EQ(list.Count(), 5u);
    EXPECT_STREQ(list[0].GetCString(), "cfg\\base_engine_config.lua");
    EXPECT_STREQ(list[4].GetCString(), "save\\config\\x64\\saved_x64_engine_config.lua");
}

}  // namespace
