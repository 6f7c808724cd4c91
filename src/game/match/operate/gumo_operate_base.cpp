#include "src/game/match/operate/gumo_operate_base.h"

#include <algorithm>
#include <cmath>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/gumo/obj/pair_obj.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/operation_input.h"
#include "src/game/match/operate/operation_byte.h"
#include "src/game/rules/operation_hooks.h"

namespace Gumo::Operate {
namespace {

// Pivot shifts of a two-colour quad turn by the rotation index before the turn.
constexpr int8_t kQuadShiftClockwise[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
constexpr int8_t kQuadShiftCounterClockwise[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
// Column offset of the field shake after a turn, by direction and the new rotation index.
constexpr int8_t kShakeClockwise[4] = {-1, 1, 1, -1};
constexpr int8_t kShakeCounterClockwise[4] = {1, 1, -1, -1};
constexpr float kKickTolerance = 0.25f;


Obj::PairObj* AsPair(Obj::GumoObjBase* part) { return static_cast<Obj::PairObj*>(part); }

// The pop-in of whole-row mode is the part's landing flash.
void StartPopIn(Obj::GumoObjBase* part) { part->StartFlashOnce(); }
void ResetPopIn(Obj::GumoObjBase* part) { part->StopFlash(); }
bool IsPopInDone(const Obj::GumoObjBase* part) { return part->IsFlashDone(); }

// Hidden rows above a height of 0 when no field is attached.
constexpr int32_t kDefaultHiddenRows = 3;

}  // namespace

GumoOperateBase::GumoOperateBase(Player::GumoPlayerBase* owner, Field::GumoFieldBase* field)
    : WorkClass(owner),
      owner_(owner),
      field_(nullptr),
      rules_(owner ? owner->GetRuleBlock() : nullptr),
      playerIndex_(owner ? owner->GetPlayerIndex() : 0) {
    AttachField(field);
    for (Obj::GumoObjBase*& part : parts_) {
        part = new Obj::PairObj(field);
        part->SetLandingY(-1.0f);
    }
}

GumoOperateBase::~GumoOperateBase() {
    for (Obj::GumoObjBase*& part : parts_) {
        if (partsInField_ && field_) field_->DiscardObject(part);
        delete part;
        part = nullptr;
    }
    AttachField(nullptr);
}

void GumoOperateBase::AttachField(Field::GumoFieldBase* field) {
    if (field == field_) return;
    if (field_) field_->RemoveListener(this);
    field_ = field;
    if (field_) field_->AddListener(this);
}

void GumoOperateBase::OnFieldDestroyed() {
    // The field's own teardown releases what stands in its grid.
    field_ = nullptr;
    partsInField_ = 0;
}

// --- Tables and small helpers ------------------------------------------------------------

float GumoOperateBase::TruncFloat(float value) { return std::trunc(value); }

uint32_t GumoOperateBase::GetFrame() const { return owner_ ? owner_->GetFrameCount() : 0; }

uint32_t GumoOperateBase::GetValue(uint32_t index) const {
    switch (index) {
        case 0: return column_;
        case 1: return row_;
        case 2: return turn_.index;
        default: return GetValueQuery();
    }
}

bool GumoOperateBase::HasRule(uint32_t bit) const { return rules_ && (rules_->flags & bit) != 0; }

int32_t GumoOperateBase::HiddenRows() const {
    return field_ ? field_->GetFirstVisibleRow() : kDefaultHiddenRows;
}

bool GumoOperateBase::WholeRows() const { return HasRule(kRuleWholeRows); }

bool GumoOperateBase::IsSkillKind() const {
    const int32_t kind = GetGameState()->gameKind;
    return IsSkillBattleKind(kind);
}

uint32_t GumoOperateBase::PlayerIndex() const { return playerIndex_; }

void GumoOperateBase::PlaySound(uint32_t entry) const {
    if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) mode->PlaySeForPlayer(PlayerIndex(), entry, 0);
}

void GumoOperateBase::CountKick() { fall_.CountKick(); }

void GumoOperateBase::NoteBlockedMove() { CountKick(); }

void GumoOperateBase::CountUnlessFree(bool free) {
    if (!free) CountKick();
}

void GumoOperateBase::AlignFallOffset() {
    drawPosition_ = position_;
    if (WholeRows() && fall_.accumulator - std::floor(fall_.accumulator) < 0.5f) drawPosition_.y -= 0.5f;
}

// --- Input ---------------------------------------------------------------------------------

Klotan::Operate::OperationWords GumoOperateBase::ReadWords() const {
    const Klotan::Operate::IOperationInput* input = owner_ ? inputCast_.Get(owner_->GetInput()) : nullptr;
    return input ? input->GetOperationWords() : Klotan::Operate::OperationWords{};
}

void GumoOperateBase::UpdateInputBuffers() { input_.Tick(ReadWords(), rotationLock_ != 0); }

void GumoOperateBase::FetchOperation() {
    operation_ = input_.Decode(ReadWords(), PieceKind() >= 5,
                               [this](uint16_t op, bool up) { return AllowsHoldBit(op, up); });
}

void GumoOperateBase::DecodeExtraOperation() {
    if (!(operation_ & kOpSkill)) return;
    input_.ClearBuffers();
    skillIndex_ = (operation_ & kOpRotateLeft) ? 1 : (operation_ & kOpRotateRight) ? 2 : 0;
}

void GumoOperateBase::RecordSkillCode() {
    if (!IsSkillKind() || !(operation_ & kOpSkill)) return;
    if (operation_ & kOpRotateLeft) {
        recorded_ = kSkillCode1;
        skillIndex_ = 1;
    } else if (operation_ & kOpRotateRight) {
        recorded_ = kSkillCode2;
        skillIndex_ = 2;
    } else {
        recorded_ = kSkillCode0;
        skillIndex_ = 0;
    }
    input_.ClearBuffers();
}

bool GumoOperateBase::IsSkillBusy() const {
    if (!IsSkillKind()) return false;
    const GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    return mode && mode->IsSkillBusy(PlayerIndex());
}

void GumoOperateBase::RequestSkillUse() {
    if (!IsSkillKind() || !(operation_ & kOpSkill)) return;
    if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) mode->RequestSkillUse(PlayerIndex(), skillIndex_);
}

void GumoOperateBase::ReportDisabledKeys() {
    if (!rotationLock_ || (operation_ & kOpSkill) || IsSkillBusy()) return;
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (!mode) return;
    // The effect is shown on the display of the player's kind (people or computer); the
    // sound answers only a press the mode could show.
    const uint32_t display = owner_ && owner_->IsComputer() ? 1 : 0;
    const float column = static_cast<float>(column_);
    const float row = static_cast<float>(row_);
    if ((operation_ & kOpRotateRight) && mode->ShowDisabledButton(display, 0, column, row)) PlaySound(kSoundDisabled);
    if ((operation_ & kOpRotateLeft) && mode->ShowDisabledButton(display, 1, column, row)) PlaySound(kSoundDisabled);
}

// --- Piece life -------------------------------------------------------------------------------

void GumoOperateBase::SetPartColors(const uint32_t colours[4]) {
    for (uint32_t i = 0; i < 4; ++i) {
        piece_.colour[i] = colours[i];
        parts_[i]->SetPieceColor(colours[i]);
    }
}

void GumoOperateBase::StartPiece() {
    const Next::IBase* next = owner_ ? owner_->GetNext() : nullptr;
    if (const Next::Piece* current = next ? next->GetCurrentPiece() : nullptr) piece_ = *current;
    partCount_ = static_cast<uint8_t>(std::clamp<uint32_t>((piece_.word >> 8) & 0xFF, 0, 4));
    pieceActive_ = 1;
    turn_.ResetForPiece();
    if (owner_) AttachField(owner_->GetField());
    column_ = static_cast<uint8_t>(field_ ? field_->GetSpawnColumn() : 3);
    row_ = static_cast<uint8_t>(field_ ? field_->GetSpawnRow() : 3);
    position_ = {static_cast<float>(column_) - 1.0f, static_cast<float>(row_ - HiddenRows())};
    if (!WholeRows()) position_.y -= 0.5f;
    for (uint32_t i = 0; i < 4; ++i) {
        const Vec2 offset = GetPartDrawOffset(0, i);
        parts_[i]->StartControl(piece_.colour[i], position_.x + offset.x, position_.y + offset.y);
        parts_[i]->SetLandingY(-1.0f);
        placed_[i] = nullptr;
    }
    moveFrames_ = 0;
    moveStep_ = 0.0f;
    fall_.ResetForPiece();
    partsInField_ = 0;
    landed_ = 0;
    PlacePartsOnField();
    AlignFallOffset();
}

bool GumoOperateBase::Update() {
    recorded_ = 0;
    if (owner_) AttachField(owner_->GetField());
    if (!field_) return false;
    previousPosition_ = position_;
    TakePartsOutOfField();
    for (uint32_t i = 0; i < 4; ++i) cachedParts_[i] = parts_[i]->GetPosition();

    FetchOperation();
    if (SubstituteOperation(PlayerIndex(), &operation_)) DecodeExtraOperation();
    RecordSkillCode();
    RequestSkillUse();
    ReportDisabledKeys();
    const bool locked = Control();
    if (WholeRows()) {
        position_.y = TruncFloat(position_.y);
        // Out of the field, the parts are placed again from scratch when they are put in
        // below; placing them here too would only be overwritten.
        if (locked || partsInField_) PlacePartsOnField();
    }
    if (locked) {
        RequestFallEffects();
        RecordOperation(PlayerIndex(), recorded_);
        return true;
    }
    if (moveFrames_ == 0 && !turn_.IsAnyTurn()) {
        position_.x = static_cast<float>(column_) - 1.0f;
    }
    PutPartsInField();
    RequestFallEffects();
    AlignFallOffset();
    RecordOperation(PlayerIndex(), recorded_);
    return false;
}

bool GumoOperateBase::Control() {
    if (IsSkillBusy()) return false;
    ApplyRotationInput();
    TryQuickTurn();
    StepRotation();
    StepQuickTurn();
    ApplyHorizontalMove();
    UpdateFall();
    const bool locked = CheckLanding();
    if (!locked && WholeRows()) {
        for (uint32_t i = 0; i < partCount_; ++i) parts_[i]->StepFlash(i == 0);
    }
    return locked;
}

// --- Parts and the field -------------------------------------------------------------------

void GumoOperateBase::PlacePartsOnField() {
    // Read once into locals: the parts' byte-sized stores could alias every member, so the
    // compiler would otherwise load them again for each part.
    const int8_t* offsets = GetPartOffsets(turn_.index);
    const bool wholeRows = WholeRows();
    const int32_t hiddenRows = HiddenRows();
    const Vec2 pivot = position_;
    const uint16_t angle = turn_.angle;
    const int32_t column = column_;
    const uint32_t count = partCount_;
    row_ = static_cast<uint8_t>(RowOfHeight(pivot.y, hiddenRows));
    const int32_t row = row_;
    for (uint32_t i = 0; i < count; ++i) {
        const Vec2 offset = GetPartDrawOffset(angle, i);
        const float x = pivot.x + offset.x;
        const float y = pivot.y + offset.y;
        Obj::GumoObjBase* part = parts_[i];
        part->SetColumn(static_cast<int8_t>(column + offsets[i * 2]));
        part->SetRow(static_cast<int8_t>(wholeRows ? row + offsets[i * 2 + 1] : RowOfHeight(y, hiddenRows)));
        part->SetPosition(x, y);
        part->SetDrawPosition(x, y);
    }
}

void GumoOperateBase::SetPartRowsFromPivot() {
    const int8_t* offsets = GetPartOffsets(turn_.index);
    for (uint32_t i = 0; i < partCount_; ++i) {
        parts_[i]->SetColumn(static_cast<int8_t>(column_ + offsets[i * 2]));
        parts_[i]->SetRow(static_cast<int8_t>(row_ + offsets[i * 2 + 1]));
    }
}

void GumoOperateBase::LiftParts() {
    SetPartRowsFromPivot();
    for (uint32_t i = 0; i < partCount_; ++i) {
        const Vec2 before = parts_[i]->GetPosition();
        float y = before.y;
        if (!field_->CheckObjCollision(parts_[i], &y) || y == before.y) continue;
        const float delta = y - before.y;
        for (uint32_t k = 0; k < partCount_; ++k) {
            const Vec2 p = parts_[k]->GetPosition();
            parts_[k]->SetPosition(p.x, p.y + delta);
        }
    }
    position_.y = parts_[0]->GetPosition().y;
    row_ = static_cast<uint8_t>(RowOfHeight(position_.y));
}

void GumoOperateBase::PutPartsInField() {
    if (partsInField_) TakePartsOutOfField();
    PlacePartsOnField();
    const bool turning = turn_.IsAnyTurn();
    const uint8_t* order = GetPartOrder(turn_.index);
    const int8_t* offsets = GetPartOffsets(turn_.index);
    float shift = 0.0f;
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t index = order[k] - 1u;
        if (index >= partCount_) continue;
        Obj::GumoObjBase* part = parts_[index];
        Vec2 before = part->GetPosition();
        if (!turning && shift != 0.0f) {
            before.y += shift;
            part->SetPosition(before.x, before.y);
        }
        // A turning part is drawn where the turn has swung it, but it goes into its column at
        // the height the turn ends at (its row's in whole-row mode): at the drawn height a part
        // swinging under the pivot would overlap it, and the pivot settling onto it would be
        // lifted a little by every frame of every such turn, far from any stack.
        if (turning && WholeRows()) part->SetPosition(before.x, static_cast<float>(part->GetRow() - HiddenRows()));
        else if (turning && index != 0) {
            part->SetPosition(before.x, parts_[0]->GetPosition().y + static_cast<float>(offsets[index * 2 + 1]));
        }
        field_->ReinsertObject(part);
        if (turning) {
            if (index != 0) part->SetDrawPosition(before.x, before.y);
        } else {
            shift += part->GetPosition().y - before.y;
        }
    }
    if (!turning && shift != 0.0f) {
        // A part the field moved carries the parts re-inserted before it along.
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t index = order[k] - 1u;
            if (index >= partCount_) continue;
            const Vec2 p = parts_[index]->GetPosition();
            if (std::fabs(p.y - (position_.y + GetPartDrawOffset(turn_.angle, index).y) - shift) > 1e-6f) {
                parts_[index]->SetPosition(p.x, position_.y + GetPartDrawOffset(turn_.angle, index).y + shift);
            }
        }
    }
    position_ = {parts_[0]->GetPosition().x, parts_[0]->GetPosition().y};
    row_ = static_cast<uint8_t>(RowOfHeight(position_.y));
    // The field's re-insert binds the parts to cells; keep their rows, refresh the rest.
    const Vec2 pivot = position_;
    const uint16_t angle = turn_.angle;
    const int32_t column = column_;
    const uint32_t count = partCount_;
    for (uint32_t i = 0; i < count; ++i) {
        const Vec2 offset = GetPartDrawOffset(angle, i);
        Obj::GumoObjBase* part = parts_[i];
        part->SetColumn(static_cast<int8_t>(column + offsets[i * 2]));
        part->SetPosition(pivot.x + offset.x, pivot.y + offset.y);
        part->SetDrawPosition(pivot.x + offset.x, pivot.y + offset.y);
    }
    partsInField_ = 1;
}

