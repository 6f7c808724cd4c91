#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/think/linked_group_planes.h"

namespace Gumo::Think {

// The connection score of a field whose links pair up: every link of a blob in the scored
// rows (1 to the row above the floor) leads to a blob of those rows that links back. The
// groups are then the blobs the links join, each started at its first blob in scan order,
// and one walk over the blobs scores them instead of a flood per group. A field whose links
// do not pair up (a link left to a cell no blob holds, or to the top row) is declined and the
// flood scores it. A field of eight playing columns that its bit planes hold is scored on them
// (LinkedGroupPlanes); the walk scores the others, and stays the reference the planes are held to.
class LinkedGroupScore {
public:
    using Cell = ChainSimulate::CompactCell;
    static constexpr int32_t kMaxCells = 2048;

    using Terms = ConnectionTerms;

    // Adds the field's diagonals and group terms to `*sum`; false, with `*sum` untouched, when
    // its links do not pair up.
    [[nodiscard]] bool Score(const Cell* cells, int32_t columns, int32_t rows, const Terms& terms, int64_t* sum);
    // The same score by the walk over the cells, whatever the planes hold.
    [[nodiscard]] bool ScoreByWalk(const Cell* cells, int32_t columns, int32_t rows, const Terms& terms, int64_t* sum);

private:
    // Whether every link of the blob at `index` leads to a blob of the scored rows linking back.
    [[nodiscard]] bool LinksPairUp(const Cell* cells, int32_t index, int32_t column, int32_t row) const;
    [[nodiscard]] int64_t Diagonals(const Cell* cells, int32_t index, int32_t column, int32_t row, int32_t unit) const;
    [[nodiscard]] uint16_t RootOf(uint16_t index);
    // Joins the blob at `index` to the group of `other`; the group keeps its earliest cell as root.
    void Join(uint16_t index, uint16_t other);

    LinkedGroupPlanes planes_;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    // Only the entries of blobs already walked are read: the arrays are not cleared.
    uint16_t parent_[kMaxCells];
    uint16_t size_[kMaxCells];
    uint16_t roots_[kMaxCells];
};

}  // namespace Gumo::Think
