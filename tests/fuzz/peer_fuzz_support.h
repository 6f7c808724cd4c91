#pragma once
// The room the peer-message target and its seed maker share: machines of the base matching
// whose sends land in a queue, standby sync nodes, and the sequential channel's set-up. An
// input is a list of messages, each a kind byte, a sender byte, a 16-bit little-endian length
// and the message as it arrived from the peer.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "src/network/matching/base_matching.h"
#include "src/network/matching/network_data_sharing.h"
#include "src/network/matching/network_sync_manager.h"
#include "src/network/sequential/network_sequential_rudp.h"
#include "src/network/sequential/packet_mediator.h"

namespace fuzz::peer {

enum Kind : uint8_t { kMatchingPacket = 0, kSyncCommand = 1, kChannelPacket = 2, kKindCount = 3 };

// The internet matching target reads the same list: its kinds say who receives the bytes as a
// packet, or (kRoomEvent) which of the room events the sender byte names happens.
enum InetKind : uint8_t { kToGuest = 0, kToGuestUnreliable = 1, kToHost = 2, kRoomEvent = 3, kInetKindCount = 4 };
enum RoomEvent : uint8_t {
    kThirdLeaves = 0, kThirdJoins = 1, kMatchBegins = 2, kHostKicksThird = 3, kStrangerJoins = 4, kRoomEventCount = 5
};
// Senders of the internet matching target (the sender byte modulo 4).
enum InetSender : uint8_t { kFromHost = 0, kFromGuest = 1, kFromThird = 2, kFromStranger = 3 };

constexpr uint32_t kRoomSize = 2;
constexpr uint64_t kMemberIds[kRoomSize] = {0x1100000000000001ull, 0x1100000000000002ull};
constexpr app::net::ChannelConfig kChannelConfig{1, 240, 8, 0b01, 1, 0};

struct Sent {
    int32_t from;
    int32_t to;
    std::vector<uint8_t> bytes;
};

// A machine of a two-member room; what it sends waits in `outbox`.
class Machine final : public app::net::BaseMatching {
public:
    explicit Machine(int32_t number) : number_(number) {
        GetDataSharing().SetMaskSource([](void*) -> uint8_t { return 0b11; }, nullptr);
    }
    [[nodiscard]] bool IsBusy() const override { return false; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    [[nodiscard]] int32_t GetOwnPlayerNo() const override { return number_; }
    [[nodiscard]] int32_t GetHostPlayerNo() const override { return 0; }
    [[nodiscard]] bool IsHost() const override { return number_ == 0; }
    [[nodiscard]] bool IsInLobby() const override { return true; }
    [[nodiscard]] bool GetMemberData(int32_t, app::net::UserRecord*) const override { return false; }
    [[nodiscard]] uint64_t GetMemberPlatformId(int32_t n) const override {
        return n >= 0 && static_cast<uint32_t>(n) < kRoomSize ? kMemberIds[n] : 0;
    }
    [[nodiscard]] uint32_t GetMaxMembers() const override { return kRoomSize; }
    [[nodiscard]] uint32_t GetMaxPlayers() const override { return kRoomSize; }
    [[nodiscard]] uint32_t GetRoomPlayerCount() const override { return kRoomSize; }
    bool SendReliable(int32_t to, const uint8_t* bytes, uint32_t length) override {
        if (to != number_) outbox.push_back({number_, to, std::vector<uint8_t>(bytes, bytes + length)});
        return true;
    }
    bool SendUnreliable(int32_t to, const uint8_t* bytes, uint32_t length) override {
        return SendReliable(to, bytes, length);
    }
    void Frame() { GetDataSharing().Update(); }
    std::deque<Sent> outbox;

private:
    int32_t number_;
};

// A member of the standby sync whose commands wait in `outbox`.
class SyncNode final : public app::net::ISyncRoom {
public:
    explicit SyncNode(int32_t number) : number_(number), sync(this) {
        sync.Reset(kRoomSize);
        sync.SetOwnId(kMemberIds[number]);
        for (const uint64_t id : kMemberIds) sync.AddMember(id);
    }
    bool SendSyncToAll(const uint8_t* message, uint32_t length) override {
        outbox.push_back({number_, -1, std::vector<uint8_t>(message, message + length)});
        return true;
    }
    [[nodiscard]] uint64_t GetSyncMemberId(int32_t n) const override {
        return n >= 0 && static_cast<uint32_t>(n) < kRoomSize ? kMemberIds[n] : 0;
    }
    [[nodiscard]] uint32_t GetSyncRoomTotal() const override { return kRoomSize; }
    [[nodiscard]] uint32_t GetSyncMaxPlayers() const override { return kRoomSize; }
    [[nodiscard]] uint8_t GetSyncRoomRule() const override { return 1; }
    [[nodiscard]] bool IsSyncHost() const override { return number_ == 0; }
    [[nodiscard]] uint64_t GetSyncHostId() const override { return kMemberIds[0]; }
    std::deque<Sent> outbox;

private:
    int32_t number_;

public:
    app::net::NetworkSyncManager sync;
};

// Keeps every packet a sequential channel sends.
class ChannelGate final : public app::net::PacketMediator {
public:
    bool Send(uint8_t source, uint8_t destination, const uint8_t* bytes, uint32_t length) override {
        outbox.push_back({source, destination, std::vector<uint8_t>(bytes, bytes + length)});
        return true;
    }
    [[nodiscard]] uint32_t GetMaxPayload() const override { return 256; }
    std::deque<Sent> outbox;
};

inline std::unique_ptr<app::net::NetworkSequentialRUDP> MakeChannel(uint8_t localMask, ChannelGate* gate) {
    auto channel = std::make_unique<app::net::NetworkSequentialRUDP>();
    channel->SetMaskSource([](void*) -> uint8_t { return 0xFF; }, nullptr);
    app::net::ChannelConfig config = kChannelConfig;
    config.localMask = localMask;
    if (!channel->Setup(config, gate)) return nullptr;
    channel->Reset();
    return channel;
}

// Hands each message of an input to `deliver(kind, sender, bytes, length)` in order; a
// message whose length runs past the input's end is cut there.
template <typename Deliver>
void ForEachMessage(const uint8_t* data, size_t size, Deliver&& deliver) {
    size_t at = 0;
    while (size - at >= 4) {
        const uint8_t kind = data[at];
        const uint8_t sender = data[at + 1];
        const uint32_t length = data[at + 2] | static_cast<uint32_t>(data[at + 3]) << 8;
        at += 4;
        const uint32_t taken = length < size - at ? length : static_cast<uint32_t>(size - at);
        deliver(kind, sender, data + at, taken);
        at += taken;
    }
}

inline void AppendMessage(std::vector<uint8_t>* input, uint8_t kind, uint8_t sender, const std::vector<uint8_t>& bytes) {
    const auto length = static_cast<uint16_t>(bytes.size() < 0xFFFF ? bytes.size() : 0xFFFF);
    input->push_back(kind);
    input->push_back(sender);
    input->push_back(static_cast<uint8_t>(length & 0xFF));
    input->push_back(static_cast<uint8_t>(length >> 8));
    input->insert(input->end(), bytes.begin(), bytes.begin() + length);
}

}  // namespace fuzz::peer
