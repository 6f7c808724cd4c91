#include "src/overlay/internet_menu/club_standby_packets.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace app::ui {
namespace {

// A room of four player seats (0 to 3) and spectators above, recording what the records did.
class RecordingStandbyHost final : public ClubStandbyPacketHost {
public:
    struct Sent {
        int32_t to;  // -1 all players, -2 everyone with spectators
        StandbyPacket packet;
    };
    struct Shown {
        int32_t playerNo;
        int32_t number;
        bool cheer;
    };

    bool IsPlayerSlot(int32_t playerNo) const override { return playerNo >= 0 && playerNo < 4; }
    bool IsPanelBusy(int32_t playerNo) const override { return busy[static_cast<size_t>(playerNo)]; }
    bool IsReadyMarkShown(int32_t playerNo) const override { return ready[static_cast<size_t>(playerNo)]; }
    void SetReadyMark(int32_t playerNo, bool shown) override {
        ready[static_cast<size_t>(playerNo)] = shown;
        ++markChanges;
    }
    bool IsTypeIconShown(int32_t playerNo) const override { return type[static_cast<size_t>(playerNo)]; }
    void SetTypeIconShown(int32_t playerNo, bool shown) override {
        type[static_cast<size_t>(playerNo)] = shown;
        ++markChanges;
    }
    int32_t GetPanelGreeting(int32_t playerNo) const override { return greeting[static_cast<size_t>(playerNo)]; }
    void ShowPanelGreeting(int32_t playerNo, int32_t number) override {
        greeting[static_cast<size_t>(playerNo)] = number;
        shown.push_back({playerNo, number, false});
    }
    void ShowSpectatorCheer(int32_t playerNo, int32_t number) override { shown.push_back({playerNo, number, true}); }
    void SendReliable(int32_t playerNo, const StandbyPacket& packet) override { sent.push_back({playerNo, packet}); }
    void SendReliableToAll(const StandbyPacket& packet) override { sent.push_back({-1, packet}); }
    void SendUnreliableToAllWithSpectators(const StandbyPacket& packet) override { sent.push_back({-2, packet}); }
    uint32_t NowMicroseconds() const override { return now; }
    int32_t GetRoundTripOffset() const override { return rttOffset; }
    float GetAverageFrameTime() const override { return frameTime; }

    std::array<bool, 8> busy{};
    std::array<bool, 8> ready{};
    std::array<bool, 8> type{};
    std::array<int32_t, 8> greeting{-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<Shown> shown;
    std::vector<Sent> sent;
    uint32_t markChanges = 0;
    uint32_t now = 1000000;
    int32_t rttOffset = 0;
    float frameTime = 1000.0f / 60.0f;
};

std::array<uint8_t, StandbyPacket::kSize> Bytes(const StandbyPacket& packet) {
    std::array<uint8_t, StandbyPacket::kSize> bytes{};
    std::memcpy(bytes.data(), &packet, bytes.size());
    return bytes;
}

// A record as a peer of the other byte order sends it: its words big-endian, byte 12 clear.
std::array<uint8_t, StandbyPacket::kSize> BigEndianBytes(int32_t kind, int32_t value) {
    std::array<uint8_t, StandbyPacket::kSize> bytes{};
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(kind) >> (24 - 8 * i));
        bytes[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (24 - 8 * i));
    }
    return bytes;
}

