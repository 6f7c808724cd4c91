#include "src/network/relay/relay_port.h"

#include "platform/online/online_client.h"
#include "src/network/matching/base_matching.h"
#include "src/network/network_result.h"
#include "src/network/sequential/network_sequential_rudp.h"
#include "src/network/sequential/packet_mediator.h"

namespace app::net {
namespace {

// The channel as the relay drives it: the sequenced reliable channel over the relay's gate.
class RelayChannel final : public Gumo::LockstepChannel, private PacketMediator {
public:
    RelayChannel(BaseMatching* matching, const RelayPort* port) : channel_(matching) {
        channel_.SetMaskSource(&RelayChannel::ConnectedMask, const_cast<RelayPort*>(port));
    }

    void SetSlotMember(uint8_t slot, uint8_t member) override { channel_.SetSlotMember(slot, member); }
    bool Setup(const Config& config, Gate* gate) override {
        gate_ = gate;
        const ChannelConfig wire{config.recordSize, config.window, config.slotCount, config.localMask,
                                 config.sendInterval, 0};
        return channel_.Setup(wire, this);
    }
    void Reset() override { channel_.Reset(); }
    void Push(uint8_t slot, uint8_t record) override { channel_.Push(slot, &record); }
    void SendPending() override { channel_.Flush(); }
    void SetSendNow() override { channel_.sendNow = 1; }
    bool Pop(uint8_t slot, uint8_t* record) override { return channel_.Pop(slot, record); }
    [[nodiscard]] bool HasRecord(uint8_t slot) const override { return channel_.HasRecord(slot); }
    [[nodiscard]] uint32_t GetUnconfirmedCount(uint8_t slot) const override {
        return channel_.GetUnconfirmedCount(slot);
    }
    bool Receive(const uint8_t* packet, uint32_t length, int32_t senderMember) override {
        return channel_.OnReceive(packet, length, senderMember);
    }

private:
    static uint8_t ConnectedMask(void* context) { return static_cast<RelayPort*>(context)->GetConnectedMask(); }
    bool Send(uint8_t sourceSlot, uint8_t destinationSlot, const uint8_t* bytes, uint32_t length) override {
        return gate_ != nullptr && gate_->Send(sourceSlot, destinationSlot, bytes, length);
    }
    [[nodiscard]] uint32_t GetMaxPayload() const override { return gate_ != nullptr ? gate_->GetMaxPayload() : 0; }

    NetworkSequentialRUDP channel_;
    Gate* gate_ = nullptr;
};

constexpr uint32_t kMaxMembers = 8;

}  // namespace

RelayPort::RelayPort(BaseMatching* matching, platform::online::OnlineClient* client, NetworkResult* result)
    : matching_(matching), client_(client), result_(result) {}

bool RelayPort::IsInternetSession() const { return matching_->IsInternet() && matching_->IsInLobby(); }

void RelayPort::SetGamePacketReceiver(PacketReceiver receiver, void* context) {
    matching_->SetGamePacketCallback(receiver, context);
}

void RelayPort::NotifyTimeout() {
    ++timeouts_;
    if (result_ != nullptr) result_->Post(error::kTimeout, level::kConnectionLost);
}

uint8_t RelayPort::GetConnectedMask() const {
    uint8_t mask = 0;
    UserRecord record{};
    for (int32_t number = 0; number < static_cast<int32_t>(kMaxMembers); ++number) {
        if (matching_->GetMemberData(number, &record)) mask = static_cast<uint8_t>(mask | (1u << number));
    }
    return mask;
}

bool RelayPort::IsHost() const { return matching_->IsHost(); }
int32_t RelayPort::GetHostMember() const { return matching_->GetHostPlayerNo(); }

// The members are numbered from 0 without gaps while the room holds them: the count is one
// past the highest number in use.
uint32_t RelayPort::GetMemberCount() const {
    const uint8_t mask = GetConnectedMask();
    uint32_t count = 0;
    for (uint32_t number = 0; number < kMaxMembers; ++number) {
        if (mask & (1u << number)) count = number + 1;
    }
    return count;
}

bool RelayPort::IsSpectatorRelay() const { return matching_->GetSpectatorMode() != 0; }
bool RelayPort::IsShareRunning() const { return matching_->IsShareRunning(); }

bool RelayPort::SendReliable(int32_t member, const uint8_t* bytes, uint32_t length) {
    return matching_->SendGameDataReliable(member, bytes, length);
}

bool RelayPort::SendUnreliable(int32_t member, const uint8_t* bytes, uint32_t length) {
    return matching_->SendGameDataUnreliable(member, bytes, length);
}

bool RelayPort::SendToAll(const uint8_t* bytes, uint32_t length) {
    return matching_->SendGameDataReliableToAll(bytes, length);
}

void RelayPort::Update() {
    if (client_ != nullptr) client_->RunCallbacks();
    matching_->Update();
}

std::unique_ptr<Gumo::LockstepChannel> RelayPort::CreateChannel() {
    return std::make_unique<RelayChannel>(matching_, this);
}

}  // namespace app::net
