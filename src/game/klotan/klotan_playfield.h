#pragma once
#include <cstdint>
#include <memory>

#include "src/game/klotan/playfield_interface.h"

namespace Klotan {

// The playfield model: a column-major grid of 32-bit cells. It knows nothing of timing or
// effects; every operation works directly on the cells. Nothing derives from it, so the
// field's cell scans call it directly.
class KlotanPlayfield final : public PlayfieldInterface {
public:
    KlotanPlayfield(int32_t width, int32_t height, int32_t visibleHeight);
    KlotanPlayfield(const KlotanPlayfield&) = delete;
    KlotanPlayfield& operator=(const KlotanPlayfield&) = delete;
    ~KlotanPlayfield() override;

    int32_t* const* GetCells() const override { return columns_.get(); }
    void AddGarbageRowsWithHoles(int32_t rows, int32_t holeCount, const int32_t* holeColumns) override;
    void AddGarbageRows(int32_t rows, int32_t holeColumn) override;
    void PushRow(const int32_t* cells) override;
    int32_t MarkRowsRemoved(int32_t rows) override;
    bool StampSpinSingleSetup() override;
    bool StampSpinDoubleSetup() override;
    bool StampSpinTripleSetup() override;
    bool StampFourLineSetup() override;
    bool SlideRowsRight(int32_t rows, bool dryRun, SlideListener* listener) override;
    bool IsBlocked(int32_t column, int32_t row) const override;
    bool IsRowOccupied(int32_t row) const override;
    bool HasRoom5() const override { return FreeRows() >= 5; }
    bool HasRoom5b() const override { return FreeRows() >= 5; }
    bool HasRoom7() const override { return FreeRows() >= 7; }
    bool HasRoom9() const override { return FreeRows() >= 9; }
    Point GetCenter(Point* out) const override;
    int32_t GetTopRow() const override;
    int32_t GetTopRowInColumns(int32_t firstColumn, int32_t columnCount) const override;
    int32_t GetCell(int32_t column, int32_t row) const override { return columns_[column][row]; }
    void Clear() override;
    int32_t GetWidth() const override { return width_; }
    int32_t GetHeight() const override { return height_; }
    int32_t GetVisibleHeight() const override { return visibleHeight_; }

    // Every column's cell in the row is filled.
    virtual bool IsRowFull(int32_t row) const;
    // Whether a 2x2 square dropped over the column and its right neighbour would land
    // without completing a row.
    virtual bool SquareFitsWithoutClear(int32_t column);
    // No bounds test.
    void SetCell(int32_t column, int32_t row, int32_t value) override {
        int32_t& cell = columns_[column][row];
        rowCellCounts_[row] += static_cast<int32_t>(value != kCellEmpty) - static_cast<int32_t>(cell != kCellEmpty);
        rowGarbageCounts_[row] +=
            static_cast<int32_t>(value == kCellGarbage) - static_cast<int32_t>(cell == kCellGarbage);
        cell = value;
        rowChanges_[row] = ++cellChanges_;
    }

    // Grows with every operation that may change a cell, so an answer worked out from the
    // cells can be kept until the count moves on.
    [[nodiscard]] uint64_t GetCellChangeCount() const { return cellChanges_; }
    // The change count as of the last operation that may have changed a cell of the row: a
    // copy made at some count holds every row not changed since.
    [[nodiscard]] uint64_t GetRowChangeCount(int32_t row) const { return rowChanges_[row]; }

    // Whether any cell from the row up holds something (a removed cell counts).
    [[nodiscard]] bool AnyCellFromRow(int32_t row) const;
    // The highest row holding anything (a removed cell counts), -1 for none.
    [[nodiscard]] int32_t GetHighestUsedRow() const;
    // The cells of the row that are not empty (removed ones count); kept as the cells change,
    // so the danger check reads one number per row instead of every cell.
    [[nodiscard]] int32_t GetRowCellCount(int32_t row) const { return rowCellCounts_[row]; }
    // The garbage cells of the row; kept as the cells change, like the row's cell count.
    [[nodiscard]] int32_t GetRowGarbageCount(int32_t row) const { return rowGarbageCounts_[row]; }
    // Rows from the bottom that hold a cell of the value, counted up to the first without.
    [[nodiscard]] int32_t CountRowsHolding(int32_t value) const;

    // Copies every row r with r + rows inside the playfield up to r + rows, from the top down;
    // rows 0..rows-1 keep their values for the caller to overwrite.
    void ShiftRowsUp(int32_t rows);
    // Takes the row out: the rows above it up to the last one move down by one and the last
    // row is left empty (0 <= row <= last < height).
    void RemoveRow(int32_t row, int32_t last);

private:
    int32_t FreeRows() const { return visibleHeight_ - (GetTopRow() + 1); }
    bool Stamp(bool hasRoom, const char* const* rows, int32_t rowCount);
    void RecountRow(int32_t row);
    // Moves the change count on for the rows first..last (within the playfield).
    void MarkRowsChanged(int32_t first, int32_t last);

    int32_t width_;
    int32_t height_;
    int32_t visibleHeight_;
    std::unique_ptr<int32_t[]> storage_;
    std::unique_ptr<int32_t*[]> columns_;
    uint64_t cellChanges_ = 0;
    // The highest row holding anything (-1 for none) as of the change count beside it.
    mutable int32_t topOccupiedRow_ = -1;
    mutable uint64_t topOccupiedRowAt_ = ~uint64_t{0};
    // The rows from the bottom holding garbage, as of the change count beside it.
    mutable int32_t garbageRows_ = 0;
    mutable uint64_t garbageRowsAt_ = ~uint64_t{0};
    // Both per-row counts live in one block: the cell counts, then the garbage counts.
    std::unique_ptr<int32_t[]> rowCellCounts_;
    int32_t* rowGarbageCounts_ = nullptr;
    // Every writer of a cell stamps its row here with the change count.
    std::unique_ptr<uint64_t[]> rowChanges_;
};

}  // namespace Klotan
