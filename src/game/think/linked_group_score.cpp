#include "src/game/think/linked_group_score.h"

#include "src/game/gumo/gumo_types.h"

namespace Gumo::Think {
namespace {

constexpr uint8_t kLinks = ChainSimulate::GumoChainSimulateBase::kLinkMask;
constexpr int32_t kDiagonalDepth = 3;

bool IsColour(uint8_t kind) { return kind >= kKindColorFirst && kind <= kKindColorLast; }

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

bool LinkedGroupScore::Score(const Cell* cells, int32_t columns, int32_t rows, const Terms& terms, int64_t* sum) {
    // A narrower field holds few cells a row, which the walk passes as quickly as the planes read them.
    const bool wide = columns - 2 == LinkedGroupPlanes::kMaxPlayingColumns;
    if (wide && LinkedGroupPlanes::Holds(columns, rows)) return planes_.Score(cells, columns, rows, terms, sum);
    return ScoreByWalk(cells, columns, rows, terms, sum);
}

bool LinkedGroupScore::ScoreByWalk(const Cell* cells, int32_t columns, int32_t rows, const Terms& terms, int64_t* sum) {
    if (columns < 3 || rows < 3 || columns * rows > kMaxCells) return false;
    columns_ = columns;
    rows_ = rows;
    int64_t result = 0;
    int32_t rootCount = 0;
    for (int32_t row = 1; row <= rows - 2; ++row) {
        const int32_t first = row * columns + 1;
        if (!ChainSimulate::HoldsAnyKind(cells + first, columns - 2)) continue;
        for (int32_t column = 1; column <= columns - 2; ++column) {
            const int32_t index = first + column - 1;
            const Cell& cell = cells[index];
            if (!IsColour(cell.kind)) continue;
            const uint8_t links = cell.flags & kLinks;
            if (links != 0 && !LinksPairUp(cells, index, column, row)) return false;
            if (terms.diagonal) result += Diagonals(cells, index, column, row, terms.unit);
            const auto at = static_cast<uint16_t>(index);
            parent_[at] = at;
            size_[at] = 1;
            // A blob's links down and right are joined from the blob they lead to.
            if (links & kLinkUp) Join(at, static_cast<uint16_t>(index - columns));
            if (links & kLinkLeft) Join(at, static_cast<uint16_t>(index - 1));
            if (!(links & (kLinkUp | kLinkLeft))) roots_[rootCount++] = at;
        }
    }
    for (int32_t i = 0; i < rootCount; ++i) {
        const uint16_t start = roots_[i];
        if (parent_[start] != start) continue;
        const uint32_t n = size_[start];
        const int32_t k = (50 - terms.weights[start]) * 256;
        result -= static_cast<int64_t>(k >> 2) * n * n + k;
    }
    *sum += result;
    return true;
}

}  // namespace Gumo::Think
