#include "src/game/klotan/klotan_mino.h"

#include <algorithm>
#include <limits>

#include "src/game/klotan/playfield_interface.h"
#include "src/game/klotan/shape_table.h"

namespace Klotan {
namespace {

// How a block's shape offsets (dx, dy) turn into playfield offsets for one rotation:
// column += dx * columnFromX + dy * columnFromY, row += dx * rowFromX + dy * rowFromY.
struct MinoRotationBasis {
    int32_t columnFromX;
    int32_t columnFromY;
    int32_t rowFromX;
    int32_t rowFromY;
};

constexpr MinoRotationBasis kMinoRotationBases[4] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}};

bool IsMinoRotationValid(int32_t rotation) { return rotation >= 0 && rotation <= 3; }

// The highest piece row below `row` at which a block `offset` rows above the piece's row
// meets a cell of its column that is not empty, the floor or the top. Rows at or below `stop`
// are not searched: an answer at or below it means none above it. The walk runs down the
// column's cells, which lie one after the other.
int32_t BlockedRowInColumn(const int32_t* column, int32_t height, int32_t row, int32_t offset, int32_t stop) {
    int32_t cellRow = row - 1 + offset;
    // Above the playfield the piece is blocked at once.
    if (cellRow >= height) return row - 1;
    const auto lowest = static_cast<int32_t>(std::max<int64_t>(int64_t{stop} + 1 + offset, 0));
    while (cellRow >= lowest && column[cellRow] == kCellEmpty) --cellRow;
    return cellRow - offset;
}

}  // namespace

KlotanPiece::KlotanPiece(int32_t type, int32_t column, int32_t row, int32_t rotation, PlayfieldInterface* playfield)
    : type_(type),
      column_(column),
      row_(row),
      rotation_(rotation),
      playfield_(playfield),
      shape_(GetShape(type)),
      fieldWidth_(playfield ? playfield->GetWidth() : 0),
      fieldHeight_(playfield ? playfield->GetHeight() : 0),
      fieldCells_(playfield ? playfield->GetCells() : nullptr) {}

const ShapeRecord* KlotanPiece::Shape() const { return shape_; }

int32_t KlotanPiece::GetBlockCount() const {
    const ShapeRecord* shape = Shape();
    return shape ? shape->blockCount : 0;
}

int32_t KlotanPiece::GetBlockColumnAt(int32_t block, int32_t column, int32_t row, int32_t rotation) const {
    (void)row;
    const ShapeRecord* shape = Shape();
    if (!shape || block < 0 || block >= shape->blockCount) return 0;
    const int32_t dx = shape->blocks[block][0];
    const int32_t dy = shape->blocks[block][1];
    switch (rotation) {
        case 0: return column + dx;
        case 1: return column + dy;
        case 2: return column - dx;
        case 3: return column - dy;
        default: return 0;
    }
}

int32_t KlotanPiece::GetBlockRowAt(int32_t block, int32_t column, int32_t row, int32_t rotation) const {
    (void)column;
    const ShapeRecord* shape = Shape();
    if (!shape || block < 0 || block >= shape->blockCount) return 0;
    const int32_t dx = shape->blocks[block][0];
    const int32_t dy = shape->blocks[block][1];
    switch (rotation) {
        case 0: return row + dy;
        case 1: return row - dx;
        case 2: return row - dy;
        case 3: return row + dx;
        default: return 0;
    }
}

bool KlotanPiece::OccupiesCell(int32_t column, int32_t row) const {
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        if (GetBlockColumn(i) == column && GetBlockRow(i) == row) return true;
    }
    return false;
}

bool KlotanPiece::OccupiesCellAtDrop(int32_t column, int32_t row) const {
    return OccupiesCell(column, row + dropDistance_);
}

bool KlotanPiece::IsInside(int32_t column, int32_t row) const {
    return playfield_ && column >= 0 && column < playfield_->GetWidth() && row >= 0 && row < playfield_->GetHeight();
}

