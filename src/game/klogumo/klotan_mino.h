#pragma once
#include <cstdint>

#include "src/game/klogumo/shape_table.h"
#include "src/game/klotan/klotan_mino_interface.h"

namespace KloGumo {

// The falling four-block piece of the mixed field: kind, the piece's own cell in the mixed
// grid (rows counted from the top) and a rotation of quarter turns clockwise, tested against
// a playfield model it does not own. Nothing derives from it: its own tests of the grid call
// its block getters without the table.
class KlotanPiece final : public Klotan::KlotanPieceInterface {
public:
    KlotanPiece(uint32_t kind, int32_t column, int32_t row, uint32_t rotation, Klotan::PlayfieldInterface* playfield);

    Klotan::PlayfieldInterface* GetPlayfield() const override { return playfield_; }
    int32_t GetType() const override { return static_cast<int32_t>(kind_); }
    int32_t GetColumn() const override { return column_; }
    int32_t GetRow() const override { return row_; }
    int32_t GetRotation() const override { return static_cast<int32_t>(rotation_); }
    int32_t GetBlockCount() const override { return shape_ ? shape_->blockCount : 0; }
    // Rows grow downwards in the mixed grid while the shape's dy grows upwards, so rotation + 1
    // is a quarter turn clockwise on screen. Defined here: the per-frame syncs inline them.
    int32_t GetBlockColumnAt(int32_t block, int32_t column, int32_t /*row*/, int32_t rotation) const override {
        if (!IsBlock(block)) return 0;
        const int32_t dx = shape_->blocks[block][0];
        const int32_t dy = shape_->blocks[block][1];
        switch (rotation) {
            case 0: return column + dx;
            case 1: return column + dy;
            case 2: return column - dx;
            case 3: return column - dy;
            default: return 0;
        }
    }
    int32_t GetBlockColumn(int32_t block) const override {
        return GetBlockColumnAt(block, column_, row_, GetRotation());
    }
    int32_t GetBlockRowAt(int32_t block, int32_t /*column*/, int32_t row, int32_t rotation) const override {
        if (!IsBlock(block)) return 0;
        const int32_t dx = shape_->blocks[block][0];
        const int32_t dy = shape_->blocks[block][1];
        switch (rotation) {
            case 0: return row - dy;
            case 1: return row + dx;
            case 2: return row + dy;
            case 3: return row - dx;
            default: return 0;
        }
    }
    int32_t GetBlockRow(int32_t block) const override { return GetBlockRowAt(block, column_, row_, GetRotation()); }
    bool OccupiesCell(int32_t column, int32_t row) const override;
    bool OccupiesCellAtDrop(int32_t column, int32_t row) const override;
    bool IsLocked() const override { return locked_ != 0; }
    bool CollidesAt(int32_t column, int32_t row, int32_t rotation) const override;
    bool IsOutsideAt(int32_t column, int32_t row, int32_t rotation) const override;
    void SetPosition(int32_t column, int32_t row) override {
        column_ = column;
        row_ = row;
    }
    void SetRotation(int32_t rotation) override { rotation_ = static_cast<uint32_t>(rotation); }
    // Stores every block's cell at the landing row; answers the rows the piece can still fall.
    int32_t UpdateDropDistance() override;
    bool Shift(int32_t offset) override;
    bool Rotate(int32_t direction) override;
    bool StepDown() override;
    // Moves the piece to its landing row; writes nothing into the playfield.
    void Lock() override;
    int32_t GetLeftmostBlockColumn() const override;
    int32_t GetLowestBlockRow() const override;
    int32_t GetColumnSpan() const override;
    int32_t GetKickIndex() const override { return static_cast<int32_t>(kickIndex_); }

    virtual bool GetColorFlag() const { return colorFlag_ != 0; }
    virtual void SetColorFlag() { colorFlag_ = 1; }
    virtual int32_t GetBlockColor(int32_t block) const;

    // The last row before the first colliding row below the piece (the piece's own row for a
    // kind without blocks, which never collides).
    [[nodiscard]] int32_t FindLandingRow() const;
    [[nodiscard]] int32_t GetDropColumn(int32_t block) const { return IsBlock(block) ? dropCells_[block][0] : 0; }
    [[nodiscard]] int32_t GetDropRow(int32_t block) const { return IsBlock(block) ? dropCells_[block][1] : 0; }

private:
    // The kind's record (null for an unknown kind), looked up once: the kind never changes.
    const ShapeRecord* Shape() const { return shape_; }
    bool IsBlock(int32_t block) const { return block >= 0 && block < GetBlockCount(); }
    bool IsOutsideCell(int32_t column, int32_t row) const;

    uint32_t kind_;
    const ShapeRecord* shape_;
    int32_t column_;
    int32_t row_;
    int32_t dropCells_[4][2] = {};
    uint32_t rotation_;
    uint8_t locked_ = 0;
    uint8_t colorFlag_ = 0;
    Klotan::PlayfieldInterface* playfield_;
    uint32_t kickIndex_ = 0;
};

}  // namespace KloGumo