class ClubStandbyPacketsTest : public ::testing::Test {
protected:
    bool Receive(int32_t sender, const StandbyPacket& packet) {
        const auto bytes = Bytes(packet);
        return packets_.OnStandbyPacket(sender, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    bool ReceivePing(int32_t sender, uint32_t stamp, bool reply) {
        StandbyPacket ping = MakeStandbyPacket(StandbyPacketKind::kPing, static_cast<int32_t>(stamp));
        ping.reply = reply ? StandbyPacket::kFlagSet : 0;
        return Receive(sender, ping);
    }
    // Answers `count` pings of the player, each `trip` microseconds old.
    void AnswerPings(int32_t playerNo, uint32_t count, uint32_t trip) {
        for (uint32_t i = 0; i < count; ++i) ASSERT_TRUE(ReceivePing(playerNo, host_.now - trip, true));
    }

    RecordingStandbyHost host_;
    ClubStandbyPackets packets_{&host_};
};

TEST_F(ClubStandbyPacketsTest, RecordsThatAreNotOneKnownRecordFromARoomNumberAreRefused) {
    const StandbyPacket greeting = MakeStandbyPacket(StandbyPacketKind::kGreeting, 5);
    const auto bytes = Bytes(greeting);
    struct Case {
        const char* what;
        int32_t sender;
        uint32_t length;
        int32_t kind;
    };
    const Case cases[] = {
        {"empty", 1, 0, 0},          {"short", 1, 15, 0},       {"long", 1, 17, 0},
        {"sender below 0", -1, 16, 0}, {"sender 8", 8, 16, 0},  {"kind 5", 1, 16, 5},
        {"kind -2", 1, 16, -2},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 32> buffer{};
        std::memcpy(buffer.data(), bytes.data(), bytes.size());
        std::memcpy(buffer.data(), &c.kind, sizeof c.kind);
        EXPECT_FALSE(packets_.OnStandbyPacket(c.sender, buffer.data(), c.length)) << c.what;
    }
    EXPECT_TRUE(host_.shown.empty());
    EXPECT_TRUE(host_.sent.empty());
    EXPECT_FALSE(packets_.OnStandbyPacket(1, nullptr, 16));
}

TEST_F(ClubStandbyPacketsTest, GreetingsShowOnPanelsOrAsCheersAndOnlyInRange) {
    struct Case {
        int32_t sender;
        int32_t value;
        bool shows;
        bool cheer;
    };
    const Case cases[] = {{2, 155, true, false}, {2, 1, true, false}, {2, 156, false, false},
                          {2, 0, false, false},  {5, 10, true, true}, {5, -3, false, true}};
    for (const Case& c : cases) {
        host_.shown.clear();
        EXPECT_TRUE(Receive(c.sender, MakeStandbyPacket(StandbyPacketKind::kGreeting, c.value)));
        ASSERT_EQ(host_.shown.size(), c.shows ? 1u : 0u) << "value " << c.value;
        if (!c.shows) continue;
        EXPECT_EQ(host_.shown[0].number, c.value - 1);
        EXPECT_EQ(host_.shown[0].cheer, c.cheer);
        EXPECT_EQ(host_.shown[0].playerNo, c.sender);
    }
}

TEST_F(ClubStandbyPacketsTest, ABigEndianRecordIsUnderstood) {
    const auto bytes = BigEndianBytes(0, 155);
    EXPECT_TRUE(packets_.OnStandbyPacket(1, bytes.data(), static_cast<uint32_t>(bytes.size())));
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].number, 154);
    const auto state = BigEndianBytes(-1, 0);
    EXPECT_TRUE(packets_.OnStandbyPacket(1, state.data(), static_cast<uint32_t>(state.size())));
    EXPECT_TRUE(host_.ready[1]) << "read as a member state";
}

TEST_F(ClubStandbyPacketsTest, MemberStatesSetTheMarksOfPlayerSeatsWhosePanelsAreFree) {
    StandbyPacket state = MakeStandbyPacket(StandbyPacketKind::kMemberState, 8);
    ASSERT_TRUE(Receive(1, state));
    EXPECT_TRUE(host_.ready[1]);
    EXPECT_TRUE(host_.type[1]);
    EXPECT_EQ(host_.greeting[1], 7);
    // The same state again changes nothing, shown greeting included.
    host_.markChanges = 0;
    host_.shown.clear();
    ASSERT_TRUE(Receive(1, state));
    EXPECT_EQ(host_.markChanges, 0u);
    EXPECT_TRUE(host_.shown.empty());
    state.readyMarkHidden = StandbyPacket::kFlagSet;
    state.typeIconHidden = StandbyPacket::kFlagSet;
    ASSERT_TRUE(Receive(1, state));
    EXPECT_FALSE(host_.ready[1]);
    EXPECT_FALSE(host_.type[1]);
    // A busy panel and a spectator's state are dropped.
    host_.busy[2] = true;
    ASSERT_TRUE(Receive(2, MakeStandbyPacket(StandbyPacketKind::kMemberState, 3)));
    ASSERT_TRUE(Receive(6, MakeStandbyPacket(StandbyPacketKind::kMemberState, 3)));
    EXPECT_FALSE(host_.ready[2]);
    EXPECT_FALSE(host_.ready[6]);
    EXPECT_EQ(host_.greeting[2], -1);
}

