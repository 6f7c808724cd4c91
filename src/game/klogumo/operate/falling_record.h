#pragma once
#include <cstdint>

#include "src/game/klogumo/operate/rotation_cells.h"

namespace KloGumo::Operate {

// A piece as the next queue hands it out and the hold slot keeps it. Only in memory.
struct FallingRecord {
    uint32_t shapeWord = kEmptyShapeWord;  // bits 0..3 shape code, bits 8..15 part count
    uint32_t colours[4] = {};
    uint32_t pieceKind = 0;                // the shape table's kind of a four-block piece
    int32_t blinkCounter = 0;
    int32_t blinkPeriod = 0;
    uint8_t blinkPhase = 0;
    float opacity = 1.0f;
    uint8_t fading = 0;

    [[nodiscard]] bool IsEmpty() const { return shapeWord == kEmptyShapeWord; }
    [[nodiscard]] uint32_t ShapeCode() const { return shapeWord & 0xFu; }
    [[nodiscard]] uint32_t PartCount() const { return (shapeWord >> 8) & 0xFFu; }
    [[nodiscard]] bool IsBlockPiece() const { return !IsEmpty() && IsBlockShapeCode(ShapeCode()); }
};

}  // namespace KloGumo::Operate
