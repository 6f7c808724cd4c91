#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/rules/game_kind.h"
#include "tools/match_runner/match_runner_options.h"
#include "tools/match_runner/match_session.h"

// Matches that once never ended: the loser of a two-seat match was topped out while the
// winner's chain of two or more steps still ran, its field spun back in and went on playing,
// and the end of the game waited for it for good. Each is played to its end here.
namespace MatchRunner {
namespace {

struct SeatPlan {
    bool klotan = false;
    int32_t level = -1;  // -1: the seat's script (or nothing)
    const char* script = nullptr;
};

MatchConfig Match(int32_t kind, uint32_t seed, std::vector<SeatPlan> plans) {
    MatchConfig config;
    config.gameKind = kind;
    config.seed = seed;
    for (const SeatPlan& plan : plans) {
        SeatConfig seat;
        seat.klotan = plan.klotan;
        seat.computerLevel = plan.level;
        std::string error;
        if (plan.script != nullptr) {
            EXPECT_TRUE(Gumo::Input::ParseOperationScript(plan.script, &seat.script, &error));
        }
        config.seats.push_back(seat);
    }
    return config;
}

void ExpectDecidedByTheRules(const MatchConfig& config) {
    MatchResult result;
    std::string error;
    ASSERT_TRUE(RunRecorded(config, &result, nullptr, &error)) << error;
    EXPECT_TRUE(result.finished) << FormatResult(result);
    EXPECT_EQ(result.games, 1u);
    // A topped-out seat has lost: the other one wins.
    const bool over0 = result.seats[0].fieldOver;
    const bool over1 = result.seats[1].fieldOver;
    ASSERT_TRUE(over0 || over1) << FormatResult(result);
    if (over0 != over1) {
        EXPECT_EQ(result.winner, over0 ? 1 : 0) << FormatResult(result);
    }
}

TEST(MatchEndTest, ComputerMatchesEndOnTheSeedsThatHung) {
    struct Case {
        int32_t levels[2];
        uint32_t seed;
    };
    for (const Case& c : {Case{{5, 5}, 134}, Case{{5, 5}, 166}, Case{{9, 0}, 94}}) {
        SCOPED_TRACE(c.seed);
        ExpectDecidedByTheRules(
            Match(Gumo::kKindGumoVersusKlotan, c.seed, {{false, c.levels[0], nullptr}, {false, c.levels[1], nullptr}}));
    }
}

// A skill battle once stalled: the blob seat's piece came to rest on its top visible row in
// the rows above, was counted a row too low, found no support under it and was lifted back
// every frame, so it never landed and the seat never topped out under its garbage.
TEST(MatchEndTest, ASkillBattleWhosePieceRestsAboveTheVisibleFieldEnds) {
    ExpectDecidedByTheRules(Match(Gumo::kKindSkillBattle, 3, {{false, 0, nullptr}, {true, 9, nullptr}}));
}

// Party games end at the time limit and the highest score wins. On these seeds a turning or
// locking piece once put a part into a cell a settled blob or item held; the grid lost track
// of one of the two, a blob above it never landed, and the winner's field waited for it for
// good in its chain step.
TEST(MatchEndTest, PartyGamesEndWithTheHighestScoreWinningOnTheSeedsThatHung) {
    const std::vector<SeatPlan> twoSeats = {{false, 5, nullptr}, {true, 5, nullptr}};
    const std::vector<SeatPlan> fourSeats = {{false, 9, nullptr}, {false, -1, nullptr}, {true, 0, nullptr}, {true, -1, nullptr}};
    struct Case {
        const std::vector<SeatPlan>* seats;
        uint32_t seed;
    };
    for (const Case& c : {Case{&twoSeats, 43}, Case{&twoSeats, 87}, Case{&twoSeats, 288}, Case{&fourSeats, 219},
                          Case{&fourSeats, 272}}) {
        SCOPED_TRACE(c.seed);
        MatchResult result;
        std::string error;
        ASSERT_TRUE(RunRecorded(Match(Gumo::kKindParty, c.seed, *c.seats), &result, nullptr, &error)) << error;
        EXPECT_TRUE(result.finished) << FormatResult(result);
        int32_t best = 0;
        for (uint32_t p = 1; p < c.seats->size(); ++p) {
            if (result.seats[p].score > result.seats[best].score) best = static_cast<int32_t>(p);
        }
        EXPECT_EQ(result.winner, best) << FormatResult(result);
    }
}

// The mixed rules' chains and line clears fly as attacks to the other seat's gauge.
TEST(MatchEndTest, MixedComputersSendEachOtherGarbage) {
    MatchResult result;
    std::string error;
    const MatchConfig config = Match(Gumo::kKindMixedActive, 7, {{false, 9, nullptr}, {false, 9, nullptr}});
    ASSERT_TRUE(RunRecorded(config, &result, nullptr, &error)) << error;
    EXPECT_TRUE(result.finished) << FormatResult(result);
    for (uint32_t seat = 0; seat < 2; ++seat) {
        EXPECT_GT(result.seats[seat].garbageSent, 0u) << FormatResult(result);
        EXPECT_GT(result.seats[seat].garbageReceived, 0u) << FormatResult(result);
    }
    EXPECT_NE(FormatResult(result).find("player 0 (mixed)"), std::string::npos);
}

// The pieces' blobs come in the colours of the mode's colour buffer: seats that press nothing
// stack them until their fields are full, instead of popping one colour for ever.
TEST(MatchEndTest, MixedSeatsThatPressNothingTopOutWithLittleScore) {
    MatchResult result;
    std::string error;
    ASSERT_TRUE(RunRecorded(Match(Gumo::kKindMixedActive, 3, {{}, {}}), &result, nullptr, &error)) << error;
    EXPECT_TRUE(result.finished) << FormatResult(result);
    EXPECT_TRUE(result.seats[0].fieldOver || result.seats[1].fieldOver) << FormatResult(result);
    for (uint32_t seat = 0; seat < 2; ++seat) EXPECT_LT(result.seats[seat].score, 2000u) << FormatResult(result);
}

// A fever match is a versus game: chains fly to the other seat, cancelling them fills the
// fever gauge, and the first field over decides the game. Fever matches once sent nothing and
// ran to the frame limit with a topped-out seat; a seat whose gauge filled waited at its turn
// end for good while garbage piled up on it (seed 1 at levels 9 and 5).
TEST(MatchEndTest, FeverComputersSendEachOtherGarbageAndTheFirstFieldOverDecides) {
    struct Case {
        int32_t levels[2];
        uint32_t seed;
    };
    for (const Case& c : {Case{{9, 5}, 1}, Case{{5, 5}, 2}, Case{{9, 9}, 5}, Case{{5, 5}, 7}}) {
        SCOPED_TRACE(c.seed);
        MatchResult result;
        std::string error;
        const MatchConfig config =
            Match(Gumo::kKindFever, c.seed, {{false, c.levels[0], nullptr}, {false, c.levels[1], nullptr}});
        ASSERT_TRUE(RunRecorded(config, &result, nullptr, &error)) << error;
        ASSERT_TRUE(result.finished) << FormatResult(result);
        ASSERT_NE(result.seats[0].fieldOver, result.seats[1].fieldOver) << FormatResult(result);
        EXPECT_EQ(result.winner, result.seats[0].fieldOver ? 1 : 0) << FormatResult(result);
        for (uint32_t seat = 0; seat < 2; ++seat) {
            EXPECT_GT(result.seats[seat].garbageSent, 0u) << FormatResult(result);
            EXPECT_GT(result.seats[seat].garbageReceived, 0u) << FormatResult(result);
        }
    }
}

// The issue's own case: a strong computer against a seat that presses nothing wins as soon
// as that seat tops out, instead of playing on alone to the frame limit.
TEST(MatchEndTest, AFeverComputerBeatsASeatThatPressesNothingAtItsFieldOver) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        MatchResult result;
        std::string error;
        ASSERT_TRUE(RunRecorded(Match(Gumo::kKindFever, seed, {{false, 9, nullptr}, {}}), &result, nullptr, &error))
            << error;
        EXPECT_TRUE(result.finished) << FormatResult(result);
        EXPECT_EQ(result.winner, 0) << FormatResult(result);
        EXPECT_TRUE(result.seats[1].fieldOver) << FormatResult(result);
        EXPECT_GT(result.seats[0].garbageSent, 0u) << FormatResult(result);
    }
}

