#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/online/hub_boards.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/platform/platform_leaderboard.h"

namespace app::net::league_test {

// A hub with the game's boards and two signed-in users, 7 and 8, each with its board set.
class LeagueHubFixture : public ::testing::Test {
protected:
    LeagueHubFixture() {
        std::string error;
        EXPECT_TRUE(boards.Open(":memory:", &error)) << error;
        for (const char* name : {"LeaguePuzzle", "LeagueGumo", "LeagueKlot", "LeagueSkill", "TokotonSmall",
                                 "TokotonNormal", "TokotonFever", "TokotonMarathon", "TokotonLine40",
                                 "TokotonUltra", "Replay", "NewReplay"}) {
            EXPECT_TRUE(boards.DefineBoard(name));
        }
        hub.AttachBoards(&boards);
        EXPECT_TRUE(hub.SignIn(7, "seven"));
        EXPECT_TRUE(hub.SignIn(8, "eight"));
        ownBoards.FindAll();
        otherBoards.FindAll();
        ownBoards.Update();
        otherBoards.Update();
    }

    platform::online::HubBoards boards;
    platform::online::OnlineHub hub;
    platform::online::OnlineClient ownClient{&hub, 7};
    platform::online::OnlineClient otherClient{&hub, 8};
    Platform::PlatformBoards ownBoards{&ownClient, ""};
    Platform::PlatformBoards otherBoards{&otherClient, ""};
};

}  // namespace app::net::league_test
