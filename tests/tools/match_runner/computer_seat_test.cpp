#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/match_runner/match_runner_options.h"
#include "tools/match_runner/match_session.h"

namespace MatchRunner {
namespace {

TEST(ComputerSeatTest, TheOptionSeatsABrainOfALevelAndRefusesWhatItCannotSeat) {
    RunnerOptions options;
    std::string error;
    ASSERT_TRUE(ParseOptions({"--players=blob,four-block", "--computer=1:7"}, &options, &error)) << error;
    EXPECT_EQ(options.match.seats[0].computerLevel, -1);
    EXPECT_EQ(options.match.seats[1].computerLevel, 7);
    const std::vector<std::string> bad[] = {
        {"--computer=1:10"}, {"--computer=4:1"}, {"--computer=1"}, {"--computer=x:1"},
        {"--players=blob,blob", "--computer=2:3"}, {"--computer=0:3", "--script=0:file.txt"},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(ParseOptions(args, &options, &error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

TEST(ComputerSeatTest, AComputerSeatPlaysTheSameMatchFromTheSameSeed) {
    MatchConfig config;
    config.gameKind = 11;
    config.seed = 5;
    config.maxFrames = 2400;
    config.seats.resize(2);
    config.seats[0].computerLevel = 9;
    config.seats[1].computerLevel = 3;
    MatchResult first;
    MatchResult second;
    std::vector<uint8_t> firstImage;
    std::vector<uint8_t> secondImage;
    std::string error;
    ASSERT_TRUE(RunRecorded(config, &first, &firstImage, &error)) << error;
    ASSERT_TRUE(RunRecorded(config, &second, &secondImage, &error)) << error;
    EXPECT_TRUE(first.SameOutcome(second));
    EXPECT_EQ(firstImage, secondImage);
    EXPECT_GT(first.seats[0].score, 0u);  // the brain played
    // Played back, the recorded bytes give the same match; the brains only watch.
    PlaybackConfig playback;
    playback.maxFrames = config.maxFrames;
    MatchResult replayed;
    ASSERT_TRUE(RunPlayback(firstImage, playback, &replayed, &error)) << error;
    EXPECT_TRUE(replayed.SameOutcome(first)) << FormatResult(replayed) << FormatResult(first);
}

}  // namespace
}  // namespace MatchRunner
