#include "src/game/klotan/klotan_playfield.h"

#include <algorithm>
#include <vector>

namespace Klotan {

KlotanPlayfield::KlotanPlayfield(int32_t width, int32_t height, int32_t visibleHeight)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), visibleHeight_(visibleHeight) {
    storage_ = std::make_unique<int32_t[]>(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    columns_ = std::make_unique<int32_t*[]>(static_cast<size_t>(width_));
    for (int32_t c = 0; c < width_; ++c) columns_[c] = storage_.get() + static_cast<size_t>(c) * height_;
    rowCellCounts_ = std::make_unique<int32_t[]>(static_cast<size_t>(height_) * 2);
    rowGarbageCounts_ = rowCellCounts_.get() + height_;
    rowChanges_ = std::make_unique<uint64_t[]>(static_cast<size_t>(height_));
    Clear();
}

KlotanPlayfield::~KlotanPlayfield() = default;

void KlotanPlayfield::Clear() {
    MarkRowsChanged(0, height_ - 1);
    std::fill(storage_.get(), storage_.get() + static_cast<size_t>(width_) * height_, kCellEmpty);
    std::fill(rowCellCounts_.get(), rowCellCounts_.get() + height_, 0);
    std::fill(rowGarbageCounts_, rowGarbageCounts_ + height_, 0);
}

void KlotanPlayfield::MarkRowsChanged(int32_t first, int32_t last) {
    ++cellChanges_;
    for (int32_t r = std::max(first, 0); r <= std::min(last, height_ - 1); ++r) rowChanges_[r] = cellChanges_;
}

void KlotanPlayfield::RecountRow(int32_t row) {
    int32_t count = 0;
    int32_t garbage = 0;
    for (int32_t c = 0; c < width_; ++c) {
        count += static_cast<int32_t>(columns_[c][row] != kCellEmpty);
        garbage += static_cast<int32_t>(columns_[c][row] == kCellGarbage);
    }
    rowCellCounts_[row] = count;
    rowGarbageCounts_[row] = garbage;
}

void KlotanPlayfield::ShiftRowsUp(int32_t rows) {
    if (rows <= 0) return;
    // The rows above the highest used one are empty, as are the rows they would move to: only
    // the used rows move, each column at once.
    const int32_t moved = std::min(GetHighestUsedRow() + 1, height_ - rows);
    MarkRowsChanged(rows, height_ - 1);
    if (moved <= 0) return;
    for (int32_t c = 0; c < width_; ++c) std::copy_backward(columns_[c], columns_[c] + moved, columns_[c] + rows + moved);
    std::copy_backward(rowCellCounts_.get(), rowCellCounts_.get() + moved, rowCellCounts_.get() + rows + moved);
    std::copy_backward(rowGarbageCounts_, rowGarbageCounts_ + moved, rowGarbageCounts_ + rows + moved);
}

void KlotanPlayfield::RemoveRow(int32_t row, int32_t last) {
    MarkRowsChanged(row, last);
    for (int32_t c = 0; c < width_; ++c) {
        std::copy(columns_[c] + row + 1, columns_[c] + last + 1, columns_[c] + row);
        columns_[c][last] = kCellEmpty;
    }
    std::copy(rowCellCounts_.get() + row + 1, rowCellCounts_.get() + last + 1, rowCellCounts_.get() + row);
    std::copy(rowGarbageCounts_ + row + 1, rowGarbageCounts_ + last + 1, rowGarbageCounts_ + row);
    rowCellCounts_[last] = 0;
    rowGarbageCounts_[last] = 0;
}

void KlotanPlayfield::AddGarbageRowsWithHoles(int32_t rows, int32_t holeCount, const int32_t* holeColumns) {
    rows = std::min(rows, height_);
    if (rows <= 0) return;
    ShiftRowsUp(rows);
    MarkRowsChanged(0, rows - 1);
    for (int32_t c = 0; c < width_; ++c) {
        bool hole = false;
        for (int32_t h = 0; holeColumns && h < holeCount; ++h) hole = hole || holeColumns[h] == c;
        for (int32_t r = 0; r < rows; ++r) columns_[c][r] = hole ? kCellEmpty : kCellGarbage;
    }
    for (int32_t r = 0; r < rows; ++r) RecountRow(r);
}

void KlotanPlayfield::AddGarbageRows(int32_t rows, int32_t holeColumn) {
    AddGarbageRowsWithHoles(rows, 1, &holeColumn);
}

void KlotanPlayfield::PushRow(const int32_t* cells) {
    if (height_ <= 0) return;
    ShiftRowsUp(1);
    MarkRowsChanged(0, 0);
    for (int32_t c = 0; c < width_; ++c) columns_[c][0] = cells[c];
    RecountRow(0);
}

int32_t KlotanPlayfield::MarkRowsRemoved(int32_t rows) {
    rows = std::min(rows, height_);
    MarkRowsChanged(0, rows - 1);
    int32_t filled = 0;
    for (int32_t c = 0; c < width_; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            if (columns_[c][r] != kCellEmpty) ++filled;
            columns_[c][r] = kCellRemoved;
        }
    }
    for (int32_t r = 0; r < rows; ++r) {
        rowCellCounts_[r] = width_;
        rowGarbageCounts_[r] = 0;
    }
    return filled;
}

