#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace MatchRunner
