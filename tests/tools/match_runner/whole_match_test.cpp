#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "src/game/match/replay/replay_image_check.h"
#include "tools/match_runner/match_runner_options.h"
#include "tools/match_runner/match_session.h"

namespace MatchRunner {
namespace {

// A folder of its own below the temporary folder, removed with everything in it: two runs
// of the tests at once never see each other's files.
class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = ::testing::TempDir() + "match_runner_test_XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
    }
    ~PrivateFolder() {
        std::error_code code;
        if (!path_.empty()) std::filesystem::remove_all(path_, code);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    [[nodiscard]] bool IsMade() const { return !path_.empty(); }
    [[nodiscard]] std::string Path(const char* name) const { return path_ + name; }
    // Writes a text file into the folder and answers its path.
    std::string Write(const char* name, const std::string& text) const {
        const std::string path = Path(name);
        FILE* file = std::fopen(path.c_str(), "w");
        if (file != nullptr) {
            std::fputs(text.c_str(), file);
            std::fclose(file);
        }
        return path;
    }

private:
    std::string path_;
};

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
    // Faster and slower than real time: the same game, the same end frame.
    for (const uint8_t speed : {uint8_t{1}, uint8_t{2}, uint8_t{9}}) {
        PlaybackConfig other;
        other.speedIndex = speed;
        const MatchResult played = Play(first.image, other);
        EXPECT_TRUE(played.SameOutcome(first.result))
            << "speed " << int{speed} << "\n" << FormatResult(played) << FormatResult(first.result);
    }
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
                                           MatchCase{"FourPlayers", 1, {false, true, false, true}},
                                           MatchCase{"SkillDuel", 5, {false, false}}),
                         [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// The attacking seat moves, turns and drops in a fixed cycle that chains now and then; the
// other seat drops every piece straight down and soon tops out.
std::string AttackerScript() {
    std::string text = "stream\n";
    for (int i = 0; i < 120; ++i) {
        text += "0x01*3 0x20 0x0C*40 0x02*2 0x10 0x0C*40 0x08*40 0x02*3 0x0C*40 0x01 0x0C*40\n";
    }
    return text;
}

struct AttackCase {
    const char* name;
    bool klotanDefender;
    uint32_t seed;
    bool garbageSent;  // the attacker's chains are counted as garbage sent
};

class AttackingMatchTest : public ::testing::TestWithParam<AttackCase> {};

// A seat that tops out while the other's attacking chain still runs waits for that chain;
// the other seat then wins and stops. The match must still end, with the seat that did not
// top out as the winner.
TEST_P(AttackingMatchTest, EndsWithTheSeatThatDidNotTopOutAsWinner) {
    const AttackCase& c = GetParam();
    MatchConfig config;
    config.gameKind = 1;
    config.seed = c.seed;
    config.maxFrames = 20000;
    config.seats.resize(2);
    config.seats[0].script = Script(AttackerScript().c_str());
    config.seats[1].klotan = c.klotanDefender;
    config.seats[1].script = Script("stream\n0x08*5000");
    MatchResult result;
    std::string error;
    ASSERT_TRUE(RunRecorded(config, &result, nullptr, &error)) << error;
    EXPECT_TRUE(result.finished) << FormatResult(result);
    ASSERT_NE(result.seats[0].fieldOver, result.seats[1].fieldOver) << FormatResult(result);
    EXPECT_EQ(result.winner, result.seats[0].fieldOver ? 1 : 0) << FormatResult(result);
    if (c.garbageSent) {
        EXPECT_GT(result.seats[0].garbageSent, 0u) << FormatResult(result);
    }
}

INSTANTIATE_TEST_SUITE_P(Versus, AttackingMatchTest,
                         ::testing::Values(AttackCase{"TwoBlobSeed1", false, 1, false},
                                           AttackCase{"TwoBlobSeed2", false, 2, false},
                                           AttackCase{"TwoBlobSeed3", false, 3, true},
                                           AttackCase{"BlobVersusFourBlockSeed2", true, 2, false},
                                           AttackCase{"BlobVersusFourBlockSeed3", true, 3, false}),
                         [](const ::testing::TestParamInfo<AttackCase>& info) { return std::string(info.param.name); });

struct TimeLimitCase {
    const char* name;
    int32_t kind;
};

class TimeLimitMatchTest : public ::testing::TestWithParam<TimeLimitCase> {};

// Two computer seats that outlast the mode's two-minute limit: both fields stop there, and the
// game is decided by the ranking (the higher score wins), not by the runner's frame limit.
TEST_P(TimeLimitMatchTest, TheTimeLimitEndsTheGameWithTheHigherScoreAsWinner) {
    constexpr uint32_t kTimeLimitFrames = 120 * 60;
    MatchConfig config;
    config.gameKind = GetParam().kind;
    config.seed = 7;
    config.maxFrames = 3 * kTimeLimitFrames;
    config.seats.resize(2);
    config.seats[0].computerLevel = 9;
    config.seats[1].computerLevel = 5;
    MatchResult result;
    std::string error;
    ASSERT_TRUE(RunRecorded(config, &result, nullptr, &error)) << error;
    ASSERT_TRUE(result.finished) << FormatResult(result);
    ASSERT_FALSE(result.seats[0].fieldOver && result.seats[1].fieldOver) << FormatResult(result);
    // Both seats played to the limit: neither topped out on its own before it.
    EXPECT_GE(result.seats[0].frames, kTimeLimitFrames) << FormatResult(result);
    EXPECT_LT(result.endFrame, 2 * kTimeLimitFrames) << FormatResult(result);
    ASSERT_NE(result.seats[0].score, result.seats[1].score);
    EXPECT_EQ(result.winner, result.seats[0].score > result.seats[1].score ? 0 : 1) << FormatResult(result);
}

INSTANTIATE_TEST_SUITE_P(Endless, TimeLimitMatchTest,
                         ::testing::Values(TimeLimitCase{"Normal", 11}, TimeLimitCase{"SmallField", 10}),
                         [](const ::testing::TestParamInfo<TimeLimitCase>& info) { return std::string(info.param.name); });

// A party game, items and knock-outs included, runs its whole time and plays back to the same
// result.
// A long game played back slower than real time takes more frames than it has ticks: the
// playback still runs to the recorded end at every slow speed.
TEST(WholeMatchSlowPlaybackTest, AGameLongerThanItsFrameAllowancePlaysBackToItsEndBelowRealTime) {
    MatchConfig config;
    config.gameKind = 11;
    config.seed = 7;
    // Two computers outlast this: the game is stopped at the limit, 6000 ticks in.
    config.maxFrames = 6000;
    config.seats.resize(2);
    config.seats[0].computerLevel = 9;
    config.seats[1].computerLevel = 5;
    const Recorded recorded = RecordMatch(config);
    ASSERT_FALSE(recorded.result.finished) << FormatResult(recorded.result);
    for (const uint8_t speed : {uint8_t{1}, uint8_t{2}}) {
        PlaybackConfig slow;
        slow.speedIndex = speed;
        slow.maxFrames = config.maxFrames;
        const MatchResult played = Play(recorded.image, slow);
        EXPECT_TRUE(played.SameOutcome(recorded.result))
            << "speed " << int{speed} << "\n" << FormatResult(played) << FormatResult(recorded.result);
    }
}

TEST(WholeMatchPartyTest, APartyGameRunsItsTimeAndPlaysBackTheSame) {
    constexpr uint32_t kPartyThreeMinutes = 10800;
    MatchConfig config = Config(4, {false, true}, 3);
    config.maxFrames = kPartyThreeMinutes + 3000;
    const Recorded first = RecordMatch(config);
    ASSERT_TRUE(first.result.finished) << FormatResult(first.result);
    EXPECT_GE(first.result.endFrame, kPartyThreeMinutes);
    const MatchResult played = Play(first.image);
    EXPECT_TRUE(played.SameOutcome(first.result)) << FormatResult(played) << FormatResult(first.result);
}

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

// The printed rule set is the one the mode made the seat play, not the one asked for: the
// marathon kinds make every seat a four-block seat.
TEST(WholeMatchReplayTest, SeatsShowTheRuleSetTheModeGaveThem) {
    MatchConfig config = Config(12, {false, false}, 3);
    config.maxFrames = 300;
    MatchResult result;
    std::string error;
    ASSERT_TRUE(RunRecorded(config, &result, nullptr, &error)) << error;
    EXPECT_TRUE(result.seats[0].klotan);
    EXPECT_TRUE(result.seats[1].klotan);
    EXPECT_NE(FormatResult(result).find("player 0 (four-block)"), std::string::npos) << FormatResult(result);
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
                      CommandCase{"ReplayWithGames", {"--replay=a.rep", "--games=2"}, 2, "takes no"},
                      CommandCase{"ReplayWithWriteReplay", {"--replay=a.rep", "--write-replay=b.rep"}, 2,
                                  "takes no --write-replay"},
                      CommandCase{"SeekHalf", {"--replay=a.rep", "--seek-at=5"}, 2, "go together"},
                      CommandCase{"SpeedRange", {"--speed=10"}, 2, "1 to 9"},
                      CommandCase{"SpeedWithoutReplay", {"--mode=versus", "--speed=9"}, 2, "they need --replay"},
                      CommandCase{"SeekWithoutReplay", {"--seek-at=5", "--seek-to=2"}, 2, "they need --replay"},
                      CommandCase{"HelpWithAValue", {"--help=yes"}, 2, "--help takes no value"},
                      CommandCase{"MissingScript", {"--script=0:/nonexistent/script.txt"}, 1, "cannot read script"},
                      CommandCase{"MissingReplay", {"--replay=/nonexistent/a.rep"}, 1, "cannot read replay"},
                      CommandCase{"BareWord", {"normal"}, 2, "unexpected argument"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(RunnerCommandLineTest, ABossBattlePlaysToAWinnerTheSameWayTwiceAndKeepsNoReplay) {
    const std::vector<std::string> args = {"--mode=boss", "--computer=0:8", "--seed=3"};
    std::string out, err;
    ASSERT_EQ(RunTool(args, &out, &err), 0) << err;
    EXPECT_NE(out.find("finished yes"), std::string::npos) << out;
    EXPECT_EQ(out.find("winner -1"), std::string::npos) << out;
    std::string again, againErr;
    ASSERT_EQ(RunTool(args, &again, &againErr), 0) << againErr;
    EXPECT_EQ(again, out);

    const std::string path = ::testing::TempDir() + "boss_battle.rep";
    std::vector<std::string> writing = args;
    writing.push_back("--write-replay=" + path);
    EXPECT_EQ(RunTool(writing, &out, &err), 1);
    EXPECT_NE(err.find("no game was recorded"), std::string::npos) << err;
}

TEST(RunnerCommandLineTest, BadScriptNamesItsFileAndLine) {
    PrivateFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string path = folder.Write("bad_script.txt", "frames\n10 5\n\n20 300\n");
    std::string out, err;
    EXPECT_EQ(RunTool({"--script=0:" + path}, &out, &err), 1);
    EXPECT_NE(err.find(path + ": line 4: \"300\" is not a byte"), std::string::npos) << err;
}

// What the tool reads must be a file of a size it can hold: a folder, a device that never
// ends and an empty replay are refused with the reason, never read forever or crashed on; a
// replay it cannot write is reported and leaves nothing behind.
TEST(RunnerCommandLineTest, InputThatIsNoFileOfItsKindIsRefusedWithTheReason) {
    PrivateFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string empty = folder.Write("empty.rep", "");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--replay=" + folder.Path("")}, "it is a folder, not a file"},
        {{"--script=0:" + folder.Path("")}, "it is a folder, not a file"},
        {{"--replay=/dev/zero"}, "it is larger than 144948 bytes"},
        {{"--script=1:/dev/zero"}, "it is larger than"},
        {{"--replay=" + empty}, "the replay is empty"},
        {{"--write-replay=" + folder.Path("missing/match.rep")}, "cannot write replay"},
    };
    for (const auto& c : cases) {
        std::string out, err;
        EXPECT_EQ(RunTool(c.args, &out, &err), 1) << c.args[0];
        EXPECT_NE(err.find(c.message), std::string::npos) << c.args[0] << ": " << err;
        EXPECT_TRUE(out.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));
}

TEST(RunnerCommandLineTest, WritesAReplayThatPlaysBackToTheSamePrintedResult) {
    PrivateFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string script = folder.Write("drop.txt", "stream\n0x04*2000\n");
    const std::string replay = folder.Path("match.rep");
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
}

// The help shows a command that works: its script files are written as it says, the match
// is recorded, and the replay plays back to the same printed result.
TEST(RunnerCommandLineTest, TheExampleOfTheHelpRuns) {
    PrivateFolder folder;
    ASSERT_TRUE(folder.IsMade());
    std::string help, err;
    ASSERT_EQ(RunTool({"--help"}, &help, &err), 0);
    for (const char* shown : {"--max-frames", "presses nothing", "0x08 down", "0x04 up", "stream", "frames"}) {
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    }
    std::vector<std::string> files;
    std::vector<std::vector<std::string>> commands;
    std::string pending;
    size_t at = 0;
    while (at < help.size()) {
        const size_t end = help.find('\n', at);
        std::string line = help.substr(at, end - at);
        at = end == std::string::npos ? help.size() : end + 1;
        if (line.rfind("  printf '", 0) == 0) {
            const size_t close = line.find('\'', 10);
            std::string text = line.substr(10, close - 10);
            for (size_t n = text.find("\\n"); n != std::string::npos; n = text.find("\\n")) text.replace(n, 2, "\n");
            const std::string name = line.substr(line.find("> ") + 2);
            folder.Write(name.c_str(), text);
            files.push_back(name);
        } else if (line.rfind("  match_runner ", 0) == 0 || !pending.empty()) {
            pending += line;
            if (!pending.empty() && pending.back() == '\\') {
                pending.pop_back();
                continue;
            }
            std::vector<std::string> args;
            std::string word;
            for (char ch : pending.substr(pending.find("match_runner") + 12) + " ") {
                if (ch != ' ') {
                    word += ch;
                } else if (!word.empty()) {
                    args.push_back(word);
                    word.clear();
                }
            }
            commands.push_back(args);
            pending.clear();
        }
    }
    // Record, play back, then the computer-versus-computer examples (versus, big bang, party,
    // swap, mixed and the skill duel).
    constexpr size_t kHelpCommands = 8;
    ASSERT_EQ(commands.size(), kHelpCommands) << help;
    files.push_back("match.rep");
    std::string printed[kHelpCommands];
    for (size_t c = 0; c < commands.size(); ++c) {
        for (std::string& arg : commands[c]) {
            for (const std::string& name : files) {
                const size_t where = arg.find(name);
                if (where != std::string::npos && where + name.size() == arg.size()) {
                    arg.replace(where, name.size(), folder.Path(name.c_str()));
                }
            }
        }
        ASSERT_EQ(RunTool(commands[c], &printed[c], &err), 0) << err;
    }
    EXPECT_EQ(printed[0], printed[1]);
    EXPECT_NE(printed[0].find("finished yes"), std::string::npos) << printed[0];
    for (size_t c = 2; c < kHelpCommands; ++c) {
        EXPECT_NE(printed[c].find("finished yes"), std::string::npos) << commands[c][0] << "\n" << printed[c];
    }
}

}  // namespace
}  // namespace MatchRunner
