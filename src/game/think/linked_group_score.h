#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_chain_simulate.h"

namespace Gumo::Think {

// The connection score of a field whose links pair up: every link of a blob in the scored
// rows (1 to the row above the floor) leads to a blob of those rows that links back. The
// groups are then the blobs the links join, each started at its first blob in scan order,
// and one walk over the blobs scores them instead of a flood per group. A field whose links
// do not pair up (a link left to a cell no blob holds, or to the top row) is declined and the
// flood scores it.
//
// A brain scores many fields in a row that differ from the one before by a placement: the
// score keeps the field it scored last with its groups and each row's diagonals, and counts
// again only the rows that changed, the diagonals that reach them and the groups that touch
// them.
class LinkedGroupScore {
public:
    using Cell = ChainSimulate::CompactCell;
    static constexpr int32_t kMaxCells = 2048;
    static constexpr int32_t kMaxRows = 64;

    // What the score counts: the weight of each start cell, the gain of a diagonal of the
    // same colour and whether diagonals count at all.
    struct Terms {
        const uint8_t* weights;
        int32_t unit;
        bool diagonal;
    };

    // Adds the field's diagonals and group terms to `*sum`; false, with `*sum` untouched, when
    // its links do not pair up.
    [[nodiscard]] bool Score(const Cell* cells, int32_t columns, int32_t rows, const Terms& terms, int64_t* sum);
    // Walks every field in full rather than counting again only what changed: the same scores
    // the slow way, for tests to compare with.
    void SetReferenceWalk(bool on) {
        if (on != referenceWalk_) kept_ = false;
        referenceWalk_ = on;
    }

private:
    // Whether every link of the blob at `index` leads to a blob of the scored rows linking back.
    [[nodiscard]] bool LinksPairUp(const Cell* cells, int32_t index, int32_t column, int32_t row) const;
    [[nodiscard]] int64_t Diagonals(const Cell* cells, int32_t index, int32_t column, int32_t row, int32_t unit) const;
    [[nodiscard]] uint16_t RootOf(uint16_t index);
    // Joins the blob at `index` to the group of `other`; the group keeps its earliest cell as root.
    void Join(uint16_t index, uint16_t other);
    [[nodiscard]] int64_t GroupTerm(uint16_t root, uint32_t size) const;
    // The walk over every blob; keeps what it counted when the links pair up.
    [[nodiscard]] bool ScoreAll(const Cell* cells, const Terms& terms);
    // Counts again what the cells that changed touch; false when the links about them do not
    // pair up.
    [[nodiscard]] bool ScoreChangedCells(const Cell* cells, const Terms& terms);
    // The scored rows of the cells that differ from the kept ones, a bit per row, and those
    // cells into changed_.
    uint64_t FindChangedCells(const Cell* cells);
    // Sets the diagonals of the cell at `index` to what the cells hold now.
    void RecountDiagonals(const Cell* cells, int32_t index, int32_t column, int32_t row, int32_t unit);
    void RecountAllDiagonals(const Cell* cells, int32_t unit);
    // Takes the blobs the links join to the one at `start` into a group of the cells now,
    // rooted at its earliest cell; answers its term.
    int64_t FloodLinked(const Cell* cells, uint16_t start);
    // Keeps the rows of `rows` (a bit per row) of the cells, and the terms, for the next field.
    void KeepField(const Cell* cells, const Terms& terms, uint64_t rows);

    int32_t columns_ = 0;
    int32_t rows_ = 0;
    bool referenceWalk_ = false;
    // The field scored last, when its links paired up.
    bool kept_ = false;
    int32_t keptUnit_ = 0;
    bool keptDiagonal_ = false;
    int64_t groupTotal_ = 0;
    int64_t diagonalTotal_ = 0;
    int32_t changedCount_ = 0;
    uint32_t walk_ = 0;  // stamps the blobs a count of changed rows has reached
    // Only the entries of blobs already walked are read: the arrays are not cleared.
    uint16_t parent_[kMaxCells];
    uint16_t size_[kMaxCells];
    uint16_t roots_[kMaxCells];
    uint32_t stamp_[kMaxCells] = {};
    int32_t diagonals_[kMaxCells] = {};  // by cell, a blob's part of the diagonal total
    uint16_t changed_[kMaxCells];
    Cell keptCells_[kMaxCells];
    uint8_t keptWeights_[kMaxCells];
};

}  // namespace Gumo::Think