bool KlotanPiece::IsOutsideAt(int32_t column, int32_t row, int32_t rotation) const {
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        if (!IsInside(GetBlockColumnAt(i, column, row, rotation), GetBlockRowAt(i, column, row, rotation))) return true;
    }
    return false;
}

bool KlotanPiece::CollidesAt(int32_t column, int32_t row, int32_t rotation) const {
    const ShapeRecord* shape = Shape();
    if (!shape) return false;
    // A playfield without a cell array answers cell by cell.
    const int32_t width = fieldWidth_;
    const int32_t height = fieldHeight_;
    int32_t* const* cells = fieldCells_;
    const auto blocked = [&](int32_t c, int32_t r) {
        // A negative place reads as a large one (a playfield is never narrower than 0): one
        // test per side.
        if (static_cast<uint32_t>(c) >= static_cast<uint32_t>(width) ||
            static_cast<uint32_t>(r) >= static_cast<uint32_t>(height)) {
            return true;
        }
        return (cells ? cells[c][r] : playfield_->GetCell(c, r)) != kCellEmpty;
    };
    // Asked many times a tick: each turn's mapping of the block offsets is its own loop, with
    // no multiplying by the turn's basis.
    const auto anyBlocked = [&](auto columnOffset, auto rowOffset) {
        for (int32_t i = 0; i < shape->blockCount; ++i) {
            const int32_t dx = shape->blocks[i][0];
            const int32_t dy = shape->blocks[i][1];
            if (blocked(column + columnOffset(dx, dy), row + rowOffset(dx, dy))) return true;
        }
        return false;
    };
    const auto plusX = [](int32_t dx, int32_t) { return dx; };
    const auto plusY = [](int32_t, int32_t dy) { return dy; };
    const auto minusX = [](int32_t dx, int32_t) { return -dx; };
    const auto minusY = [](int32_t, int32_t dy) { return -dy; };
    switch (rotation) {
        case 0: return anyBlocked(plusX, plusY);
        case 1: return anyBlocked(plusY, minusX);
        case 2: return anyBlocked(minusX, minusY);
        case 3: return anyBlocked(minusY, plusX);
        default: {
            // Every block of a rotation outside 0..3 lies at the cell (0, 0).
            column = row = 0;
            const auto none = [](int32_t, int32_t) { return 0; };
            return anyBlocked(none, none);
        }
    }
}

int32_t KlotanPiece::FindBlockedRowBelow(int32_t row) const {
    const ShapeRecord* shape = Shape();
    if (!shape || shape->blockCount <= 0 || !IsMinoRotationValid(rotation_)) {
        int32_t r = row - 1;
        while (!CollidesAt(column_, r, rotation_)) --r;
        return r;
    }
    // The cells CollidesAt would test row by row, with the shape and the playfield read once for
    // the whole fall.
    const MinoRotationBasis basis = kMinoRotationBases[rotation_];
    const int32_t width = fieldWidth_;
    const int32_t height = fieldHeight_;
    int32_t* const* cells = fieldCells_;
    constexpr int32_t kMaxBlocks = 4;
    const int32_t count = std::min(shape->blockCount, kMaxBlocks);
    int32_t columns[kMaxBlocks];
    int32_t rowOffsets[kMaxBlocks];
    for (int32_t i = 0; i < count; ++i) {
        const int32_t dx = shape->blocks[i][0];
        const int32_t dy = shape->blocks[i][1];
        columns[i] = column_ + dx * basis.columnFromX + dy * basis.columnFromY;
        rowOffsets[i] = dx * basis.rowFromX + dy * basis.rowFromY;
    }
    // Each block meets the stack at the first blocked cell below it in its own column, and the
    // piece at the highest of those rows: a block's search ends at the highest found so far.
    // Every search ends, as the rows below the floor are blocked.
    int32_t blocked = std::numeric_limits<int32_t>::min();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = columns[i];
        if (c < 0 || c >= width) return row - 1;
        if (cells) {
            blocked = std::max(blocked, BlockedRowInColumn(cells[c], height, row, rowOffsets[i], blocked));
            continue;
        }
        int32_t r = row - 1;
        for (; r > blocked; --r) {
            const int32_t cellRow = r + rowOffsets[i];
            if (cellRow < 0 || cellRow >= height) break;
            if (playfield_->GetCell(c, cellRow) != kCellEmpty) break;
        }
        blocked = std::max(blocked, r);
    }
    return blocked;
}

