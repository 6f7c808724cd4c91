#include "src/game/klogumo_match/operate/klogumo_operate_relay_port.h"

#include <limits>

#include "src/game/match/netplay/net_play.h"

namespace KloGumo::Operate {

static_assert(IRelayPort::kPieceStateSize == Gumo::NetPlay::kPieceStateSize);

bool NetPlayRelayPort::IsOnlineMatch() const { return Gumo::NetPlay::IsOnlineMatch(); }

bool NetPlayRelayPort::IsRemotePlayer(uint32_t player) const {
    const Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    return relay && relay->IsRemotePlayer(player);
}

void NetPlayRelayPort::PushInput(uint32_t player, uint8_t operation) {
    if (Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent()) relay->PushInput(player, operation);
}

bool NetPlayRelayPort::PopInput(uint32_t player, uint8_t* operation) {
    Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    return relay && relay->PopInput(player, operation);
}

void NetPlayRelayPort::NotifyPieceLanded(uint32_t player) {
    if (Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent()) relay->MarkLocalEnded(player);
}

int32_t NetPlayRelayPort::GetStallLimit() const {
    const Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    // Without a relay nothing can stall.
    if (!relay) return std::numeric_limits<int32_t>::max();
    const uint32_t limit = relay->GetStallLimit();
    return limit > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                                : static_cast<int32_t>(limit);
}

void NetPlayRelayPort::NotifyTimeout(uint32_t /*player*/) {
    const Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    if (relay && relay->GetPort()) relay->GetPort()->NotifyTimeout();
}

bool NetPlayRelayPort::SendPieceState(uint32_t player, const uint8_t* record) {
    Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    return relay && relay->SendPieceState(player, record);
}

bool NetPlayRelayPort::TakePieceState(uint32_t player, uint8_t* record) {
    Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    return relay && relay->TakePieceState(player, record);
}

}  // namespace KloGumo::Operate
