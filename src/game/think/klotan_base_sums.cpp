#include "src/game/think/klotan_base_sums.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Klotan::Think {
namespace {

constexpr int32_t kNearBits = 8;
// The rows a placement's terms are worked again on: the piece's, and two on each side.
constexpr int32_t kRows = 8;

#if defined(__POPCNT__)
// A whole row is counted at once: outside the piece's columns and the ones next to them a
// placement's masks are the base's, and their counts cancel without being cut away.
constexpr bool kCutsNearColumns = false;
int32_t NearBits(uint32_t mask, int32_t /*shift*/) { return std::popcount(mask); }
#else
constexpr bool kCutsNearColumns = true;
// The set bits of every byte: the masks a placement changes span at most the piece's
// columns and one on each side. A table rather than the word-operation count: it is asked a
// few dozen times per placement, and that count costs the four-block match about 3 %.
constexpr std::array<uint8_t, 256> kByteBits = [] {
    std::array<uint8_t, 256> bits{};
    for (size_t i = 1; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(bits[i >> 1] + (i & 1));
    return bits;
}();

int32_t NearBits(uint32_t mask, int32_t shift) { return kByteBits[(mask >> shift) & 0xFFu]; }
#endif

}  // namespace

void KlotanBaseSums::Resize(int32_t width, int32_t height) {
    width_ = std::clamp(width, 0, KlotanSearchField::kMaxWidth);
    height_ = std::max(height, 0);
    fullMask_ = width_ >= 32 ? ~0u : (1u << width_) - 1u;
    const auto rows = static_cast<size_t>(height_);
    rows_.assign(rows + 1, EmptyRow());
    rows_[0].blocked = ~0u;  // the floor
    overhangBelow_.assign(rows, -1);
    wallsFrom_.assign(static_cast<size_t>(width_) * (rows + 1), 0);
    std::fill(std::begin(wallStamps_), std::end(wallStamps_), 0u);
    loadStamp_ = 1;
    usedRows_ = 0;
    summable_ = false;
    holdsBase_ = false;
}

void KlotanBaseSums::Load(const KlotanSearchField& base, int32_t dangerRow) {
    dangerRow_ = dangerRow;
    const int32_t lastUsedRows = usedRows_;
    usedRows_ = std::min(base.HighestUsedRow() + 1, height_);
    highestFilled_ = base.HighestFilledRow();
    bool hasFullRow = false;
    holeRow_ = holeColumn_ = -1;
    std::fill(filledTops_, filledTops_ + width_, -1);
    // The rows the last base used and this one does not go back to empty rows.
    std::fill(RowAt(usedRows_), RowAt(std::max(lastUsedRows, usedRows_)), EmptyRow());
    uint32_t counted = 0;
    uint32_t above = 0;
    for (int32_t r = usedRows_ - 1; r >= 0; --r) {
        Row& row = *RowAt(r);
        uint32_t fresh = base.FilledRow(r) & ~counted;
        counted |= fresh;
        row.counted = counted;
        for (; fresh != 0; fresh &= fresh - 1) filledTops_[std::countr_zero(fresh)] = r;
        hasFullRow = hasFullRow || base.IsRowFullWith(r, 0, kCellEmpty);
        row.blocked = base.BlockedRow(r);
        row.missing = base.MissingForFull(r);
        row.overhangs = ~row.blocked & fullMask_ & above;
        above = row.blocked;
        const uint32_t holes = row.overhangs & counted;
        if (holes != 0 && holeRow_ < 0) {
            holeRow_ = r;
            holeColumn_ = 31 - std::countl_zero(holes);
        }
    }
    summable_ = !hasFullRow;
    holdsBase_ = true;
    totals_ = Terms{};
    termsAboveTops_ = 0;
    uint32_t below = fullMask_;  // nothing lies under the floor: no hole there is deep
    for (int32_t r = 0; r < usedRows_; ++r) {
        const auto at = static_cast<size_t>(r);
        Row& row = *RowAt(r);
        const int32_t lower = r > 0 ? overhangBelow_[at - 1] : -1;
        overhangBelow_[at] = row.overhangs != 0 ? r : lower;
        // Every cell's terms as if its column counted it; the columns' tops cut them off.
        const uint32_t blocked = row.blocked;
        const uint32_t empty = ~blocked & fullMask_;
        row.exposedLeft = blocked & (empty << 1);
        row.exposedRight = blocked & (empty >> 1);
        row.deepHoles = row.overhangs & ~below;
        below = blocked;
        const uint32_t counted = row.counted;
        const int32_t cells = CountBits(blocked & counted);
        totals_.exposed += CountBits(row.exposedLeft & counted) + CountBits(row.exposedRight & counted);
        totals_.weighed += cells * r + kHoleCost * CountBits(row.overhangs & counted) +
                           kDeepHoleCost * CountBits(row.deepHoles & counted);
        totals_.danger += r >= dangerRow_ ? cells : 0;
        const uint32_t terms = blocked | row.exposedLeft | row.exposedRight | row.overhangs | row.deepHoles;
        termsAboveTops_ |= terms & ~counted;
    }
    ++loadStamp_;
}

KlotanBaseSums::Terms KlotanBaseSums::ColumnRows(int32_t column, int32_t from, int32_t to) const {
    Terms terms;
    const auto bit = [column](uint32_t mask) { return static_cast<int32_t>((mask >> column) & 1u); };
    for (int32_t r = std::max(from, 0); r <= std::min(to, usedRows_ - 1); ++r) {
        const Row& row = *RowAt(r);
        const int32_t cell = bit(row.blocked);
        terms.exposed += bit(row.exposedLeft) + bit(row.exposedRight);
        terms.weighed += cell * r + kHoleCost * bit(row.overhangs) + kDeepHoleCost * bit(row.deepHoles);
        terms.danger += r >= dangerRow_ ? cell : 0;
    }
    return terms;
}

int32_t KlotanBaseSums::WallsFrom(const KlotanSearchField& base, int32_t column, int32_t row) const {
    if (row >= usedRows_) return 0;
    const int32_t* walls = &wallsFrom_[static_cast<size_t>(column) * static_cast<size_t>(height_ + 1)];
    if (wallStamps_[column] != loadStamp_) [[unlikely]] CountWalls(base, column);
    return walls[std::max(row, 0)];
}

void KlotanBaseSums::CountWalls(const KlotanSearchField& base, int32_t column) const {
    int32_t* walls = &wallsFrom_[static_cast<size_t>(column) * static_cast<size_t>(height_ + 1)];
    wallStamps_[column] = loadStamp_;
    walls[usedRows_] = 0;
    for (int32_t r = usedRows_ - 1; r >= 0; --r) {
        const int32_t value = base.Cell(column, r);
        const bool wall = value != kCellEmpty && ((column > 0 && base.Cell(column - 1, r) == value) ||
                                                  (column + 1 < width_ && base.Cell(column + 1, r) == value));
        walls[r] = walls[r + 1] + (wall ? 1 : 0);
    }
}

bool KlotanBaseSums::Sum(const KlotanSearchField& base, const KlotanShapeOffsets& shape, int32_t column, int32_t row,
                         int32_t value, KlotanPlacementSums* sums) const {
    const int32_t lowest = row + shape.lowest;
    const int32_t highest = row + shape.highest;
    const int32_t left = column + shape.left;
    const int32_t right = column + shape.right;
    if (!summable_ || value <= kCellEmpty || right - left + 3 > kNearBits || highest - lowest + 5 > kRows) return false;
    const Placed placed{lowest, highest, left, shape.rowMasks};

    Terms delta;
    // A column the piece raises counts its cells up to the piece; above its top a column
    // holds terms only where removed cells lie.
    const uint32_t pieceColumns = ((2u << right) - 1u) & ~((1u << left) - 1u);
    for (uint32_t raised = termsAboveTops_ & pieceColumns; raised != 0; raised &= raised - 1) {
        const int32_t c = std::countr_zero(raised);
        const int32_t top = filledTops_[c];
        const int32_t pieceTop = row + shape.columnTops[c - left];
        if (pieceTop <= top) continue;
        const Terms terms = ColumnRows(c, top + 1, pieceTop);
        delta.exposed += terms.exposed;
        delta.weighed += terms.weighed;
        delta.danger += terms.danger;
    }
    // The piece's own cells all count: their rows and danger rows add up directly.
    delta.weighed += shape.count * row + shape.rowSum;
    if (lowest >= dangerRow_) {
        delta.danger += shape.count;
    } else if (highest >= dangerRow_) {
        for (int32_t i = 0; i < shape.count; ++i) delta.danger += row + shape.row[i] >= dangerRow_ ? 1 : 0;
    }
    // The piece's rows and the one under it change their exposed sides and holes in the
    // columns next to the piece; the highest hole among them is the playfield's when the
    // base holds none above them.
    const int32_t shift = std::max(left - 1, 0);
    const uint32_t near =
        kCutsNearColumns ? ((2u << std::min(right + 1, width_ - 1)) - 1u) & ~((1u << shift) - 1u) : ~0u;
    const int32_t windowBottom = std::max(lowest - 1, 0);
    // The piece's cells of the rows from two below it to two above it.
    const int32_t first = lowest - 2;
    static_assert(static_cast<size_t>(kRows) >= std::size(KlotanShapeOffsets{}.rowMasks) + 4);
    uint32_t cellsAt[kRows] = {};
    for (size_t k = 0; k < std::size(shape.rowMasks); ++k) cellsAt[k + 2] = shape.rowMasks[k] << left;
    const Row* rows = RowAt(0);
    int32_t holeRow = holeRow_ > highest ? holeRow_ : -1;
    int32_t holeColumn = holeRow_ > highest ? holeColumn_ : -1;
    // The row over the piece keeps its holes: only those the piece's top cells close from
    // under stop being deep.
    uint32_t above = 0u;  // over the top row nothing blocks
    if (highest + 1 < height_) {
        const Row& over = rows[highest + 1];
        above = over.blocked;
        delta.weighed -= kDeepHoleCost * NearBits(over.deepHoles & over.counted & cellsAt[highest - first], shift);
    }
    uint32_t pieceFrom = 0;  // the piece's cells in the row and every row above it
    uint32_t firstCovered = 0;
    int32_t coveredRow = -1;
    // The blocking cells with the piece of the row above, the row and the row below.
    uint32_t here = rows[highest].blocked | cellsAt[highest - first];
    for (int32_t r = highest; r >= windowBottom; --r) {
        const Row& terms = rows[r];
        const uint32_t cells = cellsAt[r - first];
        // The floor blocks everything: no hole in the bottom row is deep.
        const uint32_t below = rows[r - 1].blocked | cellsAt[r - 1 - first];
        pieceFrom |= cells;
        const uint32_t counted = terms.counted | pieceFrom;
        const uint32_t countedNear = counted & near;
        // The base's own terms of the row come from its table, cut to the counted cells.
        if (cells != 0) {
            // A piece of the stuck value fills no row: one it would fill by the missing cells
            // is declined, and the trial field finds it not full.
            if ((terms.missing & ~cells) == 0) return false;
            const uint32_t emptyNow = ~here & fullMask_;
            const uint32_t blockedNow = here & countedNear;
            delta.exposed += NearBits(blockedNow & (emptyNow << 1), shift) + NearBits(blockedNow & (emptyNow >> 1), shift) -
                             NearBits(terms.exposedLeft & countedNear, shift) -
                             NearBits(terms.exposedRight & countedNear, shift);
        }
        const uint32_t covered = counted & ~here & above;
        const uint32_t holesNow = covered & near;
        const uint32_t holesWas = terms.overhangs & countedNear;
        if ((holesWas | holesNow) != 0) {
            delta.weighed += kHoleCost * (NearBits(holesNow, shift) - NearBits(holesWas, shift)) +
                             kDeepHoleCost * (NearBits(holesNow & ~below, shift) -
                                              NearBits(terms.deepHoles & countedNear, shift));
        }
        // The highest row with a hole: its place is worked out once, after the rows.
        if (firstCovered == 0) {
            firstCovered = covered;
            coveredRow = r;
        }
        above = here;
        here = below;
    }
    if (holeRow < 0 && firstCovered != 0) {
        holeRow = coveredRow;
        holeColumn = 31 - std::countl_zero(firstCovered);
    }
    // Below them the cells are the base's, counted also in the piece's columns.
    for (int32_t r = OverhangAtOrBelow(windowBottom - 1); holeRow < 0 && r >= 0; r = OverhangAtOrBelow(r - 1)) {
        const Row& terms = rows[r];
        const uint32_t covered = terms.overhangs & (terms.counted | pieceFrom);
        if (covered != 0) {
            holeRow = r;
            holeColumn = 31 - std::countl_zero(covered);
        }
    }
    sums->exposedSides = totals_.exposed + delta.exposed;
    sums->weighedCells = totals_.weighed + delta.weighed;
    sums->dangerCells = totals_.danger + delta.danger;
    sums->fieldTop = std::max(highestFilled_, highest);
    sums->matchingWalls = holeColumn < 0 ? 0 : MatchingWalls(base, placed, value, holeColumn, holeRow + 4);
    return true;
}

int32_t KlotanBaseSums::MatchingWalls(const KlotanSearchField& base, const Placed& piece, int32_t value, int32_t column,
                                      int32_t from) const {
    // The base's count, with the rows where the piece lies in the column or next to it
    // worked again.
    int32_t walls = WallsFrom(base, column, from);
    const uint32_t near = (7u << column) >> 1;
    const auto cell = [&](int32_t c, int32_t r) { return (piece.Row(r) >> c) & 1u ? value : base.Cell(c, r); };
    for (int32_t r = std::max(from, piece.lowest); r <= piece.highest; ++r) {
        if ((piece.Row(r) & near) == 0) continue;
        walls -= WallsFrom(base, column, r) - WallsFrom(base, column, r + 1);
        const int32_t wall = cell(column, r);
        if (wall == kCellEmpty) continue;
        const bool leftSame = column > 0 && cell(column - 1, r) == wall;
        const bool rightSame = column + 1 < width_ && cell(column + 1, r) == wall;
        if (leftSame || rightSame) ++walls;
    }
    return walls;
}

}  // namespace Klotan::Think
