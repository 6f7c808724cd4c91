#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/game/match/replay/replay_image_check.h"
#include "tools/match_runner/match_runner_options.h"
#include "tools/match_runner/match_session.h"

namespace MatchRunner {
namespace {

Gumo::Input::OperationScript Script(const char* text) {
    Gumo::Input::OperationScript script;
    std::string error;
    EXPECT_TRUE(Gumo::Input::ParseOperationScript(text, &script, &error)) << error;
    return script;
}

// Short matches: pieces dropped as fast as the rules allow end a game within seconds.
MatchConfig Config(int32_t kind, std::vector<bool> klotan, uint32_t seed) {
    MatchConfig config;
    config.gameKind = kind;
    config.seed = seed;
    config.maxFrames = 6000;
    for (size_t i = 0; i < klotan.size(); ++i) {
        SeatConfig seat;
        seat.klotan = klotan[i];
        // Seat 0 moves and turns while it drops; the others only drop or idle.
        seat.script = Script(i == 0 ? "stream\n0x01*3 0x20 0x0C*40 0x02*2 0x10 0x0C*40\n0x08*4000"
                                    : (i == 1 ? "stream\n0x04*4000" : "stream\n0*100 0x08*4000"));
        config.seats.push_back(seat);
    }
    return config;
}

struct Recorded {
    MatchResult result;
    std::vector<uint8_t> image;
};

Recorded RecordMatch(const MatchConfig& config) {
    Recorded out;
    std::string error;
    EXPECT_TRUE(RunRecorded(config, &out.result, &out.image, &error)) << error;
    EXPECT_EQ(out.image.size(), sizeof(Gumo::Replay::Image));
    return out;
}

MatchResult Play(const std::vector<uint8_t>& image, PlaybackConfig config = {}) {
    MatchResult result;
    std::string error;
    EXPECT_TRUE(RunPlayback(image, config, &result, &error)) << error;
    return result;
}

struct MatchCase {
    const char* name;
    int32_t kind;
    std::vector<bool> klotan;
};

class WholeMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WholeMatchTest, SameSeedAndBytesGiveTheSameReplayAndPlaybackTheSameResult) {
    const MatchCase& c = GetParam();
    const Recorded first = RecordMatch(Config(c.kind, c.klotan, 7));
    const Recorded second = RecordMatch(Config(c.kind, c.klotan, 7));
    ASSERT_TRUE(first.result.finished) << FormatResult(first.result);
    EXPECT_EQ(first.image, second.image);
    EXPECT_TRUE(first.result.SameOutcome(second.result));
    EXPECT_TRUE(Gumo::Replay::CheckImage(first.image).IsValid());

