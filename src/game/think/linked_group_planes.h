#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_row_masks.h"

namespace Gumo::Think {

// What a connection score counts: the weight of each group's start cell (by cell index), the
// gain of a diagonal of the same colour and whether diagonals count at all.
struct ConnectionTerms {
    const uint8_t* weights;
    int32_t unit;
    bool diagonal;
};

// The connection score of a field whose links pair up, counted on bit planes of the field: a
// 32-bit row mask per playing column for each colour and each link direction, read in one
// pass over the cells. The diagonals are counted by word operations, the groups of one, two
// and three blobs are told apart by their links, and only larger groups are flooded. Scores
// exactly as the walk over the blobs (LinkedGroupScore) on every field the planes hold.
class LinkedGroupPlanes {
public:
    using Cell = ChainSimulate::CompactCell;
    static constexpr int32_t kMaxPlayingColumns = 8;
    static constexpr int32_t kMaxRows = 32;  // the top and floor rows included

    [[nodiscard]] static bool Holds(int32_t columns, int32_t rows) {
        return columns >= 3 && columns - 2 <= kMaxPlayingColumns && rows >= 3 && rows <= kMaxRows;
    }

    // Adds the field's diagonals and group terms to `*sum`; false, with `*sum` untouched, when
    // its links do not pair up (a link left to a cell no blob of the scored rows holds, or one
    // not linked back) or the planes do not hold the field.
    [[nodiscard]] bool Score(const Cell* cells, int32_t columns, int32_t rows, const ConnectionTerms& terms, int64_t* sum);
    // The same score of a field already read into row masks (a column per playing column, bit
    // r for row r) whose colours are linked to exactly their like neighbours of the rows from
    // RowMasks::kFirstPlayRow to the one above the floor, and to nothing above those rows:
    // such links always pair up, and the planes are built from the masks instead of the cells.
    // False, with `*sum` untouched, when the planes do not hold the field.
    [[nodiscard]] bool ScoreLikeLinked(const ChainSimulate::RowMasks::Column* masks, int32_t playing, int32_t rows,
                                       const ConnectionTerms& terms, int64_t* sum);

private:
    // Indexed by field column: the walls' entries 0 and 9 stay empty, so that a neighbour
    // across a wall reads nothing.
    static constexpr int32_t kSpan = kMaxPlayingColumns + 2;
    static constexpr int32_t kDiagonalDepth = 3;
    using Plane = uint32_t[kSpan];  // bit r: row r

    void Read(const Cell* cells, int32_t columns, int32_t rows);
    void ReadLikeLinked(const ChainSimulate::RowMasks::Column* masks, int32_t playing, int32_t rows);
#if defined(__SSE2__)
    // ReadLikeLinked's colours, blobs and links down and up of eight playing columns, four
    // columns a register.
    void ReadEightColumns(const ChainSimulate::RowMasks::Column* masks, uint32_t scored, uint32_t linkedRows);
#endif
    void JoinLinks();
    [[nodiscard]] bool LinksPairUp();
    // The diagonals (when they count) and group terms of the field last read.
    [[nodiscard]] int64_t TermsOfRead(const ConnectionTerms& terms) const;
    [[nodiscard]] int64_t Diagonals(int32_t unit) const;
    [[nodiscard]] int64_t DiagonalsByColumns(int32_t unit) const;
#if defined(__SSE2__)
    [[nodiscard]] int64_t DiagonalsByLanes(int32_t unit) const;
#endif
    [[nodiscard]] int64_t GroupTerms(const uint8_t* weights) const;
    // The cells linked to those of `cells` up and down the column, theirs included.
    [[nodiscard]] uint32_t CloseInColumn(uint32_t cells, int32_t column) const;
    // Floods `group` (its cells of `column`) through the links.
    void FloodLinks(Plane group, int32_t column) const;

    // Every score reads the field afresh: the planes are cleared and filled by Read (or
    // ReadLikeLinked), not when the scorer is made (a scorer is made for each score).
    int32_t columns_ = 0;
    uint32_t kinds_ = 0;  // a bit for each colour the field holds
    Plane colour_[6];     // by kind, 1..5
    Plane blobs_;
    // Per column, the links down (low half) and up (high half), and right and left.
    uint64_t vertical_[kSpan];
    uint64_t sideways_[kSpan];
    Plane down_;
    Plane up_;
    Plane right_;
    Plane left_;
    Plane linked_;
};

}  // namespace Gumo::Think
