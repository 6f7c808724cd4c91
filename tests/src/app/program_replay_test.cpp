// A replay a headless run saved plays back headless through --replay to the same result and
// score; a file that holds no replay ends the run with a message and exit status 1. A headless
// run records the same game whether its end is stepped ahead or a task frame per program frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "src/app/replay_store_file.h"
#include "src/game/match/replay/replay_body.h"
#include "tests/src/app/program_child.h"
#include "tests/src/app/save_file_check.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::ProgramClock;

constexpr auto kReplayRunDeadline = std::chrono::seconds(180);

struct ReplayRun {
    int exit = -1;
    std::string output;
};

ReplayRun RunHeadless(const test_support::TempDirectory& folder, const std::vector<std::string>& args) {
    app_test::ProgramChild program;
    ReplayRun run;
    if (!program.Start(APP_PROGRAM_PATH, args, folder.Path(),
                       {"XDG_DATA_HOME=" + folder / "data", "FALLBLOCK_HEADLESS=1", "FALLBLOCK_HEADLESS_FRAMES=0",
                        app_test::NoLeakCheckSetting()},
                       true)) {
        return run;
    }
    run.exit = program.WaitForExit(ProgramClock::now() + kReplayRunDeadline);
    run.output = program.Output();
    return run;
}

// The line that starts with `prefix`, whole; empty when there is none.
std::string LineOf(const std::string& output, const std::string& prefix) {
    const size_t start = output.rfind("\n" + prefix);
    if (start == std::string::npos) return {};
    const size_t end = output.find('\n', start + 1);
    return output.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

TEST(ProgramReplayTest, ASavedReplayPlaysBackToTheSameResult) {
    const test_support::TempDirectory folder{"fallblock-replay-"};
    // A short match: the strong computer wins within a minute of game time.
    const ReplayRun played = RunHeadless(folder, {"--levels=9,0", "--seed=3"});
    ASSERT_EQ(played.exit, 0) << played.output;
    const std::string savedPrefix = "replay saved in slot ";
    const std::string saved = LineOf(played.output, savedPrefix);
    ASSERT_FALSE(saved.empty()) << played.output;
    const std::string slot = saved.substr(savedPrefix.size(), saved.find(" of ") - savedPrefix.size());

    // The program's runs keep their replays in the save file of the save folder. The viewer
    // names the seats as the replay holds them, whatever its own command line asks for.
    const std::string store = "data/" + app_test::SaveFileBelowDataHome();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--replay=" + store}, {"--replay=" + store, "--replay_slot=" + slot},
          {"--replay=" + store, "--players=four-block,blob", "--levels=3,2"}}) {
        SCOPED_TRACE(args.back());
        const ReplayRun viewed = RunHeadless(folder, args);
        ASSERT_EQ(viewed.exit, 0) << viewed.output;
        EXPECT_NE(viewed.output.find("match: the replay in slot " + slot + " of " + store), std::string::npos)
            << viewed.output;
        const std::string result = LineOf(played.output, "result: ");
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(LineOf(viewed.output, "result: "), result);
        EXPECT_EQ(LineOf(viewed.output, "final score "), LineOf(played.output, "final score "));
        EXPECT_EQ(viewed.output.find("replay saved"), std::string::npos) << "a viewed replay is not stored again";
    }
}

// The game a run recorded, from the slot its "replay saved" line names: the image's body (its
// header carries the clock's stamp of the run).
std::vector<uint8_t> RecordedBody(const test_support::TempDirectory& folder, const ReplayRun& run) {
    const std::string savedPrefix = "replay saved in slot ";
    const std::string saved = LineOf(run.output, savedPrefix);
    if (saved.empty()) return {};
    const auto slot = static_cast<uint32_t>(std::stoul(saved.substr(savedPrefix.size())));
    std::vector<uint8_t> image;
    std::string error;
    if (!app::LoadReplayFromStore((folder / ("data/" + app_test::SaveFileBelowDataHome())).c_str(), slot, &image, &error)) return {};
    const size_t body = offsetof(Gumo::Replay::Image, body);
    return image.size() > body ? std::vector<uint8_t>(image.begin() + body, image.end()) : std::vector<uint8_t>{};
}

// A working folder whose image is the build's: the match's voices are heard.
bool ReachTheImage(const test_support::TempDirectory& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder / "image/x64", error);
    if (!error) std::filesystem::create_directory_symlink(APP_IMAGE_DIR, folder / "image/x64/raw", error);
    return !error;
}

// Nobody watches a plain headless run, and it steps the waits after play many task frames to a
// program frame; a capture steps one a frame. The voices and result windows those waits include
// take program frames either way, so both runs play and record the same frames.
TEST(ProgramReplayTest, AHeadlessRunRecordsTheSameGameAsOneSteppedFrameByFrame) {
    const test_support::TempDirectory ahead{"fallblock-replay-"};
    const test_support::TempDirectory byFrame{"fallblock-replay-"};
    ASSERT_TRUE(ReachTheImage(ahead));
    ASSERT_TRUE(ReachTheImage(byFrame));
    const std::vector<std::string> match = {"--levels=9,0", "--seed=3"};
    std::vector<std::string> captured = match;
    captured.insert(captured.end(), {"--capture=shots", "--capture_every=3600"});
    const ReplayRun played = RunHeadless(ahead, match);
    const ReplayRun playedByFrame = RunHeadless(byFrame, captured);
    ASSERT_EQ(played.exit, 0) << played.output;
    ASSERT_EQ(playedByFrame.exit, 0) << playedByFrame.output;
    for (const char* prefix : {"match: ", "result: ", "final score "}) {
        EXPECT_EQ(LineOf(played.output, prefix), LineOf(playedByFrame.output, prefix)) << prefix;
    }
    // Each run's store is in its own save folder: the slots are the same.
    const auto savedSlot = [](const ReplayRun& run) {
        const std::string line = LineOf(run.output, "replay saved in slot ");
        return line.substr(0, line.find(" of "));
    };
    EXPECT_FALSE(savedSlot(played).empty()) << played.output;
    EXPECT_EQ(savedSlot(played), savedSlot(playedByFrame));
    const std::vector<uint8_t> body = RecordedBody(ahead, played);
    ASSERT_FALSE(body.empty()) << played.output;
    EXPECT_TRUE(body == RecordedBody(byFrame, playedByFrame)) << "the recorded games differ";
}

TEST(ProgramReplayTest, AFileWithoutAReplayEndsTheRunWithAMessage) {
    const test_support::TempDirectory folder{"fallblock-replay-"};
    const ReplayRun run = RunHeadless(folder, {"--replay=missing.bin", "--replay_slot=3"});
    EXPECT_EQ(run.exit, 1) << run.output;
    EXPECT_NE(run.output.find("replay: missing.bin holds no replay store"), std::string::npos) << run.output;
}

}  // namespace
