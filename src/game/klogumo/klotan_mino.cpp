#include "src/game/klogumo/klotan_mino.h"

#include <algorithm>

#include "src/game/klogumo/shape_table.h"
#include "src/game/klotan/playfield_interface.h"

namespace KloGumo {
namespace {

struct KlotanPieceCell {
    int32_t column;
    int32_t row;
};

// The cell of one block (offset dx, dy of rotation 0, dy counted upwards) of a piece at a cell
// and rotation. Rows grow downwards in the mixed grid while the shape's dy grows upwards, so
// rotation + 1 is a quarter turn clockwise on screen; a rotation outside 0..3 gives (0, 0).
KlotanPieceCell KlotanPieceBlockCell(const int32_t (&offset)[2], int32_t column, int32_t row, int32_t rotation) {
    const int32_t dx = offset[0];
    const int32_t dy = offset[1];
    switch (rotation) {
        case 0: return {column + dx, row - dy};
        case 1: return {column + dy, row + dx};
        case 2: return {column - dx, row + dy};
        case 3: return {column - dy, row - dx};
        default: return {0, 0};
    }
}

}  // namespace

KlotanPiece::KlotanPiece(uint32_t kind, int32_t column, int32_t row, uint32_t rotation,
                         Klotan::PlayfieldInterface* playfield)
    : kind_(kind),
      shape_(GetShape(static_cast<int32_t>(kind))),
      column_(column),
      row_(row),
      rotation_(rotation),
      playfield_(playfield) {}

bool KlotanPiece::OccupiesCell(int32_t column, int32_t row) const {
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        if (GetBlockColumn(i) == column && GetBlockRow(i) == row) return true;
    }
    return false;
}

bool KlotanPiece::OccupiesCellAtDrop(int32_t column, int32_t row) const {
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        if (dropCells_[i][0] == column && dropCells_[i][1] == row) return true;
    }
    return false;
}

bool KlotanPiece::IsOutsideCell(int32_t column, int32_t row) const {
    return !playfield_ || column < 0 || row < 0 || column >= playfield_->GetWidth() ||
           row >= playfield_->GetHeight();
}

bool KlotanPiece::IsOutsideAt(int32_t column, int32_t row, int32_t rotation) const {
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        if (IsOutsideCell(GetBlockColumnAt(i, column, row, rotation), GetBlockRowAt(i, column, row, rotation))) {
            return true;
        }
    }
    return false;
}

bool KlotanPiece::CollidesAt(int32_t column, int32_t row, int32_t rotation) const {
    // Every drop, turn and landing test comes here: the shape and the playfield's size are
    // read once per test.
    const ShapeRecord* shape = Shape();
    const int32_t count = shape ? shape->blockCount : 0;
    if (count <= 0) return false;
    if (!playfield_) return true;
    const int32_t width = playfield_->GetWidth();
    const int32_t height = playfield_->GetHeight();
    for (int32_t i = 0; i < count; ++i) {
        const KlotanPieceCell cell = KlotanPieceBlockCell(shape->blocks[i], column, row, rotation);
        const bool outside = cell.column < 0 || cell.row < 0 || cell.column >= width || cell.row >= height;
        if (outside || playfield_->GetCell(cell.column, cell.row) != Klotan::kCellEmpty) return true;
    }
    return false;
}

int32_t KlotanPiece::FindLandingRow() const {
    if (GetBlockCount() == 0 || !playfield_) return row_;
    const int32_t rotation = GetRotation();
    int32_t row = row_;
    // A piece inside the playfield collides at the latest below its last row.
    const int32_t limit = row_ + playfield_->GetHeight() + kMaxShapeBlocks;
    while (row < limit && !CollidesAt(column_, row + 1, rotation)) ++row;
    return row;
}

int32_t KlotanPiece::UpdateDropDistance() {
    const int32_t landing = FindLandingRow();
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        dropCells_[i][0] = GetBlockColumnAt(i, column_, landing, GetRotation());
        dropCells_[i][1] = GetBlockRowAt(i, column_, landing, GetRotation());
    }
    return landing - row_;
}

bool KlotanPiece::Shift(int32_t offset) {
    if (CollidesAt(column_ + offset, row_, GetRotation())) return false;
    column_ += offset;
    return true;
}

bool KlotanPiece::Rotate(int32_t direction) {
    const ShapeRecord* shape = Shape();
    if (!shape) return false;
    int32_t target = GetRotation() + direction;
    if (target < 0) target = 3;
    if (target >= 4) target = 0;
    const uint32_t from = std::min<uint32_t>(rotation_, 3);
    for (int32_t test = 0; test < kKickTestCount; ++test) {
        const int32_t x = shape->kicks[from][test][0] - shape->kicks[target][test][0];
        const int32_t y = shape->kicks[from][test][1] - shape->kicks[target][test][1];
        if (!CollidesAt(column_ + x, row_ + y, target)) {
            column_ += x;
            row_ += y;
            rotation_ = static_cast<uint32_t>(target);
            kickIndex_ = static_cast<uint32_t>(test + 1);
            return true;
        }
    }
    return false;
}

bool KlotanPiece::StepDown() {
    if (CollidesAt(column_, row_ + 1, GetRotation())) return false;
    ++row_;
    return true;
}

void KlotanPiece::Lock() { row_ = FindLandingRow(); }

int32_t KlotanPiece::GetLeftmostBlockColumn() const {
    int32_t leftmost = 0;
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        leftmost = i == 0 ? GetBlockColumn(i) : std::min(leftmost, GetBlockColumn(i));
    }
    return leftmost;
}

int32_t KlotanPiece::GetLowestBlockRow() const {
    int32_t lowest = 0;
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        lowest = i == 0 ? GetBlockRow(i) : std::max(lowest, GetBlockRow(i));
    }
    return lowest + 1;
}

int32_t KlotanPiece::GetColumnSpan() const {
    int32_t rightmost = 0;
    for (int32_t i = 0; i < GetBlockCount(); ++i) {
        rightmost = i == 0 ? GetBlockColumn(i) : std::max(rightmost, GetBlockColumn(i));
    }
    return rightmost - GetLeftmostBlockColumn() + 1;
}

int32_t KlotanPiece::GetBlockColor(int32_t block) const { return IsBlock(block) ? Shape()->colors[block] : 0; }

}  // namespace KloGumo