void GumoOperateBase::TakePartsOutOfField() {
    if (!partsInField_ || !field_) return;
    const uint8_t* order = GetPartOrder(turn_.index);
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t index = order[k] - 1u;
        if (index < partCount_) field_->DiscardObject(parts_[index]);
    }
    partsInField_ = 0;
}

bool GumoOperateBase::CanMove(int32_t dx, int32_t dy) {
    if (PieceKind() >= 5) return !ShapeCollidesAt(column_ + dx, row_ + dy, turn_.index);
    const bool wholeRows = WholeRows();
    float adjust = 0.0f;
    if (turn_.IsAdjustingVertically() && turn_.kickPivot < partCount_) {
        adjust = std::max(0.0f, parts_[turn_.kickPivot]->GetPosition().y - turn_.kickTargetY);
    }
    const int8_t* offsets = GetPartOffsets(turn_.index);
    // The piece's own parts never block its move.
    for (uint32_t i = 0; i < partCount_; ++i) parts_[i]->SetCollisionEnabled(false);
    for (uint32_t i = 0; i < partCount_; ++i) {
        Obj::GumoObjBase* part = parts_[i];
        part->SetColumn(static_cast<int8_t>(column_ + offsets[i * 2]));
        bool blocked;
        if (wholeRows) {
            part->SetRow(static_cast<int8_t>(row_ + offsets[i * 2 + 1]));
            blocked = field_->IsMoveBlocked(part, dx, dy, nullptr);
        } else {
            const float height = static_cast<float>(offsets[i * 2 + 1]) + position_.y - adjust;
            blocked = field_->IsSideBlocked(part, height, dx, static_cast<float>(dy));
        }
        if (blocked) return false;
    }
    for (uint32_t i = 0; i < partCount_; ++i) parts_[i]->SetCollisionEnabled(true);
    return true;
}

