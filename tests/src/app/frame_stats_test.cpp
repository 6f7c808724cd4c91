#include "src/app/frame_stats.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace {

using app::FrameTimeSummary;
using app::SummarizeFrameTimes;

TEST(FrameStatsTest, SummariesOfFrameTimes) {
    struct Case {
        const char* name;
        std::vector<float> times;
        FrameTimeSummary expected;
    };
    std::vector<float> hundredFast(100, 2.0f);
    hundredFast[37] = 50.0f;  // one slow frame in a hundred is the 99th percentile's limit
    std::vector<float> twoHundred(200, 1.0f);
    twoHundred[3] = 9.0f;
    twoHundred[150] = 8.0f;
    twoHundred[199] = 7.0f;  // the two slowest of two hundred lie beyond the 99th percentile
    std::vector<float> ascending;
    for (int i = 1; i <= 1000; ++i) ascending.push_back(static_cast<float>(i));
    const Case cases[] = {
        {"none", {}, {0, 0.0, 0.0, 0.0}},
        {"one", {16.5f}, {1, 16.5, 16.5, 16.5}},
        {"unsorted few: the worst is the percentile", {3.0f, 1.0f, 2.0f}, {3, 2.0, 3.0, 3.0}},
        {"one slow in a hundred", hundredFast, {100, 2.48, 2.0, 50.0}},
        {"three slow in two hundred", twoHundred, {200, 1.105, 7.0, 9.0}},
        {"ascending thousand", ascending, {1000, 500.5, 990.0, 1000.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameTimeSummary summary = SummarizeFrameTimes(c.times);
        EXPECT_EQ(summary.frames, c.expected.frames);
        EXPECT_NEAR(summary.meanMs, c.expected.meanMs, 1e-6);
        EXPECT_DOUBLE_EQ(summary.percentile99Ms, c.expected.percentile99Ms);
        EXPECT_DOUBLE_EQ(summary.worstMs, c.expected.worstMs);
    }
}

// The program prints the line when it ends, and only when asked.
TEST(FrameStatsTest, TheProgramPrintsTheStatisticsWhenAsked) {
    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    // The game image below the working folder, as the program reads it: the run holds its packs.
    std::error_code linkError;
    std::filesystem::create_directory_symlink(std::filesystem::path(APP_IMAGE_DIR).parent_path().parent_path(),
                                              std::filesystem::path(folder.Path()) / "image", linkError);
    ASSERT_FALSE(linkError) << linkError.message();
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked);
        const std::string command = "cd '" + folder.Path() + "' && XDG_DATA_HOME='" + folder.Path() +
                                    "/data' FALLBLOCK_HEADLESS=1 FALLBLOCK_HEADLESS_FRAMES=5 FALLBLOCK_FRAME_STATS=" +
                                    (asked ? "1" : "0") + " ASAN_OPTIONS=detect_leaks=0 '" APP_PROGRAM_PATH
                                    "' > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string err = folder.Read("err.txt");
        const size_t line = err.find("frame stats: ");
        if (!asked) {
            EXPECT_EQ(line, std::string::npos) << err;
            continue;
        }
        ASSERT_NE(line, std::string::npos) << err;
        const std::string text = err.substr(line, err.find('\n', line) - line);
        EXPECT_NE(text.find("frame stats: 5 frames; engine CPU mean "), std::string::npos) << text;
        for (const char* part : {"99th percentile", "worst", "whole frame mean", "first frame done "}) {
            EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
        }
        // The memory line follows: the process's peak, every application heap's and every
        // engine heap's.
        const size_t memory = err.find("memory: peak resident set ", line);
        ASSERT_NE(memory, std::string::npos) << err;
        const std::string heaps = err.substr(memory, err.find('\n', memory) - memory);
        for (const char* heap : {" resident ", " freetype ", " network ", " vadrel ", "; engine heaps, peak of budget:",
                                 " main ", " debug ", " module ", " tarvenol "}) {
            EXPECT_NE(heaps.find(heap), std::string::npos) << heap << " in " << heaps;
        }
        // Then where the resident memory lies: the main heap region, the packs and the file
        // views they are read through, the rest. A headless run holds the match's packs, so
        // their views show resident pages.
        const size_t split = err.find("memory at the end: main heap region resident ", memory);
        ASSERT_NE(split, std::string::npos) << err;
        const std::string where = err.substr(split, err.find('\n', split) - split);
        const size_t views = where.find(" MiB, their file views resident ");
        ASSERT_NE(views, std::string::npos) << where;
        EXPECT_NE(where.find(" MiB; game image packs "), std::string::npos) << where;
        EXPECT_NE(where.find(" MiB; the rest of the process "), std::string::npos) << where;
        const double viewMiB = std::atof(where.c_str() + views + std::strlen(" MiB, their file views resident "));
        EXPECT_GT(viewMiB, 0.0) << where;
    }
}

// Without a display a run paints only the frames asked for, and makes the graphics device
// (loading the GL driver) only then: a run that paints nothing makes none; a capture, which
// draws its layouts too, makes it from the start.
TEST(FrameStatsTest, AHeadlessRunMakesTheGraphicsDeviceOnlyWhenItPaints) {
    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    struct Case {
        const char* name;
        const char* options;
        const char* deviceLine;
    };
    const Case cases[] = {
        {"nothing painted", "", "graphics device: none made"},
        {"frames 3 and 6 captured", "--capture=shots --capture_every=3", "graphics device: made by frame 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string command = "cd '" + folder.Path() + "' && XDG_DATA_HOME='" + folder.Path() +
                                    "/data' FALLBLOCK_HEADLESS=1 FALLBLOCK_HEADLESS_FRAMES=7 FALLBLOCK_FRAME_STATS=1"
                                    " ASAN_OPTIONS=detect_leaks=0 '" APP_PROGRAM_PATH "' " +
                                    c.options + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string err = folder.Read("err.txt");
        const size_t line = err.find("graphics device: ");
        ASSERT_NE(line, std::string::npos) << err;
        EXPECT_EQ(err.substr(line, err.find('\n', line) - line), c.deviceLine);
    }
    EXPECT_NE(folder.Read("out.txt").find("capture: 2 pictures written"), std::string::npos) << folder.Read("out.txt");
}

}  // namespace
