#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/game/match/point/point_get.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"

namespace {

using namespace Gumo::PointGet;

TEST(PointGetTest, TheWindowKindFollowsThePlayContextAndTheLeague) {
    EXPECT_EQ(ChooseDisplayType(5, 2, false), kTypeNormalVariant);
    EXPECT_EQ(ChooseDisplayType(1, 0, false), kTypeNormal);
    EXPECT_EQ(ChooseDisplayType(1, 2, false), kTypeLeague);
    EXPECT_EQ(ChooseDisplayType(1, 2, true), kTypeNormal) << "a match the league does not count";
}

struct PointCase {
    const char* name;
    int32_t playContext;
    int32_t link;
    int32_t gameKind;
    bool won;
    bool internet;
    uint32_t count;
    std::array<uint32_t, 4> expected;
};

class PointGetPointsTest : public ::testing::TestWithParam<PointCase> {};

// Seat 0 is this machine's: its best chain is 4, the opponent's 7; each made one all clear.
TEST_P(PointGetPointsTest, PointsByCategory) {
    const PointCase& c = GetParam();
    PointInputs in;
    in.playContext = c.playContext;
    in.link = c.link;
    in.gameKind = c.gameKind;
    in.won = c.won;
    in.internetSession = c.internet;
    in.count = c.count;
    in.playerCount = 2;
    in.maxChain = {4, 7, 0, 0};
    in.allClearSum = {1, 1, 0, 0};
    EXPECT_EQ(ComputePoints(in), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointGetPointsTest,
    ::testing::Values(
        // A loser gets 1 base point (5 in the league), no all-clear points, and chain points
        // only in a local room match, where the match's best chain counts.
        PointCase{"LoserLocalRoom", 1, 0, 1, false, false, 0, {1, 30, 0, 31}},
        PointCase{"LoserInternetRoom", 1, 0, 1, false, true, 0, {1, 0, 0, 1}},
        PointCase{"LoserLeague", 1, 2, 1, false, true, 0, {5, 0, 0, 5}},
        PointCase{"WinnerLeague", 6, 2, 1, true, true, 0, {20, 15, 10, 45}},
        PointCase{"WinnerLocalRoomSumsAllClears", 1, 0, 1, true, false, 0, {10, 30, 20, 60}},
        PointCase{"WinnerOnlineVersusCountsTenEach", 2, 0, 1, true, true, 12, {100, 15, 10, 125}},
        PointCase{"SoloKindNeverConsoles", 3, 0, 0, false, false, 0, {10, 15, 10, 35}}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST(PointGetTest, TheSavedTotalStopsAt9999) {
    auto record = Gumo::MakeMatchRecord();
    Gumo::MatchContext context;
    context.gameState = record.get();
    Gumo::MatchContextScope scope(&context);
    uint8_t* block = GetUnlockFlags();
    ASSERT_NE(block, nullptr);
    block[0] = 9990 & 0xFF;
    block[1] = 9990 >> 8;
    EXPECT_EQ(AddToSavedPointTotal(25), 9999);
    EXPECT_EQ(block[0] | (block[1] << 8), 9999);
}

TEST(PointGetTest, TeamsOfTheSetWindow) {
    const uint16_t noTeams[3] = {0, 0, 0};
    const SetTeams solo = BuildTeams(noTeams, 3);
    EXPECT_EQ(solo.teamCount, 2);
    EXPECT_EQ(solo.entries[0].members[0], 0);
    EXPECT_EQ(solo.entries[1].members[0], 1);
    EXPECT_EQ(WindowLayoutName(solo), "PRM_1_1") << "a third player without a team finds no entry";

    const uint16_t pairs[4] = {1 << 10, 2 << 10, 1 << 10, 2 << 10};
    const SetTeams teams = BuildTeams(pairs, 4);
    EXPECT_EQ(teams.entries[0].teamId, 1);
    EXPECT_EQ(teams.entries[0].members[1], 2);
    EXPECT_EQ(WindowLayoutName(teams), "PRM_11_11");
    EXPECT_EQ(DigitCount(100), 3u);
    EXPECT_EQ(DigitCount(10), 2u);
    EXPECT_EQ(DigitCount(9), 1u);
}

TEST(PointGetTest, LeagueClassFlagsAndSounds) {
    EXPECT_EQ(ClassFlagIndex(3), 1u);
    EXPECT_EQ(ClassFlagIndex(6), 2u);
    EXPECT_EQ(ClassFlagIndex(12), 4u);
    EXPECT_EQ(ClassFlagIndex(15), 7u);
    EXPECT_EQ(LeagueSound(1, true), 88u);
    EXPECT_EQ(LeagueSound(1, false), 90u);
    EXPECT_EQ(LeagueSound(2, false), 89u);
    EXPECT_EQ(LeagueSound(0, true), 0u);
}

TEST(PointGetTest, ADecideInTheFirstThirtyShownFramesDoesNothing) {
    WindowState window(WindowState::kNormal, true, false);
    window.Open();
    window.OnOpened();
    ASSERT_TRUE(window.IsShowing());
    for (int16_t i = 0; i < WindowState::kInputDelay - 1; ++i) window.Update();
    EXPECT_FALSE(window.OnDecide()) << "no sound, no change";
    EXPECT_TRUE(window.IsShowing());
    window.Update();
    EXPECT_TRUE(window.OnDecide());
    EXPECT_TRUE(window.IsReadyToClose());
    window.Close();
    EXPECT_TRUE(window.IsClosing());
    window.OnClosed();
    EXPECT_TRUE(window.IsFinished());
}

TEST(PointGetTest, WindowsMoveOnByThemselves) {
    WindowState sets(WindowState::kNormal, false, true);
    sets.OpenAtEnd();
    sets.Update();
    EXPECT_TRUE(sets.IsReadyToClose()) << "a match of several sets does not wait";

    WindowState timed(WindowState::kNormal, false, false);
    timed.OpenAtEnd();
    for (uint32_t i = 0; i < WindowState::kNormalWait; ++i) timed.Update();
    EXPECT_TRUE(timed.IsShowing());
    timed.Update();
    EXPECT_TRUE(timed.IsReadyToClose());

    WindowState setMatch(WindowState::kSetMatch, false, false);
    setMatch.Open();
    EXPECT_TRUE(setMatch.OnDecide()) << "a decide while opening shows it at once";
    EXPECT_FALSE(setMatch.OnDecide()) << "the input delay has not started while counting up";
    uint32_t countUps = 0;
    for (uint32_t i = 0; i <= WindowState::kCountUpDelay; ++i) countUps += setMatch.Update() ? 1 : 0;
    EXPECT_EQ(countUps, 1u);
    EXPECT_EQ(setMatch.GetState(), 3);
    EXPECT_TRUE(setMatch.IsShowing());
}

}  // namespace
