#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "src/game/gumo/gumo_types.h"

namespace Gumo::Field {

// Where a field's garbage units go: the order in which the columns take units (fixed, or
// drawn anew per drop where the rules ask for random garbage columns), the place in that
// order the next unit takes, how many units each column took in this drop and the kind of
// the k-th unit of each column. It keeps the turn's garbage too: the kind and the most units
// the field takes in one drop, the units each seat sent in the latest drop, and whether this
// turn's garbage check and the one before dropped any.
class OjamaDropPlan {
public:
    static constexpr uint32_t kUnitsPerColumnPattern = 5;
    static constexpr size_t kSenderSeats = 8;

    // Plans for a field `width` columns wide whose units are all of the garbage kind.
    void Allocate(int32_t width);
    // A new drop: every unit of `kind`, no column has taken one yet.
    void Begin(uint8_t kind);
    // Draws a new column order over the first `width` columns; draw(n) answers 0..n-1.
    template <typename Draw>
    void Shuffle(uint32_t width, Draw draw) {
        width = std::min<uint32_t>(width, static_cast<uint32_t>(columnOrder_.size()));
        for (uint32_t i = 0; i < width; ++i) orderScratch_[i] = static_cast<uint8_t>(i);
        for (uint32_t k = 0; k < width; ++k) {
            const uint32_t left = width - k;
            const uint32_t r = std::min(draw(left), left - 1);
            columnOrder_[k] = orderScratch_[r];
            std::copy(orderScratch_.begin() + r + 1, orderScratch_.begin() + left, orderScratch_.begin() + r);
        }
    }

    // The column (0-based) the next unit goes to.
    [[nodiscard]] uint32_t NextColumn();
    // Moves on to the next column of the order.
    void Advance();
    // The units column `column` took in this drop, and the kind of its next one.
    [[nodiscard]] uint32_t DropsIn(uint32_t column) const { return dropsInColumn_[column]; }
    [[nodiscard]] uint32_t NextKind(uint32_t column, uint32_t width) const;
    void CountDrop(uint32_t column);

    [[nodiscard]] uint32_t OrderSize() const { return static_cast<uint32_t>(columnOrder_.size()); }
    [[nodiscard]] uint8_t GetColumnOrder(uint32_t index) const {
        return index < columnOrder_.size() ? columnOrder_[index] : 0;
    }
    [[nodiscard]] uint8_t GetPosition() const { return position_; }
    void SetPosition(uint8_t position) { position_ = position; }
    [[nodiscard]] uint8_t GetDropsInColumn(uint32_t column) const {
        return column < dropsInColumn_.size() ? dropsInColumn_[column] : 0;
    }

    [[nodiscard]] uint32_t GetKind() const { return kind_; }
    void SetKind(uint32_t kind) { kind_ = kind; }
    [[nodiscard]] uint16_t GetMaxPerDrop() const { return maxPerDrop_; }
    void SetMaxPerDrop(uint16_t units) { maxPerDrop_ = units; }
    // A turn's garbage check: nothing dropped and no seat's units counted yet.
    void BeginTurnCheck() {
        droppedBefore_ = dropped_;
        dropped_ = 0;
        std::fill(std::begin(senderCounts_), std::end(senderCounts_), 0);
    }
    void MarkDropped() { dropped_ = 1; }
    [[nodiscard]] uint8_t GetDropped() const { return dropped_; }
    [[nodiscard]] uint8_t GetDroppedBefore() const { return droppedBefore_; }
    // The units each seat sent in the latest drop, filled in by the drop.
    [[nodiscard]] uint8_t* SenderCounts() { return senderCounts_; }
    [[nodiscard]] const uint8_t* GetSenderCounts() const { return senderCounts_; }

private:
    std::vector<uint8_t> columnOrder_;
    uint8_t position_ = 0;
    std::vector<uint8_t> orderScratch_;
    std::vector<uint8_t> dropsInColumn_;
    std::vector<uint8_t> kindPattern_;  // five rows of the inner width: kind of the k-th unit
    uint32_t kind_ = kKindOjama;
    uint16_t maxPerDrop_ = 30;
    uint8_t senderCounts_[kSenderSeats] = {};
    uint8_t dropped_ = 0;
    uint8_t droppedBefore_ = 0;
};

}  // namespace Gumo::Field
