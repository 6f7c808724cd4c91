// A replay a headless run saved plays back headless through --replay to the same result and
// score; a file that holds no replay ends the run with a message and exit status 1.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/src/app/program_child.h"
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

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--replay=data.bin"}, {"--replay=data.bin", "--replay_slot=" + slot}}) {
        SCOPED_TRACE(args.back());
        const ReplayRun viewed = RunHeadless(folder, args);
        ASSERT_EQ(viewed.exit, 0) << viewed.output;
        EXPECT_NE(viewed.output.find("match: the replay in slot " + slot + " of data.bin"), std::string::npos)
            << viewed.output;
        const std::string result = LineOf(played.output, "result: ");
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(LineOf(viewed.output, "result: "), result);
        EXPECT_EQ(LineOf(viewed.output, "final score "), LineOf(played.output, "final score "));
        EXPECT_EQ(viewed.output.find("replay saved"), std::string::npos) << "a viewed replay is not stored again";
    }
}

TEST(ProgramReplayTest, AFileWithoutAReplayEndsTheRunWithAMessage) {
    const test_support::TempDirectory folder{"fallblock-replay-"};
    const ReplayRun run = RunHeadless(folder, {"--replay=missing.bin", "--replay_slot=3"});
    EXPECT_EQ(run.exit, 1) << run.output;
    EXPECT_NE(run.output.find("replay: missing.bin holds no replay store"), std::string::npos) << run.output;
}

}  // namespace
