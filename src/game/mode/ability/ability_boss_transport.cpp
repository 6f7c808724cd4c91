#include "src/game/mode/ability/ability_boss_transport.h"

#include "src/game/match/netplay/net_play_port.h"

namespace Gumo::GameMode {

namespace {

constexpr int32_t kBossTransportMaxMembers = 4;
constexpr uint32_t kBossTransportEventAt = 4;

void WriteBossTransportWord(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t ReadBossTransportWord(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

}  // namespace

AbilityBossTransport::AbilityBossTransport(NetPlayPort* port, int32_t ownMember, app::ability::AbilityBossNetplay* relay)
    : port_(port), ownMember_(ownMember), relay_(relay) {
    if (port_) port_->SetGamePacketReceiver(&AbilityBossTransport::ReceiveThunk, this);
}

AbilityBossTransport::~AbilityBossTransport() {
    if (port_) port_->SetGamePacketReceiver(nullptr, nullptr);
}

bool AbilityBossTransport::Send(const app::ability::BossRelayEvent& event) {
    if (!port_ || ownMember_ < 0 || ownMember_ >= kBossTransportMaxMembers) return false;
    uint8_t packet[kPacketSize] = {kPacketKind, static_cast<uint8_t>(ownMember_), 0, 0};
    WriteBossTransportWord(packet + kBossTransportEventAt, event.type);
    WriteBossTransportWord(packet + kBossTransportEventAt + 4, static_cast<uint32_t>(event.value1));
    WriteBossTransportWord(packet + kBossTransportEventAt + 8, static_cast<uint32_t>(event.value2));
    return port_->SendToAll(packet, sizeof(packet));
}

bool AbilityBossTransport::Receive(int32_t member, const uint8_t* bytes, uint32_t length) {
    if (!bytes || length != kPacketSize || bytes[0] != kPacketKind) return false;
    // A member speaks only for itself, and never for this machine.
    if (member < 0 || member >= kBossTransportMaxMembers || member == ownMember_ || bytes[1] != member) return false;
    app::ability::BossRelayEvent event;
    event.type = ReadBossTransportWord(bytes + kBossTransportEventAt);
    event.value1 = static_cast<int32_t>(ReadBossTransportWord(bytes + kBossTransportEventAt + 4));
    event.value2 = static_cast<int32_t>(ReadBossTransportWord(bytes + kBossTransportEventAt + 8));
    return relay_ && relay_->ReceiveEvent(member, event);
}

void AbilityBossTransport::ReceiveThunk(void* context, int32_t member, const uint8_t* bytes, uint32_t length) {
    static_cast<AbilityBossTransport*>(context)->Receive(member, bytes, length);
}

}  // namespace Gumo::GameMode
