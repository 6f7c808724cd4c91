#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/operate/rotation_cells.h"
#include "src/game/klogumo/shape_table.h"

namespace {

using namespace KloGumo::Operate;

// Parts are written into the field lowest first, so that a part never settles under a part
// of its own piece that is written later.
TEST(MixedRotationCellsTest, EveryRotationWritesEachPartOnceFromTheLowestRowUp) {
    for (uint32_t rotation = 0; rotation < 4; ++rotation) {
        const auto& order = GetRotationCellOrder(rotation);
        const auto& offsets = GetRotationCellOffsets(rotation);
        std::array<bool, 4> seen = {};
        int32_t previousRow = 127;
        for (uint8_t number : order) {
            ASSERT_GE(number, 1) << rotation;
            ASSERT_LE(number, 4) << rotation;
            EXPECT_FALSE(seen[number - 1u]) << rotation;
            seen[number - 1u] = true;
            const int32_t row = offsets[number - 1u].row;  // rows grow downwards
            EXPECT_LE(row, previousRow) << "rotation " << rotation << " part " << int(number);
            previousRow = row;
        }
        EXPECT_EQ(offsets[0].column, 0);
        EXPECT_EQ(offsets[0].row, 0);  // the pivot is part 1 in every rotation
    }
    // A rotation index from a record is taken modulo the four rotations.
    EXPECT_EQ(&GetRotationCellOrder(6), &GetRotationCellOrder(2));
    EXPECT_EQ(&GetRotationCellOffsets(7), &GetRotationCellOffsets(3));
}

TEST(MixedRotationCellsTest, PiecesLandingAsBlobsTakeTheirKindsColoursAndOutOfTableReadsGiveNone) {
    struct Case {
        uint32_t kind;
        std::array<uint32_t, 4> colours;
    };
    const Case cases[] = {
        {0, {3, 2, 3, 2}}, {1, {1, 4, 1, 4}}, {3, {4, 1, 4, 1}}, {4, {1, 3, 3, 1}}, {5, {4, 4, 4, 4}}, {6, {2, 3, 3, 2}},
    };
    for (const Case& c : cases) {
        for (uint32_t part = 0; part < 4; ++part) EXPECT_EQ(GetPieceCellCode(c.kind, part), c.colours[part]) << c.kind;
    }
    EXPECT_EQ(GetPieceCellCode(7, 0), 0u);
    EXPECT_EQ(GetPieceCellCode(0xFFFFFFFFu, 0), 0u);
    EXPECT_EQ(GetPieceCellCode(2, 4), 0u);
}

TEST(MixedRotationCellsTest, BlockOffsetsPutEachPartOnItsBlockAndUnknownBlocksAtThePivot) {
    KloGumo::KlotanPiece model(KloGumo::kKindT, 4, 6, 1, nullptr);
    for (int32_t block = 0; block < model.GetBlockCount(); ++block) {
        const Gumo::Vec2 offset = GetBlockDrawOffset(model, block);
        EXPECT_EQ(model.GetColumn() + static_cast<int32_t>(offset.x), model.GetBlockColumn(block));
        EXPECT_EQ(model.GetRow() + static_cast<int32_t>(offset.y), model.GetBlockRow(block));
    }
    const Gumo::Vec2 outside = GetBlockDrawOffset(model, 4);
    EXPECT_EQ(outside.x, 0.0f);
    EXPECT_EQ(outside.y, 0.0f);
    EXPECT_TRUE(IsBlockShapeCode(5));
    EXPECT_FALSE(IsBlockShapeCode(4));
}

}  // namespace
