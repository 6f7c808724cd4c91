#include "src/game/state/match_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/system/rich_presence.h"
#include "src/system/stats.h"
#include "src/system/trophy_system.h"
#include "src/system/user_entry_manager.h"

namespace {

uint8_t g_matchRecordsTestRecord[TrophySystem::kRecordSize];
uint8_t* MatchRecordsTestRecord() { return g_matchRecordsTestRecord; }
uint32_t MatchRecordsTestPads() { return 1; }  // users 0 and 1 on pads 0 and 1
int64_t MatchRecordsTestClock() { return 500; }

uint32_t MatchRecordsTestLoad(uint32_t offset, uint32_t width) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < width; ++i) {
        value |= static_cast<uint32_t>(g_matchRecordsTestRecord[offset + i]) << (8 * i);
    }
    return value;
}

// Records the sink calls that carry a result.
class MatchRecordsTestSink final : public IStats {
public:
    explicit MatchRecordsTestSink(std::vector<std::string>* log) : log_(log) {}
    void BeginSession(uint64_t) override { log_->push_back("begin"); }
    void EndSession(uint64_t) override { log_->push_back("end"); }
    void MatchStarted(uint64_t, uint32_t kind, uint32_t handicap) override {
        log_->push_back("started kind " + std::to_string(kind) + " handicap " + std::to_string(handicap));
    }
    void MatchResult(uint64_t user, uint32_t, uint32_t, uint32_t result) override {
        const bool first = user == UserIdManagerWin::UserIdOf(0);
        log_->push_back(std::string(first ? "user0" : "user1") + " -> " + std::to_string(result));
    }
    void RoundStarted(uint64_t, uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void RoundEnded(uint64_t, uint32_t, uint32_t, uint32_t, uint32_t, float, uint32_t) override {}

private:
    std::vector<std::string>* log_;
};

class MatchRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(g_matchRecordsTestRecord, 0, sizeof(g_matchRecordsTestRecord));
        TrophySystem::SetRecordSource(MatchRecordsTestRecord);
        TrophySystem::Create();
        platform_.Refresh();
        users_.SetPlatformUsers(&platform_);
        stats_ = std::make_unique<Stats>(std::make_unique<MatchRecordsTestSink>(&log_), &users_, &MatchRecordsTestClock);
        state_.matchSettings = {};
        for (GameState::PlayerSetup& setup : state_.playerSetups) setup.control = 0;
        // A local two-person versus match of game kind 1, handicaps 2 and 3.
        state_.matchSettings.playContext = 1;
        state_.matchSettings.link = 0;
        state_.matchSettings.gameKind = 1;
        state_.matchSettings.playerCount = 2;
        state_.playerSetups[0].control = 2;
        state_.playerSetups[1].control = 3;
        std::memset(totals_, 0, sizeof(totals_));
        totals_[0][0] = 0xE8;  // 1,000 blobs erased by seat 0
        totals_[0][1] = 0x03;
        totals_[1][0] = 50;
    }
    void TearDown() override {
        stats_.reset();
        TrophySystem::Destroy();
        TrophySystem::SetRecordSource(nullptr);
    }
    MatchRecorder::Totals Totals() const { return {{totals_[0], totals_[1], nullptr, nullptr}}; }

    UserIdManagerWin platform_{MatchRecordsTestPads};
    UserEntryManager users_;
    std::vector<std::string> log_;
    std::unique_ptr<Stats> stats_;
    GameState state_;
    uint8_t totals_[2][84];
};

TEST_F(MatchRecordsTest, AResultReportsTheWinnerAndCountsThePrimarySeatsTotals) {
    SaveMatchRecorder recorder(stats_.get());
    recorder.OnMatchStart(state_);
    EXPECT_TRUE(stats_->IsRunning());
    EXPECT_EQ(stats_->TrackedCount(), 2u);
    recorder.OnSessionsBegin();
    state_.playerSetups[1].control |= 0x4000;  // seat 1 won
    log_.clear();
    recorder.OnMatchResult(state_, false, Totals());
    EXPECT_EQ(log_, (std::vector<std::string>{"user0 -> 1", "user1 -> 0"}));

    EXPECT_EQ(MatchRecordsTestLoad(TrophySystem::kBlobsErased, 4), 1000u);  // seat 1's 50 are not added
    EXPECT_EQ(MatchRecordsTestLoad(TrophySystem::kGamesPlayed, 1), 1u);    // kind 1's byte
    EXPECT_NE(MatchRecordsTestLoad(TrophySystem::kUnlockDates + 4 * 15, 4), 0u);  // 1,000 blobs
}

TEST_F(MatchRecordsTest, LeftMatchesAreAbortedAndCountNothing) {
    SaveMatchRecorder recorder(stats_.get());
    recorder.OnMatchStart(state_);
    log_.clear();
    recorder.OnMatchResult(state_, true, Totals());
    EXPECT_EQ(log_, (std::vector<std::string>{"user0 -> 2", "user1 -> 2"}));
    EXPECT_EQ(MatchRecordsTestLoad(TrophySystem::kBlobsErased, 4), 0u);
    EXPECT_EQ(MatchRecordsTestLoad(TrophySystem::kGamesPlayed, 1), 0u);
}

