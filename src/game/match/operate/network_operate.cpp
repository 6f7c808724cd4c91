#include "src/game/match/operate/network_operate.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/rules/operation_input.h"

namespace Gumo::Operate {
namespace {

Klotan::Operate::IOperationBrain* NetworkBrainOf(const Player::GumoPlayerBase* player) {
    if (!player || !player->HasThink()) return nullptr;
    return dynamic_cast<Klotan::Operate::IOperationBrain*>(player->GetThink());
}

}  // namespace

bool Network::IsRemote() const {
    const NetPlay* relay = NetPlay::GetCurrent();
    return relay && relay->IsRemotePlayer(PlayerIndex());
}

void Network::UpdateInputBuffers() {
    if (!NetworkBrainOf(owner_)) GumoOperateBase::UpdateInputBuffers();
}

void Network::StartPiece() {
    ++pieceSequence_;
    pieceStartFrame_ = owner_ ? owner_->GetFrameCount() : 0;
    if (IsRemote()) operation_ = 0;
    GumoOperateBase::StartPiece();
}

bool Network::FetchFromBrain() {
    Klotan::Operate::IOperationBrain* brain = NetworkBrainOf(owner_);
    if (!brain) return false;
    operation_ = static_cast<uint16_t>(input_.TakeInjected() | brain->GetOperation());
    DecodeExtraOperation();
    return true;
}

void Network::FetchOperation() {
    if (!NetPlay::IsOnlineMatch()) {
        if (!FetchFromBrain()) GumoOperateBase::FetchOperation();
        return;
    }
    const bool remote = IsRemote();
    if (!FetchFromBrain() && !remote) GumoOperateBase::FetchOperation();
    NetPlay* relay = NetPlay::GetCurrent();
    if (remote) {
        operation_ = received_;
        DecodeExtraOperation();
    } else {
        relay->PushInput(PlayerIndex(), static_cast<uint8_t>(operation_ & 0xFF));
    }
}

bool Network::Update() {
    NetPlay* relay = NetPlay::GetCurrent();
    if (!NetPlay::IsOnlineMatch()) return GumoOperateBase::Update();
    if (IsRemote()) {
        if (!relay->PopInput(PlayerIndex(), &received_)) {
            if (field_) field_->AbortStep();
            // The catch-up passes may try a stalled player several times in one frame; the
            // stall counts frames.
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
        // The marker stands for a frame on which the sender's piece did not move.
        if (received_ == NetPlay::kMarker) return false;
    }
    return GumoOperateBase::Update();
}

void Network::FinishPiece(uint8_t unused) {
    if (NetPlay* relay = NetPlay::GetCurrent(); relay && NetPlay::IsOnlineMatch()) relay->MarkLocalEnded(PlayerIndex());
    GumoOperateBase::FinishPiece(unused);
}

}  // namespace Gumo::Operate
