// The screen tour run as CI runs it: the program walks every stop headless into a temporary
// folder, and each stop's picture and the contact sheet are compared with their golden images
// (tests/src/app/golden/tour). A missing resource or a GL error fails the run. Golden images
// are made on purpose with
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='ScreenTour*'
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "src/app/screen_tour.h"
#include "src/app/tour_stops.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/src/app/program_child.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::ProgramClock;

constexpr auto kTourDeadline = std::chrono::seconds(1500);
constexpr uint32_t kTourWidth = 640;
constexpr uint32_t kTourHeight = 360;

struct TourRun {
    int exit = -1;
    std::string output;
};

// The program in a folder of its own that reads the built game image, as it would beside
// its shipped image folder.
TourRun RunTour(const test_support::TempDirectory& folder, const std::vector<std::string>& args) {
    std::error_code error;
    std::filesystem::create_directories(folder / "image/x64", error);
    // A second run in the folder finds the link the first one made.
    if (!error && !std::filesystem::is_symlink(folder / "image/x64/raw", error)) {
        std::filesystem::create_directory_symlink(APP_IMAGE_DIR, folder / "image/x64/raw", error);
    }
    TourRun run;
    if (error) {
        run.output = "the image folder could not be linked: " + error.message();
        return run;
    }
    app_test::ProgramChild program;
    if (!program.Start(APP_PROGRAM_PATH, args, folder.Path(),
                       {"XDG_DATA_HOME=" + folder / "data", "FALLBLOCK_HEADLESS=1", "FALLBLOCK_HEADLESS_FRAMES=0",
                        "SDL_AUDIODRIVER=dummy", app_test::NoLeakCheckSetting()},
                       true)) {
        return run;
    }
    run.exit = program.WaitForExit(ProgramClock::now() + kTourDeadline);
    run.output = program.Output();
    return run;
}

// The names the program's shut-down report lists, one an indented line after its heading.
std::string CompareWithGolden(const std::string& file, const std::string& name) {
    picture_test::Image actual;
    if (!picture_test::ReadPng(file, &actual)) return "no picture at " + file;
    if (actual.width != kTourWidth || actual.height != kTourHeight) {
        return file + " is " + std::to_string(actual.width) + " x " + std::to_string(actual.height);
    }
    return picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/tour/" + name + ".png", "tour_" + name, actual);
}

// The tour runs twice in one folder, as a person runs it again: the second run walks the same
// screens whatever the first one saved (it turns the menus' automatic replay saving off on its
// way), and neither leaves a save behind in the folder's save home.
TEST(ScreenTour, EveryStopAndTheContactSheetMatchTheirGoldenPicturesRunAfterRun) {
    const test_support::TempDirectory folder{"fallblock-tour-"};
    for (const char* pictures : {"pictures", "pictures_again"}) {
        SCOPED_TRACE(pictures);
        const TourRun run = RunTour(folder, {std::string("--tour=") + pictures});
        ASSERT_EQ(run.exit, 0) << run.output;
        EXPECT_NE(run.output.find(" 0 GL errors"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("0 missing resource names, 0 GL errors"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("resource names were asked for and not found"), std::string::npos) << run.output;
        const std::string picturesFolder = folder / pictures;
        const std::span<const app::TourStop> stops = app::GetTourStops();
        for (uint32_t i = 0; i < stops.size(); ++i) {
            const std::string name = app::ScreenTour::PictureName(i, stops[i].name);
            SCOPED_TRACE(name);
            EXPECT_EQ(CompareWithGolden(picturesFolder + "/" + name + ".png", name), "");
        }
        EXPECT_EQ(CompareWithGolden(picturesFolder + "/tour.png", "tour"), "");
        // Nothing half written is left behind.
        for (const auto& entry : std::filesystem::directory_iterator(picturesFolder)) {
            EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "data/fallblock")) << "the tour saved into the user's saves";
    }
}

TEST(ScreenTour, AFolderThatCannotBeMadeEndsTheRunWithStatusTwo) {
    const test_support::TempDirectory folder{"fallblock-tour-"};
    folder.Write("pictures", "a file where the folder goes");
    const TourRun run = RunTour(folder, {"--tour=pictures/run"});
    EXPECT_EQ(run.exit, 2) << run.output;
    EXPECT_NE(run.output.find("tour: the folder pictures/run cannot be made"), std::string::npos) << run.output;
}

// The sheet has a cell for every stop and a letter for every character of their whole names.
TEST(ScreenTour, EveryStopFitsOnTheContactSheetWithItsName) {
    const std::span<const app::TourStop> stops = app::GetTourStops();
    ASSERT_LE(stops.size(), app::ContactSheet::kMaxEntries);
    for (uint32_t i = 0; i < stops.size(); ++i) {
        const std::string name = app::ScreenTour::PictureName(i, stops[i].name);
        EXPECT_LE(name.size(), app::ContactSheet::kLabelLetters) << name << " would be cut";
        for (char c : name) {
            EXPECT_NE(app::ContactSheet::LabelCell(c), app::ContactSheet::LabelCell(' ')) << "'" << c << "' of " << name;
        }
    }
}

}  // namespace