struct MatchRecordsCountCase {
    const char* name;
    int32_t playContext;
    int32_t link;
    uint16_t seat0Control;
    uint32_t blobsCounted;
    uint32_t gamesCounted;
};

class MatchRecordsCountTest : public MatchRecordsTest,
                              public ::testing::WithParamInterface<MatchRecordsCountCase> {};

TEST_P(MatchRecordsCountTest, OnlyPeopleOnThisMachineCount) {
    const MatchRecordsCountCase& c = GetParam();
    state_.matchSettings.playContext = c.playContext;
    state_.matchSettings.link = c.link;
    state_.playerSetups[0].control = c.seat0Control;
    state_.playerSetups[1].control = c.seat0Control;
    SaveMatchRecorder recorder(nullptr);  // trophies without statistics
    recorder.OnMatchResult(state_, false, Totals());
    EXPECT_EQ(MatchRecordsTestLoad(TrophySystem::kBlobsErased, 4), c.blobsCounted);
    EXPECT_EQ(MatchRecordsTestLoad(TrophySystem::kGamesPlayed, 1), c.gamesCounted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchRecordsCountTest,
    ::testing::Values(MatchRecordsCountCase{"person", 1, 0, 0, 1000, 1},
                      MatchRecordsCountCase{"computers", 0, 0, 0x08, 0, 0},
                      MatchRecordsCountCase{"oneUserOpponent", 1, 0, 0x200, 0, 0},
                      MatchRecordsCountCase{"demonstration", 3, 0, 0, 1000, 0},
                      MatchRecordsCountCase{"replayViewing", 1, 3, 0, 0, 0}),
    [](const ::testing::TestParamInfo<MatchRecordsCountCase>& info) { return std::string(info.param.name); });

TEST_F(MatchRecordsTest, OnlineWinsOfTheLocalSeatCountAsLeagueOrClubWins) {
    SaveMatchRecorder recorder(nullptr);
    state_.matchSettings.link = 2;
    state_.matchSettings.localPlayerIndex = 1;
    state_.playerSetups[1].control |= 0x4000;
    recorder.OnMatchResult(state_, false, Totals());
    EXPECT_EQ(MatchRecordsTestLoad(TrophySystem::kLeagueWins, 2), 1u);
    EXPECT_NE(MatchRecordsTestLoad(TrophySystem::kUnlockDates + 4 * 8, 4), 0u);  // first league win
    state_.matchSettings.onlineSessionFlag = 1;
    recorder.OnMatchResult(state_, false, Totals());
    EXPECT_EQ(MatchRecordsTestLoad(TrophySystem::kClubWins, 2), 1u);
    // A loss, and a game of the boss-battle kind, count nothing.
    state_.matchSettings.gameKind = 6;
    recorder.OnMatchResult(state_, false, Totals());
    state_.matchSettings.gameKind = 1;
    state_.playerSetups[1].control &= 0x3FFF;
    recorder.OnMatchResult(state_, false, Totals());
    EXPECT_EQ(MatchRecordsTestLoad(TrophySystem::kClubWins, 2), 1u);
    EXPECT_EQ(MatchRecordsTestLoad(TrophySystem::kLeagueWins, 2), 1u);
}

TEST_F(MatchRecordsTest, PresenceIsPublishedThroughTheRecorder) {
    RichPresence& presence = RichPresence::GetInstance();
    presence.SetActivity(3);
    presence.SetActivity(2);
    ASSERT_FALSE(presence.IsPublished());
    SaveMatchRecorder recorder(nullptr);
    recorder.OnPublishPresence();
    EXPECT_TRUE(presence.IsPublished());
    presence.SetActivity(0);
}

TEST(MatchRecordsSettingsTest, StatisticsReadPersonsHandicapsAndWinners) {
    GameState state;
    state.matchSettings = {};
    for (GameState::PlayerSetup& setup : state.playerSetups) setup.control = 0;
    state.matchSettings.playContext = 2;
    state.matchSettings.link = 2;
    state.matchSettings.gameKind = 0;
    state.matchSettings.playerCount = 9;  // more than there are seats
    state.matchSettings.localPlayerIndex = 1;
    state.matchSettings.onlineSessionFlag = 1;
    state.playerSetups[0].control = 0x4000 | 0x18 | 5;
    state.playerSetups[3].control = 0x4000 | 1;
    const StatsMatchStart match = SaveMatchRecorder::MakeStatsMatchStart(state);
    EXPECT_EQ(match.playerCount, 4u);
    EXPECT_EQ(match.link, 2u);
    EXPECT_EQ(match.localPlayer, 1u);
    EXPECT_TRUE(match.onlineSessionFlag);
    EXPECT_FALSE(match.players[0].person);
    EXPECT_EQ(match.players[0].handicap, 5u);
    EXPECT_TRUE(match.players[3].person);
    EXPECT_EQ(SaveMatchRecorder::WinnerMask(state), 0x9u);
}

}  // namespace
