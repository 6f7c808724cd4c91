#include "src/game/match/operate/network_operate.h"

#include <algorithm>
#include <cstring>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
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

// Piece records: the first word is the relay's header (kind in bits 0..3, slot in 4..6, frame
// in 8..31); the rest little-endian at fixed offsets.
constexpr uint32_t kPieceRecordFrameShift = 8;
constexpr uint32_t kPieceEndKind = 4;
constexpr uint16_t kBigPieceWord = 0x400;
constexpr float kMirroredMoveStep = 0.5f;
constexpr int32_t kMirroredMoveLimit = 3;

void PutPieceU16(uint8_t* record, uint32_t offset, uint16_t value) {
    record[offset] = static_cast<uint8_t>(value);
    record[offset + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t GetPieceU16(const uint8_t* record, uint32_t offset) {
    return static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8));
}

void PutPieceU32(uint8_t* record, uint32_t offset, uint32_t value) {
    for (uint32_t i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetPieceU32(const uint8_t* record, uint32_t offset) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
    return value;
}

void PutPieceF32(uint8_t* record, uint32_t offset, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    PutPieceU32(record, offset, bits);
}

float GetPieceF32(const uint8_t* record, uint32_t offset) {
    const uint32_t bits = GetPieceU32(record, offset);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

}  // namespace

Network::Network(Player::GumoPlayerBase* owner, Field::GumoFieldBase* field)
    : GumoOperateBase(owner, field), sendCooldown_(owner ? PlayerIndex() : 0) {}

bool Network::IsRemote() const {
    const NetPlay* relay = NetPlay::GetCurrent();
    return relay && relay->IsRemotePlayer(PlayerIndex());
}

bool Network::IsLocal() const {
    const NetPlay* relay = NetPlay::GetCurrent();
    return relay && relay->IsLocalPlayer(PlayerIndex());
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
    if (remote) {
        operation_ = received_;
        DecodeExtraOperation();
    } else {
        PushLocalByte(static_cast<uint8_t>(operation_ & 0xFF));
    }
}

bool Network::PopRemoteByte(uint8_t* byte) {
    NetPlay* relay = NetPlay::GetCurrent();
    return relay != nullptr && relay->PopInput(PlayerIndex(), byte);
}

void Network::PushLocalByte(uint8_t byte) {
    if (NetPlay* relay = NetPlay::GetCurrent()) relay->PushInput(PlayerIndex(), byte);
}

bool Network::Update() {
    if (NetPlay::IsOnlineMatch()) return UpdateLockstep();
    return IsRemote() ? UpdateMirroredRemote() : UpdateMirroredLocal();
}

bool Network::UpdateLockstep() {
    NetPlay* relay = NetPlay::GetCurrent();
    if (IsRemote()) {
        if (!PopRemoteByte(&received_)) {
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

// The local piece plays as offline; its state goes out every sixth frame, the first after as
// many frames as the player index, so that the players do not all send on one frame.
bool Network::UpdateMirroredLocal() {
    if (GumoOperateBase::Update()) return true;
    if (sendCooldown_ > 0) {
        --sendCooldown_;
        return false;
    }
    (void)SendPieceState();
    sendCooldown_ = kSendInterval;
    return false;
}

// A remote piece moves as its owner's records say; between records the received operation
// animates it, and it lands only through a piece-end record.
bool Network::UpdateMirroredRemote() {
    if (owner_) AttachField(owner_->GetField());
    if (!field_) return false;
    previousPosition_ = position_;
    TakePartsOutOfField();
    for (uint32_t i = 0; i < 4; ++i) cachedParts_[i] = parts_[i]->GetPosition();
    if (NetPlay* relay = NetPlay::GetCurrent(); relay && relay->ApplyPieceState(PlayerIndex())) return true;
    (void)ApplyReceivedPieceState();
    (void)Control();
    if (WholeRows()) {
        position_.y = TruncFloat(position_.y);
        PlacePartsOnField();
    }
    if (moveFrames_ == 0 && !(turn_.flags & (kTurning | kQuickTurning))) {
        position_.x = static_cast<float>(column_) - 1.0f;
    }
    PutPartsInField();
    RequestFallEffects();
    AlignFallOffset();
    return false;
}

bool Network::CheckLanding() {
    // A mirrored remote piece never lands by itself: its owner's piece-end record ends it.
    if (!NetPlay::IsOnlineMatch() && IsRemote()) return false;
    return GumoOperateBase::CheckLanding();
}

uint32_t Network::GetFrameForRelay() const {
    const uint32_t frame = owner_ ? owner_->GetFrameCount() : 0;
    if (!NetPlay::IsOnlineMatch() && IsPieceActive() && !IsLocal()) return pieceStartFrame_;
    return frame;
}

void Network::FinishPieceAt(float x, float y, uint8_t column, uint8_t colourOrRotation) {
    position_ = {x, y};
    row_ = static_cast<uint8_t>(RowOfHeight(y));
    column_ = column;
    if (piece_.word == kBigPieceWord) {
        const uint32_t colours[4] = {colourOrRotation, colourOrRotation, colourOrRotation, colourOrRotation};
        SetPartColors(colours);
    } else {
        turn_.index = colourOrRotation & 3u;
    }
    FinishPiece();
}

bool Network::SendPieceState() {
    NetPlay* relay = NetPlay::GetCurrent();
    if (!relay || !IsPieceActive()) return false;
    uint8_t record[kRecordSize];
    BuildPieceState(record);
    return relay->SendPieceState(PlayerIndex(), record);
}

bool Network::ApplyReceivedPieceState() {
    NetPlay* relay = NetPlay::GetCurrent();
    uint8_t record[kRecordSize];
    if (!relay || !relay->TakePieceState(PlayerIndex(), record)) return false;
    return ApplyPieceState(record);
}

void Network::BuildPieceState(uint8_t record[kRecordSize]) const {
    std::memset(record, 0, kRecordSize);
    const uint32_t shape = piece_.word == kBigPieceWord ? (piece_.colour[0] & 7u) : (turn_.index & 7u);
    const uint32_t column = (static_cast<uint32_t>(column_) - 1u) & 7u;
    PutPieceU16(record, 4,
                static_cast<uint16_t>(shape | (column << 3) | ((turn_.flags & 0x7Fu) << 6) | ((turn_.kickPivot & 7u) << 13)));
    const int32_t frames = std::min<int32_t>(moveFrames_, kMirroredMoveLimit);
    const int32_t move = moveStep_ < 0.0f ? -frames : frames;
    PutPieceU16(record, 6, static_cast<uint16_t>((static_cast<uint32_t>(move) & 7u) << 13));
    PutPieceU16(record, 8, turn_.angle);
    PutPieceU16(record, 10, static_cast<uint16_t>((operation_ & 0xFu) | (static_cast<uint32_t>(pieceSequence_) << 8)));
    PutPieceF32(record, 12, turn_.kickTargetY);
    PutPieceF32(record, 16, position_.x);
    PutPieceF32(record, 20, position_.y);
    PutPieceF32(record, 24, fall_.accumulator);
}

bool Network::ApplyPieceState(const uint8_t record[kRecordSize]) {
    if ((GetPieceU16(record, 10) >> 8) != pieceSequence_) return false;
    const uint16_t shape = GetPieceU16(record, 4);
    if (piece_.word == kBigPieceWord) {
        const uint32_t colour = shape & 7u;
        const uint32_t colours[4] = {colour, colour, colour, colour};
        SetPartColors(colours);
    } else {
        turn_.index = shape & 3u;
    }
    fall_.accumulator = GetPieceF32(record, 24);
    column_ = static_cast<uint8_t>(((shape >> 3) & 7u) + 1u);
    turn_.kickPivot = static_cast<uint8_t>(shape >> 13);
    turn_.flags = static_cast<uint8_t>((shape >> 6) & 0x7Fu);
    // The move field is a signed 3-bit count: negative moves left.
    int32_t move = static_cast<int32_t>(GetPieceU16(record, 6) >> 13);
    if (move >= 4) move -= 8;
    if (move != 0) {
        moveStep_ = move < 0 ? -kMirroredMoveStep : kMirroredMoveStep;
        moveFrames_ = static_cast<uint8_t>(move < 0 ? -move : move);
    }
    turn_.angle = GetPieceU16(record, 8);
    turn_.kickTargetY = GetPieceF32(record, 12);
    position_ = {GetPieceF32(record, 16), GetPieceF32(record, 20)};
    row_ = static_cast<uint8_t>(RowOfHeight(position_.y));
    operation_ = static_cast<uint16_t>(record[10] & 0xFu);
    pieceStartFrame_ = GetPieceU32(record, 0) >> kPieceRecordFrameShift;
    return true;
}

void Network::BuildPieceEnd(uint8_t record[kRecordSize]) const {
    std::memset(record, 0, kRecordSize);
    const uint32_t frame = owner_ ? owner_->GetFrameCount() : 0;
    PutPieceU32(record, 0, (frame << kPieceRecordFrameShift) | ((PlayerIndex() & 7u) << 4) | kPieceEndKind);
    PutPieceF32(record, 4, position_.x);
    PutPieceF32(record, 8, position_.y);
    if (const Score::IBase* score = owner_ ? owner_->GetScore() : nullptr) {
        PutPieceU32(record, 12, score->GetScore());
        PutPieceU32(record, 16, score->GetAttackPool());
    }
    record[24] = column_;
    record[25] = static_cast<uint8_t>(piece_.word == kBigPieceWord ? piece_.colour[0] : turn_.index);
}

void Network::ApplyPieceEnd(const uint8_t record[kRecordSize]) {
    const uint32_t frame = GetPieceU32(record, 0) >> kPieceRecordFrameShift;
    if (owner_) owner_->SetFrameCount(frame);
    SetStartFrame(frame);
    if (Score::IBase* score = owner_ ? owner_->GetScore() : nullptr) {
        score->SetScore(GetPieceU32(record, 12));
        score->SetAttackPool(GetPieceU32(record, 16));
    }
    FinishPieceAt(GetPieceF32(record, 4), GetPieceF32(record, 8), record[24], record[25]);
}

void Network::FinishPiece(uint8_t unused) {
    NetPlay* relay = NetPlay::GetCurrent();
    if (relay && NetPlay::IsOnlineMatch()) {
        relay->MarkLocalEnded(PlayerIndex());
    } else if (relay && IsLocal()) {
        uint8_t record[kRecordSize];
        BuildPieceEnd(record);
        (void)relay->SendPieceEnd(PlayerIndex(), record);
    }
    GumoOperateBase::FinishPiece(unused);
}

}  // namespace Gumo::Operate
