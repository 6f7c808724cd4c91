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

void KlotanNetwork::FetchOperation() {
    if (!IsSideInFront(player_)) {
        word_ = 0;
        return;
    }
    Network::FetchOperation();
}

bool KlotanNetwork::PopRemoteByte(uint8_t* byte) {
    SwapMode* mode = SwapMode::GetCurrent();
    if (!mode) return Network::PopRemoteByte(byte);
    const std::optional<uint8_t> next = mode->PopRemoteInput(player_->GetPlayerIndex(), IsSideInFront(player_));
    if (!next) return false;
    *byte = *next;
    return true;
}

void KlotanNetwork::PushLocalByte(uint8_t byte) {
    SwapMode* mode = SwapMode::GetCurrent();
    if (!mode) {
        Network::PushLocalByte(byte);
        return;
    }
    mode->PushLocalInput(player_, byte);
}

void KlotanCom::FetchOperation() {
    if (!IsSideInFront(player_)) {
        word_ = 0;
        return;
    }
    Com::FetchOperation();
}

}  // namespace Gumo::GameMode::Swap
