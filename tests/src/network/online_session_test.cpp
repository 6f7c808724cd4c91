// A whole connection on one machine: the network manager runs internet matching over the
// hub while a second machine of the room takes part through its own matching object.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_manager.h"
#include "src/network/sequential/network_sequential_rudp.h"
#include "src/network/sequential/packet_mediator.h"

namespace app::net {
namespace {

namespace online = platform::online;

struct Screen final : INetworkErrorSink {
    std::vector<int32_t> kinds;
    void StopAllSound() override {}
    [[nodiscard]] int32_t GetNetworkErrorSubKind() const override { return 0; }
    void ShowNetworkError(int32_t kind, int32_t) override { kinds.push_back(kind); }
};

struct InternetFactory final : INetworkObjectFactory {
    explicit InternetFactory(online::OnlineClient* client) : client(client) {}
    std::unique_ptr<NetworkObject> Create(NetworkRole role) override {
        if (role != NetworkRole::kMatching) return nullptr;
        return std::make_unique<MatchingInet_Win>(client);
    }
    online::OnlineClient* client;
};

TEST(OnlineSessionTest, APlayerLeavingDuringTheMatchEndsItWithATimeoutReport) {
    online::OnlineHub hub;
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    online::OnlineClient hostClient(&hub, 1);
    online::OnlineClient guestClient(&hub, 2);
    InternetFactory factory(&hostClient);
    Screen screen;
    NetworkManager manager(&factory, &screen);
    manager.Start(NetworkManager::kModeInternet);
    MatchingInet_Win guest(&guestClient);
    auto frame = [&] {
        hostClient.RunCallbacks();
        manager.Update();
        guestClient.RunCallbacks();
        guest.Update();
    };
    frame();
    auto* host = static_cast<MatchingInet_Win*>(manager.GetMatching());
    ASSERT_NE(host, nullptr);

    RoomRecord room{};
    room.bytes[room::kMaxPlayers] = 2;
    host->CreateRoom(room);
    for (int i = 0; i < 4; ++i) frame();
    guest.JoinLobby(host->GetLobbyId());
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(manager.GetConnectedPlayerMask(), 0b11);
    EXPECT_FALSE(GetNetworkTestFlags().bytes[9]);

    // The channel hears of the member change through the manager's matching object.
    NetworkSequentialRUDP channel;
    struct NullGate final : PacketMediator {
        bool Send(uint8_t, uint8_t, const uint8_t*, uint32_t) override { return true; }
        [[nodiscard]] uint32_t GetMaxPayload() const override { return 256; }
    } gate;
    ASSERT_TRUE(channel.Setup(ChannelConfig{1, 240, 8, 0b01, 2, 0}, &gate));
    EXPECT_TRUE(channel.IsSlotConnected(1));

    host->BeginMatch();
    guest.BeginMatch();
    guest.LeaveRoom();
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(screen.kinds, (std::vector<int32_t>{1})) << "a lost connection: leave only";
    ASSERT_NE(manager.GetResult(), nullptr);
    EXPECT_EQ(manager.GetResult()->GetShownEntry().code, error::kTimeout);
    EXPECT_EQ(manager.GetResult()->GetShownEntry().level, level::kConnectionLost);
    manager.StopAndWait();
}

TEST(OnlineSessionTest, TheIdleCheckLeavesTheRoomBeforeAnsweringAndKicksGoThroughTheHost) {
    EXPECT_TRUE(NetworkIdleCheck()) << "no manager";
    online::OnlineHub hub;
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    online::OnlineClient hostClient(&hub, 1);
    online::OnlineClient guestClient(&hub, 2);
    InternetFactory factory(&hostClient);
    NetworkManager manager(&factory, nullptr);
    manager.Start(NetworkManager::kModeInternet);
    NetworkResult guestResult(1, nullptr);
    MatchingInet_Win guest(&guestClient);
    guest.SetResult(&guestResult);
    auto frame = [&] {
        hostClient.RunCallbacks();
        manager.Update();
        guestClient.RunCallbacks();
        guest.Update();
    };
    frame();
    auto* host = static_cast<MatchingInet_Win*>(manager.GetMatching());
    RoomRecord room{};
    room.bytes[room::kMaxPlayers] = 2;
    host->CreateRoom(room);
    EXPECT_FALSE(NetworkIdleCheck()) << "busy creating the room";
    for (int i = 0; i < 4; ++i) frame();
    const uint64_t lobby = host->GetLobbyId();
    guest.JoinLobby(lobby);
    for (int i = 0; i < 6; ++i) frame();

    manager.KickMember(1);
    for (int i = 0; i < 2; ++i) frame();
    EXPECT_EQ(guestResult.GetShownEntry().code, error::kKicked);

    EXPECT_TRUE(NetworkIdleCheck());
    for (int i = 0; i < 2; ++i) frame();
    EXPECT_FALSE(host->IsInLobby());
    EXPECT_EQ(hub.GetLobbyOwner(lobby), 2u) << "the host left the room";
    manager.StopAndWait();
}

}  // namespace
}  // namespace app::net
