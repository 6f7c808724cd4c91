// Bad input at start-up (a damaged save, a damaged pack in the image folder, a capture folder
// that cannot be made, no sound device, no pad) is said on standard error and the program goes on: it plays its match, its save is
// whole again afterwards, and it ends with exit status 0. A refused command line is the
// command-line test's.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/src/app/program_child.h"
#include "tests/src/app/save_file_check.h"
#include "tests/support/ci_skip.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::ProgramClock;

constexpr auto kStartUpRunDeadline = std::chrono::seconds(120);
constexpr auto kStartUpEndDeadline = std::chrono::seconds(15);
constexpr const char kStartUpDataHome[] = "data/";

struct StartUpCase {
    const char* name;
    // Lays the bad input into the copy's folder (the working folder; its save data home is
    // "data" below it).
    void (*prepare)(const test_support::TempDirectory& folder);
    std::vector<std::string> args;
    bool onDisplay;                       // the window path, where devices are opened
    std::vector<std::string> environment;  // beyond the folder's and the display's settings
    std::vector<const char*> messages;
};

void WriteShortSave(const test_support::TempDirectory& folder) {
    folder.Write(kStartUpDataHome + app_test::SaveFileBelowDataHome(), std::string(100, 'x'));
}
// With the build's game image, whose texts the log's lines say.
void WriteSaveOfNoBlocks(const test_support::TempDirectory& folder) {
    folder.Write(kStartUpDataHome + app_test::SaveFileBelowDataHome(), std::string(SaveData::kImageSize, '\x5a'));
    std::error_code error;
    std::filesystem::create_directories(folder / "image/x64", error);
    std::filesystem::create_directory_symlink(APP_IMAGE_DIR, folder / "image/x64/raw", error);
    ASSERT_FALSE(error) << error.message();
}
void WriteDamagedPack(const test_support::TempDirectory& folder) {
    folder.Write("image/x64/raw/text/text_common.pac", "PACx" + std::string(60, '\x7f'));
}
void LeaveAsItIs(const test_support::TempDirectory&) {}
void PutAFileWhereTheCaptureFolderGoes(const test_support::TempDirectory& folder) { folder.Write("shots", "x"); }

