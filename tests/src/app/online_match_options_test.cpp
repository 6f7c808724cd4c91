#include "src/app/online_match_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program's options read the invitation as the title flow does, and refuse with a message
// what the title flow refuses and an id that is not all digits, which the title flow would
// take as the digits before the first other character (lobby 0 for none).
TEST(OnlineMatchOptionsTest, TheLobbyArgumentIsReadAsTheTitleFlowReadsIt) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
        bool connect;
        uint64_t lobby;
    };
    const Case cases[] = {
        {{"+connect_lobby", "123", "--levels=9,0"}, true, true, 123},
        {{"+connect_lobby", "18446744073709551615"}, true, true, 18446744073709551615ull},
        {{"+connect_lobby", "0"}, true, true, 0},
        {{"--levels=9,0"}, true, false, 0},
        {{"+connect_lobby", "abc"}, false, false, 0},
        {{"+connect_lobby", "12ab"}, false, false, 0},
        {{"+connect_lobby", "-5"}, false, false, 0},
        {{"+connect_lobby", "", "7"}, false, false, 0},
        {{"+connect_lobby", "18446744073709551616"}, false, false, 0},
        {{"--seed=3", "+connect_lobby"}, false, false, 0},
    };
    for (const Case& c : cases) {
        app::OnlineMatchOptions options;
        std::vector<std::string> rest;
        std::string error;
        const std::string line = c.args.back();
        ASSERT_EQ(app::ExtractOnlineMatchOptions(c.args, &options, &rest, &error), c.accepted) << line;
        if (!c.accepted) {
            EXPECT_NE(error.find("+connect_lobby"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(options.connectLobby, c.connect) << line;
        EXPECT_EQ(options.lobby, c.lobby) << line;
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

TEST(OnlineMatchOptionsTest, TheHubAddressMustBeOne) {
    app::OnlineMatchOptions options;
    std::vector<std::string> rest;
    std::string error;
    for (const char* accepted : {"--host_ip=127.0.0.1", "--host_ip=10.0.0.2:27960"}) {
        EXPECT_TRUE(app::ExtractOnlineMatchOptions({accepted}, &options, &rest, &error)) << accepted << ": " << error;
    }
    for (const char* refused : {"--host_ip=", "--host_ip=hub.example", "--host_ip=1.2.3", "--host_ip=1.2.3.256",
                                "--host_ip=127.0.0.1:0", "--host_ip=127.0.0.1:65536", "--host_ip=127.0.0.1:"}) {
        error.clear();
        EXPECT_FALSE(app::ExtractOnlineMatchOptions({refused}, &options, &rest, &error)) << refused;
        EXPECT_NE(error.find("--host_ip needs the hub"), std::string::npos) << refused << ": " << error;
    }
}

}  // namespace
