#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "src/network/matching/base_matching.h"
#include "src/network/wire.h"

namespace app::net {
namespace {

struct Wire;

// A machine of a room whose reliable sends go through a shared queue.
class Peer final : public BaseMatching {
public:
    Peer(Wire* wire, int32_t number, bool local = false) : wire_(wire), number_(number), local_(local) {
        GetDataSharing().SetMaskSource([](void* context) { return static_cast<Peer*>(context)->connected; }, this);
    }
    [[nodiscard]] bool IsBusy() const override { return false; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    [[nodiscard]] bool IsLocal() const override { return local_; }
    [[nodiscard]] int32_t GetOwnPlayerNo() const override { return number_; }
    [[nodiscard]] int32_t GetHostPlayerNo() const override { return 0; }
    [[nodiscard]] bool IsHost() const override { return number_ == 0; }
    [[nodiscard]] bool IsInLobby() const override { return true; }
    [[nodiscard]] bool GetMemberData(int32_t, UserRecord*) const override { return false; }
    [[nodiscard]] uint64_t GetMemberPlatformId(int32_t) const override { return 0; }
    [[nodiscard]] uint32_t GetMaxMembers() const override { return maxMembers; }
    [[nodiscard]] uint32_t GetMaxPlayers() const override { return maxMembers; }
    [[nodiscard]] uint32_t GetRoomPlayerCount() const override { return 2; }
    bool SendReliable(int32_t to, const uint8_t* bytes, uint32_t length) override;
    bool SendUnreliable(int32_t to, const uint8_t* bytes, uint32_t length) override {
        return SendReliable(to, bytes, length);
    }
    void Frame() { GetDataSharing().Update(); }
    uint8_t connected = 0b11;
    uint32_t maxMembers = 2;

private:
    Wire* wire_;
    int32_t number_;
    bool local_;
};

struct Wire {
    struct Packet {
        int32_t from;
        int32_t to;
        std::vector<uint8_t> bytes;
    };
    std::vector<std::unique_ptr<Peer>> peers;
    std::deque<Packet> queue;
    std::vector<uint16_t> types;
    bool paused = false;
    void Deliver() {
        while (!paused && !queue.empty()) {
            Packet p = std::move(queue.front());
            queue.pop_front();
            types.push_back(wire::GetU16(p.bytes.data()));
            peers[static_cast<size_t>(p.to)]->OnReceivePacket(p.from, p.bytes.data(), static_cast<uint32_t>(p.bytes.size()));
        }
    }
};

bool Peer::SendReliable(int32_t to, const uint8_t* bytes, uint32_t length) {
    if (to == number_ || to < 0 || static_cast<size_t>(to) >= wire_->peers.size()) return true;
    wire_->queue.push_back({number_, to, std::vector<uint8_t>(bytes, bytes + length)});
    return true;
}

struct Room {
    Wire wire;
    Room() {
        for (int32_t n = 0; n < 2; ++n) wire.peers.push_back(std::make_unique<Peer>(&wire, n));
        for (auto& p : wire.peers) p->BeginMatch();
        for (int i = 0; i < 3; ++i) Frame();
    }
    void Frame() {
        for (auto& p : wire.peers) p->Frame();
        wire.Deliver();
    }
    Peer& operator[](size_t i) { return *wire.peers[i]; }
};

TEST(NetworkDataSharingTest, FramesPerPacketFollowTheRoomSizeAndKind) {
    struct Case { bool local; uint32_t maxMembers; uint32_t frames; };
    for (const Case c : {Case{false, 2, 3}, Case{false, 4, 5}, Case{true, 2, 1}, Case{true, 4, 3}}) {
        Wire wire;
        wire.peers.push_back(std::make_unique<Peer>(&wire, 0, c.local));
        wire.peers[0]->maxMembers = c.maxMembers;
        wire.peers[0]->BeginMatch();
        wire.peers[0]->Frame();
        EXPECT_EQ(wire.peers[0]->GetDataSharing().GetFramesPerPacket(), c.frames)
            << "local " << c.local << ", members " << c.maxMembers;
    }
}

TEST(NetworkDataSharingTest, BothMachinesReadTheSameRecordsFrameByFrame) {
    Room room;
    ASSERT_TRUE(room[0].IsShareRunning());
    ASSERT_TRUE(room[1].IsShareRunning());
    std::vector<std::vector<uint8_t>> seen[2];
    for (uint32_t frame = 0; frame < 40; ++frame) {
        for (size_t m = 0; m < 2; ++m) {
            uint8_t* own = room[m].GetLocalShareData();
            ASSERT_NE(own, nullptr);
            // Records stay equal for runs of frames so that every packet type travels.
            own[0] = static_cast<uint8_t>(frame / 4 + m * 100);
            own[10] = static_cast<uint8_t>(frame % 2 == 0 && frame > 20 ? frame : 0);
        }
        room.Frame();
        for (size_t m = 0; m < 2; ++m) {
            ASSERT_TRUE(room[m].IsShareFlowing()) << "frame " << frame;
            std::vector<uint8_t> both;
            for (int32_t p = 0; p < 2; ++p) {
                const uint8_t* r = room[m].GetShareData(p, room[m].GetShareFrameCounter());
                ASSERT_NE(r, nullptr);
                both.insert(both.end(), r, r + 64);
            }
            seen[m].push_back(both);
        }
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0][0], std::vector<uint8_t>(128, 0)) << "the first frames read as zeros";
    bool sawTypes[5] = {};
    for (uint16_t t : room.wire.types) sawTypes[t] = true;
    EXPECT_TRUE(sawTypes[2] && sawTypes[3] && sawTypes[4]);
}

TEST(NetworkDataSharingTest, AMissingRecordStallsTheSharedFrameUntilItArrives) {
    Room room;
    room.wire.paused = true;
    for (int i = 0; i < 8; ++i) room.Frame();
    EXPECT_FALSE(room[0].IsShareFlowing());
    const uint32_t stalledAt = room[0].GetShareFrameCounter();
    room.Frame();
    EXPECT_EQ(room[0].GetShareFrameCounter(), stalledAt) << "the shared frame waits";
    room.wire.paused = false;
    room.Frame();
    room.Frame();
    EXPECT_TRUE(room[0].IsShareFlowing());
    EXPECT_GT(room[0].GetShareFrameCounter(), stalledAt);
}

TEST(NetworkDataSharingTest, AgreementAnswersTrueOneCallLaterAndClearsTheByte) {
    Room room;
    bool agreed[2] = {false, false};
    for (int i = 0; i < 30 && !(agreed[0] && agreed[1]); ++i) {
        for (size_t m = 0; m < 2; ++m) agreed[m] = agreed[m] || room[m].AgreeShareValue(7);
        room.Frame();
    }
    EXPECT_TRUE(agreed[0]);
    EXPECT_TRUE(agreed[1]);
    EXPECT_EQ(room[0].GetLocalShareData()[0], 0);
}

std::vector<uint8_t> SharingMessage(uint16_t type, std::vector<uint8_t> payload) {
    std::vector<uint8_t> out(4);
    wire::PutU16(out.data(), type);
    wire::PutU16(out.data() + 2, static_cast<uint16_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

TEST(NetworkDataSharingTest, RefusesFramesWhoseSizesOrSenderDoNotFit) {
    struct Forged { const char* what; int32_t sender; std::vector<uint8_t> message; };
    const Forged cases[] = {
        {"frames not a multiple of the packet", 1, SharingMessage(2, std::vector<uint8_t>(7, 1))},
        {"frames longer than a record", 1, SharingMessage(2, std::vector<uint8_t>(3 * 65, 1))},
        {"an equal record longer than a record", 1, SharingMessage(3, std::vector<uint8_t>(65, 1))},
        {"a repeat with a payload", 1, SharingMessage(4, {1})},
        {"a sender beyond the players", 9, SharingMessage(3, {})},
        {"this machine's own number", 0, SharingMessage(3, {})},
        {"a handshake cut short", 1, SharingMessage(1, {1})},
    };
    for (const Forged& c : cases) {
        Wire wire;
        wire.peers.push_back(std::make_unique<Peer>(&wire, 0));
        Peer& alone = *wire.peers[0];
        alone.BeginMatch();
        alone.Frame();  // handshaking: player 1 never answers
        alone.OnReceivePacket(c.sender, c.message.data(), static_cast<uint32_t>(c.message.size()));
        alone.Frame();
        EXPECT_FALSE(alone.IsShareRunning()) << c.what;
    }
    // The well-formed handshake answer is taken.
    Wire wire;
    wire.peers.push_back(std::make_unique<Peer>(&wire, 0));
    Peer& alone = *wire.peers[0];
    alone.BeginMatch();
    alone.Frame();
    const std::vector<uint8_t> answer = SharingMessage(1, {2, 0});
    alone.OnReceivePacket(1, answer.data(), static_cast<uint32_t>(answer.size()));
    alone.Frame();
    EXPECT_TRUE(alone.IsShareRunning());
}

}  // namespace
}  // namespace app::net
