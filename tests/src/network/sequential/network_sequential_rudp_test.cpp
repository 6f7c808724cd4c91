#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/sequential/network_sequential_rudp.h"
#include "src/network/sequential/packet_mediator.h"
#include "src/network/wire.h"

namespace app::net {
namespace {

constexpr ChannelConfig kRelayConfig{1, 240, 8, 0, 2, 0};

uint8_t AllConnected(void*) { return 0xFF; }

// Keeps every packet the channel sends.
struct CapturingGate final : PacketMediator {
    struct Sent {
        uint8_t source;
        uint8_t destination;
        std::vector<uint8_t> bytes;
    };
    bool Send(uint8_t source, uint8_t destination, const uint8_t* bytes, uint32_t length) override {
        sent.push_back({source, destination, std::vector<uint8_t>(bytes, bytes + length)});
        return true;
    }
    [[nodiscard]] uint32_t GetMaxPayload() const override { return 256; }
    std::vector<Sent> sent;
};

std::unique_ptr<NetworkSequentialRUDP> MakeChannel(uint8_t localMask, PacketMediator* gate) {
    auto channel = std::make_unique<NetworkSequentialRUDP>();
    channel->SetMaskSource(&AllConnected, nullptr);
    ChannelConfig config = kRelayConfig;
    config.localMask = localMask;
    EXPECT_TRUE(channel->Setup(config, gate));
    channel->Reset();
    return channel;
}

std::vector<uint8_t> Packet(uint32_t first, uint32_t ack, uint16_t count, uint8_t mark,
                            uint8_t source, uint8_t destination, std::vector<uint8_t> records) {
    std::vector<uint8_t> out(12);
    wire::PutU32(out.data(), first);
    wire::PutU32(out.data() + 4, ack);
    wire::PutU16(out.data() + 8, count);
    out[10] = mark;
    out[11] = static_cast<uint8_t>(source | (destination << 4));
    out.insert(out.end(), records.begin(), records.end());
    while (out.size() % 4 != 0) out.push_back(0);
    return out;
}

std::vector<uint8_t> PopAll(NetworkSequentialRUDP& channel, uint8_t slot) {
    std::vector<uint8_t> out;
    uint8_t record = 0;
    while (channel.Pop(slot, &record)) out.push_back(record);
    return out;
}

TEST(NetworkSequentialRUDPTest, WritesTheHeaderAndResendsEverythingUnacknowledged) {
    CapturingGate gate;
    auto channel = MakeChannel(0b01, &gate);
    const uint8_t records[] = {10, 11, 12};
    for (uint8_t r : records) channel->Push(0, &r);
    channel->sendNow = 1;
    channel->Flush();
    // One packet per connected remote slot: 1 to 7.
    ASSERT_EQ(gate.sent.size(), 7u);
    const auto& first = gate.sent[0];
    EXPECT_EQ(first.destination, 1);
    EXPECT_EQ(first.bytes, Packet(1, 0, 3, 1, 0, 1, {10, 11, 12}));

    // Slot 1 acknowledges two records; the next packet to it starts at the third.
    const std::vector<uint8_t> ack = Packet(0, 2, 0, 1, 1, 0, {});
    EXPECT_TRUE(channel->OnReceive(ack.data(), static_cast<uint32_t>(ack.size()), 1));
    gate.sent.clear();
    channel->sendNow = 1;
    channel->Flush();
    EXPECT_EQ(gate.sent[0].bytes, Packet(3, 0, 1, 1, 0, 1, {12}));
    EXPECT_EQ(PopAll(*channel, 0), (std::vector<uint8_t>{10, 11, 12})) << "local slots pop too";
}

TEST(NetworkSequentialRUDPTest, AcceptsOnlyTheNextRecordsInOrderAndOwesAnAnswer) {
    CapturingGate gate;
    auto channel = MakeChannel(0b01, &gate);
    auto receive = [&](const std::vector<uint8_t>& p) {
        return channel->OnReceive(p.data(), static_cast<uint32_t>(p.size()), 1);
    };
    EXPECT_TRUE(receive(Packet(1, 0, 3, 1, 1, 0, {1, 2, 3})));
    EXPECT_TRUE(receive(Packet(5, 0, 3, 1, 1, 0, {5, 6, 7})));  // after a gap: nothing kept
    EXPECT_EQ(channel->GetPendingCount(1), 3u);
    EXPECT_TRUE(receive(Packet(3, 0, 5, 1, 1, 0, {3, 4, 5, 6, 7})));  // 3 again, then 4..7
    EXPECT_EQ(PopAll(*channel, 1), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));

    // Owed: the flush answers slot 1 although slot 0 has nothing to send.
    channel->Flush();
    channel->Flush();
    ASSERT_EQ(gate.sent.size(), 1u);
    EXPECT_EQ(gate.sent[0].bytes, Packet(0, 7, 0, 1, 0, 1, {}));

