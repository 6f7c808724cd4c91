#include "src/game/klotan/operate/klotan_operate.h"

#include <algorithm>
#include <cmath>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/rules/operation_hooks.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/klotan/obj/current_mino_obj.h"
#include "src/game/rules/operation_input.h"
#include "src/game/klotan/shape_table.h"
#include "src/game/rules/match_cues.h"

namespace Klotan::Operate {
namespace {

constexpr uint32_t kRuleFallTrail = 1u << 8;
constexpr uint32_t kRuleHardDropOff = 1u << 18;
constexpr uint32_t kRuleHoldOff = 1u << 19;
constexpr uint32_t kRuleRepeatedHold = 1u << 23;
constexpr uint16_t kTurnSpeed = 0x800;

}  // namespace

Base::Base(Gumo::Player::GumoPlayerBase* player) : WorkClass(player), player_(player) {
    display_ = new Obj::CurrentMinoObj(player ? player->GetField() : nullptr);
}

Base::~Base() { delete display_; }

inline Field::KlotanFieldClassic* Base::KlotanField() const {
    return player_ ? fieldCast_.Get(player_->GetField()) : nullptr;
}

KlotanPiece* Base::Piece() const {
    Field::KlotanFieldClassic* field = KlotanField();
    return field ? field->GetCurrentPiece() : nullptr;
}

Gumo::Obj::GumoObjBase* Base::GetPart(uint32_t index) { return index == 0 ? display_ : nullptr; }

uint32_t Base::GetRotation() const {
    const KlotanPiece* piece = Piece();
    return piece ? static_cast<uint32_t>(piece->GetRotation()) : 0;
}

uint32_t Base::GetFrame() const { return player_ ? player_->GetFrameCount() : 0; }

void Base::PlaySound(uint32_t entry) const {
    if (Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent()) {
        mode->PlaySeForPlayer(player_ ? player_->GetPlayerIndex() : 0, entry, 0);
    }
}

bool Base::HardDropOff() const {
    const Gumo::RuleBlock* rules = player_ ? player_->GetRuleBlock() : nullptr;
    return rules && rules->Has(kRuleHardDropOff);
}

void Base::RestartLockTimer() {
    lockCounter_ = static_cast<uint8_t>(std::min(lockCounter_ + 1, 255));
    lockTimer_ = 1;
}

// --- Input ----------------------------------------------------------------------------------

OperationWords Base::ReadWords() const {
    const IOperationInput* input = player_ ? inputCast_.Get(player_->GetInput()) : nullptr;
    return input ? input->GetOperationWords() : OperationWords{};
}

void Base::UpdateInputBuffers() {
    if (rotationBuffer_ > 0) --rotationBuffer_;
    else if (rotationBuffer_ < 0) ++rotationBuffer_;
    if (shiftBuffer_ > 0) --shiftBuffer_;
    else if (shiftBuffer_ < 0) ++shiftBuffer_;
    const OperationWords words = ReadWords();
    if (!rotationDisabled_ && !(words.pressed & kOpSkill)) {
        if (words.pressed & kOpRotateLeft) rotationBuffer_ = -8;
        else if (words.pressed & kOpRotateRight) rotationBuffer_ = 8;
    }
    if (words.repeat & kOpLeft) shiftBuffer_ = -8;
    else if (words.repeat & kOpRight) shiftBuffer_ = 8;
}

void Base::FetchOperation() {
    const OperationWords words = ReadWords();
    const bool keptLeft = (heldMemory_ & kOpLeft) != 0;
    heldMemory_ = words.held;
    uint16_t word = injected_;
    injected_ = 0;
    if (words.pressed & kOpSkill) {
        word |= kOpSkill;
        if (words.pressed & kOpRotateLeft) word |= kOpRotateLeft;
        else if (words.pressed & kOpRotateRight) word |= kOpRotateRight;
        word_ = word;
        return;
    }
    word |= words.repeat & (kOpLeft | kOpRight);
    if ((words.held & (kOpLeft | kOpRight)) == (kOpLeft | kOpRight)) {
        const bool newLeft = (words.pressed & kOpLeft) != 0;
        const bool newRight = (words.pressed & kOpRight) != 0;
        bool rightWins;
        if (newLeft || newRight) rightWins = newRight;
        else rightWins = !keptLeft;
        const uint16_t loser = rightWins ? kOpLeft : kOpRight;
        word &= static_cast<uint16_t>(~loser);
        heldMemory_ &= static_cast<uint16_t>(~loser);
    }
    word |= words.held & kOpSoftDrop;
    word |= words.pressed & kOpHardDrop;
    if ((words.held & (kOpSoftDrop | kOpHardDrop)) == (kOpSoftDrop | kOpHardDrop) && (words.pressed & kOpHardDrop)) {
        word &= static_cast<uint16_t>(~kOpSoftDrop);
        heldMemory_ &= static_cast<uint16_t>(~kOpSoftDrop);
    }
    const uint16_t rotation = words.pressed & (kOpRotateLeft | kOpRotateRight);
    if (rotation != (kOpRotateLeft | kOpRotateRight)) word |= rotation;
    word |= words.pressed & kOpHold;
    if (!(word & (kOpRotateLeft | kOpRotateRight))) {
        if (rotationBuffer_ > 0) word |= kOpRotateRight;
        else if (rotationBuffer_ < 0) word |= kOpRotateLeft;
    }
    rotationBuffer_ = 0;
    if (!(word & (kOpLeft | kOpRight))) {
        if (shiftBuffer_ > 0) word |= kOpRight;
        else if (shiftBuffer_ < 0) word |= kOpLeft;
    }
    shiftBuffer_ = 0;
    word_ = word;
}

// --- Piece life ---------------------------------------------------------------------------

void Base::StartPiece() {
    Field::KlotanFieldClassic* field = KlotanField();
    const KlotanPiece* piece = field ? field->GetCurrentPiece() : nullptr;
    pieceActive_ = 1;
    column_ = static_cast<uint8_t>(Field::KlotanFieldClassic::kSpawnColumn);
    row_ = static_cast<uint8_t>(field ? field->GetSpawnRow() : 3);
    if (piece && piece->GetRow() == Field::KlotanFieldClassic::kSpawnRow - 1) ++row_;
    lowestBottom_ = piece ? piece->GetLowestBlockRow() : 0;
    position_ = {static_cast<float>(column_) - 1.0f, static_cast<float>(row_) - 3.0f};
    if (display_) display_->Start(piece ? piece->GetType() : -1, position_.x, position_.y);
    lockMoves_ = 0;
    shiftFrames_ = 0;
    lockCounter_ = 0;
    lockTimer_ = 0;
    shiftStep_ = 0.0f;
    fallFraction_ = 0.0f;
    if (holdCarry_) holdCarry_ = 0;
    else holdCount_ = 0;
    drawPosition_ = {position_.x, position_.y - 0.5f};
}

bool Base::Update() {
    record_ = 0;
    previousPosition_ = position_;
    RememberDrawRow();
    FetchOperation();
    const uint32_t playerIndex = player_ ? player_->GetPlayerIndex() : 0;
    Gumo::Operate::SubstituteOperation(playerIndex, &word_);
    RequestSkillUse(playerIndex);
    Field::KlotanFieldClassic* field = KlotanField();
    // Every move of the piece changes its row and its height together by whole rows, so the
    // height needs no rounding here: it stays the row less three.
    const bool landed = Control(field);
    PlacePartsOnField();
    if (landed) {
        RequestFallEffects();
        FinishPiece();
        Gumo::Operate::RecordOperation(playerIndex, record_);
        return true;
    }
    PutPartsInField(field);
    RequestFallEffects();
    drawPosition_ = position_;
    if (fallFraction_ - std::floor(fallFraction_) < 0.5f) drawPosition_.y -= 0.5f;
    Gumo::Operate::RecordOperation(playerIndex, record_);
    return false;
}

void Base::FinishPiece() {
    PlacePartsOnField();
    pieceActive_ = 0;
    ++pieceCounter_;
}

void Base::PlacePartsOnField() {
    if (display_) display_->MoveTo(drawPosition_.x, drawPosition_.y);
}

void Base::RememberDrawRow() {
    if (display_) display_->RememberRow();
}

void Base::RequestFallEffects() {
    // The plain member tests go first: the piece rarely falls more than a row a tick.
    if (fallSpeed_ <= 1.0f || !player_ || GameKind() != Gumo::kKindParty) return;
    Field::KlotanFieldClassic* field = KlotanField();
    const KlotanPiece* piece = field ? field->GetCurrentPiece() : nullptr;
    if (!field || !piece || field->GetSpeedLevel() < 15) return;
    const Gumo::RuleBlock* rules = player_->GetRuleBlock();
    if (rules && rules->Has(kRuleFallTrail) && (word_ & kOpHardDrop)) {
        record_ |= kOpHardDrop;
        return;
    }
    if (!display_ || display_->GetRow() <= display_->GetPreviousRow()) return;
    Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent();
    if (!effect) return;
    const uint16_t type = static_cast<uint16_t>(piece->GetType() == kPieceOneBlock ? kPieceO : piece->GetType());
    for (int32_t i = 0; i < piece->GetBlockCount(); ++i) {
        effect->RequestKlotanFall(player_->GetPlayerIndex(), type,
                                  {static_cast<float>(piece->GetBlockColumn(i)), static_cast<float>(20 - piece->GetBlockRow(i))},
                                  0, 8);
    }
}

// --- Control ----------------------------------------------------------------------------------

bool Base::IsLockDue() const { return shiftFrames_ == 0 && (lockMoves_ > kLockMoveLimit || lockTimer_ > kLockDelay); }

bool Base::IsGrounded(const Field::KlotanFieldClassic* field) const {
    return field && field->IsPieceGrounded();
}

int32_t Base::GetPieceBottomRow(const KlotanPiece* piece) const {
    int32_t bottom = 20;
    if (!piece) return bottom;
    for (int32_t i = 0; i < piece->GetBlockCount(); ++i) bottom = std::min(bottom, piece->GetBlockRow(i));
    return bottom;
}

void Base::ResetLockMoves() {
    lockCounter_ = 0;
    lockMoves_ = 0;
}

bool Base::IsSkillKind() const {
    return Gumo::IsSkillBattleKind(GameKind());
}

void Base::RequestSkillUse(uint32_t playerIndex) {
    if (!(word_ & kOpSkill) || !IsSkillKind()) return;
    // The key's code goes into the record, so a replay asks for the same skill.
    const uint32_t slot = (word_ & kOpRotateLeft) ? 1 : (word_ & kOpRotateRight) ? 2 : 0;
    record_ = static_cast<uint8_t>(kOpSkill | (slot == 1 ? kOpRotateLeft : slot == 2 ? kOpRotateRight : 0));
    if (Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent()) mode->RequestSkillUse(playerIndex, slot);
}

void Base::SettleSkillOnLock() {
    if (!IsSkillKind() || !player_) return;
    Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent();
    const bool changed = mode && mode->SettlePieceChange(player_->GetPlayerIndex());
    if (Field::KlotanFieldClassic* field = KlotanField()) field->SetSkillFlag(changed);
}

bool Base::IsSkillBusy() const {
    if (!IsSkillKind() || !player_) return false;
    const Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent();
    return mode && mode->IsSkillBusy(player_->GetPlayerIndex());
}

bool Base::Control(Field::KlotanFieldClassic* field) {
    // The piece waits while a skill of its player works on the field.
    if (IsSkillBusy()) return false;
    const uint8_t hold = ApplyHold(field);
    if (hold == 1) return true;
    if (hold == 2) return false;
    ApplyRotationInput(field);
    ApplyHorizontalMove(field);
    UpdateFall(field);
    return CheckLanding(field);
}

uint8_t Base::ApplyHold(Field::KlotanFieldClassic* field) {
    // Without the hold key every test below ends in "nothing".
    if (!(word_ & kOpHold)) return 0;
    if (!field || !player_) return 0;
    if (PlayContext() == Gumo::kContextLesson) {
        const LessonState lesson = GetLessonState();
        if (lesson.step == 3 && lesson.stage != 3) return 0;
    }
    const Gumo::RuleBlock* rules = player_->GetRuleBlock();
    const uint32_t flags = rules ? rules->flags : 0;
    if (holdCount_ >= 1 && !(flags & kRuleRepeatedHold)) return 0;
    if ((flags & kRuleHoldOff) || !(word_ & kOpHold)) return 0;
    const uint8_t result = field->HoldPiece();
    if ((result == Field::kHoldStored || result == Field::kHoldSwapped) && IsSkillKind()) {
        // A piece change does not follow the piece into the hold.
        field->SetSkillFlag(false);
        if (Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent()) {
            mode->SettlePieceChange(player_->GetPlayerIndex());
        }
    }
    if (result == Field::kHoldStored) {
        ++holdCount_;
        holdCarry_ = 1;
        record_ |= kOpHold;
        return 1;
    }
    if (result == Field::kHoldSwapped) {
        // The held piece comes back at column 4, row 20 whatever row it had been dealt at, so
        // it is placed there before its control restarts from that row.
        field->ResetPieceToSpawn();
        StartPiece();
        record_ |= kOpHold;
        ++holdCount_;
        return 2;
    }
    return 0;
}

void Base::ApplyRotationInput(Field::KlotanFieldClassic* field) {
    // Without a turn key the only thing below that may change is the turn speed, which stays
    // once it has been set.
    if (!(word_ & (kOpRotateLeft | kOpRotateRight)) && angleSpeed_ == kTurnSpeed) return;
    KlotanPiece* piece = field ? field->GetCurrentPiece() : nullptr;
    if (!field || !piece) return;
    if (word_ & kOpSkill) {
        const int32_t kind = GameKind();
        if (Gumo::IsSkillBattleKind(kind)) return;
    }
    if (IsLockDue() && IsGrounded(field)) return;
    int32_t direction = 0;
    if (word_ & kOpRotateRight) direction += 1;
    if (word_ & kOpRotateLeft) direction -= 1;
    if (rotationDisabled_) {
        record_ |= static_cast<uint8_t>(word_ & (kOpRotateLeft | kOpRotateRight));
        return;
    }
    angleSpeed_ = kTurnSpeed;
    if (direction == 0) return;
    record_ |= static_cast<uint8_t>(word_ & (kOpRotateLeft | kOpRotateRight));
    const int32_t oldColumn = piece->GetColumn();
    const int32_t oldRow = piece->GetRow();
    const int32_t oldRotation = piece->GetRotation();
    ++rotationCount_;
    const uint32_t sound = field->RotatePiece(direction);
    column_ = static_cast<uint8_t>(column_ + (piece->GetColumn() - oldColumn));
    position_.x = static_cast<float>(column_) - 1.0f;
    const int32_t rise = piece->GetRow() - oldRow;
    const int32_t row = rise > row_ ? 0 : std::min(row_ - rise, kBottomRow);
    position_.y += static_cast<float>(row - row_);
    row_ = static_cast<uint8_t>(row);
    const int32_t below = fallFraction_ >= 1.0f ? 2 : 1;
    if (piece->CollidesAt(piece->GetColumn(), piece->GetRow() - below, piece->GetRotation()) &&
        piece->GetRotation() != oldRotation) {
        RestartLockTimer();
    }
    if (lockCounter_ != 0) ++lockMoves_;
    if (rotationCount_ > kRotationLimit) {
        if (row_ < kBottomRow) {
            ++row_;
            position_.y += 1.0f;
        }
        lockMoves_ = rotationCount_;
        if (rotationCount_ > kRotationLimit + 1) rotationCount_ = 0;
    }
    if (piece->GetLowestBlockRow() < lowestBottom_) {
        lowestBottom_ = piece->GetLowestBlockRow();
        ResetLockMoves();
    }
    PlaySound(sound);
}

void Base::ApplyHorizontalMove(const Field::KlotanFieldClassic* field) {
    const KlotanPiece* piece = field ? field->GetCurrentPiece() : nullptr;
    if (!piece) return;
    int32_t direction = 0;
    if (word_ & kOpRight) direction += 1;
    if (word_ & kOpLeft) direction -= 1;
    if (direction != 0 && shiftFrames_ == 0 && !(IsLockDue() && IsGrounded(field))) {
        record_ |= static_cast<uint8_t>(word_ & (kOpLeft | kOpRight));
        const int32_t c = piece->GetColumn();
        const int32_t r = piece->GetRow();
        const int32_t q = piece->GetRotation();
        if (!piece->CollidesAt(c, r, q) && !piece->CollidesAt(c + direction, r, q)) {
            word_ &= static_cast<uint16_t>(~kOpSoftDrop);
            column_ = static_cast<uint8_t>(column_ + direction);
            PlaySound(Gumo::Cue::kShift);
            shiftFrames_ = 2;
            changeColumn_ = -1;
            shiftStep_ = static_cast<float>(direction) * 0.5f;
        }
    }
    if (shiftFrames_ > 0) {
        word_ &= static_cast<uint16_t>(~kOpSoftDrop);
        --shiftFrames_;
        position_.x += shiftStep_;
        if (shiftFrames_ == 0 && IsGrounded(field)) {
            RestartLockTimer();
            if (lockCounter_ != 0) ++lockMoves_;
        }
    }
}

float Base::GetSoftDropSpeed() const {
    const Field::KlotanFieldClassic* field = KlotanField();
    return field ? 20.0f * field->GetFallTick() : 0.0f;
}

void Base::UpdateFall(Field::KlotanFieldClassic* field) {
    const KlotanPiece* piece = field ? field->GetCurrentPiece() : nullptr;
    if (shiftFrames_ > 0 || !field || !piece || !player_) return;
    float speed = field->GetFallTick();
    bool softDrop = false;
    if (word_ & kOpSoftDrop) {
        const float softDropSpeed = GetSoftDropSpeed();
        if (softDropSpeed > speed) {
            record_ |= kOpSoftDrop;
            speed = softDropSpeed;
            softDrop = true;
        }
    }
    if ((word_ & kOpHardDrop) && !HardDropOff()) {
        record_ |= kOpHardDrop;
        speed = static_cast<float>(field->GetRowCount());
        softDrop = false;
    }
    fallSpeed_ = speed;
    fallFraction_ += speed;
    int32_t n = 0;
    while (fallFraction_ >= 1.0f) {
        // The first row down is the grounded test, which the field keeps.
        const bool blocked = n == 0 ? field->IsPieceGrounded()
                                    : piece->CollidesAt(piece->GetColumn(), piece->GetRow() - (n + 1), piece->GetRotation());
        if (blocked) {
            fallFraction_ += 1.0f;
            break;
        }
        fallFraction_ -= 1.0f;
        ++n;
    }
    if (n > 0 && !field->IsGroundedRotation()) {
        if (piece->GetLowestBlockRow() - n < lowestBottom_) {
            lowestBottom_ = piece->GetLowestBlockRow() - n;
            ResetLockMoves();
            rotationCount_ = 0;
        }
        PlaySound(Gumo::Cue::kFall);
    }
    row_ = static_cast<uint8_t>(row_ + n);
    position_.y += static_cast<float>(n);
    if (softDrop && softDropScore_ && n > 0) {
        if (Gumo::Score::IBase* score = player_->GetScore()) {
            score->AddScore(static_cast<uint32_t>(n), false);
            score->BuildTotalDigits();
        }
    }
    PlacePartsOnField();
}

bool Base::CheckLanding(Field::KlotanFieldClassic* field) {
    KlotanPiece* piece = field ? field->GetCurrentPiece() : nullptr;
    if (!field || !piece) return false;
    if (piece->IsLocked()) return true;
    const int32_t steps = piece->GetRow() + std::min<int32_t>(row_, kBottomRow) - kBottomRow;
    const bool grounded = IsGrounded(field);
    if (grounded) {
        fallFraction_ = 0.0f;
        PlacePartsOnField();
        if (shiftFrames_ == 0 && IsLockDue()) {
            field->LockInPlace();
            lockMoves_ = 0;
            rotationCount_ = 0;
            SettleSkillOnLock();
            return true;
        }
        if (lockTimer_ == 0) RestartLockTimer();
        if (lockTimer_ < 0xFFFF) ++lockTimer_;
    } else {
        lockTimer_ = 0;
    }
    const bool hardDrop = (word_ & kOpHardDrop) && !HardDropOff();
    if (hardDrop) record_ |= kOpHardDrop;
    if (!hardDrop && !(grounded && IsLockDue())) return false;
    if (shiftFrames_ == 0) {
        if (!hardDrop) {
            for (int32_t i = 0; i < steps; ++i) field->StepPieceDown();
            field->LockInPlace();
        } else {
            field->HardDropLock();
        }
    } else if (hardDrop) {
        field->HardDropLock();
    } else {
        return false;
    }
    SettleSkillOnLock();
    lockMoves_ = 0;
    rotationCount_ = 0;
    return true;
}

void Base::PutPartsInField(Field::KlotanFieldClassic* field) {
    const KlotanPiece* piece = field ? field->GetCurrentPiece() : nullptr;
    if (!field || !piece) return;
    const int32_t steps = piece->GetRow() + row_ - kBottomRow;
    if (steps > 0 && !IsGrounded(field)) {
        for (int32_t i = 0; i < steps; ++i) {
            if (!field->StepPieceDown() && row_ > 0) {
                --row_;
                position_.y -= 1.0f;
            }
        }
    }
    if (piece->GetColumn() != column_ && !field->MovePieceToColumn(column_)) column_ = static_cast<uint8_t>(piece->GetColumn());
    // The display stays where the frame's step has just placed it: the draw position changes
    // only after this, and the moves above are the field's piece model's.
}

// --- Computer operation ---------------------------------------------------------------------

IOperationBrain* Com::Brain() const {
    return player_ && player_->HasThink() ? brainCast_.Get(player_->GetThink()) : nullptr;
}

void Com::FetchOperation() {
    IOperationBrain* brain = Brain();
    if (!brain) {
        Base::FetchOperation();
        return;
    }
    word_ = injected_ ? injected_ : brain->GetOperation();
    injected_ = 0;
}

float Com::GetSoftDropSpeed() const {
    const IOperationBrain* brain = Brain();
    if (brain && brain->WantsFastDrop()) return 2.0f;
    return Base::GetSoftDropSpeed();
}

}  // namespace Klotan::Operate