bool GumoOperateBase::IsPartSideFree(uint32_t part, int32_t dx, int32_t dy) {
    Obj::GumoObjBase* obj = parts_[part & 3];
    return !field_->IsSideBlocked(obj, obj->GetPosition().y, dx, static_cast<float>(dy));
}

bool GumoOperateBase::IsPartFree(uint32_t part, int32_t dx, int32_t dy, float* blockY) {
    return !field_->IsMoveBlocked(parts_[part & 3], dx, dy, blockY);
}

bool GumoOperateBase::IsLockDue() const {
    if (moveFrames_ != 0) return false;
    const uint8_t wait = field_ ? field_->GetFallStepValue() : 32;
    return fall_.IsLockDue(wait);
}

// --- Sideways moves ------------------------------------------------------------------------

void GumoOperateBase::ApplyHorizontalMove() {
    if (moveFrames_ == 0 && !IsLockDue()) {
        const uint16_t moves = operation_ & kOpMoves;
        const int32_t direction = moves == kOpLeft ? -1 : moves == kOpRight ? 1 : 0;
        if (direction != 0) {
            recorded_ |= static_cast<uint8_t>(moves);
            if (CanMove(direction, 0)) {
                operation_ &= static_cast<uint16_t>(~kOpDown);
                column_ = static_cast<uint8_t>(column_ + direction);
                turn_.blockedTurns = 0;
                PlaySound(kSoundMove);
                moveFrames_ = 2;
                moveStep_ = static_cast<float>(direction) * 0.5f;
                LiftParts();
                for (uint32_t i = 0; i < partCount_; ++i) parts_[i]->MarkFallStart();
            }
        }
    }
    if (moveFrames_ != 0) {
        operation_ &= static_cast<uint16_t>(~kOpDown);
        --moveFrames_;
        position_.x += moveStep_;
    }
}

