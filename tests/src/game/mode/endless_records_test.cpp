#include <gtest/gtest.h>

#include "src/game/state/game_state.h"
#include "src/game/mode/endless_records.h"
#include "src/game/mode/gumo_klo_marathon_mode.h"

namespace {

using namespace Gumo::GameMode;

class EndlessRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        *GetEndlessRecordBlock() = EndlessRecordBlock{};
        GetGameState()->playerCount = 1;
    }
    static EndlessResult R(uint32_t a, uint32_t b, uint32_t c, uint32_t d = 0) { return EndlessResult{a, b, c, d, 0, 0, {0, 0}}; }
};

TEST_F(EndlessRecordsTest, LineRaceTreatsFortyLinesAndMoreAlikeThenTheFasterTimeWins) {
    GetGameState()->gameKind = 13;
    EXPECT_TRUE(UpdateLineRaceRecord(R(100, 5000, 45), false));
    EXPECT_FALSE(UpdateLineRaceRecord(R(100, 5000, 60), false)) << "more than forty lines is not better";
    EXPECT_TRUE(UpdateLineRaceRecord(R(10, 4000, 40), false));
    EXPECT_EQ(GetEndlessRecordBlock()->lineRace.b, 4000u);
}

TEST_F(EndlessRecordsTest, HandicapRecordsCompareAThenBThenSmallerDThenC) {
    GetGameState()->gameKind = 11;
    EXPECT_TRUE(UpdateHandicapRecord(R(5, 5, 5, 5), 2, false));
    EXPECT_FALSE(UpdateHandicapRecord(R(5, 5, 9, 6), 2, false)) << "a larger D loses before C is looked at";
    EXPECT_TRUE(UpdateHandicapRecord(R(5, 5, 1, 4), 2, false));
    EXPECT_FALSE(UpdateHandicapRecord(R(5, 5, 1, 4), 2, false)) << "an equal result is not new";
    EXPECT_FALSE(UpdateHandicapRecord(R(9, 9, 9, 9), 5, false));
    GetGameState()->gameKind = 1;
    EXPECT_FALSE(UpdateHandicapRecord(R(9, 9, 9, 9), 2, false));
}

TEST_F(EndlessRecordsTest, ANewResultOfSeveralPlayersIsKeptOnlyWhenAskedTo) {
    GetGameState()->gameKind = 14;
    GetGameState()->playerCount = 2;
    EXPECT_TRUE(UpdateTimeAttackRecord(R(100, 10, 0), false));
    EXPECT_EQ(GetEndlessRecordBlock()->timeAttack.a, 0u);
    EXPECT_TRUE(UpdateTimeAttackRecord(R(100, 10, 0), true));
    EXPECT_EQ(GetEndlessRecordBlock()->timeAttack.a, 100u);
}

TEST_F(EndlessRecordsTest, KindRecordsExistOnlyInContextTwoAndShareOneEntryForTheMixedKinds) {
    GetGameState()->playContext = 2;
    EXPECT_TRUE(UpdateKindRecord(R(0, 10, 0), 8));
    EXPECT_FALSE(UpdateKindRecord(R(0, 10, 0), 9));
    EXPECT_FALSE(UpdateKindRecord(R(0, 99, 0), 6));
    GetGameState()->playContext = 0;
    EXPECT_FALSE(UpdateKindRecord(R(0, 99, 0), 1));
}

TEST_F(EndlessRecordsTest, MarathonCountersStopAt65535) {
    GetEndlessRecordBlock()->marathonPlays = 65534;
    KloMarathonMode::CountPlay(true);
    KloMarathonMode::CountPlay(false);
    EXPECT_EQ(GetEndlessRecordBlock()->marathonPlays, 65535);
    EXPECT_EQ(GetEndlessRecordBlock()->marathonClears, 1);
}

}  // namespace