TEST_F(ClubStandbyPacketsTest, PingRequestsAreAnsweredLessTheAllowances) {
    host_.rttOffset = 2000;
    host_.frameTime = 1000.0f / 45.0f;
    ASSERT_TRUE(ReceivePing(3, 1000000, false));
    ASSERT_EQ(host_.sent.size(), 1u);
    const RecordingStandbyHost::Sent& answer = host_.sent[0];
    EXPECT_EQ(answer.to, 3);
    EXPECT_EQ(answer.packet.kind, static_cast<int32_t>(StandbyPacketKind::kPing));
    EXPECT_EQ(answer.packet.reply, StandbyPacket::kFlagSet);
    EXPECT_EQ(answer.packet.byteOrder, StandbyPacket::kNativeOrder);
    EXPECT_EQ(answer.packet.value, 1000000 - 2000 - 300000);
}

TEST_F(ClubStandbyPacketsTest, TheAverageLeavesOutTheFirstRingPlaceAndWaitsForEightSamples) {
    AnswerPings(1, 8, 40000);
    EXPECT_EQ(packets_.GetAverageRoundTrip(1), 0u) << "positions 1 to 7 are not enough";
    AnswerPings(1, 1, 40000);
    EXPECT_EQ(packets_.GetAverageRoundTrip(1), 40000u) << "the ninth answer fills position 8";
    // The ring goes round: position 9, then 0 (not averaged), then 1 again.
    AnswerPings(1, 1, 130000);
    EXPECT_EQ(packets_.GetAverageRoundTrip(1), (8u * 40000u + 130000u) / 9u);
    AnswerPings(1, 1, 900000);
    EXPECT_EQ(packets_.GetAverageRoundTrip(1), (8u * 40000u + 130000u) / 9u) << "position 0 is not averaged";
    packets_.ClearRoundTrips(1);
    EXPECT_EQ(packets_.GetAverageRoundTrip(1), 0u);
    EXPECT_EQ(packets_.GetAverageRoundTrip(8), 0u);
}

TEST_F(ClubStandbyPacketsTest, KeepAliveRequestsAndTheLeavingRoomsSilence) {
    ASSERT_TRUE(Receive(0, MakeStandbyPacket(StandbyPacketKind::kKeepAliveOn, 0)));
    EXPECT_EQ(packets_.GetKeepAlive(), ClubStandbyPackets::KeepAlive::kAsked);
    packets_.BroadcastKeepAlive(1);
    ASSERT_EQ(host_.sent.size(), 1u);
    EXPECT_EQ(host_.sent[0].to, -2);
    EXPECT_EQ(host_.sent[0].packet.kind, static_cast<int32_t>(StandbyPacketKind::kKeepAlive));
    EXPECT_TRUE(host_.shown.empty()) << "a keep-alive carries no greeting";
    ASSERT_TRUE(Receive(0, MakeStandbyPacket(StandbyPacketKind::kKeepAliveOff, 4)));
    EXPECT_EQ(packets_.GetKeepAlive(), ClubStandbyPackets::KeepAlive::kEnded);
    ASSERT_EQ(host_.shown.size(), 1u) << "its greeting still shows";

    packets_.SetLeavingOrStarting(true);
    host_.sent.clear();
    host_.shown.clear();
    EXPECT_TRUE(ReceivePing(2, 5000000, false));
    EXPECT_TRUE(host_.sent.empty()) << "no ping is answered while the room leaves";
    packets_.SendPingRequests(1, 10);
    EXPECT_TRUE(host_.sent.empty());
    EXPECT_FALSE(Receive(2, MakeStandbyPacket(StandbyPacketKind::kKeepAliveOn, 0)));
    EXPECT_TRUE(Receive(2, MakeStandbyPacket(StandbyPacketKind::kMemberState, 3)));
    EXPECT_FALSE(host_.ready[2]) << "a state only shows its greeting now";
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].number, 2);
}

