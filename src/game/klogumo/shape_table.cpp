#include "src/game/klogumo/shape_table.h"

#include <array>

#include "src/game/klotan/shape_table.h"

namespace KloGumo {
namespace {

// The four-block type each mixed kind takes its shape from; kinds without blocks have none.
constexpr int32_t kNoFourBlockType = -1;
constexpr int32_t kFourBlockTypeOfKind[kShapeKindCount] = {
    Klotan::kPieceS,         Klotan::kPieceZ,        Klotan::kPieceJ,  Klotan::kPieceL, Klotan::kPieceT,
    Klotan::kPieceO,         Klotan::kPieceI,        kNoFourBlockType, kNoFourBlockType, kNoFourBlockType,
    Klotan::kPieceTwoBlocks, Klotan::kPieceOneBlock, kNoFourBlockType,
};
static_assert(kFourBlockTypeOfKind[kKindTwoBlocks] == Klotan::kPieceTwoBlocks);
static_assert(kFourBlockTypeOfKind[kKindOneBlock] == Klotan::kPieceOneBlock);

// A mixed kind's record from its four-block shape: the same blocks and colours, and the same
// kick offsets with y counted downwards, as the mixed grid counts its rows.
constexpr ShapeRecord MakeShape(int32_t fourBlockType) {
    ShapeRecord record{};
    if (fourBlockType == kNoFourBlockType) return record;
    const Klotan::ShapeRecord& shape = Klotan::kShapeTable[fourBlockType];
    record.blockCount = shape.blockCount;
    for (int32_t b = 0; b < kMaxShapeBlocks; ++b) {
        record.blocks[b][0] = shape.blocks[b][0];
        record.blocks[b][1] = shape.blocks[b][1];
        record.colors[b] = shape.colors[b];
    }
    for (int32_t s = 0; s < 4; ++s) {
        for (int32_t t = 0; t < kKickTestCount; ++t) {
            record.kicks[s][t][0] = shape.kickOffsets[s][t][0];
            record.kicks[s][t][1] = -shape.kickOffsets[s][t][1];
        }
    }
    return record;
}

constexpr std::array<ShapeRecord, kShapeKindCount> MakeShapes() {
    std::array<ShapeRecord, kShapeKindCount> shapes{};
    for (int32_t kind = 0; kind < kShapeKindCount; ++kind) shapes[kind] = MakeShape(kFourBlockTypeOfKind[kind]);
    return shapes;
}

constexpr std::array<ShapeRecord, kShapeKindCount> kShapes = MakeShapes();

}  // namespace

const ShapeRecord* BuildShapeTable() { return kShapes.data(); }

const ShapeRecord* GetShape(int32_t kind) {
    return kind >= 0 && kind < kShapeKindCount ? &kShapes[kind] : nullptr;
}

}  // namespace KloGumo
