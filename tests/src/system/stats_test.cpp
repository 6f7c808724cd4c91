#include "src/system/stats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

uint32_t g_statsTestPads = 0;
int64_t g_statsTestNow = 1000;

uint32_t StatsTestConnectedPads() { return g_statsTestPads; }
int64_t StatsTestClock() { return g_statsTestNow; }

using StatsLog = std::vector<std::string>;

// Writes every sink call as one line.
class StatsTestSink final : public IStats {
public:
    explicit StatsTestSink(StatsLog* log) : log_(log) {}
    void BeginSession(uint64_t user) override { Add("begin " + Who(user)); }
    void EndSession(uint64_t user) override { Add("end " + Who(user)); }
    void MatchStarted(uint64_t user, uint32_t kind, uint32_t handicap) override {
        Add("started " + Who(user) + " kind " + std::to_string(kind) + " handicap " + std::to_string(handicap));
    }
    void MatchResult(uint64_t user, uint32_t kind, uint32_t, uint32_t result) override {
        Add("result " + Who(user) + " kind " + std::to_string(kind) + " -> " + std::to_string(result));
    }
    void RoundStarted(uint64_t user, uint32_t, uint32_t mode, uint32_t, uint32_t) override {
        Add("round " + Who(user) + " mode " + std::to_string(mode));
    }
    void RoundEnded(uint64_t user, uint32_t, uint32_t, uint32_t, uint32_t, float elapsed, uint32_t result) override {
        Add("round end " + Who(user) + " after " + std::to_string(static_cast<int>(elapsed)) + " -> " +
            std::to_string(result));
    }

private:
    static std::string Who(uint64_t user) {
        for (uint32_t i = 0; i < kMaxLocalUsers; ++i) {
            if (user == UserIdManagerWin::UserIdOf(i)) return "user" + std::to_string(i);
        }
        return "nobody";
    }
    void Add(std::string line) { log_->push_back(std::move(line)); }

    StatsLog* log_;
};

class StatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_statsTestPads = 1;  // users 0 and 1, on pads 0 and 1
        g_statsTestNow = 1000;
        platform_.Refresh();
        users_.SetPlatformUsers(&platform_);
        stats_ = std::make_unique<Stats>(std::make_unique<StatsTestSink>(&log_), &users_, &StatsTestClock);
    }
    StatsLog Take() { return std::exchange(log_, {}); }

    UserIdManagerWin platform_{StatsTestConnectedPads};
    UserEntryManager users_;
    StatsLog log_;
    std::unique_ptr<Stats> stats_;
};

StatsMatchStart LocalThreePlayerMatch() {
    StatsMatchStart match;
    match.playContext = 1;
    match.link = 0;
    match.gameKind = 0;
    match.playerCount = 3;
    match.players[0] = {true, 2};
    match.players[1] = {true, 5};
    match.players[2] = {false, 0};
    match.players[3] = {true, 9};  // beyond the player count
    return match;
}

TEST_F(StatsTest, LocalMatchesTrackEveryPersonQuietlyAndReportWinners) {
    stats_->Update(LocalThreePlayerMatch());
    EXPECT_TRUE(stats_->IsRunning());
    EXPECT_TRUE(stats_->IsQuiet());
    EXPECT_EQ(stats_->ModeValue(), 1u);
    EXPECT_EQ(stats_->TrackedCount(), 2u);
    EXPECT_EQ(Take(), (StatsLog{"started user0 kind 1 handicap 2", "started user1 kind 1 handicap 5"}));

    stats_->BeginSessions();
    stats_->BeginSessions();
    EXPECT_EQ(Take(), (StatsLog{"begin user0", "begin user1"}));

    stats_->ReportUser(false, 0b10);
    EXPECT_EQ(Take(), (StatsLog{"result user0 kind 1 -> 1", "result user1 kind 1 -> 0"}));
    EXPECT_EQ(stats_->TrackedCount(), 0u);
    stats_->EndSessions();  // reporting ended the sessions already
    EXPECT_TRUE(Take().empty());
}

TEST_F(StatsTest, OnlineMatchesTrackTheLocalPlayerAndSkipUsersWhoLeft) {
    StatsMatchStart match;
    match.playContext = 3;
    match.link = 2;
    match.gameKind = 1;
    match.localPlayer = 1;
    match.players[1] = {true, 4};
    match.onlineSessionIdle = true;
    stats_->Update(match);
    EXPECT_FALSE(stats_->IsQuiet());
    EXPECT_EQ(stats_->ModeValue(), 3u);
    EXPECT_EQ(Take(), (StatsLog{"round user1 mode 3", "started user1 kind 0 handicap 4"}));

    match.onlineSessionIdle = false;
    match.gameKind = 7;  // other kinds keep the previous kind value
    stats_->Update(match);
    EXPECT_EQ(stats_->ModeValue(), 5u);
    EXPECT_EQ(stats_->KindValue(), 0u);
    Take();

    g_statsTestNow = 1042;
    stats_->Flush();
    EXPECT_EQ(Take(), (StatsLog{"result user1 kind 0 -> 2", "round end user1 after 42 -> 2"}));

    stats_->Update(match);
    Take();
    g_statsTestPads = 0;  // user 1 unplugs before the result
    platform_.Refresh();
    users_.Update();
    stats_->ReportUser(false, 0b10);
    EXPECT_TRUE(Take().empty());

    match.onlineSessionFlag = true;
    stats_->Update(match);
    EXPECT_EQ(stats_->TrackedCount(), 0u);
}

TEST_F(StatsTest, UnknownLinksTrackNothingAndShutDownAbortsRunningSessions) {
    StatsMatchStart match = LocalThreePlayerMatch();
    match.link = 1;
    stats_->Update(match);
    EXPECT_FALSE(stats_->IsRunning());
    EXPECT_TRUE(Take().empty());

    stats_->Update(LocalThreePlayerMatch());
    stats_->BeginSessions();
    Take();
    stats_.reset();
    EXPECT_EQ(Take(), (StatsLog{"result user0 kind 1 -> 2", "result user1 kind 1 -> 2"}));
}

}  // namespace
