#include "src/app/online_rank_tables.h"

#include <gtest/gtest.h>

#include "src/game/state/game_state.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/ranking_win.h"

namespace {

TEST(OnlineRankTablesTest, RatingsFallIntoTheirRankRows) {
    const struct {
        uint16_t rating;
        uint8_t row;
    } cases[] = {{65535, 0}, {0, 1},     {99, 1},     {100, 2},    {999, 10},  {1000, 11},
                 {1049, 11}, {1050, 12}, {2999, 50},  {3000, 51},  {65534, 51}};
    for (const auto& c : cases) EXPECT_EQ(app::GetRankIndex(c.rating), c.row) << c.rating;
}

TEST(OnlineRankTablesTest, DegreesFollowTheSpectatorThresholds) {
    const struct {
        uint32_t popularity;
        uint32_t quietMatches;
        uint8_t degree;
    } cases[] = {{0, 9, 2},  {0, 10, 1},   {19, 0, 2},  {20, 0, 3},  {499, 0, 29},
                 {500, 0, 30}, {500, 12, 30}, {4294967295u, 0, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(app::GetDegreeId(c.popularity, c.quietMatches), c.degree) << c.popularity << "/" << c.quietMatches;
    }
}

// Registered, the tables give the profile record its byte 120 and a ranking row its class.
TEST(OnlineRankTablesTest, RegisteredTablesReachTheProfileRecordAndTheRankingRows) {
    app::net::RegisterRankIndexFunction(nullptr);
    app::net::RegisterLeagueClassIndexFunction(nullptr);
    GameState::Reset();
    SetSpectatorCount(500);
    uint8_t profile[app::net::kProfileRecordSize] = {};
    app::net::BuildProfileRecord(profile, u"A");
    EXPECT_EQ(profile[120], 0) << "without the tables";
    app::RegisterOnlineRankTables();
    app::net::BuildProfileRecord(profile, u"A");
    EXPECT_EQ(profile[120], 30);
    app::net::RankingRow row{};
    app::net::FillRankingRow(row, profile, 0, 10, 1, 5, 0);
    EXPECT_EQ(row.spectatorClass, 30u);
    EXPECT_EQ(row.rateClass, app::GetRankIndex(static_cast<uint16_t>(row.rating)));
    app::net::RegisterRankIndexFunction(nullptr);
    app::net::RegisterLeagueClassIndexFunction(nullptr);
    SetSpectatorCount(0);
}

}  // namespace
