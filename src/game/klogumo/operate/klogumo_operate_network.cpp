#include "src/game/klogumo/operate/klogumo_operate_network.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/operation_input.h"

namespace KloGumo::Operate {
namespace {
constexpr uint32_t kPlayerShift = 4;
constexpr uint32_t kPlayerMask = 0x7;
constexpr uint32_t kSequenceShift = 8;
}  // namespace

Network::Network(Gumo::Player::GumoPlayerBase* owner, Field::KloGumoFieldBase* field, IRelayPort* relay)
    : KloGumoOperateBase(owner, field), relay_(relay), sendCooldown_(PlayerIndex()) {}

bool Network::IsRemote() const {
    const Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    return relay_ && manager && !manager->IsLocalPlayer(PlayerIndex());
}

Klotan::Operate::IOperationBrain* Network::Brain() const {
    if (!owner_ || !owner_->HasThink()) return nullptr;
    return dynamic_cast<Klotan::Operate::IOperationBrain*>(owner_->GetThink());
}

bool Network::Update() {
    if (relay_ && IsRemote()) {
        uint8_t byte = 0;
        if (!relay_->PopInput(PlayerIndex(), &byte)) {
            // The byte has not arrived: this step is repeated until it does, or the wait
            // reaches the relay's limit.
            if (field_) field_->AbortStep();
            if (++stallCount_ >= relay_->GetStallLimit()) relay_->NotifyTimeout(PlayerIndex());
            return false;
        }
        stallCount_ = 0;
        if (byte == kNoOperationMarker) return false;
        popped_ = byte;
    }
    const bool landed = KloGumoOperateBase::Update();
    if (relay_ && !IsRemote() && sendCooldown_-- == 0) sendCooldown_ = 4;
    return landed;
}

void Network::StartPiece() {
    remoteFrame_ = GetFrame();
    ++pieceSequence_;
    if (IsRemote()) operation_ = 0;
    KloGumoOperateBase::StartPiece();
}

void Network::FetchOperation() {
    if (IsRemote()) {
        operation_ = popped_;
        DecodeExtraOperation();
        return;
    }
    if (Klotan::Operate::IOperationBrain* brain = Brain()) {
        operation_ = static_cast<uint16_t>(input_.TakeInjected() | brain->GetOperation());
        DecodeExtraOperation();
    } else {
        KloGumoOperateBase::FetchOperation();
    }
    if (relay_) relay_->PushInput(PlayerIndex(), static_cast<uint8_t>(operation_));
}

bool Network::CheckLanding() {
    // A remote player's piece lands when its own machine says so.
    if (IsRemote()) return false;
    return KloGumoOperateBase::CheckLanding();
}

void Network::FinishPiece(uint8_t hardDrop) {
    if (relay_ && !IsRemote()) {
        relay_->NotifyPieceLanded(PlayerIndex());
    } else {
        report_.flags = kReportFlag | ((PlayerIndex() & kPlayerMask) << kPlayerShift) | (pieceSequence_ << kSequenceShift);
        report_.x = position_.x;
        report_.y = position_.y;
        report_.partValues[0] = parts_[0]->GetKind();
        report_.partValues[1] = parts_[1]->GetKind();
        report_.column = column_;
        report_.colour = current_.colours[0];
        const Gumo::Score::IBase* score = owner_ ? owner_->GetScore() : nullptr;
        report_.scoreValues[0] = score ? score->GetScore() : 0;
        report_.scoreValues[1] = score ? score->GetBonusPercent() : 0;
    }
    KloGumoOperateBase::FinishPiece(hardDrop);
}

}  // namespace KloGumo::Operate
