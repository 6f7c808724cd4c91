#include "src/game/mode/swap_operate.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/match/netplay/net_play_port.h"
#include "src/game/mode/swap_field.h"
#include "src/game/mode/swap_mode.h"

namespace Gumo::GameMode::Swap {

bool IsSideInFront(const Player::GumoPlayerBase* sidePlayer) {
    if (!sidePlayer) return false;
    const SwapMode* mode = SwapMode::GetCurrent();
    if (!mode) return true;
    const uint32_t index = sidePlayer->GetPlayerIndex();
    return sidePlayer->IsGumoPlayer() ? mode->IsFirstSideActive(index) : mode->IsSecondSideActive(index);
}

void GumoCom::FetchOperation() {
    if (!IsSideInFront(owner_)) {
        operation_ = 0;
        return;
    }
    Com::FetchOperation();
}

void GumoNetwork::FetchOperation() {
    if (NetPlay::IsOnlineMatch() && !IsSideInFront(owner_)) {
        operation_ = 0;
        return;
    }
    Network::FetchOperation();
}

bool GumoNetwork::PopRemoteByte(uint8_t* byte) {
    SwapMode* mode = SwapMode::GetCurrent();
    if (!mode) return Network::PopRemoteByte(byte);
    const std::optional<uint8_t> next = mode->PopRemoteInput(owner_->GetPlayerIndex(), IsSideInFront(owner_));
    if (!next) return false;
    *byte = *next;
    return true;
}

void GumoNetwork::PushLocalByte(uint8_t byte) {
    SwapMode* mode = SwapMode::GetCurrent();
    if (!mode) {
        Network::PushLocalByte(byte);
        return;
    }
    if (IsSideInFront(owner_)) mode->PushLocalInput(owner_, byte);
}

bool KlotanNetwork::Update() {
    NetPlay* relay = NetPlay::GetCurrent();
    SwapMode* mode = SwapMode::GetCurrent();
    if (!NetPlay::IsOnlineMatch() || !relay || !mode || !relay->IsRemotePlayer(player_->GetPlayerIndex())) {
        return Com::Update();
    }
    const std::optional<uint8_t> next = mode->PopRemoteInput(player_->GetPlayerIndex(), IsSideInFront(player_));
    if (!next) {
        if (Gumo::Field::GumoFieldBase* field = player_->GetField()) field->AbortStep();
        // The catch-up passes may try a stalled side several times in one frame; the stall
        // counts frames.
        const IManager* manager = IManager::GetCurrent();
        const uint32_t tick = manager ? manager->GetTickCount() : stalledTick_ + 1;
        if (tick == stalledTick_ && stallCount_ > 0) return false;
        stalledTick_ = tick;
        ++stallCount_;
        if (stallCount_ >= static_cast<int32_t>(relay->GetStallLimit()) && relay->GetPort()) {
            relay->GetPort()->NotifyTimeout();
        }
        return false;
    }
    stallCount_ = 0;
    received_ = *next;
    // The marker stands for a frame on which the sender's piece did not move.
    if (received_ == NetPlay::kMarker) return false;
    return Com::Update();
}

void KlotanNetwork::FetchOperation() {
    if (!IsSideInFront(player_)) {
        word_ = 0;
        return;
    }
    const NetPlay* relay = NetPlay::GetCurrent();
    const bool online = NetPlay::IsOnlineMatch() && relay;
    if (online && relay->IsRemotePlayer(player_->GetPlayerIndex())) {
        word_ = received_;
        return;
    }
    Com::FetchOperation();
    if (SwapMode* mode = SwapMode::GetCurrent(); online && mode) {
        mode->PushLocalInput(player_, static_cast<uint8_t>(word_ & 0xFF));
    }
}

void KlotanCom::FetchOperation() {
    if (!IsSideInFront(player_)) {
        word_ = 0;
        return;
    }
    Com::FetchOperation();
}

}  // namespace Gumo::GameMode::Swap
