#include "src/app/online_match_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(OnlineMatchOptionsTest, TheLobbyArgumentIsReadAsTheInvitationWouldBe) {
    struct Case {
        const char* commandLine;
        bool found;
        uint64_t lobby;
    };
    const Case cases[] = {
        {"fallblock +connect_lobby 123 --levels=9,0", true, 123},
        {"+connect_lobby 18446744073709551615", true, 18446744073709551615ull},
        {"fallblock +connect_lobby ", true, 0},      // one blank and nothing else: lobby 0
        {"+connect_lobby 12ab", true, 0},            // not a number: 0, handed on all the same
        {"+connect_lobby 18446744073709551616", true, 0},
        {"fallblock +connect_lobby", false, 0},      // ends at the argument: no request
        {"fallblock --levels=9,0", false, 0},
    };
    for (const Case& c : cases) {
        uint64_t lobby = 99;
        EXPECT_EQ(app::ParseConnectLobbyArgument(c.commandLine, &lobby), c.found) << c.commandLine;
        if (c.found) {
            EXPECT_EQ(lobby, c.lobby) << c.commandLine;
        }
    }
}

TEST(OnlineMatchOptionsTest, OnlyTheProgramsOwnOptionLeavesTheArgumentsAndBothWaysInExcludeEachOther) {
    app::OnlineMatchOptions options;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(app::ExtractOnlineMatchOptions({"--create_lobby", "--host_ip=127.0.0.1:4000", "--seed=3"}, &options,
                                               &rest, &error));
    EXPECT_TRUE(options.createLobby);
    EXPECT_FALSE(options.connectLobby);
    EXPECT_EQ(options.hostIp, "127.0.0.1:4000");
    EXPECT_EQ(rest, (std::vector<std::string>{"--host_ip=127.0.0.1:4000", "--seed=3"}));

    ASSERT_TRUE(app::ExtractOnlineMatchOptions({"+connect_lobby", "77"}, &options, &rest, &error));
    EXPECT_TRUE(options.connectLobby);
    EXPECT_EQ(options.lobby, 77u);
    EXPECT_EQ(rest, (std::vector<std::string>{"+connect_lobby", "77"}));

    ASSERT_TRUE(app::ExtractOnlineMatchOptions({"--levels=9,0"}, &options, &rest, &error));
    EXPECT_FALSE(options.IsOnline());

    EXPECT_FALSE(app::ExtractOnlineMatchOptions({"--create_lobby", "+connect_lobby", "5"}, &options, &rest, &error));
    EXPECT_NE(error.find("exclude"), std::string::npos);
}

}  // namespace
