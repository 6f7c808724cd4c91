// --capture draws a headless run's frames through the GL path and writes every Nth one as a
// PNG named by its frame, with the render view's size; the match goes on as without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/device/picture_check.h"
#include "tests/src/app/program_child.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::ProgramClock;

TEST(FrameCaptureTest, EveryNthFrameOfAHeadlessRunIsWrittenAsAPicture) {
    const test_support::TempDirectory folder{"fallblock-capture-"};
    app_test::ProgramChild program;
    ASSERT_TRUE(program.Start(APP_PROGRAM_PATH, {"--capture=shots/run", "--capture_every=50"}, folder.Path(),
                              {"XDG_DATA_HOME=" + folder / "data", "FALLBLOCK_HEADLESS=1",
                               "FALLBLOCK_HEADLESS_FRAMES=120", app_test::NoLeakCheckSetting()},
                              true));
    ASSERT_EQ(program.WaitForExit(ProgramClock::now() + std::chrono::seconds(180)), 0) << program.Output();
    EXPECT_NE(program.Output().find("capture: 2 pictures written"), std::string::npos) << program.Output();
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "shots/run")) {
        written.push_back(entry.path().filename().string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"frame_000050.png", "frame_000100.png"})) << "nothing half written";
    for (const char* name : {"shots/run/frame_000050.png", "shots/run/frame_000100.png"}) {
        SCOPED_TRACE(name);
        picture_test::Image picture;
        ASSERT_TRUE(picture_test::ReadPng(folder / name, &picture));
        EXPECT_EQ(picture.width, 1280u);
        EXPECT_EQ(picture.height, 720u);
        // Nothing draws over the screen colour yet: white, opaque.
        EXPECT_EQ(picture.texels.at(0), 255);
        EXPECT_EQ(picture.texels.at(3), 255);
    }
}

}  // namespace
