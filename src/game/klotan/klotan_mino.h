#pragma once
#include <cstdint>

#include "src/game/gumo/obj/recycled_block_pool.h"
#include "src/game/klotan/klotan_mino_interface.h"

namespace Klotan {
struct ShapeRecord;

// The piece model of the four-block game on the shape table. Nothing derives from it, so its
// own calls (collision tests run many times a tick) are not dispatched through the table.
class KlotanPiece final : public KlotanPieceInterface {
public:
    KlotanPiece(int32_t type, int32_t column, int32_t row, int32_t rotation, PlayfieldInterface* playfield);

    // A piece is made for every spawn: its memory is recycled, not asked of the heap.
    static void* operator new(std::size_t size) { return Gumo::Obj::RecycledBlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        Gumo::Obj::RecycledBlockPool::Give(block, size);
    }

    PlayfieldInterface* GetPlayfield() const override { return playfield_; }
    int32_t GetType() const override { return type_; }
    int32_t GetColumn() const override { return column_; }
    int32_t GetRow() const override { return row_; }
    int32_t GetRotation() const override { return rotation_; }
    int32_t GetBlockCount() const override;
    int32_t GetBlockColumnAt(int32_t block, int32_t column, int32_t row, int32_t rotation) const override;
    int32_t GetBlockColumn(int32_t block) const override { return GetBlockColumnAt(block, column_, row_, rotation_); }
    int32_t GetBlockRowAt(int32_t block, int32_t column, int32_t row, int32_t rotation) const override;
    int32_t GetBlockRow(int32_t block) const override { return GetBlockRowAt(block, column_, row_, rotation_); }
    bool OccupiesCell(int32_t column, int32_t row) const override;
    bool OccupiesCellAtDrop(int32_t column, int32_t row) const override;
    bool IsLocked() const override { return locked_ != 0; }
    bool CollidesAt(int32_t column, int32_t row, int32_t rotation) const override;
    bool IsOutsideAt(int32_t column, int32_t row, int32_t rotation) const override;
    void SetPosition(int32_t column, int32_t row) override {
        column_ = column;
        row_ = row;
    }
    void SetRotation(int32_t rotation) override { rotation_ = rotation; }
    int32_t UpdateDropDistance() override;
    bool Shift(int32_t dx) override;
    bool Rotate(int32_t direction) override;
    bool StepDown() override;
    void Lock() override;
    int32_t GetLeftmostBlockColumn() const override;
    int32_t GetLowestBlockRow() const override;
    int32_t GetColumnSpan() const override;
    int32_t GetKickIndex() const override { return kickIndex_; }

    virtual int32_t GetBlockDropColumn(int32_t block) const { return GetBlockColumn(block); }
    virtual int32_t GetBlockDropRow(int32_t block) const { return GetBlockRow(block) - dropDistance_; }
    virtual bool GetColorFlag() const { return colorFlag_ != 0; }
    virtual void SetColorFlag() { colorFlag_ = 1; }
    // Empties the cells the written blocks occupy; the piece stays marked locked.
    virtual void Unlock();
    virtual int32_t GetBlockColor(int32_t block) const;

    // Writes the blocks at the current position without dropping; nothing when locked.
    void WriteBlocks();
    int32_t GetDropDistance() const { return dropDistance_; }

private:
    const ShapeRecord* Shape() const;
    bool IsInside(int32_t column, int32_t row) const;
    // The highest row below `row` at which the piece, in its column and turn, collides.
    int32_t FindBlockedRowBelow(int32_t row) const;

    int32_t type_;
    int32_t column_;
    int32_t row_;
    int32_t dropDistance_ = 0;
    int32_t rotation_;
    uint8_t locked_ = 0;
    uint8_t colorFlag_ = 0;
    PlayfieldInterface* playfield_;
    // The type's shape, looked up once: a piece keeps its type.
    const ShapeRecord* shape_;
    // A playfield keeps its size and its cell array for its life: the collision tests, asked
    // many times a tick, read them as the piece was made.
    int32_t fieldWidth_;
    int32_t fieldHeight_;
    int32_t* const* fieldCells_;
    int32_t kickIndex_ = 0;
};

}  // namespace Klotan