// Matches in which a seat once stopped landing pieces, so that only the other seat's top-out
// or the frame limit could end the game: blob computers turning a pair against a column they
// could not pass, each turn lifting it back to the top (versus at levels 4 and 4, fever at 5
// and 5), and mixed seats holding down, whose pairs locked on a stack springing back from its
// squash and shared a cell with it. Recorded, and played back from the replay, each ends by
// the rules with a field over.
TEST(MatchEndTest, MatchesWhoseSeatStoppedLandingEndRecordedAndPlayedBack) {
    const char* const holdDown = "stream\n0x08*300\n";
    struct Case {
        const char* name;
        MatchConfig config;
    };
    const Case cases[] = {
        {"versus", Match(Gumo::kKindGumoVersusKlotan, 2823, {{false, 4, nullptr}, {false, 4, nullptr}})},
        {"fever", Match(Gumo::kKindFever, 123, {{false, 5, nullptr}, {false, 5, nullptr}})},
        {"mixed", Match(Gumo::kKindMixedActive, 20027, {{false, -1, holdDown}, {false, -1, holdDown}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchResult recorded;
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(RunRecorded(c.config, &recorded, &image, &error)) << error;
        EXPECT_TRUE(recorded.finished) << FormatResult(recorded);
        EXPECT_TRUE(recorded.seats[0].fieldOver || recorded.seats[1].fieldOver) << FormatResult(recorded);
        MatchResult replayed;
        ASSERT_TRUE(RunPlayback(image, PlaybackConfig{}, &replayed, &error)) << error;
        EXPECT_TRUE(replayed.finished) << FormatResult(replayed);
        EXPECT_TRUE(replayed.SameOutcome(recorded)) << FormatResult(replayed) << FormatResult(recorded);
    }
}

// The longest run of ticks in which a blob or mixed seat in play landed no piece. A seat's run
// starts again at each landing and whenever its field is not in play.
class LandingGaps {
public:
    static void OnTick(void* self, Gumo::Manager& manager) { static_cast<LandingGaps*>(self)->Watch(manager); }
    [[nodiscard]] uint32_t Longest() const { return longest_; }

private:
    struct Seat {
        uint32_t pieces = 0;
        uint32_t since = 0;
    };

    void Watch(Gumo::Manager& manager) {
        const uint32_t tick = manager.GetTickCount();
        for (uint32_t index = 0; index < manager.GetPlayerCount() && index < kMaxSeats; ++index) {
            const Gumo::Player::GumoPlayerBase* player = manager.GetPlayer(index, 1);
            const auto* operate =
                player != nullptr ? dynamic_cast<const Gumo::Operate::GumoOperateBase*>(player->GetOperate()) : nullptr;
            const Gumo::Field::GumoFieldBase* field = player != nullptr ? player->GetField() : nullptr;
            const bool inPlay = field != nullptr && field->IsInPlay() && !player->IsFieldOver() && !manager.IsFinished();
            const uint32_t pieces = operate != nullptr ? operate->GetPieceCount() : 0;
            Seat& seat = seats_[index];
            if (!inPlay || pieces != seat.pieces || tick < seat.since) {
                seat.pieces = pieces;
                seat.since = tick;
            }
            longest_ = std::max(longest_, tick - seat.since);
        }
    }

    Seat seats_[kMaxSeats];
    uint32_t longest_ = 0;
};

// Matches in which an object that stays while the one under it falls was dragged off its row
// and hung between rows: a garbage blob in the hidden rows of a fever field that a pair passed
// under (levels 5 and 5), and a four-block cell its group held over a blob that fell away (the
// mixed game, levels 3 and 7). The pieces that came down on it found no support, were lifted
// back every frame and never landed. Recorded, every seat lands a piece within a minute of game
// time and the game ends by the rules with a field over; played back, it ends the same.
TEST(MatchEndTest, MatchesWithAnObjectLeftBetweenRowsLandEveryPieceAndEnd) {
    constexpr uint32_t kMinuteOfTicks = 60 * 60;
    struct Case {
        const char* name;
        MatchConfig config;
    };
    const Case cases[] = {
        {"fever", Match(Gumo::kKindFever, 74, {{false, 5, nullptr}, {false, 5, nullptr}})},
        {"mixed", Match(Gumo::kKindMixedActive, 182, {{false, 3, nullptr}, {false, 7, nullptr}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LandingGaps gaps;
        MatchConfig config = c.config;
        config.tickWatcher = &LandingGaps::OnTick;
        config.tickWatcherContext = &gaps;
        MatchResult recorded;
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(RunRecorded(config, &recorded, &image, &error)) << error;
        EXPECT_TRUE(recorded.finished) << FormatResult(recorded);
        EXPECT_TRUE(recorded.seats[0].fieldOver || recorded.seats[1].fieldOver) << FormatResult(recorded);
        EXPECT_LT(gaps.Longest(), kMinuteOfTicks) << FormatResult(recorded);
        MatchResult replayed;
        ASSERT_TRUE(RunPlayback(image, PlaybackConfig{}, &replayed, &error)) << error;
        EXPECT_TRUE(replayed.finished) << FormatResult(replayed);
        EXPECT_TRUE(replayed.SameOutcome(recorded)) << FormatResult(replayed) << FormatResult(recorded);
    }
}

// In the kinds with a time limit a seat whose turns end at the limit plays no more, and the
// other seat topping out after it decides the game. Its lost field once waited for the
// stopped one to be over too, and the game ran to the frame limit (the seat that went on
// playing, then stopped by the limit, landed nothing more).
TEST(MatchEndTest, ASeatToppingOutAfterTheOtherStoppedAtTheTimeLimitLosesTheGame) {
    const std::string scripts = std::string(FALLBLOCK_SOURCE_DIR) + "/tests/data/golden_replays/scripts/";
    for (const std::string& line :
         {"--mode=normal --script=0:" + scripts + "spread.txt --script=1:" + scripts + "attacker.txt --seed=19",
          "--mode=small --computer=0:5 --script=1:" + scripts + "drop.txt --seed=72"}) {
        SCOPED_TRACE(line);
        std::vector<std::string> args;
        std::istringstream words(line);
        for (std::string word; words >> word;) args.push_back(word);
        RunnerOptions options;
        std::string error;
        ASSERT_TRUE(ParseOptions(args, &options, &error)) << error;
        ASSERT_TRUE(LoadScripts(&options, &error)) << error;
        MatchResult recorded;
        std::vector<uint8_t> image;
        ASSERT_TRUE(RunRecorded(options.match, &recorded, &image, &error)) << error;
        EXPECT_TRUE(recorded.finished) << FormatResult(recorded);
        EXPECT_FALSE(recorded.seats[0].fieldOver) << FormatResult(recorded);
        EXPECT_TRUE(recorded.seats[1].fieldOver) << FormatResult(recorded);
        EXPECT_EQ(recorded.winner, 0) << FormatResult(recorded);
        MatchResult replayed;
        ASSERT_TRUE(RunPlayback(image, PlaybackConfig{}, &replayed, &error)) << error;
        EXPECT_TRUE(replayed.SameOutcome(recorded)) << FormatResult(replayed) << FormatResult(recorded);
    }
}

// Every mode the runner knows ends a match of two computers (one for the boss battle) by its
// own rules, well inside the frame limit, with a winner. The four-block solo kinds (marathon,
// lines, time) are left out: their goals belong to the solo play contexts, and in the runner's
// versus context a seat that never tops out plays on to the limit.
TEST(MatchEndTest, EveryVersusModeEndsWithAWinnerInsideTheFrameLimit) {
    constexpr uint32_t kLimit = 30000;
    for (const char* line : {"--mode=fever --computer=0:9 --computer=1:5",
                             "--mode=normal --computer=0:9 --computer=1:5",
                             "--mode=small --computer=0:9 --computer=1:5",
                             "--mode=versus --players=blob,four-block --computer=0:9 --computer=1:5",
                             "--mode=swap --computer=0:9 --computer=1:5",
                             "--mode=bigbang --computer=0:9 --computer=1:5",
                             "--mode=party --players=blob,four-block --computer=0:9 --computer=1:5",
                             "--mode=skill --players=blob,four-block --computer=0:9 --computer=1:5",
                             "--mode=boss --computer=0:9",
                             "--mode=mixed --computer=0:9 --computer=1:5"}) {
        SCOPED_TRACE(line);
        std::vector<std::string> args = {"--seed=3", "--max-frames=" + std::to_string(kLimit)};
        std::istringstream words(line);
        for (std::string word; words >> word;) args.push_back(word);
        RunnerOptions options;
        std::string error;
        ASSERT_TRUE(ParseOptions(args, &options, &error)) << error;
        MatchResult result;
        ASSERT_TRUE(RunRecorded(options.match, &result, nullptr, &error)) << error;
        EXPECT_TRUE(result.finished) << FormatResult(result);
        EXPECT_LT(result.endFrame, kLimit) << FormatResult(result);
        EXPECT_GE(result.winner, 0) << FormatResult(result);
    }
}

}  // namespace
}  // namespace MatchRunner
