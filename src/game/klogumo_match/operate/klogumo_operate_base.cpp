#include "src/game/klogumo_match/operate/klogumo_operate_base.h"

#include <algorithm>
#include <cstring>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "src/game/klogumo/obj/pair_obj.h"
#include "src/game/klogumo/operate/rotation_cells.h"
#include "src/game/match/operate/operation_byte.h"

namespace KloGumo::Operate {
namespace {

using Gumo::Operate::kOpDown;
using Gumo::Operate::kOpHold;
using Gumo::Operate::kOpLeft;
using Gumo::Operate::kOpMoves;
using Gumo::Operate::kOpRight;
using Gumo::Operate::kOpRotateLeft;
using Gumo::Operate::kOpRotateRight;
using Gumo::Operate::kOpRotations;
using Gumo::Operate::kOpUp;
using Gumo::Operate::kRuleHardDrop;

// Rule flag that turns the hold off.
constexpr uint32_t kRuleNoHold = 1u << 19;
// The mixed grid's first visible row: a drawn height of 0 is this row.
constexpr int32_t kFirstVisibleRow = 4;
constexpr float kHeldOpacityLow = 0.7f;
constexpr float kHeldOpacityStep = 0.05f;

// The queue's record keeps the kind and blink state behind the shape and colours, in the
// queue's own layout (kind, tag, two spare words, blink counter, blink period, shown flag,
// opacity, fading word).
constexpr size_t kKindAt = 0;
constexpr size_t kBlinkCounterAt = 12;
constexpr size_t kBlinkPeriodAt = 16;
constexpr size_t kBlinkPhaseAt = 20;
constexpr size_t kOpacityAt = 24;
constexpr size_t kFadingAt = 28;

template <typename T>
T ReadAt(const uint8_t* data, size_t offset) {
    T value{};
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace

KloGumoOperateBase::KloGumoOperateBase(Gumo::Player::GumoPlayerBase* owner, Field::KloGumoFieldBase* field)
    : GumoOperateBase(owner, field) {
    // The parts carry the block value of a four-block piece into the grid.
    for (Gumo::Obj::GumoObjBase*& part : parts_) {
        delete part;
        part = new Obj::PairObj(field);
        part->SetLandingY(-1.0f);
    }
    piece_.word = kEmptyShapeWord;
}

KloGumoOperateBase::~KloGumoOperateBase() = default;

FallingRecord KloGumoOperateBase::ToRecord(const Gumo::Next::Piece& piece) {
    FallingRecord record;
    record.shapeWord = piece.word;
    std::copy(std::begin(piece.colour), std::end(piece.colour), std::begin(record.colours));
    const uint8_t* data = piece.controllerData;
    record.pieceKind = ReadAt<uint32_t>(data, kKindAt);
    record.blinkCounter = ReadAt<int32_t>(data, kBlinkCounterAt);
    record.blinkPeriod = ReadAt<int32_t>(data, kBlinkPeriodAt);
    record.blinkPhase = ReadAt<uint8_t>(data, kBlinkPhaseAt);
    record.opacity = ReadAt<float>(data, kOpacityAt);
    record.fading = ReadAt<uint32_t>(data, kFadingAt) != 0 ? 1 : 0;
    return record;
}

Field::KloGumoFieldBase* KloGumoOperateBase::MixedField() const { return static_cast<Field::KloGumoFieldBase*>(field_); }

Obj::PairObj* KloGumoOperateBase::MixedPart(uint32_t index) const { return static_cast<Obj::PairObj*>(parts_[index & 3]); }

bool KloGumoOperateBase::LandsAsBlocks() const {
    return current_.ShapeCode() != kBlinkShapeCode || current_.blinkPhase != 0;
}

bool KloGumoOperateBase::ShapeCollidesAt(int32_t column, int32_t row, uint32_t rotation) const {
    return !model_ || model_->CollidesAt(column, row, static_cast<int32_t>(rotation));
}

bool KloGumoOperateBase::ModelRestsOnGrid() const {
    return model_ && model_->CollidesAt(model_->GetColumn(), model_->GetRow() + 1, model_->GetRotation());
}

void KloGumoOperateBase::AddDropScore(uint32_t points) const {
    Gumo::Score::IBase* score = owner_ ? owner_->GetScore() : nullptr;
    if (!score || points == 0) return;
    score->AddScore(points, true);
    score->BuildTotalDigits();
}

// --- Piece life -------------------------------------------------------------------------------

void KloGumoOperateBase::StartPiece() {
    if (owner_) AttachField(owner_->GetField());
    const Gumo::Next::IBase* next = owner_ ? owner_->GetNext() : nullptr;
    const Gumo::Next::Piece* queued = next ? next->GetCurrentPiece() : nullptr;
    SetUpPiece(queued ? ToRecord(*queued) : FallingRecord{});
    hold_.OnPieceStart();
    if (IsBlockPiece()) lowestRow_ = static_cast<float>(GetPieceLowestRow());
    landed_ = 0;
}

void KloGumoOperateBase::SetUpPiece(const FallingRecord& record) {
    model_.reset();
    for (Gumo::Obj::GumoObjBase*& placed : placed_) placed = nullptr;
    if (MixedField()) MixedField()->SetLandedObjects(nullptr, 0);
    current_ = record;
    piece_.word = record.shapeWord;
    std::copy(std::begin(record.colours), std::end(record.colours), std::begin(piece_.colour));
    pieceActive_ = 1;
    partCount_ = static_cast<uint8_t>(std::min<uint32_t>(record.PartCount(), 4));
    turn_.angle = 0;
    turn_.index = 0;
    column_ = static_cast<uint8_t>(field_ ? field_->GetSpawnColumn() : 3);
    row_ = static_cast<uint8_t>(kFirstVisibleRow);
    position_ = {static_cast<float>(column_) - 1.0f, static_cast<float>(row_ - kFirstVisibleRow)};
    if (current_.ShapeCode() == kBlinkShapeCode) {
        current_.blinkCounter = 0;
        const bool shortPeriod = current_.blinkPeriod <= 1;
        current_.fading = (current_.blinkPhase != 0) != shortPeriod ? 1 : 0;
    }
    Klotan::PlayfieldInterface* playfield = MixedField() ? MixedField()->GetKlotanPlayfield() : nullptr;
    model_.emplace(record.pieceKind, column_, row_, 0, playfield);
    if (!WholeRows()) position_.y -= 0.5f;
    for (uint32_t i = 0; i < 4; ++i) {
        const bool blockColour = perBlockColour_ && record.pieceKind < 9;
        const int32_t blockValue = blockColour ? model_->GetBlockColor(static_cast<int32_t>(i))
                                               : static_cast<int32_t>(record.pieceKind);
        Gumo::Vec2 offset = IsBlockPiece() ? GetBlockDrawOffset(*model_, static_cast<int32_t>(i)) : GetPartDrawOffset(0, i);
        MixedPart(i)->SetupPart(record.colours[i], blockValue, position_.x + offset.x, position_.y + offset.y);
    }
    moveFrames_ = 0;
    fall_.kickCount = 0;
    fall_.groundTimer = 0;
    moveStep_ = 0.0f;
    fall_.accumulator = 0.0f;
    turn_.flags = 0;
    turn_.blockedTurns = 0;
    turn_.speed = 0;
    partsInField_ = 0;
    groundedMoves_ = 0;
    PlacePartsOnField();
    previousPosition_ = position_;
    if (WholeRows() && fall_.accumulator - static_cast<float>(static_cast<int32_t>(fall_.accumulator)) < 0.5f) {
        previousPosition_.y -= 0.5f;
    }
}

void KloGumoOperateBase::ResetParts() {
    for (Gumo::Obj::GumoObjBase*& placed : placed_) placed = nullptr;
    if (MixedField()) MixedField()->SetLandedObjects(nullptr, 0);
    for (Gumo::Obj::GumoObjBase* part : parts_) part->SetVisible(false);
    partCount_ = 0;
}

// --- Parts and the model --------------------------------------------------------------------

void KloGumoOperateBase::SyncPositionFromPiece() {
    if (!model_) return;
    column_ = static_cast<uint8_t>(model_->GetColumn());
    row_ = static_cast<uint8_t>(model_->GetRow());
    SyncPartsToPiece();
}

void KloGumoOperateBase::SyncPartsToPiece() {
    if (!model_) return;
    model_->SetPosition(column_, row_);
    // A running slide keeps its own drawn column until it ends.
    if (moveFrames_ == 0) position_.x = static_cast<float>(column_) - 1.0f;
    position_.y = static_cast<float>(row_ - kFirstVisibleRow);
    const int32_t blocks = std::min<int32_t>(model_->GetBlockCount(), 4);
    for (int32_t i = 0; i < blocks; ++i) {
        Gumo::Obj::GumoObjBase* part = parts_[i];
        // The block's cell, and its offset from the piece's origin as drawn.
        const int32_t blockColumn = model_->GetBlockColumn(i);
        const int32_t blockRow = model_->GetBlockRow(i);
        const Gumo::Vec2 offset{static_cast<float>(blockColumn - model_->GetColumn()),
                                static_cast<float>(blockRow - model_->GetRow())};
        part->SetColumn(static_cast<int8_t>(blockColumn));
        part->SetRow(static_cast<int8_t>(blockRow));
        const float x = static_cast<float>(column_) - 1.0f + offset.x;
        const float y = position_.y + offset.y;
        part->SetPosition(x, y);
        part->SetDrawPosition(position_.x + offset.x, y);
    }
}

int32_t KloGumoOperateBase::GetPieceLowestRow() const { return model_ ? model_->GetLowestBlockRow() : 0; }

void KloGumoOperateBase::ResetMoveCounters() {
    fall_.kickCount = 0;
    groundedMoves_ = 0;
}

void KloGumoOperateBase::PlacePartsOnField() {
    if (IsBlockPiece()) SyncPartsToPiece();
    else GumoOperateBase::PlacePartsOnField();
}

void KloGumoOperateBase::LiftParts() {
    if (!IsBlockPiece()) {
        GumoOperateBase::LiftParts();
        return;
    }
    SyncPositionFromPiece();
    position_.y = parts_[0]->GetPosition().y - GetBlockDrawOffset(*model_, 0).y;
    row_ = static_cast<uint8_t>(static_cast<int32_t>(position_.y + static_cast<float>(kFirstVisibleRow)));
}

// A four-block piece is tested against the grid through its model and never enters it
// before it lands.
void KloGumoOperateBase::PutPartsInField() {
    if (IsBlockPiece()) PlacePartsOnField();
    else GumoOperateBase::PutPartsInField();
}

void KloGumoOperateBase::TakePartsOutOfField() {
    if (!IsBlockPiece()) GumoOperateBase::TakePartsOutOfField();
}

// --- Lock ------------------------------------------------------------------------------------

bool KloGumoOperateBase::IsLockDue() const {
    if (!IsBlockPiece()) return GumoOperateBase::IsLockDue();
    if (moveFrames_ != 0) return false;
    return groundedMoves_ >= kGroundedMoveLimit || fall_.groundTimer > kBlockLockDelay;
}

void KloGumoOperateBase::NoteGroundedMove() {
    NoteBlockedMove();
    ++groundedMoves_;
}

// --- Control ---------------------------------------------------------------------------------

bool KloGumoOperateBase::Control() {
    const bool holdDisabled = HasRule(kRuleNoHold);
    if (!hold_.WasUsed() && !holdDisabled && (operation_ & kOpHold) != 0) return HoldPiece();
    const bool landed = GumoOperateBase::Control();
    if (landed) return true;
    MixedPart(0)->StepFlash(true);
    StepHeldBlink();
    return false;
}

bool KloGumoOperateBase::HoldPiece() {
    FallingRecord record = current_;
    const HoldSlot::Outcome outcome = hold_.TryHold(&record, true, false);
    if (outcome == HoldSlot::Outcome::kRefused) return false;
    model_.reset();
    TakePartsOutOfField();
    if (outcome == HoldSlot::Outcome::kTakeNext) {
        Gumo::Next::IBase* next = owner_ ? owner_->GetNext() : nullptr;
        if (next) {
            next->StartShift(true);
            next->Update();
        }
        const Gumo::Next::Piece* queued = next ? next->GetCurrentPiece() : nullptr;
        SetUpPiece(queued ? ToRecord(*queued) : FallingRecord{});
        if (owner_ && owner_->HasThink() && owner_->GetThink()) owner_->GetThink()->Update(0);
    } else {
        SetUpPiece(record);
    }
    if (IsBlockPiece()) lowestRow_ = static_cast<float>(GetPieceLowestRow());
    PlaySound(kSoundHold);
    recorded_ |= static_cast<uint8_t>(kOpHold);
    return false;
}

void KloGumoOperateBase::StepHeldBlink() {
    FallingRecord& held = hold_.GetHeld();
    if (held.IsEmpty()) return;
    if (held.blinkPeriod != 0) held.blinkCounter = (held.blinkCounter + 1) % held.blinkPeriod;
    if (held.ShapeCode() != kBlinkShapeCode) return;
    if (held.fading) {
        held.opacity -= kHeldOpacityStep;
        if (held.opacity <= kHeldOpacityLow) {
            held.fading = 0;
            held.blinkPhase ^= 1;
        }
    } else {
        held.opacity = std::min(1.0f, held.opacity + kHeldOpacityStep);
    }
    const uint8_t wanted = held.blinkCounter >= held.blinkPeriod / 2 ? 1 : 0;
    if (wanted != held.blinkPhase) held.fading = 1;
}

void KloGumoOperateBase::ApplyHorizontalMove() {
    if (IsBlockPiece()) ApplyBlockMove();
    else GumoOperateBase::ApplyHorizontalMove();
}

void KloGumoOperateBase::ApplyBlockMove() {
    if (moveFrames_ == 0 && !IsLockDue()) {
        const uint16_t moves = operation_ & kOpMoves;
        const int32_t direction = moves == kOpLeft ? -1 : moves == kOpRight ? 1 : 0;
        if (direction != 0) {
            recorded_ |= static_cast<uint8_t>(moves);
            const float drawnX = position_.x;
            if (model_->Shift(direction)) {
                operation_ &= static_cast<uint16_t>(~kOpDown);
                turn_.blockedTurns = 0;
                moveFrames_ = 2;
                moveStep_ = static_cast<float>(direction) * 0.5f;
                SyncPositionFromPiece();
                position_.x = drawnX;
                MixedField()->SetLastMoveRotation(false);
                PlaySound(kSoundBlockMove);
            }
        }
    }
    if (moveFrames_ == 0) return;
    operation_ &= static_cast<uint16_t>(~kOpDown);
    --moveFrames_;
    position_.x += moveStep_;
    if (ModelRestsOnGrid()) NoteGroundedMove();
}

// A blob piece's turn is counted the other way round from a four-block piece's.
void KloGumoOperateBase::NotifyRotation(int32_t direction) {
    if (field_) field_->CountRotation(direction > 0);
}

void KloGumoOperateBase::ApplyRotationInput() {
    if (!IsBlockPiece()) {
        GumoOperateBase::ApplyRotationInput();
        return;
    }
    if (IsLockDue()) return;
    const uint16_t turns = operation_ & kOpRotations;
    const int32_t direction = turns == kOpRotateRight ? 1 : turns == kOpRotateLeft ? -1 : 0;
    if (direction == 0) return;
    recorded_ |= static_cast<uint8_t>(turns);
    const int32_t before = model_->GetRotation();
    if (!model_->Rotate(direction)) return;
    MixedField()->CountRotation(direction < 0);
    PlaySound(kSoundBlockRotate);
    turn_.index = static_cast<uint32_t>(model_->GetRotation());
    SyncPositionFromPiece();
    MixedField()->SetLastMoveRotation(true);
    if (ModelRestsOnGrid() && model_->GetRotation() != before) NoteGroundedMove();
    if (static_cast<float>(GetPieceLowestRow()) > lowestRow_) {
        lowestRow_ = static_cast<float>(GetPieceLowestRow());
        ResetMoveCounters();
    }
}

float KloGumoOperateBase::GetSoftDropSpeed() const {
    if (!IsBlockPiece()) return GumoOperateBase::GetSoftDropSpeed();
    return MixedField() ? MixedField()->GetBlockFallSpeed() * kBlockSoftDropFactor : 0.0f;
}

void KloGumoOperateBase::ApplyFall() {
    if (!model_ || fall_.groundTimer != 0) return;
    float speed = MixedField()->GetBlockFallSpeed();
    if ((operation_ & kOpDown) && GetSoftDropSpeed() > speed) {
        recorded_ |= static_cast<uint8_t>(kOpDown);
        speed = GetSoftDropSpeed();
    } else {
        operation_ &= static_cast<uint16_t>(~kOpDown);
    }
    const bool hardDrop = HasRule(kRuleHardDrop) && (operation_ & kOpUp);
    if (hardDrop) {
        recorded_ |= static_cast<uint8_t>(kOpUp);
        const int32_t rows = std::max(0, model_->FindLandingRow() - model_->GetRow());
        speed = std::min(static_cast<float>(field_->GetRowCount()), static_cast<float>(rows));
        if (HasDropScore() && LandsAsBlocks()) AddDropScore(2u * static_cast<uint32_t>(speed));
    } else if ((operation_ & kOpDown) && HasDropScore()) {
        const int32_t gained = static_cast<int32_t>(fall_.accumulator + speed) - static_cast<int32_t>(fall_.accumulator);
        if (gained > 0 && CanMove(0, 1)) {
            const float reached = static_cast<float>(GetPieceLowestRow() + 1);
            if (reached > lowestRow_) {
                lowestRow_ = reached;
                ResetMoveCounters();
            }
            AddDropScore(1);
        }
    }
    fall_.accumulator += speed;
    int32_t rows = 0;
    while (fall_.accumulator >= 1.0f) {
        if (!CanMove(0, rows + 1)) {
            fall_.accumulator = 1.0f;
            break;
        }
        fall_.accumulator -= 1.0f;
        ++rows;
    }
    if (rows == 0) return;
    fall_.kickCount = 0;
    for (int32_t i = 0; i < rows; ++i) model_->StepDown();
    SyncPositionFromPiece();
    MixedField()->SetLastMoveRotation(false);
}

// --- Landing ---------------------------------------------------------------------------------

void KloGumoOperateBase::InheritFallWaitBelow() {
    if (!model_ || !LandsAsBlocks()) return;
    const int32_t lastRow = static_cast<int32_t>(field_->GetRowCount()) - 2;
    // Asked every frame of a four-block piece: the mixed field's cells are read without the
    // virtual call.
    Field::KloGumoFieldBase* field = MixedField();
    const int32_t blocks = std::min<int32_t>(model_->GetBlockCount(), 4);
    for (int32_t i = 0; i < blocks; ++i) {
        const int32_t row = model_->GetBlockRow(i);
        if (row < 0) continue;
        const Gumo::Field::Cell* below = field->GridCell(model_->GetBlockColumn(i), std::min(row, lastRow) + 1);
        // Every grid object of the block kind that is not a piece part is a block cell.
        const Gumo::Obj::GumoObjBase* occupant = below ? below->object : nullptr;
        if (!occupant || occupant->GetKind() != Obj::Klorimino::kKind || occupant->IsPiece()) continue;
        const auto* block = static_cast<const Obj::Klorimino*>(occupant);
        if (!block->IsGroupFalling()) continue;
        inheritedFallWait_ = MaxInt(inheritedFallWait_, block->GetFallWait());
    }
}

bool KloGumoOperateBase::CheckLanding() {
    if (!IsBlockPiece()) {
        inheritedFallWait_ = -1;
        return GumoOperateBase::CheckLanding();
    }
    inheritedFallWait_ = -1;
    const bool grounded = ModelRestsOnGrid();
    InheritFallWaitBelow();
    if (!grounded) {
        fall_.groundTimer = 0;
    } else {
        landed_ = 1;
        PlacePartsOnField();
        if (moveFrames_ == 0 && IsLockDue()) {
            recorded_ |= static_cast<uint8_t>(operation_ & kOpDown);
            FinishPiece(0);
            return true;
        }
        if (fall_.groundTimer == 0) NoteBlockedMove();
        ++fall_.groundTimer;
    }
    const bool hardDrop = HasRule(kRuleHardDrop) && (operation_ & kOpUp);
    if (hardDrop) recorded_ |= static_cast<uint8_t>(kOpUp);
    if (!hardDrop && (!IsLockDue() || moveFrames_ != 0 || !grounded)) return false;
    if (hardDrop) {
        moveFrames_ = 0;
        model_->Lock();
        LiftParts();
        if (LandsAsBlocks()) PlaySound(kSoundHardDrop);
        InheritFallWaitBelow();
    }
    FinishPiece(hardDrop ? 1 : 0);
    return true;
}

void KloGumoOperateBase::FinishPiece(uint8_t hardDrop) {
    if (!IsBlockPiece()) {
        GumoOperateBase::FinishPiece(hardDrop);
        if (MixedField()) MixedField()->SetLandedObjects(placed_, 4);
        return;
    }
    PlacePartsOnField();
    ++pieceCount_;
    pieceActive_ = 0;
    Field::KloGumoFieldBase* field = MixedField();
    field->NoteLockedPiece(*model_, field->WasLastMoveRotation());
    const bool asBlocks = LandsAsBlocks();
    Obj::Klorimino* group[4] = {};
    int32_t groupCount = 0;
    const std::array<uint8_t, 4>& order = GetRotationCellOrder(turn_.index);
    for (uint8_t number : order) {
        const uint32_t index = number - 1u;
        if (index >= partCount_) continue;
        Obj::PairObj* part = MixedPart(index);
        if (current_.ShapeCode() == kBlinkShapeCode) {
            if (asBlocks) {
                part->SetPieceColor(kBlockLandingKind);
            } else {
                part->SetBlockValue(static_cast<int32_t>(current_.pieceKind));
                part->SetPieceColor(GetPieceCellCode(current_.pieceKind, index));
                part->SetBlockValue(kBlockOther);
            }
        }
        Gumo::Obj::GumoObjBase* obj = field->DropPieceObject(part, index);
        placed_[index] = obj;
        if (!obj) continue;
        auto* block = obj->GetKind() == kBlockLandingKind ? dynamic_cast<Obj::Klorimino*>(obj) : nullptr;
        if (!block) continue;
        if (inheritedFallWait_ >= 0) block->SetFallWait(inheritedFallWait_);
        block->SetHardDrop(hardDrop != 0);
        group[groupCount++] = block;
    }
    Obj::Klorimino::MakeGroup(group, groupCount);
    field->SetLandedObjects(placed_, 4);
    if (hardDrop) {
        if (owner_) owner_->RequestPadFeedback(kHardDropFeedback);
        field->CountHardDrop();
    } else {
        field->RequestBlockDropEffect();
    }
}

const Klotan::KlotanPieceInterface* KloGumoOperateBase::GetCurrentBlockPiece() const {
    return IsBlockPiece() && model_ ? &*model_ : nullptr;
}

void KloGumoOperateBase::RequestPartEffect(uint32_t playerIndex, Gumo::Obj::GumoObjBase* part, uint32_t /*unused*/) {
    if (Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent()) {
        effect->RequestFallEffect(static_cast<uint8_t>(playerIndex), part->GetKind(), part->GetPosition(), 0, 0);
    }
}

}  // namespace KloGumo::Operate
