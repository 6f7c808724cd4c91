// The program's window path under a virtual X display ends the orderly way from outside: one
// copy on SIGTERM while its display lives, another when the display dies under it. Both leave
// main with exit status 0 within seconds, and their save files hold every block whole.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>

#include "tests/src/app/program_child.h"
#include "tests/src/app/save_file_check.h"
#include "tests/support/ci_skip.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::ProgramClock;

constexpr auto kShutdownStartDeadline = std::chrono::seconds(120);  // two sanitized start-ups on two cores
constexpr auto kShutdownEndDeadline = std::chrono::seconds(15);

// One copy of the program with a working folder and a save folder of its own, its standard
// error read with its output.
struct WindowedCopy {
    test_support::TempDirectory folder{"fallblock-shutdown-"};
    app_test::ProgramChild process;

    bool Start(const std::string& display) {
        // A match option: with a display and none, the program shows the title instead.
        return process.Start(APP_PROGRAM_PATH, {"--seed=1"}, folder.Path(),
                             {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "FALLBLOCK_HEADLESS=0",
                              "XDG_DATA_HOME=" + folder / "data", app_test::NoLeakCheckSetting()},
                             true);
    }
    void ExpectSaveWhole() const {
        app_test::ExpectSaveWhole(folder.Read("data/" + app_test::SaveFileBelowDataHome()));
    }
};

TEST(ProgramShutdownTest, ASignalOrALostDisplayEndsTheWindowedProgramWithItsSaveWhole) {
    if (!app_test::VirtualDisplay::IsInstalled()) SKIP_OR_FAIL_UNDER_CI("Xvfb is not installed (the xvfb package)");
    app_test::VirtualDisplay server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";

    WindowedCopy signalled;
    WindowedCopy orphaned;
    ASSERT_TRUE(signalled.Start(display));
    ASSERT_TRUE(orphaned.Start(display));
    const auto started = ProgramClock::now() + kShutdownStartDeadline;
    ASSERT_TRUE(signalled.process.WaitForLine("match: ", started)) << signalled.process.Output();
    ASSERT_TRUE(orphaned.process.WaitForLine("match: ", started)) << orphaned.process.Output();

    signalled.process.Signal(SIGTERM);
    EXPECT_EQ(signalled.process.WaitForExit(ProgramClock::now() + kShutdownEndDeadline), 0) << signalled.process.Output();
    EXPECT_NE(signalled.process.Output().find("Signal 15 received; saving and ending."), std::string::npos);
    signalled.ExpectSaveWhole();

    server.Kill();
    EXPECT_EQ(orphaned.process.WaitForExit(ProgramClock::now() + kShutdownEndDeadline), 0) << orphaned.process.Output();
    EXPECT_NE(orphaned.process.Output().find("The display connection was lost; saving and ending."), std::string::npos)
        << orphaned.process.Output();
    orphaned.ExpectSaveWhole();
}

}  // namespace
