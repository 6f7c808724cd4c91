#include "src/game/think/linked_group_score.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "src/game/gumo/gumo_types.h"

namespace Gumo::Think {
namespace {

constexpr uint8_t kLinks = ChainSimulate::GumoChainSimulateBase::kLinkMask;
constexpr int32_t kDiagonalDepth = 3;
// Rows compared at once when looking for the rows that changed; most have not.
constexpr int32_t kRowsCompared = 8;

bool IsColour(uint8_t kind) { return kind >= kKindColorFirst && kind <= kKindColorLast; }

// The rows `first` to `last`, a bit per row.
uint64_t RowsFrom(int32_t first, int32_t last) {
    if (last < first) return 0;
    const uint64_t upToLast = last >= 63 ? ~0ull : (1ull << (last + 1)) - 1;
    return upToLast & ~((1ull << first) - 1);
}

}  // namespace

inline bool LinkedGroupScore::LinksPairUp(const Cell* cells, int32_t index, int32_t column, int32_t row) const {
    const uint8_t links = cells[index].flags & kLinks;
    const auto pairs = [&](uint8_t link, bool inside, int32_t offset, uint8_t back) {
        if (!(links & link)) return true;
        if (!inside) return false;
        const Cell& other = cells[index + offset];
        return IsColour(other.kind) && (other.flags & back) != 0;
    };
    return pairs(kLinkDown, row + 1 <= rows_ - 2, columns_, kLinkUp) && pairs(kLinkUp, row - 1 >= 1, -columns_, kLinkDown) &&
           pairs(kLinkRight, column + 1 <= columns_ - 2, 1, kLinkLeft) && pairs(kLinkLeft, column - 1 >= 1, -1, kLinkRight);
}

int64_t LinkedGroupScore::Diagonals(const Cell* cells, int32_t index, int32_t column, int32_t row, int32_t unit) const {
    const Cell& cell = cells[index];
    const int32_t gain = (cell.flags & kLinks) ? unit / 2 : unit;
    const bool left = column - 1 >= 1;
    const bool right = column + 1 <= columns_ - 2;
    int32_t matches = 0;
    // Deeper diagonals count only while they stay inside the playable rows.
    for (int32_t depth = 1; depth <= kDiagonalDepth && row < rows_ - 1 - depth; ++depth) {
        const Cell* below = cells + index + depth * columns_;
        matches += (left && below[-1].kind == cell.kind) + (right && below[1].kind == cell.kind);
    }
    return static_cast<int64_t>(gain) * matches;
}

inline void LinkedGroupScore::RecountDiagonals(const Cell* cells, int32_t index, int32_t column, int32_t row, int32_t unit) {
    const int32_t now = IsColour(cells[index].kind) ? static_cast<int32_t>(Diagonals(cells, index, column, row, unit)) : 0;
    diagonalTotal_ += now - diagonals_[index];
    diagonals_[index] = now;
}

void LinkedGroupScore::RecountAllDiagonals(const Cell* cells, int32_t unit) {
    diagonalTotal_ = 0;
    for (int32_t row = 1; row <= rows_ - 2; ++row) {
        const int32_t first = row * columns_ + 1;
        std::fill(diagonals_ + first, diagonals_ + first + columns_ - 2, 0);
        if (!ChainSimulate::HoldsAnyKind(cells + first, columns_ - 2)) continue;
        for (int32_t column = 1; column <= columns_ - 2; ++column) RecountDiagonals(cells, first + column - 1, column, row, unit);
    }
}

uint16_t LinkedGroupScore::RootOf(uint16_t index) {
    while (parent_[index] != index) {
        parent_[index] = parent_[parent_[index]];
        index = parent_[index];
    }
    return index;
}

void LinkedGroupScore::Join(uint16_t index, uint16_t other) {
    const uint16_t mine = RootOf(index);
    const uint16_t theirs = RootOf(other);
    if (mine == theirs) return;
    const uint16_t root = mine < theirs ? mine : theirs;
    const uint16_t joined = mine < theirs ? theirs : mine;
    parent_[joined] = root;
    size_[root] = static_cast<uint16_t>(size_[root] + size_[joined]);
}

int64_t LinkedGroupScore::GroupTerm(uint16_t root, uint32_t size) const {
    const int32_t k = (50 - keptWeights_[root]) * 256;
    return -(static_cast<int64_t>(k >> 2) * size * size + k);
}

bool LinkedGroupScore::Score(const Cell* cells, int32_t columns, int32_t rows, const Terms& terms, int64_t* sum) {
    if (columns < 3 || rows < 3 || columns * rows > kMaxCells) return false;
    const auto cellCount = static_cast<size_t>(columns * rows);
    // A field of more rows than a word has bits is walked in full every time.
    const bool keepable = !referenceWalk_ && rows <= kMaxRows;
    const bool sameField = kept_ && keepable && columns == columns_ && rows == rows_ &&
                           std::memcmp(keptWeights_, terms.weights, cellCount) == 0;
    columns_ = columns;
    rows_ = rows;
    if (sameField) {
        const uint64_t changed = FindChangedCells(cells);
        if (!ScoreChangedCells(cells, terms)) return false;
        KeepField(cells, terms, changed);
    } else {
        kept_ = false;
        std::memcpy(keptWeights_, terms.weights, cellCount);
        if (!ScoreAll(cells, terms)) return false;
        if (keepable) KeepField(cells, terms, ~0ull);
    }
    *sum += groupTotal_ + (terms.diagonal ? diagonalTotal_ : 0);
    return true;
}

bool LinkedGroupScore::ScoreAll(const Cell* cells, const Terms& terms) {
    int64_t groups = 0;
    int64_t diagonals = 0;
    int32_t rootCount = 0;
    std::fill(diagonals_, diagonals_ + columns_ * rows_, 0);
    for (int32_t row = 1; row <= rows_ - 2; ++row) {
        const int32_t first = row * columns_ + 1;
        if (!ChainSimulate::HoldsAnyKind(cells + first, columns_ - 2)) continue;
        for (int32_t column = 1; column <= columns_ - 2; ++column) {
            const int32_t index = first + column - 1;
            const Cell& cell = cells[index];
            if (!IsColour(cell.kind)) continue;
            const uint8_t links = cell.flags & kLinks;
            if (links != 0 && !LinksPairUp(cells, index, column, row)) return false;
            if (terms.diagonal) {
                diagonals_[index] = static_cast<int32_t>(Diagonals(cells, index, column, row, terms.unit));
                diagonals += diagonals_[index];
            }
            const auto at = static_cast<uint16_t>(index);
            parent_[at] = at;
            size_[at] = 1;
            // A blob's links down and right are joined from the blob they lead to.
            if (links & kLinkUp) Join(at, static_cast<uint16_t>(index - columns_));
            if (links & kLinkLeft) Join(at, static_cast<uint16_t>(index - 1));
            if (!(links & (kLinkUp | kLinkLeft))) roots_[rootCount++] = at;
        }
    }
    for (int32_t i = 0; i < rootCount; ++i) {
        const uint16_t start = roots_[i];
        if (parent_[start] == start) groups += GroupTerm(start, size_[start]);
    }
    groupTotal_ = groups;
    diagonalTotal_ = diagonals;
    return true;
}

uint64_t LinkedGroupScore::FindChangedCells(const Cell* cells) {
    static_assert(std::endian::native == std::endian::little, "a cell's kind and links are read as its low bytes");
    static_assert(sizeof(Cell) * 2 == sizeof(uint64_t));
    // Two cells a word; a cell's index never changes with what it holds.
    constexpr uint64_t kKindsAndFlags = 0x0000FFFF0000FFFFull;
    uint64_t changed = 0;
    changedCount_ = 0;
    const int32_t end = (rows_ - 1) * columns_;
    for (int32_t first = columns_; first < end; first += kRowsCompared * columns_) {
        const int32_t last = std::min(first + kRowsCompared * columns_, end);
        if (std::memcmp(cells + first, keptCells_ + first, static_cast<size_t>(last - first) * sizeof(Cell)) == 0) continue;
        for (int32_t index = first; index < last; index += 2) {
            uint64_t now;
            uint64_t was;
            // The cell after the last one compared is read with it and left out.
            std::memcpy(&now, cells + index, sizeof now);
            std::memcpy(&was, keptCells_ + index, sizeof was);
            const uint64_t differ = (now ^ was) & (index + 1 < last ? kKindsAndFlags : kKindsAndFlags & 0xFFFFu);
            if (differ == 0) continue;
            for (int32_t half = 0; half < 2; ++half) {
                if (!((differ >> (32 * half)) & 0xFFFFu)) continue;
                const int32_t at = index + half;
                const int32_t row = at / columns_;
                const int32_t column = at % columns_;
                changed |= 1ull << row;
                if (column >= 1 && column <= columns_ - 2) changed_[changedCount_++] = static_cast<uint16_t>(at);
            }
        }
    }
    return changed;
}

bool LinkedGroupScore::ScoreChangedCells(const Cell* cells, const Terms& terms) {
    // A changed blob and its neighbours hold the only links that may no longer pair up; the
    // rest paired up when they were kept, with the same neighbours.
    const auto pairsUp = [&](int32_t index, int32_t column, int32_t row) {
        if (row < 1 || row > rows_ - 2 || column < 1 || column > columns_ - 2) return true;
        const Cell& cell = cells[index];
        return !IsColour(cell.kind) || !(cell.flags & kLinks) || LinksPairUp(cells, index, column, row);
    };
    for (int32_t i = 0; i < changedCount_; ++i) {
        const int32_t index = changed_[i];
        const int32_t column = index % columns_;
        const int32_t row = index / columns_;
        if (!pairsUp(index, column, row) || !pairsUp(index + columns_, column, row + 1) ||
            !pairsUp(index - columns_, column, row - 1) || !pairsUp(index + 1, column + 1, row) ||
            !pairsUp(index - 1, column - 1, row)) {
            return false;
        }
    }
    if (terms.diagonal && (!keptDiagonal_ || keptUnit_ != terms.unit)) {
        RecountAllDiagonals(cells, terms.unit);
    } else if (terms.diagonal) {
        // A blob's diagonals look down kDiagonalDepth rows, to either side.
        for (int32_t i = 0; i < changedCount_; ++i) {
            const int32_t index = changed_[i];
            const int32_t column = index % columns_;
            const int32_t row = index / columns_;
            RecountDiagonals(cells, index, column, row, terms.unit);
            for (int32_t depth = 1; depth <= kDiagonalDepth && row - depth >= 1; ++depth) {
                const int32_t above = index - depth * columns_;
                if (column - 1 >= 1) RecountDiagonals(cells, above - 1, column - 1, row - depth, terms.unit);
                if (column + 1 <= columns_ - 2) RecountDiagonals(cells, above + 1, column + 1, row - depth, terms.unit);
            }
        }
    }
    if (changedCount_ == 0) return true;
    // The groups that held a changed blob go; the groups that hold one now come. Every other
    // group keeps its blobs and its first one: a blob that linked to a changed cell still
    // does, to a blob that links back, so its group is among those that come.
    walk_ += 2;
    if (walk_ < 2) {
        std::fill(stamp_, stamp_ + kMaxCells, 0);
        walk_ = 2;
    }
    for (int32_t i = 0; i < changedCount_; ++i) {
        const uint16_t index = changed_[i];
        if (!IsColour(keptCells_[index].kind)) continue;
        const uint16_t root = RootOf(index);
        if (stamp_[root] == walk_) continue;
        stamp_[root] = walk_;
        groupTotal_ -= GroupTerm(root, size_[root]);
    }
    for (int32_t i = 0; i < changedCount_; ++i) {
        const uint16_t index = changed_[i];
        if (IsColour(cells[index].kind) && stamp_[index] != walk_ + 1) groupTotal_ += FloodLinked(cells, index);
    }
    return true;
}

int64_t LinkedGroupScore::FloodLinked(const Cell* cells, uint16_t start) {
    const uint32_t reached = walk_ + 1;
    int32_t count = 0;
    roots_[count++] = start;
    stamp_[start] = reached;
    uint16_t root = start;
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t at = roots_[i];
        root = std::min(root, at);
        const uint8_t links = cells[at].flags & kLinks;
        const auto follow = [&](uint8_t link, int32_t offset) {
            if (!(links & link)) return;
            const auto next = static_cast<uint16_t>(at + offset);
            if (stamp_[next] == reached) return;
            stamp_[next] = reached;
            roots_[count++] = next;
        };
        follow(kLinkDown, columns_);
        follow(kLinkUp, -columns_);
        follow(kLinkRight, 1);
        follow(kLinkLeft, -1);
    }
    for (int32_t i = 0; i < count; ++i) parent_[roots_[i]] = root;
    size_[root] = static_cast<uint16_t>(count);
    return GroupTerm(root, static_cast<uint32_t>(count));
}

void LinkedGroupScore::KeepField(const Cell* cells, const Terms& terms, uint64_t rows) {
    for (uint64_t left = rows & RowsFrom(0, rows_ - 1); left != 0; left &= left - 1) {
        const size_t at = static_cast<size_t>(std::countr_zero(left) * columns_);
        std::memcpy(keptCells_ + at, cells + at, static_cast<size_t>(columns_) * sizeof(Cell));
    }
    keptUnit_ = terms.unit;
    keptDiagonal_ = terms.diagonal;
    kept_ = true;
}

}  // namespace Gumo::Think
