#pragma once
#include <cstdint>

namespace KloGumo {

constexpr int32_t kShapeKindCount = 13;
constexpr int32_t kKickTestCount = 5;
constexpr int32_t kMaxShapeBlocks = 4;

// Piece kinds of the mixed models: the seven four-block shapes, then a two-block and a
// one-block kind; 7, 8, 9 and 12 hold no blocks.
constexpr int32_t kKindS = 0;
constexpr int32_t kKindZ = 1;
constexpr int32_t kKindJ = 2;
constexpr int32_t kKindL = 3;
constexpr int32_t kKindT = 4;
constexpr int32_t kKindO = 5;
constexpr int32_t kKindI = 6;
constexpr int32_t kKindTwoBlocks = 10;
constexpr int32_t kKindOneBlock = 11;

// One kind: its blocks at rotation 0 as (dx, dy) with dy counted upwards, the kick offsets
// (x, y with y counted downwards) of the five tests of every rotation state, and a colour
// per block. Rotations 1..3 are computed from rotation 0.
struct ShapeRecord {
    int32_t blockCount;
    int32_t blocks[kMaxShapeBlocks][2];
    int32_t kicks[4][kKickTestCount][2];
    int32_t colors[kMaxShapeBlocks];
};
static_assert(sizeof(ShapeRecord) == 53 * sizeof(int32_t));

// The shape table of every mixed piece model. It is constant data: the start-up call only
// hands it out, so calling it again changes nothing.
const ShapeRecord* BuildShapeTable();

// The record of a kind, or null outside 0..12.
[[nodiscard]] const ShapeRecord* GetShape(int32_t kind);

}  // namespace KloGumo