    // An acknowledgement alone owes nothing.
    gate.sent.clear();
    EXPECT_TRUE(receive(Packet(0, 0, 0, 1, 1, 0, {})));
    for (int i = 0; i < 4; ++i) channel->Flush();
    EXPECT_TRUE(gate.sent.empty());
}

TEST(NetworkSequentialRUDPTest, WithoutPushesASlotSendsAtMostEveryIntervalAndSendNowIsOneShot) {
    CapturingGate gate;
    auto channel = MakeChannel(0b01, &gate);
    channel->SetSlotMember(1, 1);
    const uint8_t r = 1;
    channel->Push(0, &r);
    std::vector<size_t> perFlush;
    for (int i = 0; i < 4; ++i) {
        const size_t before = gate.sent.size();
        channel->Flush();
        perFlush.push_back(gate.sent.size() - before);
    }
    EXPECT_EQ(perFlush, (std::vector<size_t>{0, 7, 0, 7}));
    channel->sendNow = 1;
    channel->Flush();
    EXPECT_EQ(channel->sendNow, 0);
}

TEST(NetworkSequentialRUDPTest, APeerThatStopsAcknowledgingIsCutAfterAWindowUntilMembersChange) {
    CapturingGate gate;
    auto channel = MakeChannel(0b01, &gate);
    const uint8_t r = 7;
    for (int i = 0; i < 239; ++i) channel->Push(0, &r);
    channel->sendNow = 1;
    channel->Flush();
    EXPECT_EQ(gate.sent.size(), 7u);
    EXPECT_EQ(gate.sent[0].bytes.size(), 12u + 240u) << "239 records, padded to four";

    channel->Push(0, &r);  // 240 outstanding
    gate.sent.clear();
    channel->sendNow = 1;
    channel->Flush();
    EXPECT_TRUE(gate.sent.empty());
    EXPECT_FALSE(channel->IsSlotConnected(1));

    channel->OnMembersChanged();
    EXPECT_TRUE(channel->IsSlotConnected(1));
    const std::vector<uint8_t> ack = Packet(0, 200, 0, 1, 1, 0, {});
    ASSERT_TRUE(channel->OnReceive(ack.data(), static_cast<uint32_t>(ack.size()), 1));
    channel->sendNow = 1;
    channel->Flush();
    ASSERT_FALSE(gate.sent.empty());
    EXPECT_EQ(gate.sent[0].destination, 1);
    EXPECT_EQ(wire::GetU32(gate.sent[0].bytes.data()), 201u);
}

TEST(NetworkSequentialRUDPTest, PacketsOfAnEarlierResetAreDropped) {
    CapturingGate gate;
    auto channel = MakeChannel(0b01, &gate);
    channel->Reset();  // mark 2
    const std::vector<uint8_t> stale = Packet(1, 0, 1, 1, 1, 0, {9});
    EXPECT_FALSE(channel->OnReceive(stale.data(), static_cast<uint32_t>(stale.size()), 1));
    EXPECT_FALSE(channel->HasRecord(1));
}

struct ForgedCase {
    const char* what;
    std::vector<uint8_t> packet;
    int32_t sender;
};

TEST(NetworkSequentialRUDPTest, RefusesForgedAndMalformedPackets) {
    // This machine plays slots 0 and 2; member 1 plays slot 1, member 3 slot 3.
    const ForgedCase cases[] = {
        {"member 3 writes slot 1", Packet(1, 0, 1, 1, 1, 0, {66}), 3},
        {"a peer writes this machine's own slot", Packet(1, 0, 1, 1, 2, 0, {66}), 1},
        {"into a slot this machine does not play", Packet(1, 0, 1, 1, 1, 3, {66}), 1},
        {"an unknown sender", Packet(1, 0, 1, 1, 1, 0, {66}), -1},
        {"a count past the packet", Packet(1, 0, 9, 1, 1, 0, {66}), 1},
        {"a count beyond the window", [] {
             std::vector<uint8_t> p = Packet(1, 0, 300, 1, 1, 0, std::vector<uint8_t>(300, 66));
             return p;
         }(), 1},
        {"records without a first sequence", Packet(0, 0, 1, 1, 1, 0, {66}), 1},
        {"an acknowledgement of records never pushed", Packet(1, 5, 1, 1, 1, 0, {66}), 1},
        {"a header cut short", std::vector<uint8_t>{1, 0, 0, 0, 0, 0}, 1},
    };
    for (const ForgedCase& c : cases) {
        CapturingGate gate;
        auto channel = MakeChannel(0b101, &gate);
        EXPECT_FALSE(channel->OnReceive(c.packet.data(), static_cast<uint32_t>(c.packet.size()), c.sender))
            << c.what;
        for (uint8_t slot = 0; slot < 8; ++slot) {
            EXPECT_FALSE(channel->HasRecord(slot)) << c.what << ", slot " << int(slot);
        }
        channel->sendNow = 1;
        channel->Flush();
        EXPECT_TRUE(gate.sent.empty()) << c.what << ": no answer is owed";
    }
    // The same packet from the member that plays slot 1 is taken.
    CapturingGate gate;
    auto channel = MakeChannel(0b101, &gate);
    const std::vector<uint8_t> good = Packet(1, 0, 1, 1, 1, 0, {66});
    EXPECT_TRUE(channel->OnReceive(good.data(), static_cast<uint32_t>(good.size()), 1));
    EXPECT_TRUE(channel->HasRecord(1));
}

TEST(NetworkSequentialRUDPTest, AComputerSlotIsTakenFromTheMemberThatPlaysIt) {
    CapturingGate gate;
    auto channel = MakeChannel(0b001, &gate);
    channel->SetSlotMember(2, 1);  // member 1 plays the computer player in slot 2
    const std::vector<uint8_t> fromOwner = Packet(1, 0, 1, 1, 2, 0, {5});
    EXPECT_FALSE(channel->OnReceive(fromOwner.data(), static_cast<uint32_t>(fromOwner.size()), 2));
    EXPECT_TRUE(channel->OnReceive(fromOwner.data(), static_cast<uint32_t>(fromOwner.size()), 1));
    EXPECT_TRUE(channel->HasRecord(2));
}

TEST(NetworkSequentialRUDPTest, RefusesConfigurationsItCannotCarry) {
    CapturingGate gate;
    NetworkSequentialRUDP channel;
    EXPECT_FALSE(channel.Setup(ChannelConfig{1, 240, 0, 1, 2, 0}, &gate));
    EXPECT_FALSE(channel.Setup(ChannelConfig{1, 240, 17, 1, 2, 0}, &gate));
    EXPECT_FALSE(channel.Setup(ChannelConfig{0, 240, 8, 1, 2, 0}, &gate));
    EXPECT_FALSE(channel.Setup(ChannelConfig{1, 240, 8, 1, 0, 0}, &gate));
    EXPECT_FALSE(channel.Setup(kRelayConfig, nullptr));
}

// Two machines, each with its channel, whose gates send unreliable packets through the hub.
class HubLinkedMachine final : public PacketMediator {
public:
    HubLinkedMachine(platform::online::OnlineHub* hub, platform::online::UserId id, uint8_t slot,
                     platform::online::UserId peer)
        : client_(hub, id), slot_(slot), peer_(peer) {
        EXPECT_TRUE(hub->SignIn(id, "m"));
        channel.SetMaskSource(&AllConnected, nullptr);
        EXPECT_TRUE(channel.Setup(ChannelConfig{1, 240, 2, static_cast<uint8_t>(1u << slot), 2, 0}, this));
        channel.Reset();
    }
    bool Send(uint8_t, uint8_t, const uint8_t* bytes, uint32_t length) override {
        ++packetsSent;
        bytesSent += length;
        return client_.SendP2PPacket(peer_, bytes, length, platform::online::SendType::kUnreliable);
    }
    [[nodiscard]] uint32_t GetMaxPayload() const override { return 256; }
    void Receive() {
        client_.AcceptP2PSessionWithUser(peer_);
        client_.RunCallbacks();
        uint8_t buffer[512];
        uint32_t size = 0;
        platform::online::UserId from = 0;
        while (client_.ReadP2PPacket(buffer, sizeof buffer, &size, &from)) {
            receiveFunction(buffer, size, from == peer_ ? 1 - slot_ : -1, receiveContext);
        }
    }
    NetworkSequentialRUDP channel;
    uint64_t packetsSent = 0;
    uint64_t bytesSent = 0;

private:
    platform::online::OnlineClient client_;
    uint8_t slot_;
    platform::online::UserId peer_;
};

TEST(NetworkSequentialRUDPTest, DeliversTenThousandRecordsInOrderOverALossyLink) {
    platform::online::OnlineHub hub;
    hub.SetLinkConditions(platform::online::LinkConditions{10, 5, 10, 3, 42});
    HubLinkedMachine a(&hub, 101, 0, 102);
    HubLinkedMachine b(&hub, 102, 1, 101);
    constexpr uint32_t kRecords = 10000;
    std::vector<uint8_t> gotByB, gotByA;
    uint32_t frame = 0;
    for (; frame < kRecords + 2000 && (gotByB.size() < kRecords || gotByA.size() < kRecords); ++frame) {
        if (frame < kRecords) {
            const auto ra = static_cast<uint8_t>(frame * 7);
            const auto rb = static_cast<uint8_t>(frame * 13 + 1);
            a.channel.Push(0, &ra);
            b.channel.Push(1, &rb);
            a.channel.sendNow = 1;
            b.channel.sendNow = 1;
        }
        a.channel.Flush();
        b.channel.Flush();
        a.Receive();
        b.Receive();
        uint8_t r = 0;
        while (b.channel.Pop(0, &r)) gotByB.push_back(r);
        while (a.channel.Pop(1, &r)) gotByA.push_back(r);
        ASSERT_TRUE(a.channel.IsSlotConnected(1)) << "frame " << frame;
    }
    ASSERT_EQ(gotByB.size(), kRecords);
    ASSERT_EQ(gotByA.size(), kRecords);
    for (uint32_t i = 0; i < kRecords; ++i) {
        ASSERT_EQ(gotByB[i], static_cast<uint8_t>(i * 7)) << i;
        ASSERT_EQ(gotByA[i], static_cast<uint8_t>(i * 13 + 1)) << i;
    }
    EXPECT_LT(frame, kRecords + 100) << "the lockstep keeps up with the loss";
}

}  // namespace
}  // namespace app::net

