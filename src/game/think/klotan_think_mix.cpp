#include "src/game/think/klotan_think_mix.h"

#include <algorithm>

#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/next/next_normal.h"
#include "src/game/klogumo_match/operate/klogumo_operate_base.h"
#include "src/game/klotan/klotan_mino.h"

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

bool IsBlobOrGarbage(uint32_t kind) { return kind >= Gumo::kKindColorFirst && kind <= Gumo::kKindHardOjama; }

// The garbage the plan counts per column: plain garbage and the quarters of a big block.
bool IsCountedGarbage(uint32_t kind) { return kind == Gumo::kKindOjama || kind == Gumo::kKindBigBlock; }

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
    live_ = std::make_unique<KlotanPlayfield>(width_, height_, top_);
}

// --- The mixed grid ---------------------------------------------------------------------------------

int32_t Mix::GetWorkCell(int32_t column, int32_t row) const {
    const int32_t gridRow = height_ - row - 2;
    if (!mixedField_ || gridRow < 0) return kCellEmpty;
    const Gumo::Field::Cell* cell = mixedField_->GetCell(column + 1, gridRow);
    if (!cell) return kCellEmpty;
    if (cell->object && !cell->object->IsSettled()) return kCellEmpty;
    // Blobs and garbage read as filled: the falling piece lands on them as on blocks.
    const int32_t value = KloGumo::GetBlockValue(*cell);
    return value < 0 ? kCellEmpty : value;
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
            if (cell && IsCountedGarbage(cell->kind)) ++blobs;
        }
        columnBlobs_[c] = static_cast<uint8_t>(std::min(blobs, 255));
        CountRowExcess(c);
    }
}

// The column's cells of other occupants than blocks, beyond its counted garbage.
void Mix::CountRowExcess(int32_t column) {
    int32_t others = 0;
    for (int32_t r = 0; r < height_; ++r) {
        if (work_->GetCell(column, r) == KloGumo::kBlockOther) ++others;
    }
    rowExcess_[column] = static_cast<uint8_t>(std::clamp(others - columnBlobs_[column], 0, 255));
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
    RefreshLive();
    CopyPlayfield(*live_, work_.get());
    CountBlobs();
    ReadPieceQueue();
    queueIndex_ = 0;
    if (mode == 1 && !holdPending_ && !decision_.IsEmpty()) {
        KlotanPiece piece(decision_.type, decision_.column, top_, decision_.Rotation(), work_.get());
        piece.Lock();
        for (int32_t i = 0; i < piece.GetBlockCount(); ++i) {
            const int32_t column = piece.GetBlockColumn(i);
            if (column < 0 || column >= width_) continue;
            columnBlobs_[column] = 0;
            CountRowExcess(column);
        }
        if (decision_.lines) (void)RemoveFullRows(work_.get());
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
    // column holding much garbage.
    uint32_t empty = 0;
    uint32_t blobs = 0;
    uint32_t deathRoom = static_cast<uint32_t>(height_);
    bool deathCrowded = false;
    const int32_t firstRow = 3;
    for (int32_t c = 1; c <= width_ && mixedField_; ++c) {
        uint32_t columnEmpty = 0;
        uint32_t columnBlobs = 0;
        for (int32_t r = firstRow; r <= height_ - 2; ++r) {
            const Gumo::Field::Cell* cell = mixedField_->GetCell(c, r);
            if (!cell) continue;
            if (cell->kind == Gumo::kKindEmpty) ++columnEmpty;
            else if (IsBlobOrGarbage(cell->kind)) ++columnBlobs;
        }
        empty += columnEmpty;
        blobs += columnBlobs;
        if (mixedField_->IsDeathColumn(c)) {
            deathRoom = std::min(deathRoom, columnEmpty);
            deathCrowded = deathCrowded || columnBlobs_[c - 1] > kCrowdedDeathColumnBlobs;
        }
    }
    emptyCells_ = static_cast<uint16_t>(std::min<uint32_t>(empty, 0xFFFF));
    blobCount_ = static_cast<uint16_t>(std::min<uint32_t>(blobs, 0xFFFF));
    deathColumnRoom_ = static_cast<uint16_t>(std::min<uint32_t>(deathRoom, 0xFFFF));
    Gumo::Think::Base::AssessDanger();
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
    // grid row kDeathRows) or above it; that row is this work row. The column's blobs and hard
    // garbage beyond its counted garbage take that much more room from its stack.
    const int32_t losingRow = height_ - 2 - KloGumo::Field::KloGumoFieldBase::kDeathRows;
    for (int32_t c = 0; c < width_; ++c) {
        if (!IsDeathWorkColumn(c)) continue;
        if (losingRow <= rowExcess_[c] + trial_.ColumnTop(c)) return -1;
    }
    return s;
}

// --- The piece operation ----------------------------------------------------------------------------

uint8_t Mix::GetOperation() {
    const KloGumo::Operate::KloGumoOperateBase* operate = MixedOperate();
    if (!operate || !operate->GetCurrentRecord().IsBlockPiece() || !operate->GetPieceModel()) return 0;
    return BuildMixOperation(*operate);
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
    if (framesWaited_ < dropDelay || (level_.flags & kNoSoftDrop)) return 0;
    if (!(level_.flags & kHardDropFlag) || HasRule(kRuleNoHardDrop)) return kOpSoftDrop;
    if (softDrops_ < level_.softDropLimit) {
        ++softDrops_;
        return kOpSoftDrop;
    }
    return kOpHardDrop;
}

}  // namespace Klotan::Think
