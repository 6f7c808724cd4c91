#pragma once
#include <cstdint>
#include <cstring>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/klotan/playfield_interface.h"

namespace KloGumo {

// Block values of the mixed grid: what a four-block piece model sees of a cell.
constexpr int32_t kBlockEmpty = -1;
constexpr int32_t kBlockRemoved = -2;
constexpr int32_t kBlockOther = 8;  // blob, garbage, wall or floor
constexpr uint32_t kKindBlockCell = 44;

// The block value the mixed field keeps in a cell's second word; inline, since the mixed
// field's scans read and write it for every cell they visit each step.
[[nodiscard]] inline int32_t GetBlockValue(const Gumo::Field::Cell& cell) {
    int32_t value;
    std::memcpy(&value, &cell.attribute, sizeof value);
    return value;
}
inline void SetBlockValue(Gumo::Field::Cell* cell, int32_t value) {
    std::memcpy(&cell->attribute, &value, sizeof value);
}

// The playfield model of the mixed field: it owns no cells and reads the block values of the
// field's grid, so a falling four-block piece lands on blobs as on blocks. It adds no garbage
// rows, clears no rows and stamps no patterns: the mixed field does that itself.
class KlotanPlayfield : public Klotan::PlayfieldInterface {
public:
    KlotanPlayfield(int32_t width, int32_t height, Gumo::Field::GumoFieldBase* field);

    int32_t* const* GetCells() const override { return nullptr; }
    void AddGarbageRowsWithHoles(int32_t, int32_t, const int32_t*) override {}
    void AddGarbageRows(int32_t, int32_t) override {}
    void PushRow(const int32_t*) override {}
    int32_t MarkRowsRemoved(int32_t) override { return 0; }
    bool StampSpinSingleSetup() override { return false; }
    bool StampSpinDoubleSetup() override { return false; }
    bool StampSpinTripleSetup() override { return false; }
    bool StampFourLineSetup() override { return false; }
    bool SlideRowsRight(int32_t, bool, Klotan::SlideListener*) override { return false; }
    bool IsBlocked(int32_t column, int32_t row) const override { return GetCell(column, row) != kBlockEmpty; }
    bool IsRowOccupied(int32_t) const override { return false; }
    bool HasRoom5() const override { return false; }
    bool HasRoom5b() const override { return false; }
    bool HasRoom7() const override { return false; }
    bool HasRoom9() const override { return false; }
    Klotan::Point GetCenter(Klotan::Point* out) const override;
    int32_t GetTopRow() const override { return 0; }
    int32_t GetTopRowInColumns(int32_t, int32_t) const override { return 0; }
    // The block value of the field's cell (the field clamps coordinates to its grid).
    int32_t GetCell(int32_t column, int32_t row) const override;
    void Clear() override {}
    int32_t GetWidth() const override { return width_; }
    int32_t GetHeight() const override { return height_; }
    int32_t GetVisibleHeight() const override { return visibleHeight_; }

    // A full row is being cleared: every cell of it holding an object other than a wall
    // reads as removed until the row is gone.
    void MarkRowCleared(int32_t row);

private:
    int32_t width_;
    int32_t height_;
    int32_t visibleHeight_;
    Gumo::Field::GumoFieldBase* field_;
};

}  // namespace KloGumo
