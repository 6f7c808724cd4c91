#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/network/matching/base_matching.h"
#include "src/network/wire.h"

namespace app::net {
namespace {

class Matching final : public BaseMatching {
public:
    [[nodiscard]] bool IsBusy() const override { return false; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    [[nodiscard]] int32_t GetOwnPlayerNo() const override { return 0; }
    [[nodiscard]] int32_t GetHostPlayerNo() const override { return 0; }
    [[nodiscard]] bool IsHost() const override { return true; }
    [[nodiscard]] bool IsInLobby() const override { return true; }
    [[nodiscard]] bool GetMemberData(int32_t, UserRecord*) const override { return false; }
    [[nodiscard]] uint64_t GetMemberPlatformId(int32_t) const override { return 0; }
    bool SendReliable(int32_t number, const uint8_t* bytes, uint32_t length) override {
        sent.emplace_back(number, std::vector<uint8_t>(bytes, bytes + length));
        return true;
    }
    bool SendUnreliable(int32_t number, const uint8_t* bytes, uint32_t length) override {
        return SendReliable(number, bytes, length);
    }
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> sent;
};

struct GameData {
    std::vector<std::string> got;
    static void Receive(void* context, int32_t sender, const uint8_t* payload, uint32_t length) {
        static_cast<GameData*>(context)->got.push_back(
            std::to_string(sender) + ":" + std::string(reinterpret_cast<const char*>(payload), length));
    }
};

std::vector<uint8_t> Message(uint16_t type, const std::string& payload) {
    std::vector<uint8_t> out(4 + payload.size());
    wire::PutU16(out.data(), type);
    wire::PutU16(out.data() + 2, static_cast<uint16_t>(payload.size()));
    std::memcpy(out.data() + 4, payload.data(), payload.size());
    return out;
}

std::vector<uint8_t> Announcement(uint64_t id, bool add, bool flag, uint8_t orderMark) {
    std::vector<uint8_t> out(kAnnouncementSize);
    BaseMatching::BuildAnnouncement(id, add, flag, out.data());
    out[19] = orderMark;
    return out;
}

TEST(BaseMatchingTest, SplitsAPacketIntoItsMessagesInOrder) {
    Matching matching;
    GameData data;
    matching.SetGamePacketCallback(&GameData::Receive, &data);
    std::vector<uint8_t> packet = Announcement(0x1122334455667788ull, true, true, 1);
    const std::vector<uint8_t> game = Message(0, "abc");
    packet.insert(packet.end(), game.begin(), game.end());
    const std::vector<uint8_t> ignored = Message(7, "zz");
    packet.insert(packet.end(), ignored.begin(), ignored.end());
    matching.OnReceivePacket(3, packet.data(), static_cast<uint32_t>(packet.size()));
    EXPECT_EQ(data.got, (std::vector<std::string>{"3:abc"}));
    EXPECT_EQ(matching.GetAnnouncedCount(), 1);
    EXPECT_EQ(matching.GetAnnouncedId(0), 0x1122334455667788ull);
}

TEST(BaseMatchingTest, AMessageRunningPastThePacketEndsItUnread) {
    Matching matching;
    GameData data;
    matching.SetGamePacketCallback(&GameData::Receive, &data);
    std::vector<uint8_t> packet = Message(0, "ok");
    std::vector<uint8_t> forged = Message(0, "12345678");
    wire::PutU16(forged.data() + 2, 200);  // claims more than the packet holds
    packet.insert(packet.end(), forged.begin(), forged.end());
    packet.push_back(0);  // and a stray byte too short for a header
    matching.OnReceivePacket(1, packet.data(), static_cast<uint32_t>(packet.size()));
    EXPECT_EQ(data.got, (std::vector<std::string>{"1:ok"}));

    std::vector<uint8_t> truncated = Announcement(9, true, false, 1);
    truncated.resize(12);
    wire::PutU16(truncated.data() + 2, 8);
    matching.OnReceivePacket(1, truncated.data(), static_cast<uint32_t>(truncated.size()));
    EXPECT_EQ(matching.GetAnnouncedCount(), 0) << "an announcement shorter than its record is ignored";
}

TEST(BaseMatchingTest, GameDataWithoutAReceiverIsDropped) {
    Matching matching;
    const std::vector<uint8_t> game = Message(0, "abc");
    matching.OnReceivePacket(0, game.data(), static_cast<uint32_t>(game.size()));
    EXPECT_EQ(matching.GetAnnouncedCount(), 0);
    // Dropped, not kept back: a receiver set afterwards gets only what arrives after it.
    GameData data;
    matching.SetGamePacketCallback(&GameData::Receive, &data);
    const std::vector<uint8_t> later = Message(0, "xyz");
    matching.OnReceivePacket(2, later.data(), static_cast<uint32_t>(later.size()));
    EXPECT_EQ(data.got, (std::vector<std::string>{"2:xyz"}));
}

TEST(BaseMatchingTest, AnnouncementsAddOnceSwapForeignByteOrderAndRemoveClosingUp) {
    Matching matching;
    auto apply = [&](const std::vector<uint8_t>& m) {
        matching.OnReceivePacket(0, m.data(), static_cast<uint32_t>(m.size()));
    };
    apply(Announcement(1, true, true, 1));
    apply(Announcement(2, true, false, 255));
    apply(Announcement(1, true, false, 1));  // already listed: its flag stays
    apply(Announcement(0x0300000000000000ull, true, true, 0));  // foreign order: id 3
    ASSERT_EQ(matching.GetAnnouncedCount(), 3);
    EXPECT_EQ(matching.GetAnnouncedId(2), 3u);
    EXPECT_EQ(matching.GetAnnouncedFlagCount(), 2u);
    apply(Announcement(1, false, false, 1));
    ASSERT_EQ(matching.GetAnnouncedCount(), 2);
    EXPECT_EQ(matching.GetAnnouncedId(0), 2u);
    EXPECT_EQ(matching.GetAnnouncedId(1), 3u);
    for (uint64_t id = 10; id < 20; ++id) apply(Announcement(id, true, false, 1));
    EXPECT_EQ(matching.GetAnnouncedCount(), 8) << "eight at most";
}

TEST(BaseMatchingTest, GameDataSendsWrapOneMessageAndRefuseOversizedPayloads) {
    Matching matching;
    const uint8_t payload[3] = {9, 8, 7};
    ASSERT_TRUE(matching.SendGameDataReliable(2, payload, sizeof payload));
    ASSERT_EQ(matching.sent.size(), 1u);
    EXPECT_EQ(matching.sent[0].first, 2);
    EXPECT_EQ(matching.sent[0].second, (std::vector<uint8_t>{0, 0, 3, 0, 9, 8, 7}));
    std::vector<uint8_t> big(kMaxGameDataPayload + 1);
    EXPECT_FALSE(matching.SendGameDataUnreliable(2, big.data(), static_cast<uint32_t>(big.size())));
    matching.sent.clear();
    ASSERT_TRUE(matching.SendGameDataReliableToAll(payload, sizeof payload));
    EXPECT_EQ(matching.sent.size(), 8u);
}

TEST(BaseMatchingTest, ListenersRegisterOnceAtMostFourAndHearMemberChanges) {
    Matching matching;
    struct Counting : MatchingListener {
        int heard = 0;
        void OnMembersChanged() override { ++heard; }
    } listeners[5];
    for (auto& l : listeners) matching.AddListener(&l);
    matching.AddListener(&listeners[0]);
    matching.NotifyMembersChanged();
    // The data sharing holds the first of the four places.
    EXPECT_EQ(listeners[0].heard, 1);
    EXPECT_EQ(listeners[2].heard, 1);
    EXPECT_EQ(listeners[3].heard, 0) << "a fifth listener is not registered";
    matching.RemoveListener(&listeners[0]);
    matching.NotifyMembersChanged();
    EXPECT_EQ(listeners[0].heard, 1);
}

}  // namespace
}  // namespace app::net
