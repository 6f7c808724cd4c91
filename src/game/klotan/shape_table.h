#pragma once
#include <cstdint>

namespace Klotan {

constexpr int32_t kPieceTypeCount = 9;
constexpr int32_t kKickTestCount = 5;

// Piece types of the shape table.
constexpr int32_t kPieceS = 0;
constexpr int32_t kPieceZ = 1;
constexpr int32_t kPieceJ = 2;
constexpr int32_t kPieceL = 3;
constexpr int32_t kPieceT = 4;
constexpr int32_t kPieceO = 5;
constexpr int32_t kPieceI = 6;
constexpr int32_t kPieceOneBlock = 7;
constexpr int32_t kPieceTwoBlocks = 8;

// One piece type: its blocks as offsets from the origin (x right, y up), the rotation
// offsets of the five kick tests for each rotation, and the per-block colours.
struct ShapeRecord {
    int32_t blockCount;
    int8_t blocks[4][2];
    int8_t kickOffsets[4][kKickTestCount][2];
    int32_t colors[5];  // the fifth entry is never read
};

// The process-wide shape table. It is constant data; the start-up call only hands it out,
// so calling it again changes nothing.
const ShapeRecord* BuildShapeTable();

// The record of a type, or null outside 0..8.
const ShapeRecord* GetShape(int32_t type);

}  // namespace Klotan