// --- Rotation -------------------------------------------------------------------------------

void GumoOperateBase::ApplyRotationInput() {
    if (IsSkillKind() && (operation_ & kOpSkill)) return;
    if (IsLockDue()) return;
    if (rotationLock_) {
        recorded_ |= static_cast<uint8_t>(operation_ & kOpRotations);
        return;
    }
    const uint16_t turns = operation_ & kOpRotations;
    const int32_t direction = turns == kOpRotateRight ? 1 : turns == kOpRotateLeft ? -1 : 0;
    turn_.speed = kTurnSpeed;
    if (direction == 0) return;
    recorded_ |= static_cast<uint8_t>(turns);
    if (turn_.IsTurning()) {
        turn_.ShowIndexAngle();
        RecomputePartPositions();
        turn_.EndTurn();
    } else if (turn_.flags != 0) {
        return;
    }
    Rotate(direction);
    if (turn_.IsTurning()) ShakeAfterTurn(direction);
}

void GumoOperateBase::ShakeAfterTurn(int32_t direction) {
    if (WholeRows()) {
        for (uint32_t i = 0; i < partCount_; ++i) ResetPopIn(parts_[i]);
        return;
    }
    const int8_t d = direction > 0 ? kShakeClockwise[turn_.index & 3] : kShakeCounterClockwise[turn_.index & 3];
    field_->SpreadColumnShake(column_ + d, row_, 1.0f);
}

void GumoOperateBase::NotifyRotation(int32_t direction) {
    if (field_) field_->CountRotation(direction < 0);
}

void GumoOperateBase::Rotate(int32_t direction) {
    PlaySound(kSoundRotate);
    turn_.ClearKick();
    SetPartRowsFromPivot();
    switch (partCount_) {
        case 2: direction > 0 ? RotatePairClockwise() : RotatePairCounterClockwise(); break;
        case 3: direction > 0 ? RotateTripleClockwise() : RotateTripleCounterClockwise(); break;
        case 4: direction > 0 ? RotateQuadClockwise() : RotateQuadCounterClockwise(); break;
        default: break;
    }
    NotifyRotation(direction);
    turn_.CommitQuarterTurn();
    SetPartRowsFromPivot();
}

