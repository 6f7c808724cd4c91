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

// A swap seat is a pair of fields that trade places: the runner reads both sides' gauges and
// says what the seat plays.
TEST(ComputerSeatTest, SwapSeatsReportTheGarbageOfBothSidesAndPlayBackTheSame) {
    MatchConfig config;
    config.gameKind = 2;
    config.seed = 5;
    config.seats.resize(2);
    config.seats[0].computerLevel = 9;
    config.seats[1].computerLevel = 2;
    MatchResult result;
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(RunRecorded(config, &result, &image, &error)) << error;
    const std::string printed = FormatResult(result);
    EXPECT_TRUE(result.finished) << printed;
    for (uint32_t p = 0; p < 2; ++p) EXPECT_TRUE(result.seats[p].bothRuleSets) << p;
    EXPECT_NE(printed.find("player 0 (blob and four-block)"), std::string::npos) << printed;
    EXPECT_GT(result.seats[0].garbageSent + result.seats[1].garbageSent, 0u) << printed;
    EXPECT_EQ(result.seats[0].garbageSent, result.seats[1].garbageReceived) << printed;
    EXPECT_EQ(result.seats[1].garbageSent, result.seats[0].garbageReceived) << printed;
    MatchResult replayed;
    ASSERT_TRUE(RunPlayback(image, PlaybackConfig{}, &replayed, &error)) << error;
    EXPECT_TRUE(replayed.SameOutcome(result)) << FormatResult(replayed) << printed;
}

// A brain sometimes needs more than a frame to decide, and its field waits for the decision:
// played back, a computer seat must be played by the same brain (its operations replaced by
// the recorded ones), or the waits vanish and the match drifts. A scripted seat is always
// decided and must stay scripted. Every case is recorded and played back through the
// runner's own path, at real time and at the fastest speed.
struct BrainReplayCase {
    const char* name;
    int32_t gameKind;
    uint32_t seed;
    int32_t levels[2];  // -1: the seat reads its script
    bool klotan[2];
};

TEST(ComputerSeatTest, AComputerMatchPlaysBackToTheMatchThatWasRecorded) {
    const BrainReplayCase cases[] = {
        {"versus, levels 9 and 3", 1, 7, {9, 3}, {false, false}},
        {"normal, levels 2 and 8", 11, 3, {2, 8}, {false, false}},
        {"versus, blob against four-block", 1, 4, {7, 6}, {false, true}},
        {"normal, brain against script", 11, 6, {9, -1}, {false, false}},
        {"versus, four-block script against brain", 1, 2, {-1, 5}, {true, false}},
    };
    Gumo::Input::OperationScript drops;
    std::string error;
    ASSERT_TRUE(Gumo::Input::ParseOperationScript("stream\n0*20 0x08*4000", &drops, &error)) << error;
    for (const BrainReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        MatchConfig config;
        config.gameKind = c.gameKind;
        config.seed = c.seed;
        config.maxFrames = 5000;
        config.seats.resize(2);
        for (uint32_t p = 0; p < 2; ++p) {
            config.seats[p].computerLevel = c.levels[p];
            config.seats[p].klotan = c.klotan[p];
            if (c.levels[p] < 0) config.seats[p].script = drops;
        }
        MatchResult recorded;
        std::vector<uint8_t> image;
        ASSERT_TRUE(RunRecorded(config, &recorded, &image, &error)) << error;
        for (const uint8_t speed : {uint8_t{3}, uint8_t{9}}) {
            PlaybackConfig playback;
            playback.speedIndex = speed;
            playback.maxFrames = config.maxFrames;
            MatchResult replayed;
            ASSERT_TRUE(RunPlayback(image, playback, &replayed, &error)) << error;
            EXPECT_EQ(replayed.winner, recorded.winner) << "speed " << int{speed};
            EXPECT_EQ(replayed.endFrame, recorded.endFrame) << "speed " << int{speed};
            EXPECT_EQ(replayed.seats[0].score, recorded.seats[0].score) << "speed " << int{speed};
            EXPECT_EQ(replayed.seats[1].score, recorded.seats[1].score) << "speed " << int{speed};
            EXPECT_TRUE(replayed.SameOutcome(recorded))
                << "speed " << int{speed} << "\n" << FormatResult(replayed) << FormatResult(recorded);
        }
    }
}

}  // namespace
}  // namespace MatchRunner