int32_t KlotanPiece::UpdateDropDistance() {
    dropDistance_ = row_ - FindBlockedRowBelow(row_) - 1;
    return dropDistance_;
}

bool KlotanPiece::Shift(int32_t dx) {
    if (CollidesAt(column_ + dx, row_, rotation_)) return false;
    column_ += dx;
    return true;
}

bool KlotanPiece::Rotate(int32_t direction) {
    const ShapeRecord* shape = Shape();
    if (!shape || rotation_ < 0 || rotation_ > 3) return false;
    int32_t next = rotation_ + direction;
    if (next < 0) next = 3;
    else if (next >= 4) next = 0;
    for (int32_t k = 0; k < kKickTestCount; ++k) {
        const int32_t tx = shape->kickOffsets[rotation_][k][0] - shape->kickOffsets[next][k][0];
        const int32_t ty = shape->kickOffsets[rotation_][k][1] - shape->kickOffsets[next][k][1];
        if (CollidesAt(column_ + tx, row_ + ty, next)) continue;
        column_ += tx;
        row_ += ty;
        rotation_ = next;
        kickIndex_ = k + 1;
        return true;
    }
    return false;
}

bool KlotanPiece::StepDown() {
    if (CollidesAt(column_, row_ - 1, rotation_)) return false;
    --row_;
    return true;
}

void KlotanPiece::Lock() {
    if (locked_) return;
    // The starting position itself is never tested: a piece overlapping the stack where
    // it stands still locks there.
    row_ = FindBlockedRowBelow(row_) + 1;
    WriteBlocks();
}

void KlotanPiece::WriteBlocks() {
    if (locked_) return;
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        const int32_t c = GetBlockColumn(i);
        const int32_t r = GetBlockRow(i);
        if (!IsInside(c, r)) continue;
        const int32_t value = colorFlag_ && type_ != kPieceOneBlock ? GetBlockColor(i) : type_;
        playfield_->SetCell(c, r, value);
    }
    locked_ = 1;
}

void KlotanPiece::Unlock() {
    if (!locked_) return;
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        const int32_t c = GetBlockColumn(i);
        const int32_t r = GetBlockRow(i);
        if (IsInside(c, r)) playfield_->SetCell(c, r, kCellEmpty);
    }
}

int32_t KlotanPiece::GetBlockColor(int32_t block) const {
    const ShapeRecord* shape = Shape();
    if (!shape || block < 0 || block >= 4) return 0;
    return shape->colors[block];
}

int32_t KlotanPiece::GetLeftmostBlockColumn() const {
    int32_t best = 0;
    for (int32_t i = 0; i < GetBlockCount(); ++i) best = i == 0 ? GetBlockColumn(i) : std::min(best, GetBlockColumn(i));
    return best;
}

int32_t KlotanPiece::GetLowestBlockRow() const {
    int32_t best = 0;
    for (int32_t i = 0; i < GetBlockCount(); ++i) best = i == 0 ? GetBlockRow(i) : std::min(best, GetBlockRow(i));
    return best;
}

int32_t KlotanPiece::GetColumnSpan() const {
    int32_t right = 0;
    for (int32_t i = 0; i < GetBlockCount(); ++i) right = i == 0 ? GetBlockColumn(i) : std::max(right, GetBlockColumn(i));
    return right - GetLeftmostBlockColumn();
}

}  // namespace Klotan