bool GumoOperateBase::CanKickUp(float kickY) const {
    if (!HasRule(kRuleSideKickUp)) return false;
    if (HasRule(kRuleNoHiddenKick) && row_ < 3) return false;
    return position_.y - 1.0f <= kickY + kKickTolerance;
}

void GumoOperateBase::KickUp(uint8_t flag, float kickY, uint8_t pivot, bool counted) {
    row_ = static_cast<uint8_t>(row_ - 1);
    turn_.Kick(flag, kickY, pivot);
    if (counted) CountKick();
}

void GumoOperateBase::DropOne(uint8_t flag, uint8_t pivot, bool counted, float targetOffset) {
    row_ = static_cast<uint8_t>(row_ + 1);
    turn_.Kick(flag, position_.y + targetOffset, pivot);
    if (counted) CountKick();
}

void GumoOperateBase::RotatePairClockwise() {
    const uint8_t turn = kTurnClockwise;
    float ky = 0.0f;
    switch (turn_.index) {
        case 0:
            if (IsPartFree(0, 1, 0, &ky)) turn_.flags |= turn;
            else if (CanKickUp(ky) && IsPartFree(0, 1, -1, &ky)) KickUp(turn, ky, 1, true);
            else if (IsPartFree(0, -1, 0, &ky)) { column_ = static_cast<uint8_t>(column_ - 1); turn_.Push(turn | kPushedLeft, 1); }
            else ++turn_.blockedTurns;
            break;
        case 1:
            if (IsPartFree(0, 0, 1, &ky)) {
                turn_.flags |= turn;
                CountUnlessFree(IsPartSideFree(0, 0, 2));
            } else if (HasRule(kRuleNoHiddenKick) && row_ < 3) {
            } else if (IsPartFree(0, 0, -1, &ky)) {
                KickUp(turn, ky, 1, true);
            }
            break;
        case 2:
            if (IsPartFree(0, -1, 0, &ky)) turn_.flags |= turn;
            else if (IsPartFree(0, 1, 0, &ky)) { column_ = static_cast<uint8_t>(column_ + 1); turn_.Push(turn | kPushedRight, 1); }
            else ++turn_.blockedTurns;
            break;
        default:
            if (IsPartFree(0, 0, -1, &ky)) turn_.flags |= turn;
            else if (IsPartFree(0, 0, 1, &ky)) DropOne(turn, 1, false, 0.0f);
            break;
    }
}

void GumoOperateBase::RotatePairCounterClockwise() {
    const uint8_t turn = kTurnCounterClockwise;
    float ky = 0.0f;
    switch (turn_.index) {
        case 0:
            if (IsPartFree(0, -1, 0, &ky)) turn_.flags |= turn;
            else if (CanKickUp(ky) && IsPartFree(0, -1, -1, &ky)) KickUp(turn, ky, 1, true);
            else if (IsPartFree(0, 1, 0, &ky)) { column_ = static_cast<uint8_t>(column_ + 1); turn_.Push(turn | kPushedRight, 1); }
            else ++turn_.blockedTurns;
            break;
        case 1:
            if (IsPartFree(0, 0, -1, &ky)) turn_.flags |= turn;
            else if (IsPartFree(0, 0, 1, &ky)) DropOne(turn, 1, false, 0.0f);
            break;
        case 2:
            if (IsPartFree(0, 1, 0, &ky)) turn_.flags |= turn;
            else if (IsPartFree(0, -1, 0, &ky)) { column_ = static_cast<uint8_t>(column_ - 1); turn_.Push(turn | kPushedLeft, 1); }
            else ++turn_.blockedTurns;
            break;
        default:
            if (IsPartFree(0, 0, 1, &ky)) {
                turn_.flags |= turn;
                CountUnlessFree(IsPartSideFree(0, 0, 2));
            } else if (HasRule(kRuleNoHiddenKick) && row_ < 3) {
            } else if (IsPartFree(0, 0, -1, &ky)) {
                KickUp(turn, ky, 1, true);
            }
            break;
    }
}

void GumoOperateBase::RotateTripleClockwise() {
    const uint8_t turn = kTurnClockwise;
    float ky = 0.0f;
    switch (turn_.index) {
        case 0:
            if (IsPartFree(0, 1, 0, &ky)) {
                turn_.flags |= turn;
                CountUnlessFree(IsPartSideFree(0, 0, 2) && IsPartSideFree(0, 1, 1));
            } else if (IsPartFree(0, 1, -1, &ky)) {
                KickUp(turn, ky, 2, true);
            }
            break;
        case 1:
            if (IsPartFree(0, -1, 0, &ky)) {
                turn_.flags |= turn;
                CountUnlessFree(IsPartSideFree(0, 0, 2));
            } else if (IsPartFree(0, 1, 1, &ky)) {
                column_ = static_cast<uint8_t>(column_ + 1);
                turn_.Push(turn | kPushedRight, 2);
                CountUnlessFree(IsPartSideFree(0, 1, 2));
            } else if (IsPartFree(0, 0, -1, &ky) && IsPartFree(0, 1, -1, &ky)) {
                column_ = static_cast<uint8_t>(column_ + 1);
                KickUp(turn | kPushedRight, ky, 2, true);
            }
            break;
        case 2:
            if (IsPartFree(0, 0, -1, &ky)) turn_.flags |= turn;
            else if (IsPartFree(0, -1, 1, &ky)) DropOne(turn, 2, true, 0.0f);
            else if (IsPartFree(0, 1, 0, &ky) && IsPartFree(0, 1, 1, &ky)) {
                column_ = static_cast<uint8_t>(column_ + 1);
                DropOne(turn | kPushedRight, 1, true, 1.0f);
            }
            break;
        default:
            if (IsPartFree(0, 1, 0, &ky)) {
                turn_.flags |= turn;
                CountUnlessFree(IsPartSideFree(0, 1, 1));
            } else if (IsPartFree(0, -1, -1, &ky)) {
                column_ = static_cast<uint8_t>(column_ - 1);
                turn_.Push(turn | kPushedLeft, 2);
            }
            break;
    }
}

