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

// The shape of every piece type, constant data that the mixed rules build their table from
// too. Rotation offsets are not kicks: turning from rotation a to b tries offset(a, k) minus
// offset(b, k) in test k.
inline constexpr ShapeRecord kShapeTable[kPieceTypeCount] = {
    // S, Z, J, L and T share their offsets.
    {4, {{0, 0}, {0, 1}, {-1, 0}, {1, 1}},
     {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}},
     {0, 1, 2, 5, 7}},
    {4, {{0, 0}, {0, 1}, {1, 0}, {-1, 1}},
     {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}},
     {0, 1, 2, 5, 7}},
    {4, {{0, 0}, {-1, 0}, {1, 0}, {-1, 1}},
     {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}},
     {0, 1, 2, 5, 7}},
    {4, {{0, 0}, {1, 0}, {-1, 0}, {1, 1}},
     {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}},
     {0, 1, 2, 5, 7}},
    {4, {{0, 0}, {0, 1}, {-1, 0}, {1, 0}},
     {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}},
     {0, 1, 2, 5, 7}},
    // O: the first test moves the origin so that the four cells stay where they were.
    {4, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
     {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{-1, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{-1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
     {0, 1, 2, 5, 7}},
    // I.
    {4, {{0, 0}, {1, 0}, {2, 0}, {-1, 0}},
     {{{0, 0}, {-1, 0}, {2, 0}, {-1, 0}, {2, 0}},
      {{-1, 0}, {0, 0}, {0, 0}, {0, 1}, {0, -2}},
      {{-1, 1}, {1, 1}, {-2, 1}, {1, 0}, {-2, 0}},
      {{0, 1}, {0, 1}, {0, 1}, {0, -1}, {0, 2}}},
     {0, 1, 2, 5, 7}},
    // One block: never moves when turning.
    {1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
     {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
     {0, 1, 2, 5, 7}},
    // Two blocks.
    {2, {{0, 0}, {1, 0}, {0, 0}, {0, 0}},
     {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{-1, 0}, {-1, -1}, {0, 0}, {0, -1}, {0, 0}},
      {{-1, 1}, {-2, 0}, {0, 0}, {-1, 0}, {0, 0}},
      {{0, 1}, {-1, 1}, {0, 0}, {-1, -1}, {0, 0}}},
     {0, 1, 2, 5, 7}},
};


// The process-wide shape table. It is constant data; the start-up call only hands it out,
// so calling it again changes nothing.
const ShapeRecord* BuildShapeTable();

// The record of a type, or null outside 0..8.
const ShapeRecord* GetShape(int32_t type);

}  // namespace Klotan