    const MatchResult normal = Play(first.image);
    EXPECT_TRUE(normal.SameOutcome(first.result)) << FormatResult(normal) << FormatResult(first.result);
    PlaybackConfig fastest;
    fastest.speedIndex = 9;
    const MatchResult fast = Play(first.image, fastest);
    EXPECT_TRUE(fast.SameOutcome(first.result)) << FormatResult(fast) << FormatResult(first.result);
    // A viewer at the middle of the game seeks back to a quarter of it: the game is played
    // again from its start and ends as recorded.
    PlaybackConfig seek;
    seek.seekAtFrame = first.result.endFrame / 2;
    seek.seekTarget = first.result.endFrame / 4 + 1;
    const MatchResult sought = Play(first.image, seek);
    EXPECT_TRUE(sought.SameOutcome(first.result)) << FormatResult(sought) << FormatResult(first.result);
    EXPECT_GT(sought.ticks, first.result.ticks);
}

INSTANTIATE_TEST_SUITE_P(Matches, WholeMatchTest,
                         ::testing::Values(MatchCase{"TwoBlob", 11, {false, false}},
                                           MatchCase{"BlobVersusFourBlock", 1, {false, true}},
                                           MatchCase{"FourPlayers", 1, {false, true, false, true}}),
                         [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST(WholeMatchSeedTest, ADifferentSeedDealsADifferentPieceSequence) {
    const Recorded a = RecordMatch(Config(11, {false, false}, 7));
    const Recorded b = RecordMatch(Config(11, {false, false}, 8));
    EXPECT_NE(a.result.pieceDigest, b.result.pieceDigest);
    const auto* recordA = Gumo::Replay::GetGameRecord(*reinterpret_cast<const Gumo::Replay::Image*>(a.image.data()), 0);
    const auto* recordB = Gumo::Replay::GetGameRecord(*reinterpret_cast<const Gumo::Replay::Image*>(b.image.data()), 0);
    ASSERT_NE(recordA, nullptr);
    ASSERT_NE(recordB, nullptr);
    EXPECT_NE(recordA->seed.Get(), recordB->seed.Get());
}

TEST(WholeMatchReplayTest, IdleSeatStreamAndHeaderOfARecordedMatch) {
    MatchConfig config = Config(11, {false, false}, 3);
    config.seats[1].script = Script("stream\n0*300");
    config.seats[0].script = Script("stream\n0x08*4000");
    config.maxFrames = 300;  // the idle seat's first 300 frames, then the game is stopped
    const Recorded match = RecordMatch(config);
    const auto& image = *reinterpret_cast<const Gumo::Replay::Image*>(match.image.data());
    EXPECT_EQ(std::memcmp(image.header.magic, "QREP", 4), 0);
    EXPECT_EQ(image.header.version, 19);
    EXPECT_EQ(image.header.playerCount, 2);
    EXPECT_EQ(image.header.gameCount.Get(), 1);
    const std::span<const uint8_t> idle = Gumo::Replay::GetStream(image, 0, 1);
    ASSERT_GE(idle.size(), 2u);
    // Runs of up to 256 frames of operation 0: 0x80 255 per full run.
    EXPECT_EQ(idle[0], 0x80);
    EXPECT_EQ(idle[1], 255);
}

TEST(WholeMatchReplayTest, PlaybackRefusesDamagedReplaysWithAReason) {
    const Recorded match = RecordMatch(Config(11, {false, false}, 5));
    std::vector<uint8_t> damaged = match.image;
    damaged[7] = 0;  // no players
    MatchResult result;
    std::string error;
    EXPECT_FALSE(RunPlayback(damaged, {}, &result, &error));
    EXPECT_NE(error.find("players"), std::string::npos) << error;
    damaged = match.image;
    damaged.resize(1000);
    EXPECT_FALSE(RunPlayback(damaged, {}, &result, &error));
    EXPECT_NE(error.find("1000 bytes"), std::string::npos) << error;
}

struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    int code;
    const char* message;
};

class RunnerCommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RunnerCommandLineTest, BadCommandLinesGiveAClearError) {
    const CommandCase& c = GetParam();
    std::string out, err;
    EXPECT_EQ(RunTool(c.args, &out, &err), c.code);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunnerCommandLineTest,
    ::testing::Values(CommandCase{"UnknownOption", {"--colour=red"}, 2, "unknown option --colour"},
                      CommandCase{"BadMode", {"--mode=chess"}, 2, "unknown mode"},
                      CommandCase{"OnePlayer", {"--players=blob"}, 2, "2 to 4"},
                      CommandCase{"BadKind", {"--players=blob,tank"}, 2, "unknown player kind"},
                      CommandCase{"SeedNotANumber", {"--seed=12x"}, 2, "--seed needs"},
                      CommandCase{"ScriptSeatMissing", {"--script=foo"}, 2, "SEAT:FILE"},
                      CommandCase{"ScriptSeatTooHigh", {"--script=3:x.txt"}, 2, "seat the match"},
                      CommandCase{"ReplayWithMode", {"--replay=a.rep", "--mode=normal"}, 2, "takes no"},
                      CommandCase{"SeekHalf", {"--replay=a.rep", "--seek-at=5"}, 2, "go together"},
                      CommandCase{"SpeedRange", {"--speed=10"}, 2, "1 to 9"},
                      CommandCase{"MissingScript", {"--script=0:/nonexistent/script.txt"}, 1, "cannot read script"},
                      CommandCase{"MissingReplay", {"--replay=/nonexistent/a.rep"}, 1, "cannot read replay"},
                      CommandCase{"BareWord", {"normal"}, 2, "unexpected argument"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(RunnerCommandLineTest, BadScriptNamesItsLine) {
    const std::string path = ::testing::TempDir() + "m5_bad_script.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("frames\n10 5\n20 300\n", file);
    std::fclose(file);
    std::string out, err;
    EXPECT_EQ(RunTool({"--script=0:" + path}, &out, &err), 1);
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find("3"), std::string::npos) << err;
    std::remove(path.c_str());
}

TEST(RunnerCommandLineTest, WritesAReplayThatPlaysBackToTheSamePrintedResult) {
    const std::string script = ::testing::TempDir() + "m5_drop.txt";
    const std::string replay = ::testing::TempDir() + "m5_match.rep";
    FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("stream\n0x04*2000\n", file);
    std::fclose(file);
    std::string recorded, err;
    ASSERT_EQ(RunTool({"--mode=versus", "--players=blob,four-block", "--seed=3", "--script=1:" + script,
                       "--write-replay=" + replay},
                      &recorded, &err),
              0)
        << err;
    EXPECT_NE(recorded.find("winner"), std::string::npos);
    std::string played;
    ASSERT_EQ(RunTool({"--replay=" + replay, "--speed=9"}, &played, &err), 0) << err;
    EXPECT_EQ(played, recorded);
    std::remove(script.c_str());
    std::remove(replay.c_str());
}

}  // namespace
}  // namespace MatchRunner