void GumoOperateBase::RotateTripleCounterClockwise() {
    const uint8_t turn = kTurnCounterClockwise;
    float ky = 0.0f;
    switch (turn_.index) {
        case 0:
            if (IsPartFree(0, -1, 0, &ky)) {
                turn_.flags |= turn;
                CountUnlessFree(IsPartSideFree(0, -1, 1));
            } else if (IsPartFree(0, 1, -1, &ky)) {
                column_ = static_cast<uint8_t>(column_ + 1);
                turn_.Push(turn | kPushedRight, 1);
            }
            break;
        case 1:
            if (IsPartFree(0, 0, -1, &ky)) turn_.flags |= turn;
            else if (IsPartFree(0, 1, 1, &ky)) DropOne(turn, 1, true, 0.0f);
            else if (IsPartFree(0, -1, 0, &ky) && IsPartFree(0, -1, 1, &ky)) {
                column_ = static_cast<uint8_t>(column_ - 1);
                DropOne(turn | kPushedLeft, 2, true, 1.0f);
            }
            break;
        case 2:
            if (IsPartFree(0, 1, 0, &ky)) {
                turn_.flags |= turn;
                CountUnlessFree(IsPartSideFree(0, 0, 2));
            } else if (IsPartFree(0, -1, 1, &ky)) {
                column_ = static_cast<uint8_t>(column_ - 1);
                turn_.Push(turn | kPushedLeft, 2);
                CountUnlessFree(IsPartSideFree(0, -1, 2));
            } else if (IsPartFree(0, 0, -1, &ky) && IsPartFree(0, -1, -1, &ky)) {
                column_ = static_cast<uint8_t>(column_ - 1);
                KickUp(turn | kPushedLeft, ky, 2, true);
            }
            break;
        default:
            if (IsPartFree(0, 0, 1, &ky)) {
                turn_.flags |= turn;
                CountUnlessFree(IsPartSideFree(0, 0, 2) && IsPartSideFree(0, -1, 1));
            } else if (IsPartFree(0, -1, -1, &ky)) {
                KickUp(turn, ky, 1, true);
            }
            break;
    }
}

void GumoOperateBase::RotateQuadClockwise() { RotateQuad(true); }

void GumoOperateBase::RotateQuadCounterClockwise() { RotateQuad(false); }

// A one-colour quad changes its colour instead of turning; the others shift by the quad's
// table and count a kick when a leading part is blocked.
void GumoOperateBase::RotateQuad(bool clockwise) {
    if (PieceKind() == 0) {
        const Next::IBase* next = owner_ ? owner_->GetNext() : nullptr;
        const ColorBuf::Base* colours = next ? next->GetColorBuf() : nullptr;
        if (!colours) return;
        const uint32_t colour = clockwise ? colours->NextPaletteColor(next->GetColorCount(), piece_.colour[0])
                                          : colours->PrevPaletteColor(next->GetColorCount(), piece_.colour[0]);
        const uint32_t all[4] = {colour, colour, colour, colour};
        SetPartColors(all);
        return;
    }
    const uint8_t* order = GetPartOrder(turn_.index);
    for (uint32_t k = 0; k < 2; ++k) {
        if (!IsPartSideFree(order[k] - 1u, 0, 1)) {
            CountKick();
            break;
        }
    }
    turn_.flags |= clockwise ? kTurnClockwise : kTurnCounterClockwise;
    const int8_t* shift = clockwise ? kQuadShiftClockwise[turn_.index & 3] : kQuadShiftCounterClockwise[turn_.index & 3];
    column_ = static_cast<uint8_t>(column_ + shift[0]);
    position_.x += shift[0];
    position_.y += shift[1];
}