#include <atomic>
#include <thread>

#include "platform/online/udp_hub_port.h"
#include "platform/online/udp_hub_server.h"
#include "tests/support/hub_test_secret.h"

namespace app::net {
namespace {

TEST(NetworkSequentialRUDPTest, CarriesRecordsInOrderBetweenRemoteClientsOfAHubWithTenPercentLoss) {
    platform::online::OnlineHub hub;
    hub.SetLinkConditions(platform::online::LinkConditions{10, 5, 10, 3, 9});
    platform::online::UdpHubServer server(&hub);
    ASSERT_TRUE(server.Open(platform::online::UdpAddress{platform::online::kLoopbackIp, 0}));
    std::atomic<bool> stop{false};
    std::thread serving([&] {
        while (!stop) (void)server.Poll(5);
    });
    {
        platform::online::UdpHubPort portA, portB;
        ASSERT_TRUE(portA.Connect(server.GetAddress(), 101, "a", test::HubTestSecret(101)));
        ASSERT_TRUE(portB.Connect(server.GetAddress(), 102, "b", test::HubTestSecret(102)));
        // The machines reach the hub through their ports; the hub object above is only served.
        struct RemoteMachine final : PacketMediator {
            RemoteMachine(platform::online::IHubPort* port, platform::online::UserId id, uint8_t slot,
                          platform::online::UserId peer)
                : client(port, id), slot(slot), peer(peer) {
                channel.SetMaskSource(&AllConnected, nullptr);
                EXPECT_TRUE(channel.Setup(ChannelConfig{1, 240, 2, static_cast<uint8_t>(1u << slot), 2, 0}, this));
                channel.Reset();
                client.AcceptP2PSessionWithUser(peer);
            }
            bool Send(uint8_t, uint8_t, const uint8_t* bytes, uint32_t length) override {
                return client.SendP2PPacket(peer, bytes, length, platform::online::SendType::kUnreliable);
            }
            [[nodiscard]] uint32_t GetMaxPayload() const override { return 256; }
            void Receive() {
                client.RunCallbacks();
                uint8_t buffer[512];
                uint32_t size = 0;
                platform::online::UserId from = 0;
                while (client.ReadP2PPacket(buffer, sizeof buffer, &size, &from)) {
                    receiveFunction(buffer, size, from == peer ? 1 - slot : -1, receiveContext);
                }
            }
            platform::online::OnlineClient client;
            uint8_t slot;
            platform::online::UserId peer;
            NetworkSequentialRUDP channel;
        };
        RemoteMachine a(&portA, 101, 0, 102);
        RemoteMachine b(&portB, 102, 1, 101);
        constexpr uint32_t kRecords = 600;
        std::vector<uint8_t> gotByB;
        for (uint32_t frame = 0; frame < kRecords + 200 && gotByB.size() < kRecords; ++frame) {
            if (frame < kRecords) {
                const auto record = static_cast<uint8_t>(frame * 3);
                a.channel.Push(0, &record);
                a.channel.sendNow = 1;
            }
            a.channel.Flush();
            b.channel.Flush();
            a.Receive();
            b.Receive();
            uint8_t r = 0;
            while (b.channel.Pop(0, &r)) gotByB.push_back(r);
        }
        ASSERT_EQ(gotByB.size(), kRecords);
        for (uint32_t i = 0; i < kRecords; ++i) ASSERT_EQ(gotByB[i], static_cast<uint8_t>(i * 3)) << i;
    }
    stop = true;
    serving.join();
}

}  // namespace
}  // namespace app::net
