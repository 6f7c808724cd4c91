#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "src/game/klotan/playfield_interface.h"

namespace Klotan {
class KlotanPlayfield;
namespace Think {

// A piece type in one rotation: its blocks as offsets from the piece's origin, and as one
// bit mask per row from its lowest row up (bit 0 the leftmost block's column).
struct KlotanShapeOffsets {
    int32_t count = 0;
    int32_t column[4] = {0, 0, 0, 0};
    int32_t row[4] = {0, 0, 0, 0};
    int32_t lowest = 0;   // the lowest block's row offset
    int32_t highest = 0;  // the highest block's row offset
    int32_t left = 0;     // the leftmost block's column offset
    int32_t right = 0;    // the rightmost block's column offset
    uint32_t rowMasks[4] = {0, 0, 0, 0};
    // The highest block's row offset by column from the leftmost (far below for none).
    static constexpr int32_t kNoBlock = -0x40000000;
    int32_t columnTops[4] = {kNoBlock, kNoBlock, kNoBlock, kNoBlock};
    // The lowest block's row offset by column from the leftmost (far above for none).
    static constexpr int32_t kNoBottom = 0x40000000;
    int32_t columnBottoms[4] = {kNoBottom, kNoBottom, kNoBottom, kNoBottom};
    int32_t rowSum = 0;  // the blocks' row offsets added up
};

// The set bits of a mask: one instruction where the build may use the processor's count,
// else a few word operations (a portable build's library count is a call).
[[nodiscard]] inline int32_t CountBits(uint32_t mask) {
#if defined(__POPCNT__)
    return std::popcount(mask);
#else
    mask = mask - ((mask >> 1) & 0x55555555u);
    mask = (mask & 0x33333333u) + ((mask >> 2) & 0x33333333u);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int32_t>((mask * 0x01010101u) >> 24);
#endif
}

// The offsets of every piece type and rotation, read once from the piece model.
class KlotanShapeTable {
public:
    static constexpr int32_t kTypes = 9;
    static constexpr int32_t kRotations = 4;

    KlotanShapeTable();
    // Null outside the table.
    [[nodiscard]] const KlotanShapeOffsets* Get(int32_t type, int32_t rotation) const {
        if (type < 0 || type >= kTypes || rotation < 0 || rotation >= kRotations) return nullptr;
        return &shapes_[type][rotation];
    }
    // The place of one of this table's shapes in it, 0 .. kTypes * kRotations - 1.
    [[nodiscard]] int32_t IndexOf(const KlotanShapeOffsets& shape) const {
        return static_cast<int32_t>(&shape - &shapes_[0][0]);
    }

private:
    KlotanShapeOffsets shapes_[kTypes][kRotations];
};

// The four-block brain's copy of a playfield for its placement search: the cell values row
// by row beside three bit masks per row (bit c for column c) of the cells that block a
// piece (anything but empty), that fill a row (a value of 0 or more), and that are items.
// Collisions, column tops, exposed sides, holes and full rows are read from the masks; the
// values serve the few rules that compare them. Sized once (at most kMaxWidth columns, which
// every playfield the brains plan on stays within); nothing allocates afterwards.
class KlotanSearchField {
public:
    static constexpr int32_t kMaxWidth = 32;
    static constexpr int32_t kNoValue = -0x7FFFFFFF;

    // How full rows clear: a row is full when every cell is filled (or, with removedFills,
    // anything but empty), cells of the stuck value aside; with itemsGoWithRow every item
    // cell empties once a row holding one clears.
    struct ClearRules {
        int32_t stuckValue = kNoValue;
        bool removedFills = false;
        bool itemsGoWithRow = true;
        bool operator==(const ClearRules&) const = default;
    };

    void Resize(int32_t width, int32_t height);
    // The stuck cells' masks follow the rules at once, so that a row loaded again unchanged
    // keeps its masks.
    void SetClearRules(const ClearRules& rules);
    [[nodiscard]] const ClearRules& GetClearRules() const { return rules_; }

    // Takes the playfield's cells (its width and height at most this field's). Loaded again
    // from the same playfield with no write to this field in between, only the rows the
    // playfield changed since are read.
    void Load(const KlotanPlayfield& from);
    // Takes another search field's cells: only the rows either one uses (its stuck cells by
    // this field's rules).
    void CopyFrom(const KlotanSearchField& from);

    [[nodiscard]] int32_t Width() const { return width_; }
    [[nodiscard]] int32_t Height() const { return height_; }
    [[nodiscard]] uint32_t FullMask() const { return fullMask_; }
    [[nodiscard]] int32_t Cell(int32_t column, int32_t row) const { return values_[Index(column, row)]; }
    [[nodiscard]] uint32_t BlockedRow(int32_t row) const { return blocked_[static_cast<size_t>(row)]; }
    [[nodiscard]] uint32_t FilledRow(int32_t row) const { return filled_[static_cast<size_t>(row)]; }
    [[nodiscard]] bool IsBlocked(int32_t column, int32_t row) const { return (BlockedRow(row) >> column) & 1u; }
    void SetCell(int32_t column, int32_t row, int32_t value);

