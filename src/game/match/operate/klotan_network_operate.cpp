#include "src/game/match/operate/klotan_network_operate.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/match/netplay/net_play_port.h"

namespace Klotan::Operate {
namespace {

uint32_t KlotanNetworkSlotOf(const Gumo::Player::GumoPlayerBase* player) {
    return player ? player->GetPlayerIndex() : 0;
}

}  // namespace

bool Network::IsRemote() const {
    const Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    return relay && player_ && relay->IsRemotePlayer(KlotanNetworkSlotOf(player_));
}

bool Network::PopRemoteByte(uint8_t* byte) {
    Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    return relay != nullptr && relay->PopInput(KlotanNetworkSlotOf(player_), byte);
}

void Network::PushLocalByte(uint8_t byte) {
    if (Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent()) relay->PushInput(KlotanNetworkSlotOf(player_), byte);
}

void Network::CountStall() {
    if (player_ && player_->GetField()) player_->GetField()->AbortStep();
    // The catch-up passes may try a stalled player several times in one frame; the stall
    // counts frames.
    const Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    const uint32_t tick = manager ? manager->GetTickCount() : stalledTick_ + 1;
    if (tick == stalledTick_ && stallCount_ > 0) return;
    stalledTick_ = tick;
    ++stallCount_;
    const Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    if (relay && stallCount_ >= static_cast<int32_t>(relay->GetStallLimit()) && relay->GetPort()) {
        relay->GetPort()->NotifyTimeout();
    }
}

bool Network::Update() {
    if (!Gumo::NetPlay::IsOnlineMatch() || !IsRemote()) return Com::Update();
    uint8_t byte = 0;
    if (!PopRemoteByte(&byte)) {
        CountStall();
        return false;
    }
    TakeReceived(byte);
    // The marker stands for a frame on which the sender's piece did not move.
    if (byte == Gumo::NetPlay::kMarker) return false;
    return Com::Update();
}

void Network::StartPiece() {
    if (Gumo::NetPlay::IsOnlineMatch() && IsRemote()) word_ = 0;
    Com::StartPiece();
}

void Network::UpdateInputBuffers() {
    // A pad's buffered presses reach the word it sends; a brain's byte has none.
    if (player_ && !player_->HasThink()) Base::UpdateInputBuffers();
}

void Network::FetchOperation() {
    if (!Gumo::NetPlay::IsOnlineMatch()) {
        Com::FetchOperation();
        return;
    }
    if (IsRemote()) {
        word_ = received_;
        return;
    }
    Com::FetchOperation();
    PushLocalByte(static_cast<uint8_t>(word_ & 0xFF));
}

void Network::FinishPiece() {
    Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    if (relay && Gumo::NetPlay::IsOnlineMatch() && !IsRemote()) relay->MarkLocalEnded(KlotanNetworkSlotOf(player_));
    Com::FinishPiece();
}

float Network::GetSoftDropSpeed() const {
    if (Gumo::NetPlay::IsOnlineMatch()) return Base::GetSoftDropSpeed();
    return Com::GetSoftDropSpeed();
}

}  // namespace Klotan::Operate