void GumoOperateBase::TryQuickTurn() {
    if (!HasRule(kRuleQuickTurn) || PieceKind() >= 5 || turn_.flags != 0 || turn_.blockedTurns < 2 ||
        IsLockDue() || rotationLock_) {
        return;
    }
    if (operation_ & kOpRotateRight) turn_.flags = kQuickClockwise;
    if (operation_ & kOpRotateLeft) turn_.flags = kQuickCounterClockwise;
    if (turn_.flags == 0) return;
    PlaySound(kSoundRotate);
    turn_.blockedTurns = 0;
    SetPartRowsFromPivot();
    float ky = 0.0f;
    if (!WholeRows()) {
        if (turn_.index == 0 && !IsPartFree(0, 0, 1, &ky)) {
            turn_.flags |= kVerticalAdjust;
            turn_.kickTargetY = ky;
            turn_.kickPivot = 1;
            CountKick();
        }
    } else if (turn_.index == 0) {
        if (!IsPartFree(0, 0, 1, &ky)) CountKick();
        row_ = static_cast<uint8_t>(row_ - 1);
        fall_.accumulator += 1.0f;
        position_.y -= 1.0f;
    } else {
        row_ = static_cast<uint8_t>(row_ + 1);
        fall_.accumulator -= 1.0f;
        position_.y += 1.0f;
    }
    const int32_t direction = (turn_.flags & kQuickClockwise) ? 1 : -1;
    turn_.CommitHalfTurn();
    ShakeAfterTurn(direction);
}

void GumoOperateBase::StepRotation() {
    if (!turn_.StepQuarterAngle()) return;
    RecomputePartPositions();
    turn_.EndQuarterTurnOnSquare();
}

void GumoOperateBase::StepQuickTurn() {
    if (PieceKind() >= 5 || !turn_.IsQuickTurning()) return;
    if (turn_.IsOnHalfTurn()) fall_.HoldForHalfTurn();
    turn_.StepHalfAngle();
    if (WholeRows()) fall_.accumulator += turn_.index != 0 ? -0.125f : 0.125f;
    RecomputePartPositions();
    turn_.EndHalfTurnOnSquare();
}

void GumoOperateBase::RecomputePartPositions() {
    if (PieceKind() >= 5) {
        turn_.flags = 0;
        return;
    }
    Vec2 drawn[4];
    for (uint32_t i = 0; i < partCount_; ++i) {
        const Vec2 offset = GetPartDrawOffset(turn_.angle, i);
        drawn[i] = {position_.x + offset.x, position_.y + offset.y};
    }
    const int8_t* offsets = GetPartOffsets(turn_.index);
    const uint32_t pivot = turn_.kickPivot < partCount_ ? turn_.kickPivot : 0;
    const float target = static_cast<float>(column_ + offsets[pivot * 2] - 1);
    if (((turn_.flags & kPushedLeft) && drawn[pivot].x > target) ||
        ((turn_.flags & kPushedRight) && drawn[pivot].x < target)) {
        const float dx = target - drawn[pivot].x;
        for (uint32_t i = 0; i < partCount_; ++i) drawn[i].x += dx;
    }
    if ((turn_.flags & kVerticalAdjust) && drawn[pivot].y != turn_.kickTargetY) {
        const float dy = turn_.kickTargetY - drawn[pivot].y;
        for (uint32_t i = 0; i < partCount_; ++i) drawn[i].y += dy;
    }
    position_ = drawn[0];
    previousPosition_.y = position_.y;
    row_ = static_cast<uint8_t>(RowOfHeight(position_.y));
    for (uint32_t i = 0; i < partCount_; ++i) {
        parts_[i]->SetColumn(static_cast<int8_t>(column_ + offsets[i * 2]));
        parts_[i]->SetPosition(drawn[i].x, drawn[i].y);
        parts_[i]->SetDrawPosition(drawn[i].x, drawn[i].y);
    }
}

// --- Fall, landing and lock --------------------------------------------------------------

float GumoOperateBase::GetSoftDropSpeed() const {
    if (PieceKind() < 5) return kSoftDropSpeed;
    return (field_ ? field_->GetFallTick() : 0.0f) * 20.0f;
}

void GumoOperateBase::UpdateFall() {
    if (PieceKind() >= 5) {
        ApplyFall();
        return;
    }
    if (turn_.IsAdjustingVertically()) return;
    const float t0 = TruncFloat(fall_.accumulator + position_.y);
    float fall = field_->GetFallTick();
    bool softDrop = false;
    if (operation_ & kOpDown) {
        // Asked once: a computer's answer goes through its brain.
        const float softDropSpeed = GetSoftDropSpeed();
        if (softDropSpeed > fall) {
            fall = softDropSpeed;
            recorded_ |= kOpDown;
            softDrop = true;
        }
    }
    const bool hardDrop = HasRule(kRuleHardDrop) && (operation_ & kOpUp);
    if (hardDrop) {
        recorded_ |= kOpUp;
        PlacePartsOnField();
        field_->ProbeLandingHeights();
        fall = static_cast<float>(field_->GetRowCount());
        for (uint32_t i = 0; i < partCount_; ++i) {
            fall = std::min(fall, AsPair(parts_[i])->GetLandingY() - parts_[i]->GetPosition().y);
        }
        fall = std::max(fall, 0.0f);
    } else if (softDrop && fall_.softDropScore && TruncFloat(fall_.accumulator + position_.y + fall) > t0 && !landed_) {
        if (Score::IBase* score = owner_ ? owner_->GetScore() : nullptr) {
            score->AddScore(1, true);
            score->BuildTotalDigits();
        }
    }
    fall_.amount = fall;
    if (WholeRows()) {
        fall_.accumulator += fall;
        int32_t n = 0;
        while (fall_.accumulator >= 1.0f) {
            if (CanMove(0, n + 1)) {
                ++n;
                fall_.accumulator -= 1.0f;
            } else {
                fall_.accumulator = 1.0f;
                break;
            }
        }
        row_ = static_cast<uint8_t>(row_ + n);
        position_.y += static_cast<float>(n);
    } else if (hardDrop || fall < 1.0f) {
        position_.y += fall;
    } else {
        const int32_t first = static_cast<int32_t>(t0);
        const int32_t last = static_cast<int32_t>(position_.y + fall);
        int32_t rows = 0;
        for (int32_t k = first; k <= last && CanMove(0, k - first + 1); ++k) ++rows;
        position_.y += static_cast<float>(rows + 1);
    }
    PlacePartsOnField();
}

