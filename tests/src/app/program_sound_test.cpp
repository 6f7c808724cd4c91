// The program plays its sounds from the cue sheets the build makes in the image folder, as it
// would beside its shipped image: the music, effects and voices of a whole match are all
// found, from the first frame to the last, and no sound error is said on standard error.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/src/app/program_child.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::ProgramClock;

constexpr auto kSoundRunDeadline = std::chrono::seconds(240);

TEST(ProgramSound, EveryCueOfAMatchIsFoundInTheGeneratedSheets) {
    const test_support::TempDirectory folder{"fallblock-sound-"};
    std::error_code error;
    std::filesystem::create_directories(folder / "image/x64", error);
    ASSERT_FALSE(error) << error.message();
    std::filesystem::create_directory_symlink(APP_IMAGE_DIR, folder / "image/x64/raw", error);
    ASSERT_FALSE(error) << error.message();

    app_test::ProgramChild program;
    // The dummy driver opens a device that plays to nowhere, so the whole sound path runs.
    ASSERT_TRUE(program.Start(APP_PROGRAM_PATH, {"--seed=1"}, folder.Path(),
                              {"XDG_DATA_HOME=" + folder / "data", "FALLBLOCK_HEADLESS=1",
                               "FALLBLOCK_HEADLESS_FRAMES=0", "SDL_AUDIODRIVER=dummy", app_test::NoLeakCheckSetting()},
                              true));
    ASSERT_EQ(program.WaitForExit(ProgramClock::now() + kSoundRunDeadline), 0) << program.Output();
    const std::string& output = program.Output();
    ASSERT_NE(output.find("match: "), std::string::npos) << output;
    EXPECT_EQ(output.find("sound: "), std::string::npos) << output;
}

}  // namespace
