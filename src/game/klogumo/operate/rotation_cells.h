#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"

namespace KloGumo {
class KlotanPiece;
}

namespace KloGumo::Operate {

// Shape codes below this are blob pieces; from it on a piece is a four-block piece.
constexpr uint32_t kFirstBlockShapeCode = 5;
// The shape code whose piece lands as blobs or as blocks by its blink phase.
constexpr uint32_t kBlinkShapeCode = 6;
// A shape word of this value marks an empty piece record (an empty hold slot).
constexpr uint32_t kEmptyShapeWord = 9;

struct CellOffset {
    int8_t column;
    int8_t row;
};

// The 1-based part numbers in the order the parts of a rotation are written into the field
// (the lowest part first, so that a part never lands on its own piece's later part).
[[nodiscard]] const std::array<uint8_t, 4>& GetRotationCellOrder(uint32_t rotation);
// The (column, row) offsets of a blob piece's four parts from its pivot at a rotation.
[[nodiscard]] const std::array<CellOffset, 4>& GetRotationCellOffsets(uint32_t rotation);
// The blob colour (1..4) a part of a four-block piece of a kind takes when the piece lands
// as blobs; 0 for a kind or part outside the table.
[[nodiscard]] uint32_t GetPieceCellCode(uint32_t kind, uint32_t part);
// A block's drawn offset from the piece model's cell; 0 for a block the model does not have.
[[nodiscard]] Gumo::Vec2 GetBlockDrawOffset(const KlotanPiece& model, int32_t block);
[[nodiscard]] constexpr bool IsBlockShapeCode(uint32_t shapeCode) { return shapeCode >= kFirstBlockShapeCode; }

}  // namespace KloGumo::Operate