bool KlotanPlayfield::Stamp(bool hasRoom, const char* const* rows, int32_t rowCount) {
    if (!hasRoom) return false;
    const int32_t base = GetTopRow() + 1;
    MarkRowsChanged(base, base + rowCount - 1);
    for (int32_t i = 0; i < rowCount; ++i) {
        const int32_t r = base + i;
        if (r >= height_) break;
        for (int32_t c = 0; c < width_ && rows[i][c] != '\0'; ++c) {
            columns_[c][r] = rows[i][c] == 'X' ? kCellPattern : kCellEmpty;
        }
        RecountRow(r);
    }
    return true;
}

bool KlotanPlayfield::StampSpinSingleSetup() {
    static const char* const kRows[] = {"XXXXX.XXXX", "XXX....XXX", "XXX...XXXX"};
    return Stamp(HasRoom5(), kRows, 3);
}

bool KlotanPlayfield::StampSpinDoubleSetup() {
    static const char* const kRows[] = {"XXXXX.XXXX", "XXXX...XXX", "XXXX..XXXX"};
    return Stamp(HasRoom5b(), kRows, 3);
}

bool KlotanPlayfield::StampSpinTripleSetup() {
    static const char* const kRows[] = {"XXXXXX.XXX", "XXXXX..XXX", "XXXXXX.XXX", "XXXX...XXX", "XXXX..XXXX"};
    return Stamp(HasRoom7(), kRows, 5);
}

bool KlotanPlayfield::StampFourLineSetup() {
    static const char* const kRows[] = {".XXXXXXXXX", "XXXX.XXXXX", "XXXX.XXXXX", "XXXX.XXXXX", "XXXX.XXXXX"};
    return Stamp(HasRoom9(), kRows, 5);
}

bool KlotanPlayfield::SlideRowsRight(int32_t rows, bool dryRun, SlideListener* listener) {
    rows = std::min(rows, height_);
    if (!dryRun) MarkRowsChanged(0, rows - 1);
    bool moved = false;
    std::vector<int32_t> saved;
    if (dryRun) saved.resize(static_cast<size_t>(width_));
    for (int32_t r = 0; r < rows; ++r) {
        if (dryRun) {
            for (int32_t c = 0; c < width_; ++c) saved[static_cast<size_t>(c)] = columns_[c][r];
        }
        for (int32_t c = width_ - 1; c >= 1; --c) {
            if (columns_[c][r] != kCellEmpty) continue;
            for (int32_t d = c - 1; d >= 0; --d) {
                if (columns_[d][r] == kCellEmpty) continue;
                columns_[c][r] = columns_[d][r];
                if (listener) listener->OnCellMoved(c, r);
                moved = true;
                columns_[d][r] = kCellEmpty;
                break;
            }
        }
        if (dryRun) {
            for (int32_t c = 0; c < width_; ++c) columns_[c][r] = saved[static_cast<size_t>(c)];
        }
    }
    return moved;
}

bool KlotanPlayfield::IsBlocked(int32_t column, int32_t row) const {
    if (column < 0 || column >= width_ || row < 0 || row >= height_) return true;
    return columns_[column][row] != kCellEmpty;
}

bool KlotanPlayfield::AnyCellFromRow(int32_t row) const {
    const int32_t top = GetHighestUsedRow();
    return top >= 0 && top >= row;
}

