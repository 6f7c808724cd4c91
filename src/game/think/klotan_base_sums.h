#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "src/game/think/klotan_search_field.h"

namespace Klotan::Think {

// What the playfield scoring sums over a playfield holding one more piece: the exposed
// sides, the weighed cells (rows, holes, deep holes), the cells in the danger rows, the
// highest filled row and the matching-wall cells above the highest hole.
struct KlotanPlacementSums {
    int64_t exposedSides = 0;
    int64_t weighedCells = 0;  // every counted cell's row, plus the hole and deep-hole costs
    int64_t dangerCells = 0;
    int32_t fieldTop = -1;
    int32_t matchingWalls = 0;
};

// The search base's sums, kept once per decision so that a placement is scored from the few
// rows its piece touches instead of from every row. A cell counts from its column's highest
// filled cell down; a placed piece changes the terms only of the rows from just below it to
// just above it, in the columns from one left of it to one right of it, and lets the columns
// it raises count their cells up to it. A placement that leaves a full row is not summed
// here: the caller scores it on the trial field.
class KlotanBaseSums {
public:
    static constexpr int32_t kHoleCost = 120;
    static constexpr int32_t kDeepHoleCost = 50;

    void Resize(int32_t width, int32_t height);
    // Takes the base's sums; rows from dangerRow up are danger rows.
    void Load(const KlotanSearchField& base, int32_t dangerRow);
    // Sums the base with the shape written at the position (inside the field, on empty cells)
    // with the value; false when the playfield left behind holds a full row, and when no base
    // has been taken since the last resize (a brain that scores every placement on its trial
    // field never loads one, and so needs no question of its own per placement).
    [[nodiscard]] bool Sum(const KlotanSearchField& base, const KlotanShapeOffsets& shape, int32_t column, int32_t row,
                           int32_t value, KlotanPlacementSums* sums) const;
    // Whether a base has been taken since the last resize: a brain that scores every placement
    // on its trial field never takes one.
    [[nodiscard]] bool HoldsBase() const { return holdsBase_; }
    // The base's highest row with an empty cell under a blocking one, -1 for none.
    [[nodiscard]] int32_t HighestOverhang() const { return OverhangAtOrBelow(usedRows_ - 1); }

private:
    // The exposed sides, weighed cells and danger cells of some cells.
    struct Terms {
        int32_t exposed = 0;
        int32_t weighed = 0;
        int32_t danger = 0;
    };
    // A row's masks, read together for every row a placement works again: the blocking
    // cells, the columns with a filled cell at or above it, the empty cells under a blocking
    // one, the blocking cells with an empty neighbour on their left and on their right, the
    // holes over an empty cell, and the cells a piece must add to fill it. A row above the
    // used ones holds only what a piece must add.
    struct Row {
        uint32_t blocked = 0;
        uint32_t counted = 0;
        uint32_t overhangs = 0;
        uint32_t exposedLeft = 0;
        uint32_t exposedRight = 0;
        uint32_t deepHoles = 0;
        uint32_t missing = 0;
    };
    // The placed piece's cells by row.
    struct Placed {
        int32_t lowest = 0;
        int32_t highest = 0;
        int32_t left = 0;
        const uint32_t* rowMasks = nullptr;
        [[nodiscard]] uint32_t Row(int32_t row) const {
            return row >= lowest && row <= highest ? rowMasks[row - lowest] << left : 0u;
        }
    };
    // The matching-wall cells of the column from the row up, with the piece placed.
    [[nodiscard]] int32_t MatchingWalls(const KlotanSearchField& base, const Placed& piece, int32_t value,
                                        int32_t column, int32_t from) const;
    // The base's terms of the column's cells in the rows from..to.
    [[nodiscard]] Terms ColumnRows(int32_t column, int32_t from, int32_t to) const;
    // The base's matching-wall cells of the column from the row up.
    [[nodiscard]] int32_t WallsFrom(const KlotanSearchField& base, int32_t column, int32_t row) const;
    // Counts the column's walls for the base, once, when a hole first asks for them.
    [[gnu::noinline]] void CountWalls(const KlotanSearchField& base, int32_t column) const;
    // The highest row at or below `row` with an empty cell under a blocking one, -1 for none.
    [[nodiscard]] int32_t OverhangAtOrBelow(int32_t row) const {
        return row < 0 ? -1 : overhangBelow_[static_cast<size_t>(std::min(row, usedRows_ - 1))];
    }
    // Row -1 is the floor, blocked everywhere.
    [[nodiscard]] Row* RowAt(int32_t row) { return rows_.data() + 1 + row; }
    [[nodiscard]] const Row* RowAt(int32_t row) const { return rows_.data() + 1 + row; }
    [[nodiscard]] Row EmptyRow() const { return Row{.missing = fullMask_ != 0 ? fullMask_ : ~0u}; }

    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t fullMask_ = 0;
    int32_t dangerRow_ = 0;
    int32_t usedRows_ = 0;
    int32_t highestFilled_ = -1;
    bool summable_ = false;  // a base is taken and holds no full row
    bool holdsBase_ = false;
    int32_t holeRow_ = -1;  // the base's highest hole, the rightmost of its row
    int32_t holeColumn_ = -1;
    int32_t filledTops_[KlotanSearchField::kMaxWidth] = {};
    // The columns holding a term above their highest filled cell (where removed cells lie).
    uint32_t termsAboveTops_ = 0;
    Terms totals_;  // every counted cell's terms
    std::vector<Row> rows_;  // from the floor up
    // By row, the highest row at or below it with an empty cell under a blocking one.
    std::vector<int32_t> overhangBelow_;
    // By column, (height + 1) entries each, counted when first asked for: the matching-wall
    // cells from each row up.
    mutable std::vector<int32_t> wallsFrom_;
    mutable uint32_t wallStamps_[KlotanSearchField::kMaxWidth] = {};
    uint32_t loadStamp_ = 1;
};

}  // namespace Klotan::Think
