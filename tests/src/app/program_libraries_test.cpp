// The display system's and the transfer library are loaded only when the program asks for a
// display or a telemetry session: a headless run maps neither, and a windowed one maps the
// display system's. The loader's own report of the files it opened tells.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/src/app/program_child.h"
#include "tests/support/ci_skip.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::ProgramClock;

constexpr auto kLibrariesRunDeadline = std::chrono::seconds(120);
constexpr auto kLibrariesEndDeadline = std::chrono::seconds(15);
constexpr const char kLoaderReport[] = "loader";

struct LibrariesCase {
    const char* name;
    bool onDisplay;
    std::vector<const char*> mapped;
    std::vector<const char*> neverMapped;
};

void PrintTo(const LibrariesCase& c, std::ostream* out) { *out << c.name; }

// Everything the loader wrote about the run (one file a process, named after the report).
std::string ReadLoaderReports(const test_support::TempDirectory& folder) {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().rfind(kLoaderReport, 0) != 0) continue;
        std::ifstream file(entry.path());
        std::ostringstream content;
        content << file.rdbuf();
        text += content.str();
    }
    return text;
}

class ProgramLibrariesTest : public ::testing::TestWithParam<LibrariesCase> {};

TEST_P(ProgramLibrariesTest, MapsTheDisplayAndTransferLibrariesOnlyWhenAskedFor) {
    const LibrariesCase& c = GetParam();
    app_test::VirtualDisplay server;
    std::string display;
    if (c.onDisplay) {
        if (!app_test::VirtualDisplay::IsInstalled()) SKIP_OR_FAIL_UNDER_CI("Xvfb is not installed (the xvfb package)");
        display = server.Start();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    }
    const test_support::TempDirectory folder{"fallblock-libraries-"};
    std::vector<std::string> environment = {"XDG_DATA_HOME=" + folder / "data", app_test::NoLeakCheckSetting(),
                                            "LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + folder / kLoaderReport};
    if (c.onDisplay) {
        environment.insert(environment.end(), {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "FALLBLOCK_HEADLESS=0"});
    } else {
        environment.insert(environment.end(), {"FALLBLOCK_HEADLESS=1", "FALLBLOCK_HEADLESS_FRAMES=30"});
    }

    app_test::ProgramChild program;
    ASSERT_TRUE(program.Start(APP_PROGRAM_PATH, {"--seed=1"}, folder.Path(), environment, true));
    ASSERT_TRUE(program.WaitForLine("match: ", ProgramClock::now() + kLibrariesRunDeadline)) << program.Output();
    if (c.onDisplay) program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(ProgramClock::now() + (c.onDisplay ? kLibrariesEndDeadline : kLibrariesRunDeadline)),
              0)
        << program.Output();

    const std::string report = ReadLoaderReports(folder);
    ASSERT_NE(report.find("libc.so.6"), std::string::npos) << "the loader wrote no report";
    for (const char* library : c.mapped) EXPECT_NE(report.find(library), std::string::npos) << library;
    for (const char* library : c.neverMapped) EXPECT_EQ(report.find(library), std::string::npos) << library;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramLibrariesTest,
    ::testing::Values(LibrariesCase{"headless", false, {}, {"libSDL2", "libX11", "libcurl"}},
                      // No telemetry address is set: the window path needs no transfer library.
                      LibrariesCase{"on_a_display", true, {"libSDL2-2.0.so.0", "libX11.so.6"}, {"libcurl"}}),
    [](const ::testing::TestParamInfo<LibrariesCase>& info) { return std::string(info.param.name); });

}  // namespace