class ProgramStartUpTest : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(ProgramStartUpTest, BadInputIsSaidAndTheGameGoesOn) {
    const StartUpCase& c = GetParam();
    app_test::VirtualDisplay server;
    std::string display;
    if (c.onDisplay) {
        if (!app_test::VirtualDisplay::IsInstalled()) SKIP_OR_FAIL_UNDER_CI("Xvfb is not installed (the xvfb package)");
        display = server.Start();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    }
    const test_support::TempDirectory folder{"fallblock-start-up-"};
    c.prepare(folder);
    std::vector<std::string> environment = {"XDG_DATA_HOME=" + folder / "data", app_test::NoLeakCheckSetting()};
    if (c.onDisplay) {
        environment.insert(environment.end(), {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "FALLBLOCK_HEADLESS=0"});
    } else {
        environment.insert(environment.end(), {"FALLBLOCK_HEADLESS=1", "FALLBLOCK_HEADLESS_FRAMES=30"});
    }
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());

    app_test::ProgramChild program;
    ASSERT_TRUE(program.Start(APP_PROGRAM_PATH, c.args, folder.Path(), environment, true));
    ASSERT_TRUE(program.WaitForLine("match: ", ProgramClock::now() + kStartUpRunDeadline)) << program.Output();
    // Nobody closes a window here: the signal does it the way closing would.
    if (c.onDisplay) program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(ProgramClock::now() + (c.onDisplay ? kStartUpEndDeadline : kStartUpRunDeadline)), 0)
        << program.Output();
    for (const char* message : c.messages) {
        EXPECT_NE(program.Output().find(message), std::string::npos) << message << "\n" << program.Output();
    }
    app_test::ExpectSaveWhole(folder.Read(kStartUpDataHome + app_test::SaveFileBelowDataHome()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramStartUpTest,
    ::testing::Values(
        StartUpCase{"short_save", &WriteShortSave, {}, false, {},
                    {"save data: data.bin was 100 bytes instead of 15130624: kept as ",
                     "save data: the main block now holds its defaults"}},
        StartUpCase{"save_without_blocks", &WriteSaveOfNoBlocks, {}, false, {},
                    {"save data: the main block is missing (wrong tag or version)",
                     "save data: The save data is damaged and could not be read. Create new save data? No closes the "
                     "game. (answered Yes)",
                     "save data: the damaged data.bin is kept as ", "save data: the system block now holds its defaults"}},
        StartUpCase{"damaged_pack", &WriteDamagedPack, {}, false, {},
                    {"LoadPackfileNow \"text/text_common.pac\": the pack was refused"}},
        StartUpCase{"capture_folder_under_a_file", &PutAFileWhereTheCaptureFolderGoes, {"--capture=shots/run"}, false,
                    {}, {"capture: the folder shots/run cannot be made"}},
        // No audio driver by that name: the display system finds no device to open. The
        // test machines have no pad plugged in. The seed asks for the match the run waits for
        // (with a display and no match option the title shows instead).
        StartUpCase{"no_sound_device_no_pad", &LeaveAsItIs, {"--seed=1"}, true, {"SDL_AUDIODRIVER=none_such"},
                    {"sound: no audio device (", "playing to the null output",
                     "input: no pad is connected; the keyboard plays until one is plugged in"}}),
    [](const ::testing::TestParamInfo<StartUpCase>& info) { return std::string(info.param.name); });

// A save cut short on a full disk: the rebuilt save cannot be written, which is said, and the
// program ends with a failure before it plays, the damaged file left as it was and kept aside
// too. The next start, with room on the disk again, finds it kept, says so, and plays.
TEST(ProgramStartUpFullDiskTest, ASaveThatCannotBeRepairedEndsTheProgramAndTheNextStartRepairsIt) {
    constexpr uint64_t kFullDisk = 1 << 20;
    const test_support::TempDirectory folder{"fallblock-full-disk-"};
    const std::string save = kStartUpDataHome + app_test::SaveFileBelowDataHome();
    // A save whose main block is whole, cut inside its network block.
    std::string cut(SaveData::kImageSize, '\0');
    SaveData::InitImage(reinterpret_cast<uint8_t*>(cut.data()));
    cut.resize(SaveData::kBlocks[1].offset + 100);
    folder.Write(save, cut);
    // The graphics driver's caches are files too; they stay out of the way of the limit.
    const std::vector<std::string> environment = {"XDG_DATA_HOME=" + folder / "data", app_test::NoLeakCheckSetting(),
                                                  "FALLBLOCK_HEADLESS=1", "FALLBLOCK_HEADLESS_FRAMES=30",
                                                  "MESA_SHADER_CACHE_DISABLE=true"};
    {
        app_test::ProgramChild program;
        program.LimitFileSize(kFullDisk);
        ASSERT_TRUE(program.Start(APP_PROGRAM_PATH, {}, folder.Path(), environment, true));
        const int exit = program.WaitForExit(ProgramClock::now() + kStartUpRunDeadline);
        EXPECT_NE(exit, 0) << program.Output();
        EXPECT_NE(exit, -1) << program.Output();
        EXPECT_NE(program.Output().find("save data: the repaired data.bin cannot be written"), std::string::npos)
            << program.Output();
        EXPECT_EQ(program.Output().find("match: "), std::string::npos) << "no match is played\n" << program.Output();
        EXPECT_TRUE(folder.Read(save) == cut);
        EXPECT_TRUE(folder.Read(save + ".damaged") == cut);
    }
    app_test::ProgramChild program;
    ASSERT_TRUE(program.Start(APP_PROGRAM_PATH, {}, folder.Path(), environment, true));
    ASSERT_TRUE(program.WaitForLine("match: ", ProgramClock::now() + kStartUpRunDeadline)) << program.Output();
    EXPECT_EQ(program.WaitForExit(ProgramClock::now() + kStartUpRunDeadline), 0) << program.Output();
    EXPECT_NE(program.Output().find(".damaged (there since an earlier start could not repair it)"), std::string::npos)
        << program.Output();
    app_test::ExpectSaveWhole(folder.Read(save));
}

}  // namespace