int32_t KlotanPlayfield::GetHighestUsedRow() const {
    // Asked every tick by the danger test and by the brain's copies while the cells change
    // only when a piece locks or garbage arrives: the row is found again only after a change.
    if (topOccupiedRowAt_ != cellChanges_) {
        // The counts are never negative, so four empty rows are passed at one test.
        int32_t top = height_ - 1;
        while (top >= 3 &&
               (rowCellCounts_[top] | rowCellCounts_[top - 1] | rowCellCounts_[top - 2] | rowCellCounts_[top - 3]) == 0) {
            top -= 4;
        }
        while (top >= 0 && rowCellCounts_[top] == 0) --top;
        topOccupiedRow_ = top;
        topOccupiedRowAt_ = cellChanges_;
    }
    return topOccupiedRow_;
}

int32_t KlotanPlayfield::CountRowsHolding(int32_t value) const {
    int32_t rows = 0;
    if (value == kCellGarbage) {
        // Asked every tick by the danger levels: the kept counts answer without a scan, and
        // the answer is kept until a cell changes.
        if (garbageRowsAt_ != cellChanges_) {
            while (rows < height_ && rowGarbageCounts_[rows] > 0) ++rows;
            garbageRows_ = rows;
            garbageRowsAt_ = cellChanges_;
        }
        return garbageRows_;
    }
    for (; rows < height_; ++rows) {
        bool found = false;
        for (int32_t c = 0; c < width_ && !found; ++c) found = columns_[c][rows] == value;
        if (!found) break;
    }
    return rows;
}

bool KlotanPlayfield::IsRowOccupied(int32_t row) const {
    for (int32_t c = 0; c < width_; ++c) {
        if (IsBlocked(c, row)) return true;
    }
    return false;
}

Point KlotanPlayfield::GetCenter(Point* out) const {
    Point p;
    p.x = static_cast<float>(width_) * 0.5f;
    p.y = static_cast<float>(visibleHeight_ - GetTopRow() - 1);
    if (out) *out = p;
    return p;
}

int32_t KlotanPlayfield::GetTopRow() const { return GetTopRowInColumns(0, width_); }

int32_t KlotanPlayfield::GetTopRowInColumns(int32_t firstColumn, int32_t columnCount) const {
    if (firstColumn >= width_) return 0;
    // The rows above the highest one with any cell hold nothing: the cell scan starts there.
    // (The row counts are read afresh, not through the danger test's cached answer: the stamps
    // ask for the top row after moving the change count on and before writing their cells.)
    // The counts are never negative, so four empty rows are passed at one test.
    int32_t top = height_ - 1;
    while (top >= 3 &&
           (rowCellCounts_[top] | rowCellCounts_[top - 1] | rowCellCounts_[top - 2] | rowCellCounts_[top - 3]) == 0) {
        top -= 4;
    }
    while (top >= 0 && rowCellCounts_[top] == 0) --top;
    for (int32_t r = top; r >= 0; --r) {
        for (int32_t c = firstColumn; c < firstColumn + columnCount; ++c) {
            if (columns_[c][r] > kCellEmpty) return r;
        }
    }
    return -1;
}

bool KlotanPlayfield::IsRowFull(int32_t row) const {
    for (int32_t c = 0; c < width_; ++c) {
        if (columns_[c][row] <= kCellEmpty) return false;
    }
    return true;
}

bool KlotanPlayfield::SquareFitsWithoutClear(int32_t column) {
    if (column < 0 || column + 1 >= width_) return false;
    int32_t landing = 0;
    for (int32_t r = height_ - 1; r >= 0; --r) {
        if (columns_[column][r] != kCellEmpty || columns_[column + 1][r] != kCellEmpty) {
            landing = r + 1;
            break;
        }
    }
    // The square needs its two rows inside the playfield.
    if (landing + 1 >= height_) return false;
    // The probe's cells are written and emptied again, so the cells end as they were and the
    // change count stays.
    int32_t* cells[4] = {&columns_[column][landing], &columns_[column + 1][landing], &columns_[column][landing + 1],
                         &columns_[column + 1][landing + 1]};
    for (int32_t* cell : cells) *cell = kCellGarbage;
    const bool fits = !IsRowFull(landing) && !IsRowFull(landing + 1);
    for (int32_t* cell : cells) *cell = kCellEmpty;
    return fits;
}

}  // namespace Klotan