TEST_F(ClubStandbyPacketsTest, PingsGoToEveryOtherNumberOnEveryTenthFrameAndGreetingsToAll) {
    packets_.SendPingRequests(2, 9);
    EXPECT_TRUE(host_.sent.empty());
    packets_.SendPingRequests(2, 20);
    ASSERT_EQ(host_.sent.size(), 7u);
    for (const RecordingStandbyHost::Sent& sent : host_.sent) {
        EXPECT_NE(sent.to, 2);
        EXPECT_EQ(sent.packet.value, static_cast<int32_t>(host_.now));
        EXPECT_EQ(sent.packet.reply, 0);
    }
    host_.sent.clear();
    packets_.SendGreeting(154);
    packets_.SendGreeting(155);
    ASSERT_EQ(host_.sent.size(), 1u);
    EXPECT_EQ(host_.sent[0].to, -1);
    EXPECT_EQ(host_.sent[0].packet.value, 155);
}

// A guest's test of its connection to the host against the room's minimum level, one frame:
// which rooms and round trips count a poor frame and which start the count again.
TEST_F(ClubStandbyPacketsTest, TheMinimumConnectionCountsFramesBelowTheRoomsLevel) {
    struct Case {
        const char* what;
        uint8_t roomFlags;
        uint32_t trip;  // 0: the host's pings are not answered
        float frameTime;
        int32_t rttOffset;
        uint32_t poorFrames;
    };
    const Case cases[] = {
        {"no minimum", 0x00, 460000, 1000.0f / 60.0f, 0, 0},
        {"round trip not known", 0x30, 0, 1000.0f / 60.0f, 0, 0},
        {"level 4 asked, 140 ms", 0x30, 140000, 1000.0f / 60.0f, 0, 0},
        {"level 4 asked, 160 ms", 0x30, 160000, 1000.0f / 60.0f, 0, 1},
        {"level 2 asked, 440 ms", 0x10, 440000, 1000.0f / 60.0f, 0, 0},
        {"level 2 asked, 460 ms", 0x10, 460000, 1000.0f / 60.0f, 0, 1},
        // A guest at 45 frames a second adds 300 ms to what it tests.
        {"level 3 asked, 10 ms at 45 frames", 0x20, 10000, 1000.0f / 45.0f, 0, 1},
        {"level 4 asked, 100 ms and an offset", 0x30, 100000, 1000.0f / 60.0f, 60000, 1},
        {"other flag bits only", 0xCF, 460000, 1000.0f / 60.0f, 0, 0},
    };
    for (const Case& c : cases) {
        ClubStandbyPackets packets{&host_};
        host_.frameTime = c.frameTime;
        host_.rttOffset = c.rttOffset;
        for (uint32_t i = 0; i < ClubStandbyPackets::kRingSize && c.trip != 0; ++i) {
            StandbyPacket reply = MakeStandbyPacket(StandbyPacketKind::kPing, static_cast<int32_t>(host_.now - c.trip));
            reply.reply = StandbyPacket::kFlagSet;
            const auto bytes = Bytes(reply);
            ASSERT_TRUE(packets.OnStandbyPacket(ClubStandbyPackets::kHostPlayerNo, bytes.data(), StandbyPacket::kSize));
        }
        EXPECT_FALSE(packets.StepMinimumConnection(c.roomFlags)) << c.what;
        EXPECT_EQ(packets.GetPoorConnectionFrames(), c.poorFrames) << c.what;
    }
}

