#pragma once
#include <cstdint>

namespace Klotan {
class PlayfieldInterface;

// A falling four-block piece: type, origin (column, row from the bottom) and a rotation of
// quarter turns clockwise, tested against and written into a playfield it does not own.
class KlotanPieceInterface {
public:
    virtual ~KlotanPieceInterface() = default;
    virtual PlayfieldInterface* GetPlayfield() const = 0;
    virtual int32_t GetType() const = 0;
    virtual int32_t GetColumn() const = 0;
    virtual int32_t GetRow() const = 0;
    virtual int32_t GetRotation() const = 0;
    virtual int32_t GetBlockCount() const = 0;
    // Block positions for an origin and rotation; 0 for a rotation outside 0..3.
    virtual int32_t GetBlockColumnAt(int32_t block, int32_t column, int32_t row, int32_t rotation) const = 0;
    virtual int32_t GetBlockColumn(int32_t block) const = 0;
    virtual int32_t GetBlockRowAt(int32_t block, int32_t column, int32_t row, int32_t rotation) const = 0;
    virtual int32_t GetBlockRow(int32_t block) const = 0;
    virtual bool OccupiesCell(int32_t column, int32_t row) const = 0;
    // Whether the piece at its landing position (the stored drop distance) covers the cell.
    virtual bool OccupiesCellAtDrop(int32_t column, int32_t row) const = 0;
    virtual bool IsLocked() const = 0;
    // Some block would lie outside the playfield or on a blocked cell.
    virtual bool CollidesAt(int32_t column, int32_t row, int32_t rotation) const = 0;
    virtual bool IsOutsideAt(int32_t column, int32_t row, int32_t rotation) const = 0;
    virtual void SetPosition(int32_t column, int32_t row) = 0;
    virtual void SetRotation(int32_t rotation) = 0;
    // Rows the piece can still fall; stored and returned.
    virtual int32_t UpdateDropDistance() = 0;
    virtual bool Shift(int32_t dx) = 0;
    // +1 clockwise, -1 counter-clockwise, through the five kick tests.
    virtual bool Rotate(int32_t direction) = 0;
    virtual bool StepDown() = 0;
    // Drops the piece to its landing row and writes its blocks.
    virtual void Lock() = 0;
    virtual int32_t GetLeftmostBlockColumn() const = 0;
    virtual int32_t GetLowestBlockRow() const = 0;
    virtual int32_t GetColumnSpan() const = 0;
    // Which kick test (1..5) the last successful rotation used.
    virtual int32_t GetKickIndex() const = 0;
};

}  // namespace Klotan
