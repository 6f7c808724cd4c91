#include "src/game/think/klotan_base_sums.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Klotan::Think {
namespace {

// The set bits of every byte: the masks a placement changes span at most the piece's
// columns and one on each side. A table rather than the brains' bit counter: it is asked a
// few dozen times per placement, and the counter costs the four-block match about 3 %.
constexpr std::array<uint8_t, 256> kByteBits = [] {
    std::array<uint8_t, 256> bits{};
    for (size_t i = 1; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(bits[i >> 1] + (i & 1));
    return bits;
}();
constexpr int32_t kNearBits = 8;
// The rows a placement's terms are worked again on: the piece's, and two on each side.
constexpr int32_t kRows = 8;

int32_t NearBits(uint32_t mask, int32_t shift) { return kByteBits[(mask >> shift) & 0xFFu]; }

}  // namespace

void KlotanBaseSums::Resize(int32_t width, int32_t height) {
    width_ = std::clamp(width, 0, KlotanSearchField::kMaxWidth);
    height_ = std::max(height, 0);
    fullMask_ = width_ >= 32 ? ~0u : (1u << width_) - 1u;
    const auto rows = static_cast<size_t>(height_);
    countedFrom_.assign(rows, 0);
    overhangs_.assign(rows, 0);
    overhangBelow_.assign(rows, -1);
    exposedLeft_.assign(rows, 0);
    exposedRight_.assign(rows, 0);
    deepHoles_.assign(rows, 0);
    wallsFrom_.assign(static_cast<size_t>(width_) * (rows + 1), 0);
    std::fill(std::begin(wallStamps_), std::end(wallStamps_), 0u);
    loadStamp_ = 1;
    usedRows_ = 0;
}

void KlotanBaseSums::Load(const KlotanSearchField& base, int32_t dangerRow) {
    dangerRow_ = dangerRow;
    usedRows_ = std::min(base.HighestUsedRow() + 1, height_);
    highestFilled_ = base.HighestFilledRow();
    hasFullRow_ = false;
    holeRow_ = holeColumn_ = -1;
    std::fill(filledTops_, filledTops_ + width_, -1);
    uint32_t counted = 0;
    for (int32_t r = usedRows_ - 1; r >= 0; --r) {
        const auto row = static_cast<size_t>(r);
        uint32_t fresh = base.FilledRow(r) & ~counted;
        counted |= fresh;
        countedFrom_[row] = counted;
        for (; fresh != 0; fresh &= fresh - 1) filledTops_[std::countr_zero(fresh)] = r;
        hasFullRow_ = hasFullRow_ || base.IsRowFullWith(r, 0, kCellEmpty);
        const uint32_t above = r + 1 < height_ ? base.BlockedRow(r + 1) : 0u;
        overhangs_[row] = ~base.BlockedRow(r) & fullMask_ & above;
        const uint32_t holes = overhangs_[row] & counted;
        if (holes != 0 && holeRow_ < 0) {
            holeRow_ = r;
            holeColumn_ = 31 - std::countl_zero(holes);
        }
    }
    totals_ = Terms{};
    std::fill(termTops_, termTops_ + width_, -1);
    for (int32_t r = 0; r < usedRows_; ++r) {
        const auto at = static_cast<size_t>(r);
        const int32_t lower = r > 0 ? overhangBelow_[at - 1] : -1;
        overhangBelow_[at] = overhangs_[at] != 0 ? r : lower;
        // Every cell's terms as if its column counted it; the columns' tops cut them off.
        const uint32_t blocked = base.BlockedRow(r);
        const uint32_t empty = ~blocked & fullMask_;
        exposedLeft_[at] = blocked & (empty << 1);
        exposedRight_[at] = blocked & (empty >> 1);
        deepHoles_[at] = r > 0 ? overhangs_[at] & ~base.BlockedRow(r - 1) : 0u;
        const uint32_t counted = countedFrom_[at];
        const int32_t cells = CountBits(blocked & counted);
        totals_.exposed += CountBits(exposedLeft_[at] & counted) + CountBits(exposedRight_[at] & counted);
        totals_.weighed += cells * r + kHoleCost * CountBits(overhangs_[at] & counted) +
                           kDeepHoleCost * CountBits(deepHoles_[at] & counted);
        totals_.danger += r >= dangerRow_ ? cells : 0;
        uint32_t terms = blocked | exposedLeft_[at] | exposedRight_[at] | overhangs_[at] | deepHoles_[at];
        for (; terms != 0; terms &= terms - 1) termTops_[std::countr_zero(terms)] = r;
    }
    ++loadStamp_;
}

KlotanBaseSums::Terms KlotanBaseSums::ColumnRows(const KlotanSearchField& base, int32_t column, int32_t from,
                                                 int32_t to) const {
    Terms terms;
    const auto bit = [column](uint32_t mask) { return static_cast<int32_t>((mask >> column) & 1u); };
    for (int32_t r = std::max(from, 0); r <= std::min(to, usedRows_ - 1); ++r) {
        const auto at = static_cast<size_t>(r);
        const int32_t cell = bit(base.BlockedRow(r));
        terms.exposed += bit(exposedLeft_[at]) + bit(exposedRight_[at]);
        terms.weighed += cell * r + kHoleCost * bit(overhangs_[at]) + kDeepHoleCost * bit(deepHoles_[at]);
        terms.danger += r >= dangerRow_ ? cell : 0;
    }
    return terms;
}

int32_t KlotanBaseSums::WallsFrom(const KlotanSearchField& base, int32_t column, int32_t row) const {
    if (row >= usedRows_) return 0;
    const auto stride = static_cast<size_t>(height_ + 1);
    int32_t* walls = &wallsFrom_[static_cast<size_t>(column) * stride];
    if (wallStamps_[column] != loadStamp_) {
        // A column's walls are counted once per base, when a hole first asks for them.
        wallStamps_[column] = loadStamp_;
        walls[usedRows_] = 0;
        for (int32_t r = usedRows_ - 1; r >= 0; --r) {
            const int32_t value = base.Cell(column, r);
            const bool wall = value != kCellEmpty && ((column > 0 && base.Cell(column - 1, r) == value) ||
                                                      (column + 1 < width_ && base.Cell(column + 1, r) == value));
            walls[r] = walls[r + 1] + (wall ? 1 : 0);
        }
    }
    return walls[std::max(row, 0)];
}

bool KlotanBaseSums::Sum(const KlotanSearchField& base, const KlotanShapeOffsets& shape, int32_t column, int32_t row,
                         int32_t value, KlotanPlacementSums* sums) const {
    const int32_t lowest = row + shape.lowest;
    const int32_t highest = row + shape.highest;
    const int32_t left = column + shape.left;
    const int32_t right = column + shape.right;
    if (hasFullRow_ || value <= kCellEmpty || right - left + 3 > kNearBits || highest - lowest + 5 > kRows) return false;
    const Placed placed{lowest, highest, left, shape.rowMasks};
    const auto piece = [&placed](int32_t r) { return placed.Row(r); };
    for (int32_t r = lowest; r <= highest; ++r) {
        if (base.IsRowFullWith(r, piece(r), value)) return false;
    }

    Terms delta;
    // A column the piece raises counts its cells up to the piece.
    for (int32_t c = left; c <= right; ++c) {
        // Above its top a column holds terms only where removed cells lie.
        const int32_t top = filledTops_[c];
        const int32_t pieceTop = row + shape.columnTops[c - left];
        if (pieceTop <= top || termTops_[c] <= top) continue;
        const Terms raised = ColumnRows(base, c, top + 1, pieceTop);
        delta.exposed += raised.exposed;
        delta.weighed += raised.weighed;
        delta.danger += raised.danger;
    }
    // The piece's own cells all count: their rows and danger rows add up directly.
    delta.weighed += shape.count * row + shape.rowSum;
    if (lowest >= dangerRow_) {
        delta.danger += shape.count;
    } else if (highest >= dangerRow_) {
        for (int32_t i = 0; i < shape.count; ++i) delta.danger += row + shape.row[i] >= dangerRow_ ? 1 : 0;
    }
    // The rows next to the piece and its own change their exposed sides and holes in the
    // columns next to it; the highest hole among them is the playfield's when the base holds
    // none above them.
    const int32_t shift = std::max(left - 1, 0);
    const uint32_t near = ((2u << std::min(right + 1, width_ - 1)) - 1u) & ~((1u << shift) - 1u);
    const int32_t windowTop = std::min(highest + 1, height_ - 1);
    const int32_t windowBottom = std::max(lowest - 1, 0);
    // The base's and the piece's cells of the rows from two below the piece to two above it.
    const int32_t first = lowest - 2;
    const int32_t rows = highest + 3 - first;
    uint32_t cellsAt[kRows] = {};
    for (int32_t k = 0; k <= highest - lowest; ++k) cellsAt[k + 2] = shape.rowMasks[k] << left;
    // Outside the playfield nothing blocks.
    uint32_t was[kRows] = {};
    for (int32_t r = std::max(first, 0); r < std::min(first + rows, height_); ++r) was[r - first] = base.BlockedRow(r);
    uint32_t now[kRows];
    for (int32_t k = 0; k < rows; ++k) now[k] = was[k] | cellsAt[k];
    int32_t holeRow = holeRow_ > windowTop ? holeRow_ : -1;
    int32_t holeColumn = holeRow_ > windowTop ? holeColumn_ : -1;
    uint32_t pieceFrom = 0;  // the piece's cells in the row and every row above it
    for (int32_t r = windowTop; r >= windowBottom; --r) {
        const int32_t k = r - first;
        const uint32_t cells = cellsAt[k];
        pieceFrom |= cells;
        const uint32_t counted = CountedFrom(r) | pieceFrom;
        const uint32_t countedNear = counted & near;
        // The base's own terms of the row come from its tables, cut to the counted cells.
        if (cells != 0) {
            const uint32_t emptyNow = ~now[k] & fullMask_;
            const uint32_t blockedNow = now[k] & countedNear;
            delta.exposed += NearBits(blockedNow & (emptyNow << 1), shift) + NearBits(blockedNow & (emptyNow >> 1), shift) -
                             NearBits(BaseTerms(exposedLeft_, r) & countedNear, shift) -
                             NearBits(BaseTerms(exposedRight_, r) & countedNear, shift);
        }
        if (r + 1 >= height_) continue;
        const uint32_t holesWas = BaseTerms(overhangs_, r) & countedNear;
        const uint32_t holesNow = countedNear & ~now[k] & now[k + 1];
        if ((holesWas | holesNow) != 0) {
            delta.weighed += kHoleCost * (NearBits(holesNow, shift) - NearBits(holesWas, shift));
            if (r > 0) {
                delta.weighed += kDeepHoleCost * (NearBits(holesNow & ~now[k - 1], shift) -
                                                  NearBits(BaseTerms(deepHoles_, r) & countedNear, shift));
            }
        }
        if (holeRow < 0) {
            const uint32_t covered = counted & ~now[k] & now[k + 1];
            if (covered != 0) {
                holeRow = r;
                holeColumn = 31 - std::countl_zero(covered);
            }
        }
    }
    // Below them the cells are the base's, counted also in the piece's columns.
    for (int32_t r = OverhangAtOrBelow(windowBottom - 1); holeRow < 0 && r >= 0; r = OverhangAtOrBelow(r - 1)) {
        const uint32_t covered = overhangs_[static_cast<size_t>(r)] & (CountedFrom(r) | pieceFrom);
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
