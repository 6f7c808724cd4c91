#include "src/game/klogumo_match/operate/klogumo_operate_network.h"

#include <cmath>
#include <cstring>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/rules/operation_input.h"

namespace KloGumo::Operate {
namespace {

constexpr uint32_t kNetworkPlayerShift = 4;
constexpr uint32_t kNetworkPlayerMask = 0x7;
constexpr uint32_t kNetworkSequenceShift = 8;
constexpr uint32_t kNetworkFrameShift = 8;
// The drawn height 0 is this grid row.
constexpr float kNetworkFirstVisibleRow = 4.0f;
constexpr float kNetworkSlideStep = 0.5f;

// Field offsets and bit fields of the piece-state record (little-endian).
constexpr size_t kStateHeaderAt = 0;
constexpr size_t kStatePlaceAt = 4;
constexpr size_t kStateSlideAt = 6;
constexpr size_t kStateAngleAt = 8;
constexpr size_t kStateOperationAt = 10;
constexpr size_t kStateKickYAt = 12;
constexpr size_t kStateXAt = 16;
constexpr size_t kStateYAt = 20;
constexpr size_t kStateFallAt = 24;
constexpr uint32_t kStateColumnShift = 3;
constexpr uint32_t kStateFlagsShift = 6;
constexpr uint32_t kStatePivotShift = 13;
constexpr uint32_t kStateSlideShift = 13;

void PutNetworkU16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}
uint32_t GetNetworkU16(const uint8_t* at) { return static_cast<uint32_t>(at[0] | at[1] << 8); }
uint32_t GetNetworkU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}
void PutNetworkFloat(uint8_t* at, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutNetworkU16(at, bits & 0xFFFFu);
    PutNetworkU16(at + 2, bits >> 16);
}
float GetNetworkFloat(const uint8_t* at) {
    const uint32_t bits = GetNetworkU32(at);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

Network::Network(Gumo::Player::GumoPlayerBase* owner, Field::KloGumoFieldBase* field, IRelayPort* relay)
    : KloGumoOperateBase(owner, field), relay_(relay), sendCooldown_(PlayerIndex()) {}

Network::Network(Gumo::Player::GumoPlayerBase* owner, Field::KloGumoFieldBase* field, std::unique_ptr<IRelayPort> relay)
    : KloGumoOperateBase(owner, field), ownedRelay_(std::move(relay)), relay_(ownedRelay_.get()),
      sendCooldown_(PlayerIndex()) {}

Network::~Network() = default;

Klotan::Operate::IOperationBrain* Network::Brain() const {
    if (!owner_ || !owner_->HasThink()) return nullptr;
    return dynamic_cast<Klotan::Operate::IOperationBrain*>(owner_->GetThink());
}

void Network::NoteStall() {
    if (field_) field_->AbortStep();
    // Catch-up passes may try a stalled player several times in one tick; the stall counts
    // ticks.
    const Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    const uint32_t tick = manager ? manager->GetTickCount() : stalledTick_ + 1;
    if (tick == stalledTick_ && stallCount_ > 0) return;
    stalledTick_ = tick;
    if (++stallCount_ >= relay_->GetStallLimit()) relay_->NotifyTimeout(PlayerIndex());
}

bool Network::Update() {
    if (!relay_) return KloGumoOperateBase::Update();
    if (IsOnline()) {
        if (IsRemote()) {
            uint8_t byte = 0;
            if (!relay_->PopInput(PlayerIndex(), &byte)) {
                // The byte has not arrived: the step is repeated until it does, or the wait
                // reaches the relay's limit.
                NoteStall();
                return false;
            }
            stallCount_ = 0;
            // The marker stands for a frame on which the sender's piece did not move.
            if (byte == kNoOperationMarker) return false;
            popped_ = byte;
        }
        return KloGumoOperateBase::Update();
    }
    if (IsRemote()) return UpdateRemoteMirror();
    const bool landed = KloGumoOperateBase::Update();
    if (landed) return true;
    if (sendCooldown_ > 0) {
        --sendCooldown_;
        return false;
    }
    uint8_t record[IRelayPort::kPieceStateSize];
    BuildPieceState(record);
    relay_->SendPieceState(PlayerIndex(), record);
    sendCooldown_ = kStateSendInterval - 1;
    return false;
}

// A remote piece of a mirrored match moves as the states from its machine describe it and
// animates the received operation locally; it never lands here.
bool Network::UpdateRemoteMirror() {
    previousPosition_ = position_;
    TakePartsOutOfField();
    uint8_t record[IRelayPort::kPieceStateSize];
    if (relay_->TakePieceState(PlayerIndex(), record)) ApplyPieceState(record);
    Control();
    if (moveFrames_ == 0 && turn_.angle == 0) position_.x = static_cast<float>(column_) - 1.0f;
    PutPartsInField();
    RequestFallEffects();
    AlignFallOffset();
    return false;
}

void Network::BuildPieceState(uint8_t* record) const {
    std::memset(record, 0, IRelayPort::kPieceStateSize);
    const uint32_t place = (turn_.index & 0x7u) | ((static_cast<uint32_t>(column_ - 1) & 0x7u) << kStateColumnShift) |
                           ((turn_.flags & 0x7Fu) << kStateFlagsShift) | ((turn_.kickPivot & 0x7u) << kStatePivotShift);
    PutNetworkU16(record + kStatePlaceAt, place);
    const int32_t slide = moveStep_ < 0.0f ? -static_cast<int32_t>(moveFrames_) : static_cast<int32_t>(moveFrames_);
    PutNetworkU16(record + kStateSlideAt, (static_cast<uint32_t>(slide) & 0x7u) << kStateSlideShift);
    PutNetworkU16(record + kStateAngleAt, turn_.angle);
    PutNetworkU16(record + kStateOperationAt, (operation_ & 0xFu) | (pieceSequence_ & 0xFFu) << 8);
    PutNetworkFloat(record + kStateKickYAt, turn_.kickTargetY);
    PutNetworkFloat(record + kStateXAt, position_.x);
    PutNetworkFloat(record + kStateYAt, position_.y);
    PutNetworkFloat(record + kStateFallAt, fall_.accumulator);
}

bool Network::ApplyPieceState(const uint8_t* record) {
    const uint32_t operation = GetNetworkU16(record + kStateOperationAt);
    if ((operation >> 8) != (pieceSequence_ & 0xFFu)) return false;
    const uint32_t place = GetNetworkU16(record + kStatePlaceAt);
    turn_.index = place & 0x7u;
    column_ = static_cast<uint8_t>(((place >> kStateColumnShift) & 0x7u) + 1u);
    turn_.flags = static_cast<uint8_t>((place >> kStateFlagsShift) & 0x7Fu);
    turn_.kickPivot = static_cast<uint8_t>((place >> kStatePivotShift) & 0x7u);
    // The slide frames are a signed 3-bit value: negative slides left.
    const uint32_t slideBits = (GetNetworkU16(record + kStateSlideAt) >> kStateSlideShift) & 0x7u;
    const int32_t slide = slideBits >= 4 ? static_cast<int32_t>(slideBits) - 8 : static_cast<int32_t>(slideBits);
    if (slide != 0) {
        moveStep_ = slide < 0 ? -kNetworkSlideStep : kNetworkSlideStep;
        moveFrames_ = static_cast<uint8_t>(slide < 0 ? -slide : slide);
    }
    turn_.angle = static_cast<uint16_t>(GetNetworkU16(record + kStateAngleAt));
    turn_.kickTargetY = GetNetworkFloat(record + kStateKickYAt);
    fall_.accumulator = GetNetworkFloat(record + kStateFallAt);
    position_ = {GetNetworkFloat(record + kStateXAt), GetNetworkFloat(record + kStateYAt)};
    if (!std::isfinite(position_.x) || !std::isfinite(position_.y)) position_ = previousPosition_;
    row_ = static_cast<uint8_t>(static_cast<int32_t>(position_.y + kNetworkFirstVisibleRow));
    operation_ = static_cast<uint16_t>(operation & 0xFu);
    remoteFrame_ = GetNetworkU32(record + kStateHeaderAt) >> kNetworkFrameShift;
    if (WholeRows()) {
        position_.y = std::trunc(position_.y);
        PlacePartsOnField();
    }
    if (model_ && IsBlockPiece()) {
        model_->SetRotation(static_cast<int32_t>(turn_.index));
        SyncPartsToPiece();
        model_->UpdateDropDistance();
    }
    RecomputePartPositions();
    AlignFallOffset();
    return true;
}

void Network::StartPiece() {
    remoteFrame_ = GetFrame();
    ++pieceSequence_;
    if (IsRemote()) operation_ = 0;
    KloGumoOperateBase::StartPiece();
}

void Network::FetchOperation() {
    const bool online = IsOnline();
    const bool remote = IsRemote();
    if (Klotan::Operate::IOperationBrain* brain = Brain()) {
        operation_ = static_cast<uint16_t>(input_.TakeInjected() | brain->GetOperation());
        DecodeExtraOperation();
    } else if (!(online && remote)) {
        KloGumoOperateBase::FetchOperation();
    }
    if (!online) return;
    if (remote) {
        operation_ = popped_;
        DecodeExtraOperation();
    } else {
        relay_->PushInput(PlayerIndex(), static_cast<uint8_t>(operation_ & 0xFFu));
    }
}

bool Network::CheckLanding() {
    // A mirrored remote piece ends only when its own machine says so.
    if (relay_ && !IsOnline() && IsRemote()) return false;
    return KloGumoOperateBase::CheckLanding();
}

void Network::FinishPiece(uint8_t hardDrop) {
    if (IsOnline()) {
        relay_->NotifyPieceLanded(PlayerIndex());
    } else {
        report_.flags = kReportFlag | ((PlayerIndex() & kNetworkPlayerMask) << kNetworkPlayerShift) |
                        (pieceSequence_ << kNetworkSequenceShift);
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
