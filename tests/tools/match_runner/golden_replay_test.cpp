#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/mode/swap_player.h"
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

// The garbage gauges keep a mask of the senders that hold garbage and add only those into
// their totals: played back, every kept match shows after every frame, in each gauge of every
// seat, the totals a recount over all its senders gives.
using Gauge = Gumo::OjamaGauge::GumoOjamaGaugeBase;

uint32_t Saturated(uint64_t a, uint64_t b) { return static_cast<uint32_t>(std::min<uint64_t>(a + b, Gauge::kSaturation)); }

// What the checks saw over one playback.
struct Tally {
    uint64_t frames = 0;
    uint64_t gauges = 0;
    uint64_t heldFrames = 0;  // gauge frames with some garbage
    uint64_t mismatches = 0;
    std::string firstMismatch;
};

void CheckGauge(const Gauge& gauge, uint64_t ticks, Tally* tally) {
    // The mixed rules' gauge keeps records of its own; the others count on the base's.
    const bool blob = typeid(gauge) == typeid(Gauge);
    if (!blob && typeid(gauge) != typeid(Klotan::OjamaGauge::Base)) return;
    const uint32_t maximum = gauge.GetMaximum();
    auto capped = [maximum](uint32_t a, uint32_t b) { return b <= maximum && a < maximum - b ? a + b : maximum; };
    uint32_t total = 0;
    uint32_t cappedTotal = 0;
    uint32_t due = 0;
    for (uint32_t k = 0; k < Gauge::kSenderCount; ++k) {
        const Gauge::Sender& s = gauge.GetSender(k);
        total = Saturated(total, gauge.GetSourceTotal(k));
        cappedTotal = capped(cappedTotal, capped(s.waiting, s.due));
        due = Saturated(due, s.due);
    }
    ++tally->gauges;
    tally->heldFrames += total != 0 || due != 0 ? 1 : 0;
    if (gauge.GetTotal() == total && gauge.GetTotalCapped() == cappedTotal && gauge.GetTotalDue() == due) return;
    if (tally->mismatches++ == 0) {
        tally->firstMismatch = "tick " + std::to_string(ticks) + ": total " + std::to_string(gauge.GetTotal()) +
                               " for " + std::to_string(total) + ", capped " + std::to_string(gauge.GetTotalCapped()) +
                               " for " + std::to_string(cappedTotal) + ", due " + std::to_string(gauge.GetTotalDue()) +
                               " for " + std::to_string(due);
    }
}

void CheckPlayer(const Gumo::Player::GumoPlayerBase& player, uint64_t ticks, Tally* tally) {
    for (int32_t index = 0; index < 2; ++index) {
        if (const Gauge* gauge = player.GetOjamaGauge(index)) CheckGauge(*gauge, ticks, tally);
    }
}

void CheckEveryGauge(void* context, uint64_t ticks) {
    auto* tally = static_cast<Tally*>(context);
    ++tally->frames;
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    for (uint32_t seat = 0; seat < kMaxSeats; ++seat) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(seat);
        if (player == nullptr) continue;
        CheckPlayer(*player, ticks, tally);
        if (const auto* pair = dynamic_cast<const Gumo::GameMode::Swap::SwapPlayers*>(player)) {
            for (uint32_t side = 0; side < 2; ++side) {
                if (const Gumo::Player::GumoPlayerBase* sidePlayer = pair->GetSide(side)) {
                    CheckPlayer(*sidePlayer, ticks, tally);
                }
            }
        }
    }
}

TEST_F(GoldenReplayTest, GaugeTotalsEqualARecountAfterEveryFrame) {
    uint32_t replays = 0;
    uint64_t checked = 0;
    uint64_t heldFrames = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kGolden)) {
        if (entry.path().extension() != ".rep") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = ReadText(entry.path());
        const std::vector<uint8_t> image(bytes.begin(), bytes.end());
        Tally tally;
        PlaybackConfig play;
        play.observer = &CheckEveryGauge;
        play.observerContext = &tally;
        MatchResult played;
        std::string error;
        ASSERT_TRUE(RunPlayback(image, play, &played, &error)) << error;
        EXPECT_EQ(tally.mismatches, 0u) << tally.firstMismatch;
        EXPECT_GT(tally.frames, 100u);
        checked += tally.gauges;
        heldFrames += tally.heldFrames;
        ++replays;
    }
    EXPECT_GE(replays, 9u);
    // The blob and four-block seats' gauges were found (the mixed and skill kinds keep their own).
    EXPECT_GT(checked, 20000u);
    // Garbage was on its way often enough for the comparison to mean something.
    EXPECT_GT(heldFrames, 1000u);
}

}  // namespace
}  // namespace MatchRunner
