#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "src/network/league/league_rating.h"
#include "src/network/wire.h"

namespace app::net {
namespace {

LeagueBlock RatingTestBlock(uint16_t rating) {
    LeagueBlock block;
    std::memset(&block, 0, sizeof block);
    InitLeagueBlock(block);
    block.records[0].SetRating(rating);
    return block;
}

TEST(LeagueRatingTest, RatingMovesByTheScoreAgainstTheExpectation) {
    struct Row {
        bool won;
        uint16_t ownK;
        uint16_t opponentK;
        int32_t change;
    };
    for (const Row& row : {Row{true, 1, 1, 16}, Row{false, 1, 1, -16}, Row{false, 0, 1, -18},
                           Row{true, 1, 0, 18}, Row{true, 1, 21, -16}}) {
        LeagueBlock block = RatingTestBlock(1500);
        LeagueCounters counters;
        LeagueMatchOutcome outcome;
        outcome.won = row.won;
        outcome.ownK = row.ownK;
        outcome.opponentK = row.opponentK;
        ApplyLeagueResult(block, 0, outcome, counters);
        EXPECT_EQ(int32_t{block.records[0].Rating()} - 1500, row.change)
            << row.won << " k " << row.ownK << "/" << row.opponentK;
        EXPECT_EQ(block.records[0].U16(league::kGamesPlayed), 1);
        EXPECT_EQ(counters.ruleWins[0], row.won ? 1 : 0);
    }
    EXPECT_EQ(ComputeNewRating(1000, 1400, 1.0), 1000 + 29) << "beating a stronger player pays more";
    EXPECT_EQ(ComputeNewRating(5, 5, 0.0), 0) << "clamped at the bottom";
    EXPECT_EQ(ComputeNewRating(9990, 9000, 1.0), 9990);
    EXPECT_EQ(ComputeNewRating(9999, 9999, 1.0), 9999) << "clamped at the top";
}

TEST(LeagueRatingTest, ClassMatchesMoveTheClassAndResetItsCounters) {
    LeagueBlock block = RatingTestBlock(1500);
    LeagueRecord& record = block.records[2];
    record.SetRating(1500);
    record.bytes[league::kClass] = 14;
    record.SetU16(league::kClassWins, 30);
    LeagueCounters counters;
    counters.winningStreak = 65535;
    LeagueMatchOutcome outcome;
    outcome.won = true;
    outcome.kind = LeagueMatchKind::ClassUp;
    ApplyLeagueResult(block, 2, outcome, counters);
    EXPECT_EQ(record.bytes[league::kClass], 15);
    EXPECT_EQ(record.bytes[league::kTopClass], 1);
    EXPECT_EQ(record.U16(league::kClassWins), 0);
    EXPECT_EQ(counters.winningStreak, 65535);
    EXPECT_EQ(counters.ruleWins[2], 1);

    // Class 15 is in the danger zone from its first loss.
    outcome.won = false;
    outcome.kind = LeagueMatchKind::Normal;
    ApplyLeagueResult(block, 2, outcome, counters);
    EXPECT_EQ(record.U16(league::kClassLosses), 1);
    EXPECT_EQ(record.bytes[league::kLossStreak], 0) << "the first loss only enters the zone";
    ApplyLeagueResult(block, 2, outcome, counters);
    EXPECT_EQ(record.bytes[league::kLossStreak], 1);
    EXPECT_EQ(counters.winningStreak, 0);

    outcome.kind = LeagueMatchKind::ClassDown;
    ApplyLeagueResult(block, 2, outcome, counters);
    EXPECT_EQ(record.bytes[league::kClass], 14);
    EXPECT_EQ(record.U16(league::kClassLosses), 0);
    EXPECT_EQ(record.bytes[league::kLossStreak], 0);

    record.bytes[league::kClass] = 1;
    ApplyLeagueResult(block, 2, outcome, counters);
    EXPECT_EQ(record.bytes[league::kClass], 1) << "never below class 1";
}

TEST(LeagueRatingTest, TopClassTierAndIgnoredJumps) {
    EXPECT_EQ(GetTopClassTier(2599), 0);
    EXPECT_EQ(GetTopClassTier(2750), 2);
    EXPECT_EQ(GetTopClassTier(3000), 5);

    LeagueBlock block = RatingTestBlock(2740);
    block.records[0].bytes[league::kTopClass] = 1;
    block.records[0].bytes[league::kBestTier] = 4;
    LeagueCounters counters;
    LeagueMatchOutcome outcome;
    outcome.won = true;
    ApplyLeagueResult(block, 0, outcome, counters);
    EXPECT_EQ(block.records[0].Rating(), 2756);
    EXPECT_EQ(block.records[0].bytes[league::kBestTier], 4) << "the best tier is kept";

    // A rating change of 200 or more is never stored.
    block = RatingTestBlock(1000);
    outcome.won = false;
    outcome.ownK = 200;  // a score of 9.95 on a loss makes the rating leap
    ApplyLeagueResult(block, 0, outcome, counters);
    EXPECT_EQ(block.records[0].Rating(), 1000);
    EXPECT_EQ(block.records[0].U16(league::kGamesPlayed), 1);
}

TEST(LeagueRatingTest, StyleLevelMovesOnlyInGameKindsThatAskForIt) {
    LeagueBlock block = RatingTestBlock(1000);
    LeagueCounters counters;
    LeagueMatchOutcome outcome;
    outcome.won = true;
    ApplyLeagueResult(block, 1, outcome, counters);
    EXPECT_EQ(block.records[3].bytes[league::kLeagueByte], 0xD4);
    outcome.movesStyleLevel = true;
    outcome.playedFourBlock = true;
    ApplyLeagueResult(block, 1, outcome, counters);
    EXPECT_EQ(block.records[3].bytes[league::kLeagueByte], 0xD3);
    EXPECT_EQ(block.records[0].bytes[league::kLeagueByte], 0x13);
}

TEST(LeagueRatingTest, NextMatchKindFromTheClassTable) {
    struct Row {
        uint8_t leagueClass;
        uint16_t wins;
        uint16_t losses;
        uint8_t streak;
        int won;
        LeagueMatchKind kind;
    };
    const Row rows[] = {
        {1, 2, 0, 0, 1, LeagueMatchKind::Normal},     {1, 3, 0, 0, 1, LeagueMatchKind::ClassUp},
        {4, 3, 0, 0, 1, LeagueMatchKind::Normal},     {4, 7, 0, 0, 1, LeagueMatchKind::ClassUp},
        {4, 0, 9, 2, 1, LeagueMatchKind::ClassDown},  {4, 0, 9, 2, 0, LeagueMatchKind::Normal},
        {4, 0, 10, 3, 0, LeagueMatchKind::ClassDown}, {13, 24, 0, 0, 0, LeagueMatchKind::ClassUp},
        {15, 100, 0, 0, 0, LeagueMatchKind::Normal},  {15, 0, 1, 2, 0, LeagueMatchKind::ClassDown},
    };
    for (const Row& row : rows) {
        LeagueRecord record{};
        record.bytes[league::kClass] = row.leagueClass;
        record.SetU16(league::kClassWins, row.wins);
        record.SetU16(league::kClassLosses, row.losses);
        record.bytes[league::kLossStreak] = row.streak;
        EXPECT_EQ(GetNextMatchKind(record, row.won), row.kind)
            << "class " << int(row.leagueClass) << " wins " << row.wins << " losses " << row.losses;
    }
    LeagueRecord record{};
    record.bytes[league::kClass] = 10;
    record.SetU16(league::kClassLosses, 3);
    EXPECT_FALSE(IsInDangerZone(record));
    record.SetU16(league::kClassLosses, 4);
    EXPECT_TRUE(IsInDangerZone(record));
}

TEST(LeagueRatingTest, MatchKindBetweenCardsNeedsAStrongerOpponentWithinReach) {
    auto card = [](uint8_t leagueClass, uint16_t rating, uint16_t wins, uint16_t losses, uint16_t streak) {
        std::array<uint8_t, kPlayerCardSize> c{};
        c[5] = leagueClass;
        wire::PutU16(c.data() + 16, rating);
        wire::PutU16(c.data() + 20, wins);
        wire::PutU16(c.data() + 22, losses);
        wire::PutU16(c.data() + 24, streak);
        return c;
    };
    struct Row {
        uint8_t leagueClass;
        uint16_t wins;
        uint16_t losses;
        uint16_t streak;
        uint16_t opponent;
        LeagueMatchKind kind;
    };
    const Row rows[] = {
        {4, 7, 0, 0, 1000, LeagueMatchKind::ClassUp},    {4, 7, 0, 0, 999, LeagueMatchKind::Normal},
        {4, 7, 0, 0, 1401, LeagueMatchKind::Normal},     {4, 3, 0, 0, 1100, LeagueMatchKind::ClassUp},
        {4, 3, 0, 0, 1099, LeagueMatchKind::Normal},     {2, 5, 0, 0, 1000, LeagueMatchKind::ClassUp},
        {4, 0, 10, 3, 600, LeagueMatchKind::ClassDown},  {4, 0, 10, 3, 599, LeagueMatchKind::Normal},
    };
    for (const Row& row : rows) {
        const auto own = card(row.leagueClass, 1000, row.wins, row.losses, row.streak);
        const auto opponent = card(1, row.opponent, 0, 0, 0);
        EXPECT_EQ(GetMatchKind(own.data(), opponent.data()), row.kind)
            << "class " << int(row.leagueClass) << " opponent " << row.opponent;
    }
}

TEST(LeagueRatingTest, SearchMaskPicksTheLeagueAndItsAcceptableRooms) {
    EXPECT_EQ(MakeLeagueSearch(0).ruleIndex, 0);
    EXPECT_EQ(MakeLeagueSearch(1u << 15 | 1u << 16).ruleIndex, 2);
    const LeagueSearch first = MakeLeagueSearch(1u << 13 | 0b110);
    EXPECT_EQ(first.ruleIndex, 0);
    EXPECT_EQ(first.ruleMask, 1u << 13 | 0b110);
    EXPECT_EQ(MakeLeagueSearch(1u << 16 | 0b110).ruleMask, 0u);

    EXPECT_EQ(PickNewLeagueRoomRule(MakeLeagueSearch(1u << 16), 2), 5);
    EXPECT_EQ(PickNewLeagueRoomRule(LeagueSearch{0, 0b00011}, 2), 0);
    EXPECT_EQ(PickNewLeagueRoomRule(LeagueSearch{0, 0b01010}, 2), 3);
    EXPECT_EQ(PickNewLeagueRoomRule(LeagueSearch{0, 0}, 4), 0);
}

TEST(LeagueRatingTest, RoomChoiceTakesTheClosestFittingRoomWithinFiveHundred) {
    const LeagueSearch anyRule{0, 0};
    FoundLeagueRoom rooms[] = {
        {"1501", "0", 1}, {"500", "0", 2}, {"1400", "0", 3}, {"1300", "0", 4}, {"oops", "0", 5}, {"1000", "x", 6},
    };
    const uint64_t noHosts[] = {0xFFFF};
    EXPECT_EQ(ChooseLeagueRoom(rooms, 1000, anyRule, noHosts), 3) << "1300 is closest among 500..1500";
    const uint64_t refusing[] = {4, 3};
    EXPECT_EQ(ChooseLeagueRoom(rooms, 1000, anyRule, refusing), 1) << "500 away is still joined";
    const uint64_t allRefusing[] = {4, 3, 2};
    EXPECT_EQ(ChooseLeagueRoom(rooms, 1000, anyRule, allRefusing), -1) << "501 away never is";

    FoundLeagueRoom ruled[] = {{"1000", "5", 1}, {"1010", "2", 2}, {"1020", "1", 3}};
    EXPECT_EQ(ChooseLeagueRoom(ruled, 1000, LeagueSearch{3, 0}, {}), 0) << "skill league takes rule 5";
    EXPECT_EQ(ChooseLeagueRoom(ruled, 1000, LeagueSearch{0, 0b010}, {}), 2);
    EXPECT_EQ(ChooseLeagueRoom(ruled, 1000, LeagueSearch{1, 0}, {}), -1);
    FoundLeagueRoom badRule[] = {{"1000", "40", 1}, {"1000", "-1", 2}};
    EXPECT_EQ(ChooseLeagueRoom(badRule, 1000, LeagueSearch{0, 0xFFFFFFFF}, {}), -1);
}

}  // namespace
}  // namespace app::net
