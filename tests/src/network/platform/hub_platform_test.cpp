#include "src/network/platform/hub_platform.h"

#include <gtest/gtest.h>

#include <string>

#include "src/network/league/network_invite_checker_task.h"
#include "src/system/task_manager.h"

namespace app::net {
namespace {

TEST(HubPlatformTest, HubAddressesAreFourOctetsAndAnOptionalPort) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t ip;
        uint16_t port;
    };
    const Case cases[] = {
        {"127.0.0.1", true, 0x7F000001, HubPlatform::kDefaultHubPort},
        {"192.168.1.20:4000", true, 0xC0A80114, 4000},
        {"10.0.0.1:65535", true, 0x0A000001, 65535},
        {"10.0.0.1:0", false, 0, 0},
        {"10.0.0.1:65536", false, 0, 0},
        {"10.0.0.256", false, 0, 0},
        {"10.0.0", false, 0, 0},
        {"10.0.0.1.5", false, 0, 0},
        {"10.0..1", false, 0, 0},
        {"localhost:4000", false, 0, 0},
        {"", false, 0, 0},
        {"10.0.0.1:", false, 0, 0},
    };
    for (const Case& c : cases) {
        platform::online::UdpAddress address{1, 1};
        EXPECT_EQ(HubPlatform::ParseHubAddress(c.text, &address), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(address.ip, c.ip) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
    }
}

// A lobby-join request becomes the invitation check with the 16-byte request; a second one
// while it runs is dropped. Without a hub the connection refuses to start.
TEST(HubPlatformTest, AJoinRequestStartsOneInvitationCheckAndAMissingHubIsReported) {
    TaskManager::Init();
    HubPlatform platform;
    EXPECT_TRUE(platform.OnLobbyJoinRequested(5, 6));
    EXPECT_FALSE(platform.OnLobbyJoinRequested(7, 8)) << "one invitation at a time";
    EXPECT_NE(NetworkInviteCheckerTask::GetCurrent(), nullptr);
    TaskManager::KillAll();
    EXPECT_EQ(NetworkInviteCheckerTask::GetCurrent(), nullptr);

    std::string error;
    EXPECT_FALSE(platform.Connect({platform::online::kLoopbackIp, 1}, 0, "nobody", platform::online::UserSecret{}, &error));
    EXPECT_NE(error.find("user id 0"), std::string::npos) << error;
    EXPECT_FALSE(platform.IsConnected());
    EXPECT_EQ(platform.GetManager(), nullptr);
}

}  // namespace
}  // namespace app::net
