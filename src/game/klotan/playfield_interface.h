#pragma once
#include <cstdint>

namespace Klotan {

// Cell values of a playfield.
constexpr int32_t kCellEmpty = -1;
constexpr int32_t kCellRemoved = -2;  // blocks pieces, but is neither filled nor full
constexpr int32_t kCellGarbage = 9;
constexpr int32_t kCellPattern = 10;

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// Hears every cell that SlideRowsRight moves, at the cell it moved to.
class SlideListener {
public:
    virtual ~SlideListener() = default;
    virtual void OnCellMoved(int32_t column, int32_t row) = 0;
};

// The stack of a four-block game: columns from 0 at the left wall, rows from 0 at the
// bottom. A cell is blocked when it holds anything but -1 and filled when it is above -1.
class PlayfieldInterface {
public:
    virtual ~PlayfieldInterface() = default;
    // The cells, one array of rows per column.
    virtual int32_t* const* GetCells() const = 0;
    virtual void AddGarbageRowsWithHoles(int32_t rows, int32_t holeCount, const int32_t* holeColumns) = 0;
    virtual void AddGarbageRows(int32_t rows, int32_t holeColumn) = 0;
    // Raises every row by one (the top row is lost) and writes width values into row 0.
    virtual void PushRow(const int32_t* cells) = 0;
    // Marks rows 0..rows-1 removed; answers how many of those cells were not empty.
    virtual int32_t MarkRowsRemoved(int32_t rows) = 0;
    virtual bool StampSpinSingleSetup() = 0;
    virtual bool StampSpinDoubleSetup() = 0;
    virtual bool StampSpinTripleSetup() = 0;
    virtual bool StampFourLineSetup() = 0;
    // Packs the filled cells of rows 0..rows-1 against the right wall in their order; a dry
    // run leaves the rows unchanged but still tells the listener. True when a cell moved.
    virtual bool SlideRowsRight(int32_t rows, bool dryRun, SlideListener* listener) = 0;
    virtual bool IsBlocked(int32_t column, int32_t row) const = 0;
    virtual bool IsRowOccupied(int32_t row) const = 0;
    virtual bool HasRoom5() const = 0;
    virtual bool HasRoom5b() const = 0;
    virtual bool HasRoom7() const = 0;
    virtual bool HasRoom9() const = 0;
    // x: half the width; y: the free visible rows above the stack.
    virtual Point GetCenter(Point* out) const = 0;
    // The highest row holding a filled cell, or -1.
    virtual int32_t GetTopRow() const = 0;
    virtual int32_t GetTopRowInColumns(int32_t firstColumn, int32_t columnCount) const = 0;
    // No bounds test: callers keep the cell inside the playfield.
    virtual int32_t GetCell(int32_t column, int32_t row) const = 0;
    // No bounds test. Pieces write their blocks through this, so a playfield that keeps
    // anything derived from its cells hears of every write.
    virtual void SetCell(int32_t column, int32_t row, int32_t value) {
        if (int32_t* const* cells = GetCells()) cells[column][row] = value;
    }
    virtual void Clear() = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetVisibleHeight() const = 0;
};

}  // namespace Klotan
