#include "src/game/klotan/next/next_normal.h"

#include <algorithm>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/klotan/player/klotan_player.h"

namespace Klotan::Next {
namespace {

constexpr int32_t kRepeatingListLength = 16;
constexpr int32_t kLessonDefaultType = 1;
constexpr float kShiftFrames = static_cast<float>(Player::KlotanPlayer::kNextShiftFrames);

Gumo::Next::Piece MakePiece(int32_t type) {
    Gumo::Next::Piece piece;
    if (type >= 0) piece.word = static_cast<uint32_t>(type & 0xF) | (4u << 8);
    return piece;
}

}  // namespace

Normal::Normal(Gumo::Player::GumoPlayerBase* owner) : Base(owner) {}

void Normal::Reset() {
    shifting_ = 0;
    shiftProgress_ = 0.0f;
    for (int32_t i = 1; i <= 5; ++i) entries_[i] = DrawPiece();
    std::fill(std::begin(kept_), std::end(kept_), kNoKeptType);
    RefreshPieceRecords();
}

void Normal::StartShift(bool /*instant*/) {
    shifting_ = 1;
    shiftStart_ = owner_ ? static_cast<float>(owner_->GetFrameCount()) : 0.0f;
    entries_[6] = DrawPiece();
    RefreshPieceRecords();
}

int32_t Normal::DrawPiece() {
    if (IsLessonPlaying()) {
        int32_t type = kLessonDefaultType;
        if (!fixed_.empty()) {
            type = fixed_[std::min<size_t>(listIndex_, fixed_.size() - 1)];
            if (++listIndex_ >= fixed_.size()) fixed_.clear();
        }
        return type;
    }
    if (!fixed_.empty()) {
        const int32_t length = static_cast<int32_t>(fixed_.size());
        const int32_t type = fixed_[listIndex_ % length];
        ++listIndex_;
        if (length < kRepeatingListLength) {
            if (listIndex_ >= length) fixed_.clear();
            listIndex_ = static_cast<uint8_t>(listIndex_ % kRepeatingListLength);
        } else {
            listIndex_ = static_cast<uint8_t>(listIndex_ % length);
        }
        return type;
    }
    auto* field = owner_ ? dynamic_cast<Field::KlotanFieldClassic*>(owner_->GetField()) : nullptr;
    return field ? field->TakeNextFromBag() : 0;
}

void Normal::Step() {
    if (!shifting_ || !owner_) return;
    const float frame = static_cast<float>(owner_->GetFrameCount());
    if (shiftStart_ + kShiftFrames > frame) {
        shiftProgress_ = (frame - shiftStart_) / kShiftFrames;
        return;
    }
    for (int32_t i = 0; i < kEntryCount - 1; ++i) {
        entries_[i] = entries_[i + 1];
        kept_[i] = kept_[i + 1];
    }
    kept_[kEntryCount - 1] = kNoKeptType;
    shiftProgress_ = 0.0f;
    shifting_ = 0;
    RefreshPieceRecords();
    auto* field = dynamic_cast<Field::KlotanFieldClassic*>(owner_->GetField());
    const bool lessonLimit = IsLessonPlaying() && dealt_ >= GetPatternLength();
    if (field && !lessonLimit) {
        field->SpawnPiece(Field::PieceRecord{entries_[0], -1}, false);
        ++dealt_;
    }
}

void Normal::SetPattern(int32_t count, const int32_t* types) {
    fixed_.clear();
    if (types && count > 0) fixed_.assign(types, types + count);
    listIndex_ = 0;
    auto* field = owner_ ? dynamic_cast<Field::KlotanFieldClassic*>(owner_->GetField()) : nullptr;
    if (field) field->WriteIntoBag(types, count);
}

const Gumo::Next::Piece* Normal::GetNextPiece(int32_t slot) const {
    return slot >= 0 && slot < kEntryCount - 1 ? &upcoming_[slot] : nullptr;
}

void Normal::ReplaceUpcoming(int32_t slot, int32_t type) {
    if (slot < 0 || slot >= kEntryCount - 1) return;
    kept_[slot + 1] = entries_[slot + 1];
    entries_[slot + 1] = type;
    RefreshPieceRecords();
}

void Normal::RestoreUpcoming() {
    for (int32_t i = 1; i < kEntryCount; ++i) {
        if (kept_[i] >= 0 && kept_[i] < kNoKeptType) entries_[i] = kept_[i];
    }
    RefreshPieceRecords();
}

bool Normal::HasKeptUpcoming() const {
    return std::any_of(std::begin(kept_) + 1, std::end(kept_), [](int32_t t) { return t >= 0 && t < kNoKeptType; });
}

bool Normal::HasUpcomingType(int32_t type) const {
    return std::find(std::begin(entries_) + 1, std::end(entries_), type) != std::end(entries_);
}

void Normal::RefreshPieceRecords() {
    current_ = MakePiece(entries_[0]);
    for (int32_t i = 0; i < kEntryCount - 1; ++i) upcoming_[i] = MakePiece(entries_[i + 1]);
}

}  // namespace Klotan::Next
