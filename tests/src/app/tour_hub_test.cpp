// The screen tour's own hub: the services settings it writes name it and the tour's user, and
// a client signs in there as the menus do, over UDP on loopback, until the hub stops.
#include "src/app/tour_hub.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/online/udp_hub_port.h"
#include "platform/online/udp_socket.h"
#include "platform/online/user_secret.h"
#include "src/app/online_services.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/platform/hub_platform.h"
#include "src/network/platform/platform_leaderboard.h"
#include "tests/support/ci_skip.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

namespace online = platform::online;

bool TourHubLoopbackWorks() {
    online::UdpSocket a;
    online::UdpSocket b;
    if (!a.Open({online::kLoopbackIp, 0}) || !b.Open({online::kLoopbackIp, 0})) return false;
    const char ping[] = "ping";
    if (!a.SendTo(b.GetLocalAddress(), ping, sizeof ping)) return false;
    char answer[8];
    online::UdpAddress from;
    return b.ReceiveFrom(answer, sizeof answer, &from, 1000) == static_cast<int32_t>(sizeof ping);
}

// Short waits: a hub that does not answer fails the sign-in within a second.
constexpr online::HubTimeouts kQuickTimeouts{200, 1000};

// Signs the tour's user in at the address the settings name, with a secret of the folder's.
bool SignInAsTheMenusDo(const OnlineServiceSettings& settings, const std::string& secretFolder,
                        online::UdpHubPort* port) {
    online::UdpAddress hub;
    if (!net::HubPlatform::ParseHubAddress(settings.hubAddress, &hub)) return false;
    online::UserSecret secret{};
    std::string error;
    if (!online::LoadOrCreateUserSecret(secretFolder, &secret, &error)) return false;
    return port->Connect(hub, settings.hubUserId, settings.hubUserName, secret, kQuickTimeouts);
}

TEST(TourHub, ItsServicesSettingsNameAHubOnLoopbackThatSignsTheTourUserInUntilItStops) {
    if (!TourHubLoopbackWorks()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here: no hub can be served");
    const test_support::TempDirectory save{"fallblock-tourhub-"};
    TourHub hub;
    std::string error;
    ASSERT_TRUE(hub.Start(&error)) << error;
    ASSERT_TRUE(hub.IsServing());
    ASSERT_TRUE(hub.WriteServicesFile(save.Path(), &error)) << error;

    // The program reads the file the tour wrote as it reads a player's.
    OnlineServiceSettings settings;
    ASSERT_TRUE(ReadOnlineServiceSettings(save / kOnlineServicesFileName, &settings, &error)) << error;
    EXPECT_EQ(settings.hubAddress, hub.GetAddress());
    EXPECT_EQ(settings.hubAddress.rfind("127.0.0.1:", 0), 0u) << "loopback only";
    EXPECT_EQ(settings.hubUserId, TourHub::kTourUserId);
    EXPECT_EQ(settings.hubUserName, TourHub::kTourUserName);
    EXPECT_FALSE(settings.crashReports);
    EXPECT_TRUE(settings.telemetryEndpoint.empty());

    {
        online::UdpHubPort port;
        ASSERT_TRUE(SignInAsTheMenusDo(settings, save.Path(), &port)) << "the hub answers on its own thread";
        EXPECT_EQ(port.GetPersonaName(TourHub::kTourUserId), TourHub::kTourUserName);
        // Every board the online screens look for is there to be found.
        for (uint32_t index = 0; index < Platform::PlatformBoards::kBoardCount; ++index) {
            const char* board = Platform::PlatformBoards::GetBoardName(index);
            EXPECT_NE(port.FindBoard(board), 0u) << board;
        }
    }

    hub.Stop();
    EXPECT_FALSE(hub.IsServing());
    online::UdpHubPort late;
    EXPECT_FALSE(SignInAsTheMenusDo(settings, save.Path(), &late)) << "a stopped hub answers nobody";
}

// The rooms the hub's own other player makes while the hub serves, as a search of the tour's
// user finds them over UDP.
uint32_t CountRoomsFound(online::UdpHubPort* port, const std::string& marker) {
    port->RequestLobbyList(TourHub::kTourUserId, {{marker, "TRUE"}}, 10);
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::vector<online::HubEvent> events;
        port->TakeEvents(TourHub::kTourUserId, &events);
        for (const online::HubEvent& event : events) {
            if (event.kind == online::HubEvent::Kind::kLobbyList) return event.value;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ~0u;
}

bool AwaitGuestRooms(const TourHub& hub, TourHub::GuestRooms wanted) {
    for (int attempt = 0; attempt < 200 && hub.GetGuestRooms() != wanted; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return hub.GetGuestRooms() == wanted;
}

TEST(TourHub, ItsOtherPlayerMakesAClubAndALeagueRoomAndLeavesTheLeagueRoomWhenAsked) {
    if (!TourHubLoopbackWorks()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here: no hub can be served");
    const test_support::TempDirectory save{"fallblock-tourhub-"};
    TourHub hub;
    std::string error;
    ASSERT_TRUE(hub.Start(&error)) << error;
    ASSERT_TRUE(hub.WriteServicesFile(save.Path(), &error)) << error;
    OnlineServiceSettings settings;
    ASSERT_TRUE(ReadOnlineServiceSettings(save / kOnlineServicesFileName, &settings, &error)) << error;
    online::UdpHubPort port;
    ASSERT_TRUE(SignInAsTheMenusDo(settings, save.Path(), &port));

    const std::string prefix = net::MatchingInet_Win::LobbyKeyPrefix(nullptr);
    EXPECT_EQ(CountRoomsFound(&port, prefix + "_Club"), 0u) << "no rooms before they are asked for";
    hub.AskForGuestRooms();
    ASSERT_TRUE(AwaitGuestRooms(hub, TourHub::GuestRooms::kOpen));
    EXPECT_EQ(CountRoomsFound(&port, prefix + "_Club"), 1u);
    EXPECT_EQ(CountRoomsFound(&port, prefix + "_League"), 1u);

    hub.AskGuestToLeaveLeagueRoom();
    ASSERT_TRUE(AwaitGuestRooms(hub, TourHub::GuestRooms::kLeagueRoomLeft));
    EXPECT_EQ(CountRoomsFound(&port, prefix + "_League"), 0u) << "nobody is left in it";
    EXPECT_EQ(CountRoomsFound(&port, prefix + "_Club"), 1u) << "the club room stays";
    hub.AskForGuestRooms();
    EXPECT_EQ(hub.GetGuestRooms(), TourHub::GuestRooms::kLeagueRoomLeft) << "the rooms are made once";
}

TEST(TourHub, ASaveFolderThatCannotTakeTheSettingsIsSaidAndLeavesNoFile) {
    const test_support::TempDirectory save{"fallblock-tourhub-"};
    save.Write("file", "a file where the folder goes");
    const TourHub hub;
    std::string error;
    EXPECT_FALSE(hub.WriteServicesFile(save / "file", &error));
    EXPECT_NE(error.find(kOnlineServicesFileName), std::string::npos) << error;
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(save.Path())) {
        EXPECT_EQ(entry.path().filename(), "file");
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace app
