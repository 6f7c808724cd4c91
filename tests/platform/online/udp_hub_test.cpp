#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/online/hub_wire.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "platform/online/udp_hub_port.h"
#include "platform/online/udp_hub_server.h"
#include "tests/support/hub_test_secret.h"

namespace platform::online {
namespace {

// A hub served over loopback UDP by a thread of its own, as the hub process does.
class ServedHub {
public:
    ServedHub() : server_(&hub_) {
        std::string error;
        EXPECT_TRUE(boards_.Open(":memory:", &error)) << error;
        EXPECT_TRUE(boards_.DefineBoard("Replay"));
        hub_.AttachBoards(&boards_);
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
    HubBoards boards_;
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
    ASSERT_TRUE(hostPort.Connect(served.Address(), 11, "host", test::HubTestSecret(11)));
    ASSERT_TRUE(guestPort.Connect(served.Address(), 12, "guest", test::HubTestSecret(12)));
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

    // The invitation crosses to the hub, which checks it: these two are no friends.
    EXPECT_FALSE(host.InviteUserToLobby(hostEvents.lobby, 12));

    host.SetStat("wins", 4);
    int32_t wins = 0;
    EXPECT_TRUE(host.GetStat("wins", &wins));
    EXPECT_EQ(wins, 4);
}

TEST(UdpHubTest, AnAddressSpeaksOnlyForTheUserItSignedInAndMalformedRequestsAreDropped) {
    ServedHub served;
    UdpHubPort victimPort;
    ASSERT_TRUE(victimPort.Connect(served.Address(), 21, "victim", test::HubTestSecret(21)));
    UdpHubPort intruderPort;
    ASSERT_TRUE(intruderPort.Connect(served.Address(), 22, "intruder", test::HubTestSecret(22)));
    // The intruder's port asks in the victim's name.
    EXPECT_FALSE(intruderPort.SetStat(21, "wins", 99));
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
    EXPECT_TRUE(victimPort.SetStat(21, "wins", 1));
    EXPECT_TRUE(victimPort.GetStat(21, "wins", &value)) << "the server still serves";
    EXPECT_EQ(value, 1);
}

TEST(UdpHubTest, AReplayLargerThanADatagramIsSharedOnABoardAndDownloadedByAnotherUser) {
    ServedHub served;
    UdpHubPort ownerPort, viewerPort;
    ASSERT_TRUE(ownerPort.Connect(served.Address(), 31, "owner", test::HubTestSecret(31)));
    ASSERT_TRUE(viewerPort.Connect(served.Address(), 32, "viewer", test::HubTestSecret(32)));
    OnlineClient owner(&ownerPort, 31), viewer(&viewerPort, 32);
    const BoardId board = owner.FindLeaderboard("Replay");
    ASSERT_NE(board, 0u);
    EXPECT_EQ(owner.FindLeaderboard("Missing"), 0u);

    std::vector<uint8_t> replay(144952);
    for (size_t i = 0; i < replay.size(); ++i) replay[i] = static_cast<uint8_t>(i * 7 + i / 300);
    ASSERT_TRUE(owner.FileWrite("31_replay.dat", replay));
    std::vector<int32_t> details(57);
    for (size_t i = 0; i < details.size(); ++i) details[i] = static_cast<int32_t>(i) - 20;
    ASSERT_TRUE(owner.UploadLeaderboardScore(board, 1234, details));
    const SharedFileId file = owner.FileShare("31_replay.dat");
    ASSERT_NE(file, kNoSharedFile);
    ASSERT_TRUE(owner.AttachLeaderboardFile(board, file));

    BoardPage page;
    ASSERT_TRUE(viewer.DownloadLeaderboardEntries(board, BoardRequest::kGlobal, 1, 50, &page));
    ASSERT_EQ(page.entries.size(), 1u);
    EXPECT_EQ(page.total, 1);
    EXPECT_EQ(page.entries[0].user, 31u);
    EXPECT_EQ(page.entries[0].score, 1234);
    EXPECT_EQ(page.entries[0].details, details);
    std::vector<uint8_t> downloaded;
    ASSERT_TRUE(viewer.DownloadSharedFile(page.entries[0].file, &downloaded));
    EXPECT_EQ(downloaded, replay);
    EXPECT_FALSE(viewer.DownloadSharedFile(file + 100, &downloaded));
    EXPECT_TRUE(downloaded.empty());
    EXPECT_FALSE(viewer.DownloadLeaderboardEntries(board + 100, BoardRequest::kGlobal, 1, 50, &page));
}

TEST(UdpHubTest, FileChunksOutOfOrderOrPastTheLimitAreRefused) {
    ServedHub served;
    UdpSocket raw;
    ASSERT_TRUE(raw.Open(UdpAddress{kLoopbackIp, 0}));
    uint32_t sequence = 0;
    uint64_t sharedFile = 0;
    auto call = [&](hubwire::Op op, const std::vector<uint8_t>& args) -> int {
        hubwire::Writer request;
        request.U32(hubwire::kMagic);
        request.U32(++sequence);
        request.U8(static_cast<uint8_t>(op));
        request.U64(40);
        std::vector<uint8_t> bytes = request.Bytes();
        bytes.insert(bytes.end(), args.begin(), args.end());
        EXPECT_TRUE(raw.SendTo(served.Address(), bytes.data(), static_cast<uint32_t>(bytes.size())));
        uint8_t answer[256];
        UdpAddress from;
        const int32_t size = raw.ReceiveFrom(answer, sizeof answer, &from, 1000);
        if (size >= 21) std::memcpy(&sharedFile, answer + 13, sizeof sharedFile);
        return size >= 9 ? answer[8] : -1;
    };
    auto chunk = [](uint32_t total, uint32_t offset, uint32_t length) {
        hubwire::Writer args;
        args.Str("40_replay.dat");
        args.U32(total);
        args.U32(offset);
        const std::vector<uint8_t> data(length, 0xAB);
        args.Blob(data.data(), length);
        return args.Bytes();
    };
    hubwire::Writer name;
    name.Str("raw");
    const UserSecret secret = test::HubTestSecret(40);
    name.Blob(secret.data(), static_cast<uint32_t>(secret.size()));
    ASSERT_EQ(call(hubwire::Op::kSignIn, name.Bytes()), 1);
    EXPECT_EQ(call(hubwire::Op::kWriteFileChunk, chunk(100, 40, 10)), 0) << "no first chunk";
    EXPECT_EQ(call(hubwire::Op::kWriteFileChunk, chunk(kMaxSharedFileSize + 1, 0, 10)), 0) << "too large";
    EXPECT_EQ(call(hubwire::Op::kWriteFileChunk, chunk(100, 0, 60)), 1);
    EXPECT_EQ(call(hubwire::Op::kWriteFileChunk, chunk(100, 70, 30)), 0) << "a gap";
    EXPECT_EQ(call(hubwire::Op::kWriteFileChunk, chunk(100, 60, 40)), 0) << "the partial file was dropped";
    EXPECT_EQ(call(hubwire::Op::kWriteFileChunk, chunk(10, 0, 20)), 0) << "more bytes than announced";
    hubwire::Writer share;
    share.Str("40_replay.dat");
    EXPECT_EQ(call(hubwire::Op::kShareFile, share.Bytes()), 1);
    EXPECT_EQ(sharedFile, kNoSharedFile) << "nothing was written";
    EXPECT_EQ(call(hubwire::Op::kWriteFileChunk, chunk(100, 0, 100)), 1);
    EXPECT_EQ(call(hubwire::Op::kShareFile, share.Bytes()), 1);
    EXPECT_NE(sharedFile, kNoSharedFile) << "a whole file in one chunk";
}

TEST(UdpHubTest, ACallToAHubThatIsGoneFails) {
    UdpHubPort port;
    UdpSocket silent;
    ASSERT_TRUE(silent.Open(UdpAddress{kLoopbackIp, 0}));
    EXPECT_FALSE(port.Connect(silent.GetLocalAddress(), 5, "alone", test::HubTestSecret(5), HubTimeouts{200, 400}));
}

}  // namespace
}  // namespace platform::online