// More than a hundred poor frames in a row fail the connection once, and the count starts
// again; a good frame between starts it again too.
TEST_F(ClubStandbyPacketsTest, AHundredAndOnePoorFramesInARowFailTheConnection) {
    AnswerPings(ClubStandbyPackets::kHostPlayerNo, ClubStandbyPackets::kRingSize, 200000);
    constexpr uint8_t kLevel4 = 0x30;
    for (uint32_t frame = 0; frame < 60; ++frame) ASSERT_FALSE(packets_.StepMinimumConnection(kLevel4));
    // The host's pings come back quick: a good frame.
    AnswerPings(ClubStandbyPackets::kHostPlayerNo, ClubStandbyPackets::kRingSize, 1000);
    EXPECT_FALSE(packets_.StepMinimumConnection(kLevel4));
    EXPECT_EQ(packets_.GetPoorConnectionFrames(), 0u);
    AnswerPings(ClubStandbyPackets::kHostPlayerNo, ClubStandbyPackets::kRingSize, 200000);
    for (uint32_t frame = 0; frame < ClubStandbyPackets::kPoorConnectionLimit; ++frame) {
        ASSERT_FALSE(packets_.StepMinimumConnection(kLevel4)) << frame;
    }
    EXPECT_TRUE(packets_.StepMinimumConnection(kLevel4)) << "the hundred-and-first frame in a row";
    EXPECT_EQ(packets_.GetPoorConnectionFrames(), 0u);
    EXPECT_FALSE(packets_.StepMinimumConnection(kLevel4));
    // Another member's round trip is no part of it.
    ClubStandbyPackets other{&host_};
    StandbyPacket slow = MakeStandbyPacket(StandbyPacketKind::kPing, static_cast<int32_t>(host_.now - 900000));
    slow.reply = StandbyPacket::kFlagSet;
    const auto bytes = Bytes(slow);
    for (uint32_t i = 0; i < ClubStandbyPackets::kRingSize; ++i) {
        ASSERT_TRUE(other.OnStandbyPacket(1, bytes.data(), StandbyPacket::kSize));
    }
    EXPECT_FALSE(other.StepMinimumConnection(kLevel4));
    EXPECT_EQ(other.GetPoorConnectionFrames(), 0u);
}

TEST(ClubStandbyLevelsTest, AllowancesSignalLevelsAndMinimumLevels) {
    struct Rate {
        float frameTime;
        int32_t allowance;
    };
    for (const Rate& r : {Rate{0.0f, 0}, Rate{-1.0f, 0}, Rate{1000.0f / 60.0f, 0}, Rate{1000.0f / 55.0f, 150000},
                          Rate{1000.0f / 45.0f, 300000}, Rate{1000.0f / 40.0f, 500000}, Rate{100.0f, 500000}}) {
        EXPECT_EQ(ClubStandbyPackets::FrameRateCompensation(r.frameTime), r.allowance) << r.frameTime;
    }
    struct Trip {
        uint32_t roundTrip;
        int32_t level;
    };
    for (const Trip& t : {Trip{0, 0}, Trip{1, 4}, Trip{149999, 4}, Trip{150000, 3}, Trip{199999, 3},
                          Trip{200000, 2}, Trip{449999, 2}, Trip{450000, 1}}) {
        EXPECT_EQ(ClubStandbyPackets::SignalLevel(t.roundTrip), t.level) << t.roundTrip;
    }
    // A 45-frame guest's allowance alone is level 2.
    EXPECT_EQ(ClubStandbyPackets::SignalLevel(1 + 300000), 2);
    EXPECT_EQ(ClubStandbyPackets::MinimumSignalLevel(0x00), 0);
    EXPECT_EQ(ClubStandbyPackets::MinimumSignalLevel(0x10), 2);
    EXPECT_EQ(ClubStandbyPackets::MinimumSignalLevel(0x2F), 3);
    EXPECT_EQ(ClubStandbyPackets::MinimumSignalLevel(0x30), 4);
}

}  // namespace
}  // namespace app::ui
