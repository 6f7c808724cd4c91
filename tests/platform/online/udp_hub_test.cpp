#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/online/hub_wire.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "platform/online/udp_hub_port.h"
#include "platform/online/udp_hub_server.h"

namespace platform::online {
namespace {

// A hub served over loopback UDP by a thread of its own, as the hub process does.
class ServedHub {
public:
    ServedHub() : server_(&hub_) {
        EXPECT_TRUE(server_.Open(UdpAddress{kLoopbackIp, 0}));
        thread_ = std::thread([this] {
            while (!stop_) (void)server_.Poll(5);
        });
    }
    ~ServedHub() {
        stop_ = true;
        thread_.join();
    }
    [[nodiscard]] UdpAddress Address() const { return server_.GetAddress(); }

private:
    OnlineHub hub_;
    UdpHubServer server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Events : IOnlineCallbacks {
    std::vector<std::string> heard;
    LobbyId lobby = kNoLobby;
    void OnLobbyEntered(bool ok, LobbyId id) override {
        heard.push_back(ok ? "entered" : "enter-failed");
        lobby = id;
    }
    void OnLobbyList(uint32_t count) override { heard.push_back("list " + std::to_string(count)); }
    void OnLobbyMembersChanged(LobbyId, UserId member, UserId, uint32_t change) override {
        heard.push_back("members " + std::to_string(member) + " " + std::to_string(change));
    }
};

TEST(UdpHubTest, TwoRemoteClientsMeetInALobbyAndExchangePackets) {
    ServedHub served;
    UdpHubPort hostPort, guestPort;
    ASSERT_TRUE(hostPort.Connect(served.Address(), 11, "host"));
    ASSERT_TRUE(guestPort.Connect(served.Address(), 12, "guest"));
    OnlineClient host(&hostPort, 11), guest(&guestPort, 12);
    Events hostEvents, guestEvents;
    host.SetListener(&hostEvents);
    guest.SetListener(&guestEvents);

    host.CreateLobby(LobbyType::kPublic, 2);
    host.RunCallbacks();
    ASSERT_NE(hostEvents.lobby, kNoLobby);
    ASSERT_TRUE(host.SetLobbyData(hostEvents.lobby, "rule", "3"));
    guest.AddRequestLobbyListStringFilter("rule", "3", FilterCompare::kEqual);
    guest.RequestLobbyList();
    guest.RunCallbacks();
    EXPECT_EQ(guestEvents.heard, (std::vector<std::string>{"list 1"}));
    guest.JoinLobby(guest.GetLobbyByIndex(0));
    guest.RunCallbacks();
    EXPECT_EQ(guestEvents.lobby, hostEvents.lobby);
    EXPECT_EQ(guest.GetLobbyData(guestEvents.lobby, "rule"), "3");
    EXPECT_EQ(guest.GetLobbyOwner(guestEvents.lobby), 11u);
    EXPECT_EQ(guest.GetPersonaName(), "guest");

    const uint8_t payload[3] = {1, 2, 3};
    ASSERT_TRUE(guest.SendP2PPacket(11, payload, sizeof payload, SendType::kReliable));
    host.AcceptP2PSessionWithUser(12);
    uint8_t buffer[8] = {};
    uint32_t size = 0;
    UserId from = 0;
    ASSERT_TRUE(host.ReadP2PPacket(buffer, sizeof buffer, &size, &from));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(from, 12u);
    EXPECT_EQ(buffer[2], 3);

    host.SetStat("wins", 4);
    int32_t wins = 0;
    EXPECT_TRUE(host.GetStat("wins", &wins));
    EXPECT_EQ(wins, 4);
}

TEST(UdpHubTest, AnAddressSpeaksOnlyForTheUserItSignedInAndMalformedRequestsAreDropped) {
    ServedHub served;
    UdpHubPort victimPort;
    ASSERT_TRUE(victimPort.Connect(served.Address(), 21, "victim"));
    UdpHubPort intruderPort;
    ASSERT_TRUE(intruderPort.Connect(served.Address(), 22, "intruder"));
    // The intruder's port asks in the victim's name.
    intruderPort.SetStat(21, "wins", 99);
    int32_t value = 0;
    EXPECT_FALSE(victimPort.GetStat(21, "wins", &value)) << "the forged write was refused";
    EXPECT_FALSE(intruderPort.SendPacket(21, 21, "x", 1, SendType::kReliable));

    UdpSocket raw;
    ASSERT_TRUE(raw.Open(UdpAddress{kLoopbackIp, 0}));
    const uint8_t junk[7] = {0x48, 0x48, 0x55, 0x42, 1, 0, 0};
    ASSERT_TRUE(raw.SendTo(served.Address(), junk, sizeof junk));
    hubwire::Writer cut;
    cut.U32(hubwire::kMagic);
    cut.U32(1);
    cut.U8(static_cast<uint8_t>(hubwire::Op::kSignIn));
    cut.U64(30);
    cut.U32(1000);  // a name longer than the datagram
    ASSERT_TRUE(raw.SendTo(served.Address(), cut.Bytes().data(), static_cast<uint32_t>(cut.Bytes().size())));
    uint8_t answer[64];
    UdpAddress from;
    const int32_t size = raw.ReceiveFrom(answer, sizeof answer, &from, 1000);
    ASSERT_GE(size, 9);
    EXPECT_EQ(answer[8], 0) << "refused";
    victimPort.SetStat(21, "wins", 1);
    EXPECT_TRUE(victimPort.GetStat(21, "wins", &value)) << "the server still serves";
    EXPECT_EQ(value, 1);
}

TEST(UdpHubTest, ACallToAHubThatIsGoneFails) {
    UdpHubPort port;
    UdpSocket silent;
    ASSERT_TRUE(silent.Open(UdpAddress{kLoopbackIp, 0}));
    EXPECT_FALSE(port.Connect(silent.GetLocalAddress(), 5, "alone"));
}

}  // namespace
}  // namespace platform::online
