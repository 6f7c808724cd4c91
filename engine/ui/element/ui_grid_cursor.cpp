#include "engine/ui/element/ui_grid_cursor.h"

#include <algorithm>

namespace rk::ui {

UIGridCursor::UIGridCursor(int32_t columns, int32_t step, int32_t count)
    : columns_(std::max(columns, 1)), step_(std::max(step, 1)), count_(count) {}

int32_t UIGridCursor::RowLength(int32_t row) const {
    if (!IsBounded()) return columns_;
    const int32_t fullRows = count_ / columns_;
    const int32_t remainder = count_ % columns_;
    if (row < fullRows) return columns_;
    if (row == fullRows && remainder > 0) return remainder;
    return 1;
}

int32_t UIGridCursor::LastRow() const {
    return count_ / columns_ - (count_ % columns_ == 0 ? 1 : 0);
}

void UIGridCursor::ClampColumn() { column_ = std::min(column_, RowLength(row_) - 1); }

void UIGridCursor::SetIndex(int32_t index) {
    if (IsBounded()) index = std::clamp(index, 0, count_ - 1);
    index = std::max(index, 0);
    row_ = index / columns_;
    column_ = index % columns_;
}

void UIGridCursor::MoveRight(bool wrap) {
    if (columns_ == 1) {
        MoveDown(step_, wrap);
        return;
    }
    ++column_;
    const int32_t last = RowLength(row_) - 1;
    if (column_ > last) column_ = wrap ? 0 : last;
}

void UIGridCursor::MoveLeft(bool wrap) {
    if (columns_ == 1) {
        MoveUp(step_, wrap);
        return;
    }
    --column_;
    if (column_ < 0) column_ = wrap ? RowLength(row_) - 1 : 0;
}

void UIGridCursor::MoveDown(int32_t rows, bool wrap) {
    const int32_t target = row_ + rows;
    if (!IsBounded()) {
        row_ = target;
        return;
    }
    const int32_t last = LastRow();
    if (row_ < last && RowHasColumn(target, column_)) {
        row_ = std::min(target, last);
    } else if (wrap) {
        row_ = 0;
    } else {
        // Back up to the nearest row that has the column; never past the last row, where
        // there are no items.
        int32_t row = std::min(target, last);
        while (row > 0 && !RowHasColumn(row, column_)) --row;
        row_ = row;
    }
    ClampColumn();
}

void UIGridCursor::MoveUp(int32_t rows, bool wrap) {
    if (row_ > 0) {
        row_ = std::max(row_ - rows, 0);
        return;
    }
    if (wrap && IsBounded()) {
        int32_t row = LastRow();
        while (row > 0 && !RowHasColumn(row, column_)) --row;
        row_ = row;
    }
    ClampColumn();
}

void UIGridCursor::Next() {
    ++column_;
    if (column_ >= columns_) {
        column_ = 0;
        ++row_;
    }
    if (IsBounded() && GetIndex() >= count_) SetIndex(count_ - 1);
}

}  // namespace rk::ui
