// The program's window path under a virtual X display ends the orderly way from outside: one
// copy on SIGTERM while its display lives, another when the display dies under it. Both leave
// main with exit status 0 within seconds, and their save files hold every block whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "src/game/save_data.h"
#include "src/system/user_entry_manager.h"
#include "tests/src/app/program_child.h"
#include "tests/support/ci_skip.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::ProgramChild;
using app_test::ProgramClock;

constexpr auto kStartDeadline = std::chrono::seconds(120);  // two sanitized start-ups on two cores
constexpr auto kEndDeadline = std::chrono::seconds(15);
constexpr const char kXServer[] = "/usr/bin/Xvfb";

// One copy of the program with a working folder and a save folder of its own.
struct WindowedCopy {
    test_support::TempDirectory folder{"fallblock-shutdown-"};
    ProgramChild process;

    bool Start(const std::string& display) {
        // The display system keeps its message-bus connection to the end of the process,
        // which the leak check would count against the program.
        const char* inherited = std::getenv("ASAN_OPTIONS");
        const std::string sanitizer = std::string("ASAN_OPTIONS=") + (inherited != nullptr ? inherited : "") +
                                      (inherited != nullptr && inherited[0] != '\0' ? ":" : "") + "detect_leaks=0";
        return process.Start(APP_PROGRAM_PATH, {}, folder.Path(),
                             {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "FALLBLOCK_HEADLESS=0",
                              "XDG_DATA_HOME=" + folder / "data", sanitizer},
                             true);
    }
    // Every block of the save file checks out.
    void ExpectSaveWhole() const {
        const std::string save =
            folder.Read("data/fallblock/" + std::to_string(UserIdManagerWin::UserIdOf(0)) + "/data.bin");
        ASSERT_EQ(save.size(), SaveData::kImageSize);
        const auto* bytes = reinterpret_cast<const uint8_t*>(save.data());
        for (uint32_t block = 0; block < SaveData::kBlockCount; ++block) {
            SCOPED_TRACE(block);
            const SaveData::BlockInfo& info = SaveData::kBlocks[block];
            uint32_t sequence = 0;
            EXPECT_EQ(SaveData::CheckBlock(block, bytes + info.offset, info.size, &sequence), SaveData::kOk);
        }
    }
};

TEST(ProgramShutdownTest, ASignalOrALostDisplayEndsTheWindowedProgramWithItsSaveWhole) {
    if (::access(kXServer, X_OK) != 0) SKIP_OR_FAIL_UNDER_CI("Xvfb is not installed (the xvfb package)");
    // The server picks a free display and writes its number on its standard output.
    ProgramChild server;
    ASSERT_TRUE(server.Start(kXServer, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"}, "/",
                             {}));
    const std::optional<std::string> number = server.WaitForLine("", ProgramClock::now() + std::chrono::seconds(20));
    ASSERT_TRUE(number.has_value() && !number->empty()) << "Xvfb did not start";
    const std::string display = ":" + *number;

    WindowedCopy signalled;
    WindowedCopy orphaned;
    ASSERT_TRUE(signalled.Start(display));
    ASSERT_TRUE(orphaned.Start(display));
    const auto started = ProgramClock::now() + kStartDeadline;
    ASSERT_TRUE(signalled.process.WaitForLine("match: ", started)) << signalled.process.Output();
    ASSERT_TRUE(orphaned.process.WaitForLine("match: ", started)) << orphaned.process.Output();

    signalled.process.Signal(SIGTERM);
    EXPECT_EQ(signalled.process.WaitForExit(ProgramClock::now() + kEndDeadline), 0) << signalled.process.Output();
    EXPECT_NE(signalled.process.Output().find("Signal 15 received; saving and ending."), std::string::npos);
    signalled.ExpectSaveWhole();

    server.Kill();
    EXPECT_EQ(orphaned.process.WaitForExit(ProgramClock::now() + kEndDeadline), 0) << orphaned.process.Output();
    EXPECT_NE(orphaned.process.Output().find("The display connection was lost; saving and ending."), std::string::npos)
        << orphaned.process.Output();
    orphaned.ExpectSaveWhole();
}

}  // namespace
