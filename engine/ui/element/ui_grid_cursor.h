#pragma once
#include <cstdint>

namespace rk::ui {

// A cursor on a grid of items filled row by row. The last row may be short; a count of 0
// or less makes the grid unbounded. Moves wrap around the edges only when asked to.
class UIGridCursor {
public:
    // Columns below 1 count as 1; `step` is how far left and right move in a one-column grid.
    UIGridCursor(int32_t columns, int32_t step, int32_t count);

    // Clamped into the items of a bounded grid.
    void SetIndex(int32_t index);
    [[nodiscard]] int32_t GetIndex() const { return row_ * columns_ + column_; }
    [[nodiscard]] int32_t GetRow() const { return row_; }
    [[nodiscard]] int32_t GetColumn() const { return column_; }

    void MoveRight(bool wrap);
    void MoveLeft(bool wrap);
    void MoveDown(int32_t rows, bool wrap);
    void MoveUp(int32_t rows, bool wrap);
    // The next item in reading order, clamped to the last item of a bounded grid.
    void Next();

private:
    [[nodiscard]] bool IsBounded() const { return count_ > 0; }
    // Items in row r; rows past the end report 1 so that clamping has a column to land on.
    [[nodiscard]] int32_t RowLength(int32_t row) const;
    [[nodiscard]] int32_t LastRow() const;
    [[nodiscard]] bool RowHasColumn(int32_t row, int32_t column) const { return column < RowLength(row); }
    void ClampColumn();

    int32_t columns_;
    int32_t step_;
    int32_t row_ = 0;
    int32_t column_ = 0;
    int32_t count_;
};

}  // namespace rk::ui
