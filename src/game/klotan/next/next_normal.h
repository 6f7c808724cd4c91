#pragma once
#include <cstdint>
#include <vector>

#include "src/game/gumo/next/next_base.h"

namespace Klotan::Next {

// The four-block next queue: the current piece and six upcoming ones, drawn from the
// field's seven-piece bags, from a fixed list, or from a lesson's list.
class Normal : public Gumo::Next::Base {
public:
    static constexpr int32_t kEntryCount = 7;

    explicit Normal(Gumo::Player::GumoPlayerBase* owner);

    void Reset() override;
    void Update() override { Step(); }
    void StartShift(bool instant) override;
    const Gumo::Next::Piece* GetCurrentPiece() const override { return &current_; }
    const Gumo::Next::Piece* GetNextPiece(int32_t slot) const override;

    // Replaces any fixed list by a copy of the given one and writes it into the field's bag.
    void SetPattern(int32_t count, const int32_t* types);
    int32_t GetPatternLength() const { return static_cast<int32_t>(fixed_.size()); }
    // The fixed list's next entry to draw.
    int32_t GetPatternReadPosition() const { return listIndex_; }
    int32_t GetEntry(int32_t index) const { return index >= 0 && index < kEntryCount ? entries_[index] : -1; }
    int32_t GetPiecesDealt() const { return dealt_; }
    // The next piece type of the queue's source.
    int32_t DrawPiece();
    // One frame of the shift.
    void Step();
    // Item effects on the upcoming pieces (slots 0..5): a slot's type is replaced and the old
    // one kept until restored. A kept type of 10 or more means none.
    void ReplaceUpcoming(int32_t slot, int32_t type);
    void RestoreUpcoming();
    [[nodiscard]] bool HasKeptUpcoming() const;
    [[nodiscard]] bool HasUpcomingType(int32_t type) const;
    [[nodiscard]] int32_t GetUpcomingType(int32_t slot) const { return GetEntry(slot + 1); }

private:
    void RefreshPieceRecords();

    static constexpr int32_t kNoKeptType = 10;
    int32_t entries_[kEntryCount] = {-1, -1, -1, -1, -1, -1, -1};
    int32_t kept_[kEntryCount] = {kNoKeptType, kNoKeptType, kNoKeptType, kNoKeptType,
                                  kNoKeptType, kNoKeptType, kNoKeptType};
    std::vector<int32_t> fixed_;
    int32_t dealt_ = 0;
    uint8_t listIndex_ = 0;
    Gumo::Next::Piece upcoming_[kEntryCount - 1];
};

}  // namespace Klotan::Next
