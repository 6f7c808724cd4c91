#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/rules/game_kind.h"
#include "tools/match_runner/match_runner_options.h"
#include "tools/match_runner/match_session.h"

// Replays recorded by the match runner and kept in the tree, with the result it printed. Every
// other determinism test records and plays back inside one build, so a change that alters
// every match alike (a table, the generator, the order of float operations, the optimisation
// level) keeps them green; these matches were recorded by an earlier build and must come out
// the same byte for byte. When a change alters them on purpose, regenerate them with
// tools/match_runner/regenerate_golden_replays.sh and say why in the commit.
namespace MatchRunner {
namespace {

const std::filesystem::path kSource = FALLBLOCK_SOURCE_DIR;
const std::filesystem::path kGolden = kSource / "tests/data/golden_replays";

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The chain-seed files as the runner reads them below the source folder, wherever the test
// runs from.
bool ReadShippedChainSeed(const char* name, std::vector<uint8_t>* out) {
    const std::string text = ReadText(kSource / "image/x64/raw" / name);
    out->assign(text.begin(), text.end());
    return !text.empty();
}

struct GoldenMatch {
    std::string name;
    std::vector<std::string> args;  // script paths made absolute
};

std::vector<GoldenMatch> ReadMatches() {
    std::vector<GoldenMatch> matches;
    std::istringstream lines(ReadText(kGolden / "matches.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        GoldenMatch match;
        words >> match.name;
        for (std::string word; words >> word;) {
            const size_t colon = word.find(':');
            if (word.rfind("--script=", 0) == 0 && colon != std::string::npos) {
                word = word.substr(0, colon + 1) + (kSource / word.substr(colon + 1)).string();
            }
            match.args.push_back(word);
        }
        matches.push_back(match);
    }
    return matches;
}

class GoldenReplayTest : public ::testing::Test {
protected:
    void SetUp() override { Gumo::ChainSeed::Manager::SetFileLoader(&ReadShippedChainSeed); }
    void TearDown() override { Gumo::ChainSeed::Manager::SetFileLoader(nullptr); }
};

TEST_F(GoldenReplayTest, EveryKindOfMatchIsKept) {
    const std::vector<GoldenMatch> matches = ReadMatches();
    std::string all;
    for (const GoldenMatch& match : matches) {
        for (const std::string& arg : match.args) all += arg + " ";
    }
    for (const char* wanted :
         {"--mode=normal", "--mode=small", "--mode=fever", "--mode=versus", "--mode=marathon", "--mode=lines",
          "--mode=time", "--mode=swap", "--mode=bigbang", "--mode=party", "--mode=skill", "--mode=boss",
          "--mode=mixed", "--players=blob,four-block,blob,four-block", "--games=3", "--computer=0:0",
          "--computer=1:5", "--computer=0:9"}) {
        EXPECT_NE(all.find(wanted), std::string::npos) << wanted;
    }
}

// Each match recorded again from its command gives the stored replay byte for byte (every
// operation stream first, so that a difference names its game and seat), and both the new
// recording and the playback of the stored replay print the stored result.
TEST_F(GoldenReplayTest, MatchesRecordAndPlayBackAsStored) {
    const std::vector<GoldenMatch> matches = ReadMatches();
    ASSERT_GE(matches.size(), 9u);
    for (const GoldenMatch& match : matches) {
        SCOPED_TRACE(match.name);
        const std::string storedText = ReadText(kGolden / (match.name + ".txt"));
        RunnerOptions options;
        std::string error;
        ASSERT_TRUE(ParseOptions(match.args, &options, &error)) << error;
        ASSERT_TRUE(LoadScripts(&options, &error)) << error;
        MatchResult recorded;
        std::vector<uint8_t> image;
        ASSERT_TRUE(RunRecorded(options.match, &recorded, &image, &error)) << error;
        EXPECT_EQ(FormatResult(recorded), storedText);
        // A boss battle keeps no replay: its printed result is all there is to compare.
        if (options.match.gameKind == Gumo::kKindSkillBattleBoss) {
            EXPECT_FALSE(std::filesystem::exists(kGolden / (match.name + ".rep")));
            continue;
        }
        const std::string storedBytes = ReadText(kGolden / (match.name + ".rep"));
        ASSERT_EQ(storedBytes.size(), sizeof(Gumo::Replay::Image));
        const std::vector<uint8_t> stored(storedBytes.begin(), storedBytes.end());
        ASSERT_EQ(image.size(), stored.size());
        const auto& before = *reinterpret_cast<const Gumo::Replay::Image*>(stored.data());
        const auto& now = *reinterpret_cast<const Gumo::Replay::Image*>(image.data());
        ASSERT_EQ(now.header.gameCount.Get(), before.header.gameCount.Get());
        for (uint32_t game = 0; game < before.header.gameCount.Get(); ++game) {
            for (uint32_t seat = 0; seat < Gumo::Replay::kMaxPlayers; ++seat) {
                const std::span<const uint8_t> a = Gumo::Replay::GetStream(before, game, seat);
                const std::span<const uint8_t> b = Gumo::Replay::GetStream(now, game, seat);
                EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()))
                    << "game " << game << ", seat " << seat << ": " << a.size() << " stored bytes, " << b.size()
                    << " recorded";
            }
        }
        EXPECT_TRUE(image == stored) << "the replay differs outside the operation streams";

        // Played back slower than, at and faster than real time; a game stopped at the frame
        // limit is stopped on the same tick.
        for (const uint8_t speed : {uint8_t{1}, uint8_t{3}, uint8_t{9}}) {
            PlaybackConfig play = options.play;
            play.speedIndex = speed;
            MatchResult played;
            ASSERT_TRUE(RunPlayback(stored, play, &played, &error)) << error;
            EXPECT_EQ(FormatResult(played), storedText) << "speed " << int{speed};
        }
    }
}

}  // namespace
}  // namespace MatchRunner
