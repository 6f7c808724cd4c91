#include "src/network/league/ranking_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/game/state/game_state.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/internet_session_factory.h"
#include "src/network/league/league_save.h"
#include "src/network/network_manager.h"
#include "tests/src/network/league/league_hub_fixture.h"

namespace app::net {
namespace {

class RankingTest : public league_test::LeagueHubFixture {
protected:
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ownBoards.Update();
            ranking.Update();
            manager.Update();
        }
    }
    // An entry of another player with a profile record whose skill league rating is `rating`.
    void AddPlayer(uint64_t user, int32_t score, uint16_t rating, uint8_t region) {
        uint8_t profile[kProfileRecordSize] = {};
        LeagueBlock block{};
        InitLeagueBlock(block);
        SetRegionOrCountry(block, region);
        block.records[3].SetRating(rating);
        std::memcpy(profile, &block, sizeof block);
        profile[74] = 'P';
        profile[116] = 42;
        int32_t words[kProfileRecordSize / 4];
        std::memcpy(words, profile, sizeof words);
        ASSERT_TRUE(boards.UploadScore(boards.FindBoard("TokotonFever"), user, score, words));
    }

    Ranking_Win ranking{&ownBoards};
    NetworkRankingManager manager{&ranking};
};

TEST_F(RankingTest, TheTopListMakesRowsFromProfilesAndStoresTheOwnRankEvenAtTheTop) {
    AddPlayer(20, 300, 1800, 9);
    AddPlayer(21, 200, 2100, 60);
    const char16_t ownName[] = u"Me";
    manager.SetLocalName(ownName);
    ranking.SetLocalName(ownName);
    ASSERT_TRUE(ranking.UploadScore(900, 6));
    Run(3);
    SetNetworkSettingValue(0, 6);

    manager.SetupKind(6);
    manager.RequestList(0);
    EXPECT_TRUE(manager.IsBusy());
    Run(4);
    const NetworkRankingManager::List* top = manager.GetList(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->loaded, 1);
    EXPECT_EQ(top->count, 3u);
    EXPECT_EQ(top->total, 3u);
    EXPECT_EQ(top->ownRow, 0) << "the player is at the top";
    EXPECT_EQ(top->rows[0].name[0], u'M');
    EXPECT_EQ(top->rows[0].score, 900u);
    EXPECT_EQ(top->rows[1].userId, 20u);
    EXPECT_EQ(top->rows[1].rating, 1800u) << "the best league record on a score board";
    EXPECT_EQ(top->rows[1].place, 9u);
    EXPECT_EQ(top->rows[2].place, 60u) << "not a region: the country code";
    EXPECT_EQ(top->rows[1].spectators, 42u);
    EXPECT_EQ(top->rows[1].name[0], u'P');
    EXPECT_EQ(GetNetworkSettingValue(6), 1u) << "the own rank is stored";

    // A loaded list is not asked for again.
    manager.RequestList(0);
    EXPECT_FALSE(manager.IsBusy());
    manager.RequestList(3);
    Run(4);
    EXPECT_EQ(manager.GetList(3)->count, 3u) << "two either side of the player, clipped at the top";
    EXPECT_EQ(GetNetworkSettingValue2(6), 1u);
}

// The lists' own name is only what the screens set; without one the player's row shows the
// name the entry was uploaded with rather than an empty one.
TEST_F(RankingTest, TheOwnRowKeepsItsUploadedNameWhenTheListsHaveNoNameOfTheirOwn) {
    ranking.SetLocalName(u"Me");
    ASSERT_TRUE(ranking.UploadScore(900, 6));
    Run(3);
    manager.SetupKind(6);
    manager.RequestList(0);
    Run(4);
    const NetworkRankingManager::List* top = manager.GetList(0);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->ownRow, 0);
    EXPECT_EQ(std::u16string(top->rows[0].name), u"Me");
}

TEST_F(RankingTest, AnEmptyBoardAndTheNewReplaySelector) {
    ASSERT_TRUE(ranking.RequestList(0, 0, 20, 9));
    Run(2);
    EXPECT_EQ(ranking.GetStatusFlag(), 1);
    EXPECT_TRUE(ranking.GetRows().empty());
    EXPECT_EQ(ranking.GetTotalEntries(), 0u);
    EXPECT_EQ(ranking.GetOwnRow(), -1);

    const int32_t detail = 0;
    ASSERT_TRUE(boards.UploadScore(boards.FindBoard("NewReplay"), 30, 5, std::span(&detail, 1)));
    ASSERT_TRUE(ranking.RequestList(Ranking_Win::kNewReplaySelector, 0, 50, 2));
    Run(2);
    ASSERT_EQ(ranking.GetRows().size(), 1u) << "whatever the board index";
    EXPECT_EQ(ranking.GetRows()[0].userId, 30u);

    NetworkRankingManager idle(&ranking);
    idle.RequestList(0);
    EXPECT_EQ(idle.GetDone(), 0) << "no lists set up";
    EXPECT_FALSE(ranking.RequestList(0, 0, 20, 12)) << "no such score board";
}

// The connection's own ranking manager: made with an internet session's objects, run by the
// connection's update alone, and gone when it stops.
TEST_F(RankingTest, AnInternetConnectionRunsItsRankingManagerUntilItStops) {
    AddPlayer(20, 300, 1800, 9);
    InternetSessionFactory factory(&ownClient, &ownBoards);
    NetworkManager connection(&factory, nullptr);
    connection.Start(NetworkManager::kModeLocal);
    EXPECT_EQ(connection.GetRankingManager(), nullptr) << "a local connection has no rankings";
    connection.StopAndWait();

    connection.Start(NetworkManager::kModeInternet);
    NetworkRankingManager* lists = connection.GetRankingManager();
    ASSERT_NE(lists, nullptr);
    for (int i = 0; i < 10 && connection.IsBusy(); ++i) connection.Update();
    lists->SetupKind(6);
    lists->RequestList(0);
    for (int i = 0; i < 6 && lists->IsBusy(); ++i) {
        ownClient.RunCallbacks();
        ownBoards.Update();
        connection.Update();
    }
    ASSERT_FALSE(lists->IsBusy()) << "the connection's update ran the request";
    ASSERT_EQ(lists->GetList(0)->count, 1u);
    EXPECT_EQ(lists->GetList(0)->rows[0].userId, 20u);

    connection.Stop();
    EXPECT_EQ(connection.GetRankingManager(), nullptr) << "a stop request deletes it at once";
    connection.StopAndWait();
}

}  // namespace
}  // namespace app::net