    // The highest row holding anything at all (a removed cell counts), -1 for none.
    [[nodiscard]] int32_t HighestUsedRow() const;
    // The highest row holding a filled cell, -1 for none.
    [[nodiscard]] int32_t HighestFilledRow() const;
    // Every column's highest blocking row (-1 for none) into tops[0..width).
    void BlockedColumnTops(int32_t* tops) const;
    // The column's highest filled row, -1 for none.
    [[nodiscard]] int32_t ColumnTop(int32_t column) const;
    // Empty cells below their column's highest filled cell.
    [[nodiscard]] int32_t CountCoveredEmptyCells() const;

    // Whether the shape at the position meets a blocking cell or leaves the field.
    [[nodiscard]] bool Collides(const KlotanShapeOffsets& shape, int32_t column, int32_t row) const;
    // Whether the shape fits at the position and would collide one row lower: it rests there.
    [[nodiscard]] bool RestsAt(const KlotanShapeOffsets& shape, int32_t column, int32_t row) const;
    // The row a piece falling from `row` locks at: never tested at `row` itself.
    [[nodiscard]] int32_t LandingRow(const KlotanShapeOffsets& shape, int32_t column, int32_t row) const;
    // Writes the shape's blocks inside the field with the value.
    void WriteShape(const KlotanShapeOffsets& shape, int32_t column, int32_t row, int32_t value);
    // Removes the full rows by the clear rules (rows above move down); answers their count.
    int32_t RemoveFullRows();
    // Whether the row is full by the clear rules once the cells of `added` hold the value.
    [[nodiscard]] bool IsRowFullWith(int32_t row, uint32_t added, int32_t value) const {
        const size_t r = static_cast<size_t>(row);
        const bool fills = value > kCellEmpty || (rules_.removedFills && value != kCellEmpty);
        const uint32_t counted = (rules_.removedFills ? blocked_[r] : filled_[r]) | (fills ? added : 0u);
        const uint32_t stuck = stuck_[r] | (value == rules_.stuckValue ? added : 0u);
        return fullMask_ != 0 && (counted & ~stuck) == fullMask_;
    }

    // The cells a piece of a filling value other than the stuck one must add for the row to
    // be full by the clear rules; ~0 when no such piece can make it full.
    [[nodiscard]] uint32_t MissingForFull(int32_t row) const {
        const size_t r = static_cast<size_t>(row);
        if (fullMask_ == 0 || stuck_[r] != 0) return ~0u;
        return fullMask_ & ~(rules_.removedFills ? blocked_[r] : filled_[r]);
    }

private:
    [[nodiscard]] size_t Index(int32_t column, int32_t row) const {
        return static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column);
    }
    void ClearRow(int32_t row);
    void MoveRow(int32_t from, int32_t to);
    // Load, every row built anew.
    void LoadAll(const KlotanPlayfield& from);
    // Builds the row's values and masks from the first `width` cells `cellAt` gives by column.
    template <typename CellAt>
    void BuildRow(int32_t row, int32_t width, CellAt cellAt);
    // Makes the stuck cells' masks of the rows up to the used bound again by the rules.
    void MarkStuckCells();
    void EmptyItems();

    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t fullMask_ = 0;
    // Every row above this one is empty (an upper bound: rows may clear below it).
    int32_t usedBound_ = -1;
    // The playfield every row equals as of its change count beside it; null once this field
    // is written or sized (so a playfield made anew at the same place is never taken for it).
    const KlotanPlayfield* heldSource_ = nullptr;
    uint64_t heldChanges_ = 0;
    ClearRules rules_;
    std::vector<int32_t> values_;
    std::vector<uint32_t> blocked_;
    std::vector<uint32_t> filled_;
    std::vector<uint32_t> items_;
    std::vector<uint32_t> stuck_;
};

// Asked for every row a piece falls through and every column a slide tries: kept inline.
inline bool KlotanSearchField::Collides(const KlotanShapeOffsets& shape, int32_t column, int32_t row) const {
    if (shape.count == 0) return false;
    const int32_t left = column + shape.left;
    const int32_t bottom = row + shape.lowest;
    if (left < 0 || column + shape.right >= width_ || bottom < 0 || row + shape.highest >= height_) return true;
    const int32_t rows = shape.highest - shape.lowest + 1;
    for (int32_t k = 0; k < rows; ++k) {
        if (blocked_[static_cast<size_t>(bottom + k)] & (shape.rowMasks[k] << left)) return true;
    }
    return false;
}

// Asked for every column a slide passes: the row and the one under it are read in one walk.
inline bool KlotanSearchField::RestsAt(const KlotanShapeOffsets& shape, int32_t column, int32_t row) const {
    if (shape.count == 0) return false;
    const int32_t left = column + shape.left;
    const int32_t bottom = row + shape.lowest;
    if (left < 0 || column + shape.right >= width_ || bottom < 0 || row + shape.highest >= height_) return false;
    // One row lower only the floor is outside.
    bool below = bottom == 0;
    uint32_t under = bottom > 0 ? blocked_[static_cast<size_t>(bottom - 1)] : 0u;
    const int32_t rows = shape.highest - shape.lowest + 1;
    for (int32_t k = 0; k < rows; ++k) {
        const uint32_t cells = shape.rowMasks[k] << left;
        const uint32_t here = blocked_[static_cast<size_t>(bottom + k)];
        if (here & cells) return false;
        below = below || (under & cells) != 0;
        under = here;
    }
    return below;
}

}  // namespace Think
}  // namespace Klotan