bool GumoOperateBase::CheckLanding() {
    if (turn_.IsAdjustingVertically()) return false;
    bool touches = false;
    bool pivotTouches = false;
    if (!WholeRows()) {
        float correction = 0.0f;
        for (uint32_t i = 0; i < partCount_; ++i) {
            Obj::GumoObjBase* part = parts_[i];
            if (!field_->IsSupported(part)) continue;
            const float before = part->GetPosition().y;
            field_->UpdateObjEdges(part);
            correction = std::max(correction, before - part->GetPosition().y);
            touches = true;
            if (i == 0) pivotTouches = true;
        }
        position_.y -= correction;
    } else {
        const int32_t lastRow = static_cast<int32_t>(field_->GetRowCount()) - 1;
        for (uint32_t i = 0; i < partCount_; ++i) {
            if ((turn_.index == 0 && i == 1) || (turn_.index == 2 && i == 0)) continue;
            Obj::GumoObjBase* part = parts_[i];
            Obj::GumoObjBase* other = (turn_.index == 0 || turn_.index == 2) && partCount_ >= 2 ? parts_[1 - i] : nullptr;
            const Field::Cell* below = field_->GetCell(part->GetColumn(), std::min(part->GetRow() + 1, lastRow));
            if (!below || below->kind == kKindEmpty) {
                ResetPopIn(part);
                if (other) {
                    ResetPopIn(other);
                    break;
                }
                continue;
            }
            if (fall_.accumulator >= 0.5f) {
                fall_.StopAtFloor();
                touches = true;
                if (i == 0 || turn_.index == 2) pivotTouches = true;
                if (!IsPopInDone(part)) {
                    StartPopIn(part);
                    if (other) StartPopIn(other);
                }
            }
        }
    }
    const bool turning = turn_.IsAnyTurn();
    if (!touches) {
        fall_.groundTimer = 0;
    } else {
        landed_ = 1;
        PlacePartsOnField();
        if (!turning && moveFrames_ == 0 && ((operation_ & kOpDown) || IsLockDue())) {
            recorded_ |= kOpDown;
            FinishPiece();
            if (fall_.softDropScore) {
                if (Score::IBase* score = owner_ ? owner_->GetScore() : nullptr) score->AddScore(1, true);
            }
            return true;
        }
        if (fall_.groundTimer == 0) CountKick();
        if (!turning || pivotTouches) ++fall_.groundTimer;
    }
    const bool hardDrop = HasRule(kRuleHardDrop) && (operation_ & kOpUp);
    if (hardDrop) recorded_ |= kOpUp;
    if (!IsLockDue() && !hardDrop) return false;
    if ((turning || moveFrames_ != 0) && !hardDrop) return false;
    if (hardDrop) {
        if (owner_) owner_->RequestPadFeedback(9);
        field_->CountHardDrop();
    }
    FinishPiece();
    return true;
}

void GumoOperateBase::FinishPiece(uint8_t /*unused*/) {
    if (WholeRows()) {
        for (uint32_t i = 0; i < partCount_; ++i) {
            if (!IsPopInDone(parts_[i])) StartPopIn(parts_[i]);
        }
    }
    PlacePartsOnField();
    ++pieceCount_;
    pieceActive_ = 0;
    const uint8_t* order = GetPartOrder(turn_.index);
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t index = order[k] - 1u;
        if (index >= partCount_) continue;
        Obj::GumoObjBase* obj = field_->DropPieceObject(parts_[index], index);
        if (!obj) continue;
        const Vec2 p = obj->GetPosition();
        parts_[index]->SetDrawPosition(p.x, p.y);
        placed_[index] = obj;
    }
    if (IsSkillKind() && owner_ && owner_->GetSkillState()) {
        if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) {
            mode->PushSkillEvent(owner_->GetSkillState(), 6);
            mode->PushSkillEvent(owner_->GetSkillState(), 7);
        }
    }
}

void GumoOperateBase::RequestFallEffects() {
    if (turn_.IsQuickTurning() || fall_.amount <= 1.0f) return;
    const bool hardDrop = HasRule(kRuleHardDrop) && (operation_ & kOpUp);
    for (uint32_t i = 0; i < partCount_; ++i) {
        if (hardDrop || parts_[i]->GetRow() > parts_[i]->GetRememberedRow()) RequestPartEffect(PlayerIndex(), parts_[i], 0);
    }
}

void GumoOperateBase::RequestPartEffect(uint32_t playerIndex, Obj::GumoObjBase* part, uint32_t /*unused*/) {
    if (Effect::Base* effect = Effect::Base::GetCurrent()) {
        effect->RequestFallEffect(static_cast<uint8_t>(playerIndex), part->GetKind(), part->GetPosition(), 0, 0);
    }
}

}  // namespace Gumo::Operate
