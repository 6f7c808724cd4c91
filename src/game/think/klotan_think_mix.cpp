#include "src/game/think/klotan_think_mix.h"

#include <algorithm>

#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/next/next_normal.h"
#include "src/game/klogumo/operate/klogumo_operate_base.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/think/klogumo_think_base.h"

namespace Klotan::Think {
namespace {

constexpr uint8_t kMixTypeBlobWeight = 1;
constexpr uint8_t kMixTypeThreeLines = 2;
constexpr uint8_t kMixComTypeLines = 1;
constexpr uint8_t kMixMinLines = 3;
constexpr int32_t kMixTopMargin = 4;
constexpr int32_t kBlobWeight = 10;
constexpr int32_t kDeathBlobWeight = 20;
constexpr int32_t kDangerDeathBlobWeight = 100;
constexpr int32_t kBlobWeightFactor = 5;
constexpr int32_t kCrowdedDeathColumnBlobs = 3;

// Blobs and garbage: the occupants a landing block group crushes.
bool IsMixBlobKind(uint32_t kind) { return kind >= Gumo::kKindColorFirst && kind <= Gumo::kKindHardOjama; }

}  // namespace

Mix::Mix(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& level, uint8_t mixType,
         uint32_t seed)
    : Classic(player, level, seed), mixType_(mixType) {
    SetupMix();
}

Mix::~Mix() = default;

int32_t Mix::TypeOfKind(uint32_t kind) {
    if (kind == kKindTwoBlocks) return kTypeTwoBlocks;
    if (kind == kKindOneBlock) return kTypeOneBlock;
    return static_cast<int32_t>(kind);
}

KloGumo::Field::KloGumoFieldBase* Mix::MixedField() const { return mixedField_; }

KloGumo::Operate::KloGumoOperateBase* Mix::MixedOperate() {
    Gumo::Operate::IOperate* current = player_ ? player_->GetOperate() : nullptr;
    // The mode swaps the player's operation object once while it makes the computer seat.
    if (current != operateSeen_) {
        operateSeen_ = current;
        operate_ = dynamic_cast<KloGumo::Operate::KloGumoOperateBase*>(current);
    }
    return operate_;
}

void Mix::SetupMix() {
    mixedField_ = player_ ? dynamic_cast<KloGumo::Field::KloGumoFieldBase*>(player_->GetField()) : nullptr;
    const KloGumo::KlotanPlayfield* grid = mixedField_ ? mixedField_->GetKlotanPlayfield() : nullptr;
    if (grid) {
        width_ = std::clamp(grid->GetWidth() - 2, 1, kMaxColumns);
        height_ = std::max(grid->GetHeight(), kMixTopMargin + 1);
    } else {
        width_ = 8;
        height_ = 16;
    }
    top_ = height_ - kMixTopMargin;
    level_.comType = kMixComTypeLines;
    if (mixType_ == kMixTypeThreeLines) {
        level_.comType = 0;
        level_.minLines = kMixMinLines;
    }
    comType_ = level_.comType;
    level_.flags &= static_cast<uint16_t>(~kSlides);
    spinSearch_ = 0;
    AllocatePlayfields();
    KlotanSearchField::ClearRules rules;
    rules.stuckValue = KloGumo::kBlockOther;
    rules.removedFills = true;
    rules.itemsGoWithRow = false;
    base_.SetClearRules(rules);
    trial_.SetClearRules(rules);
    live_ = std::make_unique<KlotanPlayfield>(width_, height_, top_);
}

// --- The mixed grid ---------------------------------------------------------------------------------

int32_t Mix::GetWorkCell(int32_t column, int32_t row) const {
    const int32_t gridRow = height_ - row - 2;
    if (!mixedField_ || gridRow < 0) return kCellEmpty;
    const Gumo::Field::Cell* cell = mixedField_->GetCell(column + 1, gridRow);
    if (!cell) return kCellEmpty;
    if (cell->object && !cell->object->IsSettled()) return kCellEmpty;
    const int32_t value = KloGumo::GetBlockValue(*cell);
    if (value < 0) return kCellEmpty;
    // A sinking block crushes blobs and garbage, which fall back onto the column once the
    // piece has landed: the piece lands on the blocks below them, and the losing-column
    // check counts them on top (EvaluatePlayfield).
    if (value == KloGumo::kBlockOther && IsMixBlobKind(cell->kind)) return kCellEmpty;
    return value;
}

int32_t Mix::RemoveClearedRows(KlotanPlayfield* playfield) {
    int32_t removed = 0;
    for (int32_t r = 0; r < height_;) {
        bool full = true;
        for (int32_t c = 0; c < width_ && full; ++c) {
            const int32_t value = playfield->GetCell(c, r);
            full = value != kCellEmpty && value != KloGumo::kBlockOther;
        }
        if (!full) {
            ++r;
            continue;
        }
        for (int32_t rr = r; rr + 1 < height_; ++rr) {
            for (int32_t c = 0; c < width_; ++c) playfield->SetCell(c, rr, playfield->GetCell(c, rr + 1));
        }
        for (int32_t c = 0; c < width_; ++c) playfield->SetCell(c, height_ - 1, kCellEmpty);
        ++removed;
    }
    return removed;
}

void Mix::RefreshLive() {
    for (int32_t c = 0; c < width_; ++c) {
        for (int32_t r = 0; r < height_; ++r) live_->SetCell(c, r, GetWorkCell(c, r));
    }
}

bool Mix::IsDeathWorkColumn(int32_t column) const { return mixedField_ && mixedField_->IsDeathColumn(column + 1); }

void Mix::CountBlobs() {
    for (int32_t c = 0; c < width_; ++c) {
        int32_t blobs = 0;
        for (int32_t r = 0; r <= height_ - 2 && mixedField_; ++r) {
            const Gumo::Field::Cell* cell = mixedField_->GetCell(c + 1, height_ - r - 2);
            if (cell && cell->object && IsMixBlobKind(cell->kind)) ++blobs;
        }
        columnBlobs_[c] = static_cast<uint8_t>(std::min(blobs, 255));
    }
}

void Mix::ReadPieceQueue() {
    const auto* next = player_ ? dynamic_cast<const KloGumo::Next::Normal*>(player_->GetNext()) : nullptr;
    for (int32_t i = 0; i < kQueueLength; ++i) {
        const KloGumo::Next::PieceEntry* entry = next ? next->GetNextEntry(i) : nullptr;
        const bool block = entry && KloGumo::Operate::IsBlockShapeCode(entry->shape & 0xFu);
        queue_[i] = block ? TypeOfKind(entry->kind) : -1;
    }
    const KloGumo::Operate::KloGumoOperateBase* operate = MixedOperate();
    const KloGumo::Operate::FallingRecord* held = operate ? operate->GetHoldRecord() : nullptr;
    heldType_ = held && held->IsBlockPiece() ? TypeOfKind(held->pieceKind) : -1;
    holdUsed_ = held && !held->IsEmpty() ? 1 : 0;
}

// --- Thinking ---------------------------------------------------------------------------------------

void Mix::BeginThink(uint32_t mode) {
    if (state_ != kIdle) return;
    ++thinkCount_;
    reachLoaded_ = false;  // the live playfield may be a new object
    ruleBlock_ = player_ ? player_->GetRuleBlock() : nullptr;
    atTarget_ = 0;
    finishing_ = finisherCheck_ && KloGumo::Think::AreMixedOpponentsNearDefeat(player_) ? 1 : 0;
    RefreshLive();
    CopyPlayfield(*live_, work_.get());
    CountBlobs();
    ReadPieceQueue();
    queueIndex_ = 0;
    if (mode == 1 && !holdPending_ && !decision_.IsEmpty()) {
        // The blobs the piece crushes come back on top of it, so the columns keep their counts.
        KlotanPiece piece(decision_.type, decision_.column, top_, decision_.Rotation(), work_.get());
        piece.Lock();
        if (decision_.lines) (void)RemoveClearedRows(work_.get());
    }
    // A decision that first holds with an empty hold plays the queue's next piece, so the
    // piece to plan now is the one after it.
    if (mode == 1 && decision_.HoldsFirst() && holdTakesQueued_) queueIndex_ = 1;
    holdPending_ = 0;
    pieceType_ = queue_[queueIndex_] >= 0 ? queue_[queueIndex_] : queue_[queueIndex_ + 1];
    framesWaited_ = framesSinceMove_ = 0;
    softDrops_ = 0;
    holdCompared_ = 0;
    best_.Clear();
    if (pieceType_ < 0) {
        // Nothing to search for: the piece falls where it appears.
        state_ = kIdle;
        decisionReady_ = 1;
        return;
    }
    state_ = kBeginSearch;
    decisionReady_ = 0;
    AssessDanger();
    hesitation_ = static_cast<uint16_t>(hesitation_ / 2);
    stepBudget_ = 1;
}

bool Mix::Decide() {
    if (decisionReady_) RefreshLive();
    return Classic::Decide();
}

void Mix::ConsiderHold() {
    if (HasRule(kRuleNoHold) || !(level_.flags & kConsiderHold)) return;
    if (holdPending_) {
        holdPending_ = 0;
        return;
    }
    const int32_t next = queueIndex_ + 1 < kQueueLength ? queue_[queueIndex_ + 1] : -1;
    const int32_t alternative = holdUsed_ ? heldType_ : next;
    if (presetMode_ || alternative < 0 || alternative == kTypeTwoBlocks) return;
    if (!holdCompared_) {
        if (alternative == pieceType_) return;
        savedBest_ = best_;
        pieceType_ = alternative;
        best_.Clear();
        holdCompared_ = 1;
        klotanColumn_ = 0;
        klotanRotationCount_ = RotationCount(pieceType_);
        state_ = kSearching;
        return;
    }
    holdCompared_ = 0;
    if (best_.score <= savedBest_.score) {
        pieceType_ = queue_[queueIndex_];
        best_ = savedBest_;
        best_.bits &= static_cast<uint8_t>(~KlotanCandidate::kHoldFirst);
        return;
    }
    // The falling piece differs from the plan's, which is what makes the operation hold.
    best_.bits |= KlotanCandidate::kHoldFirst;
    holdTakesQueued_ = holdUsed_ ? 0 : 1;
}

void Mix::AssessDanger() {
    // The blob brain's judgement over the mixed grid, then one more level for a losing
    // column holding many blobs.
    uint32_t empty = 0;
    uint32_t blobs = 0;
    uint32_t deathRoom = static_cast<uint32_t>(height_);
    bool deathCrowded = false;
    bool deathReached = false;
    const int32_t firstRow = 3;
    for (int32_t c = 1; c <= width_ && mixedField_; ++c) {
        uint32_t columnEmpty = 0;
        uint32_t columnBlobs = 0;
        for (int32_t r = firstRow; r <= height_ - 2; ++r) {
            const Gumo::Field::Cell* cell = mixedField_->GetCell(c, r);
            if (!cell) continue;
            if (cell->kind == Gumo::kKindEmpty) ++columnEmpty;
            else if (IsMixBlobKind(cell->kind)) ++columnBlobs;
        }
        empty += columnEmpty;
        blobs += columnBlobs;
        if (mixedField_->IsDeathColumn(c)) {
            deathRoom = std::min(deathRoom, columnEmpty);
            deathCrowded = deathCrowded || columnBlobs > kCrowdedDeathColumnBlobs;
            const Gumo::Field::Cell* cell = mixedField_->GetCell(c, firstRow + 1);
            deathReached = deathReached || (cell && cell->kind != Gumo::kKindEmpty);
        }
    }
    emptyCells_ = static_cast<uint16_t>(std::min<uint32_t>(empty, 0xFFFF));
    blobCount_ = static_cast<uint16_t>(std::min<uint32_t>(blobs, 0xFFFF));
    deathColumnRoom_ = static_cast<uint16_t>(std::min<uint32_t>(deathRoom, 0xFFFF));
    Gumo::Think::Base::AssessDanger();
    if (deathReached) danger_ = std::max(danger_, 2);
    if (deathCrowded) ++danger_;
}

int32_t Mix::EvaluatePlayfield(int32_t lowest, bool spin) {
    int32_t s = Classic::EvaluatePlayfield(lowest, spin);
    if (s >= 0) {
        const KlotanPiece piece(evalType_, evalColumn_, top_, evalRotation_, work_.get());
        int32_t left = width_;
        int32_t right = -1;
        for (int32_t i = 0; i < piece.GetBlockCount(); ++i) {
            left = std::min(left, piece.GetBlockColumn(i));
            right = std::max(right, piece.GetBlockColumn(i));
        }
        for (int32_t k = std::max(left, 0); k <= right && k < width_; ++k) {
            int32_t weight = kBlobWeight;
            if (IsDeathWorkColumn(k)) weight = danger_ > 2 ? kDangerDeathBlobWeight : kDeathBlobWeight;
            int32_t v = columnBlobs_[k] * weight;
            if (mixType_ == kMixTypeBlobWeight) v *= kBlobWeightFactor;
            s += v;
        }
    }
    // The mixed field loses once a losing column holds anything in its last losing row (the
    // grid row kDeathRows) or above it; that row is this work row.
    const int32_t losingRow = height_ - 2 - KloGumo::Field::KloGumoFieldBase::kDeathRows;
    for (int32_t c = 0; c < width_; ++c) {
        if (!IsDeathWorkColumn(c)) continue;
        if (losingRow <= columnBlobs_[c] + trial_.ColumnTop(c)) return -1;
    }
    return s;
}

// --- The piece operation ----------------------------------------------------------------------------

uint8_t Mix::GetOperation() {
    const KloGumo::Operate::KloGumoOperateBase* operate = MixedOperate();
    if (!operate || !operate->GetCurrentRecord().IsBlockPiece() || !operate->GetPieceModel()) return 0;
    return BuildMixOperation(*operate);
}

// A hard-dropped block lands on the blobs below it instead of crushing them, which leaves
// them between blocks, where no row with them can clear.
bool Mix::DecisionCrushes() const {
    const KlotanPiece piece(decision_.type, decision_.column, top_, decision_.Rotation(), work_.get());
    for (int32_t i = 0; i < piece.GetBlockCount(); ++i) {
        const int32_t column = piece.GetBlockColumn(i);
        if (column >= 0 && column < width_ && columnBlobs_[column] != 0) return true;
    }
    return false;
}

uint8_t Mix::BuildMixOperation(const KloGumo::Operate::KloGumoOperateBase& operate) {
    if (decision_.IsEmpty()) return 0;
    const KloGumo::KlotanPiece& model = *operate.GetPieceModel();
    if (TypeOfKind(static_cast<uint32_t>(model.GetType())) != decision_.type) {
        decision_.bits &= static_cast<uint8_t>(~KlotanCandidate::kHoldFirst);
        return operate.WasHoldUsed() ? 0 : kOpHold;
    }
    const uint16_t dropDelay = GetDropDelay();
    if (framesWaited_ < dropDelay) ++framesWaited_;
    ++framesSinceMove_;
    if (framesSinceMove_ < GetMoveInterval()) return 0;
    const int32_t column = model.GetColumn();
    const int32_t rotation = model.GetRotation();
    const int32_t targetColumn = decision_.column + 1;
    const int32_t targetRotation = decision_.Rotation();
    uint8_t byte = 0;
    if (targetColumn > column) byte |= kOpRight;
    else if (targetColumn < column) byte |= kOpLeft;
    if (rotation != targetRotation) byte |= ((targetRotation - rotation) & 3) == 3 ? kOpTurnBack : kOpTurnForward;
    if (byte != 0) {
        framesSinceMove_ = 0;
        return byte;
    }
    atTarget_ = 1;
    // Against opponents about to be buried the piece is left to fall by itself: every turn
    // the opponent takes drops more of its garbage, while this field fills no faster than it.
    if (finishing_) return 0;
    if (framesWaited_ < dropDelay || (level_.flags & kNoSoftDrop)) return 0;
    if (!(level_.flags & kHardDropFlag) || HasRule(kRuleNoHardDrop) || DecisionCrushes()) return kOpSoftDrop;
    if (softDrops_ < level_.softDropLimit) {
        ++softDrops_;
        return kOpSoftDrop;
    }
    return kOpHardDrop;
}

}  // namespace Klotan::Think
