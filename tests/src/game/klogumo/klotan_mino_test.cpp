#include <gtest/gtest.h>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/shape_table.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::KlotanPiece;
using KloGumo::KlotanPlayfield;

// A 6-wide, 12-high field whose cells read as the mixed grid's: walls and floor 8, the rest
// empty, with cells the test fills.
class MixedModelTest : public ::testing::Test {
protected:
    MixedModelTest() : match_(1, 6, 12) {
        field_ = match_[0].field;
        columns_ = static_cast<int32_t>(field_->GetColumnCount());
        rows_ = static_cast<int32_t>(field_->GetRowCount());
        for (int32_t r = 0; r < rows_; ++r) {
            for (int32_t c = 0; c < columns_; ++c) {
                const bool edge = c == 0 || c == columns_ - 1 || r == rows_ - 1;
                Set(c, r, edge ? KloGumo::kBlockOther : KloGumo::kBlockEmpty);
            }
        }
        playfield_ = std::make_unique<KlotanPlayfield>(columns_, rows_, field_);
    }
    void Set(int32_t column, int32_t row, int32_t value) { KloGumo::SetBlockValue(field_->GetCell(column, row), value); }
    int32_t Bottom() const { return rows_ - 1; }

    GumoTest::Match match_;
    Gumo::Field::GumoFieldBase* field_ = nullptr;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    std::unique_ptr<KlotanPlayfield> playfield_;
};

TEST(MixedShapeTableTest, HoldsTheBlockAndEmptyKinds) {
    ASSERT_NE(KloGumo::BuildShapeTable(), nullptr);
    EXPECT_EQ(KloGumo::BuildShapeTable(), KloGumo::BuildShapeTable());
    const int32_t counts[KloGumo::kShapeKindCount] = {4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 2, 1, 0};
    for (int32_t kind = 0; kind < KloGumo::kShapeKindCount; ++kind) {
        EXPECT_EQ(KloGumo::GetShape(kind)->blockCount, counts[kind]) << kind;
    }
    EXPECT_EQ(KloGumo::GetShape(13), nullptr);
    EXPECT_EQ(KloGumo::GetShape(-1), nullptr);
}

// The mixed grid counts its rows downwards, so its kick offsets are the four-block ones with
// y turned over; blocks and colours are the same.
TEST(MixedShapeTableTest, KickRowsCountDownwardsAndBlocksKeepTheirColours) {
    struct KickRow {
        int32_t kind;
        int32_t state;
        int32_t kicks[KloGumo::kKickTestCount][2];
    };
    const KickRow rows[] = {
        {KloGumo::kKindT, 1, {{0, 0}, {1, 0}, {1, 1}, {0, -2}, {1, -2}}},
        {KloGumo::kKindS, 3, {{0, 0}, {-1, 0}, {-1, 1}, {0, -2}, {-1, -2}}},
        {KloGumo::kKindO, 2, {{-1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {KloGumo::kKindI, 2, {{-1, -1}, {1, -1}, {-2, -1}, {1, 0}, {-2, 0}}},
        {KloGumo::kKindI, 3, {{0, -1}, {0, -1}, {0, -1}, {0, 1}, {0, -2}}},
        {KloGumo::kKindTwoBlocks, 1, {{-1, 0}, {-1, 1}, {0, 0}, {0, 1}, {0, 0}}},
        {KloGumo::kKindOneBlock, 2, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const KickRow& row : rows) {
        const KloGumo::ShapeRecord& shape = *KloGumo::GetShape(row.kind);
        for (int32_t test = 0; test < KloGumo::kKickTestCount; ++test) {
            EXPECT_EQ(shape.kicks[row.state][test][0], row.kicks[test][0]) << row.kind << " " << row.state << " " << test;
            EXPECT_EQ(shape.kicks[row.state][test][1], row.kicks[test][1]) << row.kind << " " << row.state << " " << test;
        }
    }
    const KloGumo::ShapeRecord& j = *KloGumo::GetShape(KloGumo::kKindJ);
    const int32_t jBlocks[KloGumo::kMaxShapeBlocks][2] = {{0, 0}, {-1, 0}, {1, 0}, {-1, 1}};
    const int32_t colours[KloGumo::kMaxShapeBlocks] = {0, 1, 2, 5};
    for (int32_t b = 0; b < KloGumo::kMaxShapeBlocks; ++b) {
        EXPECT_EQ(j.blocks[b][0], jBlocks[b][0]) << b;
        EXPECT_EQ(j.blocks[b][1], jBlocks[b][1]) << b;
        EXPECT_EQ(j.colors[b], colours[b]) << b;
        EXPECT_EQ(KloGumo::GetShape(KloGumo::kKindOneBlock)->colors[b], colours[b]) << b;
    }
    for (int32_t empty : {7, 8, 9, 12}) {
        const auto* words = reinterpret_cast<const int32_t*>(KloGumo::GetShape(empty));
        for (size_t w = 0; w < sizeof(KloGumo::ShapeRecord) / sizeof(int32_t); ++w) {
            EXPECT_EQ(words[w], 0) << empty << " word " << w;
        }
    }
}

TEST_F(MixedModelTest, RotationZeroPutsUpwardOffsetsOnHigherRows) {
    KlotanPiece t(KloGumo::kKindT, 3, 6, 0, playfield_.get());
    // T at rotation 0: (0,0) (0,1) (-1,0) (1,0); dy = 1 is the row above.
    EXPECT_TRUE(t.OccupiesCell(3, 5));
    EXPECT_TRUE(t.OccupiesCell(2, 6));
    EXPECT_TRUE(t.OccupiesCell(4, 6));
    EXPECT_FALSE(t.OccupiesCell(3, 7));
    // A quarter turn clockwise on screen: the nose points right.
    t.SetRotation(1);
    EXPECT_TRUE(t.OccupiesCell(4, 6));
    EXPECT_TRUE(t.OccupiesCell(3, 5));
    EXPECT_TRUE(t.OccupiesCell(3, 7));
    EXPECT_EQ(t.GetBlockColumnAt(0, 3, 6, 7), 0);
    EXPECT_EQ(t.GetBlockRowAt(0, 3, 6, -1), 0);
}

TEST_F(MixedModelTest, WallsBlobsAndClearedCellsAllBlockThePiece) {
    KlotanPiece o(KloGumo::kKindO, 1, 6, 0, playfield_.get());
    EXPECT_FALSE(o.Shift(-1));  // column 0 is a wall cell reading 8
    EXPECT_EQ(o.GetColumn(), 1);
    struct Case {
        int32_t value;
        bool blocks;
    };
    for (const Case c : {Case{KloGumo::kBlockOther, true}, Case{KloGumo::kBlockRemoved, true}, Case{3, true},
                         Case{KloGumo::kBlockEmpty, false}}) {
        Set(3, 6, c.value);
        EXPECT_EQ(o.Shift(1), !c.blocks) << c.value;
        o.SetPosition(1, 6);
    }
}

TEST_F(MixedModelTest, LandsOnTheFloorOrOnABlobAndStoresTheDropCells) {
    KlotanPiece i(KloGumo::kKindI, 2, 4, 0, playfield_.get());
    EXPECT_EQ(i.UpdateDropDistance(), Bottom() - 1 - 4);
    EXPECT_TRUE(i.OccupiesCellAtDrop(1, Bottom() - 1));
    EXPECT_TRUE(i.OccupiesCellAtDrop(4, Bottom() - 1));
    EXPECT_FALSE(i.OccupiesCellAtDrop(1, 4));

    Set(4, 9, KloGumo::kBlockOther);  // a blob under the piece's right end
    i.Lock();
    EXPECT_EQ(i.GetRow(), 8);
    EXPECT_EQ(i.GetLowestBlockRow(), 9);
    EXPECT_EQ(i.GetLeftmostBlockColumn(), 1);
    EXPECT_EQ(i.GetColumnSpan(), 4);
    EXPECT_FALSE(i.StepDown());
}

TEST_F(MixedModelTest, RotationWrapsAndTheSquareKeepsItsCells) {
    KlotanPiece t(KloGumo::kKindT, 3, 6, 0, playfield_.get());
    ASSERT_TRUE(t.Rotate(-1));
    EXPECT_EQ(t.GetRotation(), 3);
    ASSERT_TRUE(t.Rotate(1));
    EXPECT_EQ(t.GetRotation(), 0);
    EXPECT_EQ(t.GetKickIndex(), 1);

    KlotanPiece o(KloGumo::kKindO, 3, 6, 0, playfield_.get());
    for (int32_t turn = 0; turn < 4; ++turn) {
        ASSERT_TRUE(o.Rotate(1));
        for (const auto& cell : {std::pair{3, 6}, std::pair{4, 6}, std::pair{3, 5}, std::pair{4, 5}}) {
            EXPECT_TRUE(o.OccupiesCell(cell.first, cell.second)) << turn << " " << cell.first << "," << cell.second;
        }
    }
}

TEST_F(MixedModelTest, KicksFindTheFirstFreeTestAndAFailedTurnChangesNothing) {
    // A T pointing left against the right wall turns flat through its second test (one
    // column left).
    KlotanPiece t(KloGumo::kKindT, columns_ - 2, 6, 3, playfield_.get());
    ASSERT_FALSE(t.CollidesAt(columns_ - 2, 6, 3));
    ASSERT_TRUE(t.Rotate(1));
    EXPECT_EQ(t.GetKickIndex(), 2);
    EXPECT_EQ(t.GetColumn(), columns_ - 3);
    EXPECT_EQ(t.GetRotation(), 0);

    // Walled in on every side: no test fits.
    KlotanPiece boxed(KloGumo::kKindI, 2, 6, 0, playfield_.get());
    for (int32_t c = 1; c < columns_ - 1; ++c) {
        for (int32_t r = 0; r < Bottom(); ++r) {
            if (!boxed.OccupiesCell(c, r)) Set(c, r, KloGumo::kBlockOther);
        }
    }
    ASSERT_FALSE(boxed.Rotate(1));
    EXPECT_EQ(boxed.GetRotation(), 0);
    EXPECT_EQ(boxed.GetColumn(), 2);
    EXPECT_EQ(boxed.GetRow(), 6);
    EXPECT_EQ(boxed.GetKickIndex(), 0);
}

TEST_F(MixedModelTest, SmallAndEmptyKindsStayBounded) {
    KlotanPiece one(KloGumo::kKindOneBlock, 3, 5, 0, playfield_.get());
    EXPECT_EQ(one.GetLowestBlockRow(), 6);
    EXPECT_EQ(one.GetBlockColor(0), 0);
    KlotanPiece empty(12, 3, 5, 0, playfield_.get());
    EXPECT_FALSE(empty.CollidesAt(3, 500, 0));
    EXPECT_EQ(empty.UpdateDropDistance(), 0);  // stops instead of searching forever
    empty.Lock();
    EXPECT_EQ(empty.GetRow(), 5);
}

TEST_F(MixedModelTest, CollisionsMatchTheBlockByBlockTestEverywhere) {
    // A scattered fill, so that single blocks decide some tests and walls others.
    for (int32_t r = 5; r < Bottom(); ++r) {
        for (int32_t c = 1; c < columns_ - 1; ++c) {
            if ((c * 7 + r * 3) % 5 == 0) Set(c, r, (c + r) % 3 == 0 ? KloGumo::kBlockRemoved : 2);
        }
    }
    for (int32_t kind = 0; kind < KloGumo::kShapeKindCount; ++kind) {
        KlotanPiece piece(static_cast<uint32_t>(kind), 3, 6, 0, playfield_.get());
        KlotanPiece detached(static_cast<uint32_t>(kind), 3, 6, 0, nullptr);
        for (int32_t rotation = -1; rotation <= 4; ++rotation) {
            for (int32_t r = -3; r <= rows_ + 2; ++r) {
                for (int32_t c = -3; c <= columns_ + 2; ++c) {
                    bool expected = false;
                    for (int32_t i = 0; i < piece.GetBlockCount(); ++i) {
                        const int32_t bc = piece.GetBlockColumnAt(i, c, r, rotation);
                        const int32_t br = piece.GetBlockRowAt(i, c, r, rotation);
                        const bool outside = bc < 0 || br < 0 || bc >= columns_ || br >= rows_;
                        if (outside || playfield_->GetCell(bc, br) != KloGumo::kBlockEmpty) expected = true;
                    }
                    ASSERT_EQ(piece.CollidesAt(c, r, rotation), expected)
                        << "kind " << kind << " rotation " << rotation << " at " << c << "," << r;
                    // Without a playfield every cell is outside.
                    ASSERT_EQ(detached.CollidesAt(c, r, rotation), piece.GetBlockCount() > 0);
                }
            }
        }
    }
}

TEST_F(MixedModelTest, MarkRowClearedRemovesObjectCellsButNotWalls) {
    // The playfield reads through the field's clamped cell access: the rows below are real.
    Gumo::Obj::GumoObjBase* wallObject = reinterpret_cast<Gumo::Obj::GumoObjBase*>(field_);
    Gumo::Field::Cell* wall = field_->GetCell(0, 8);
    Gumo::Field::Cell* held = field_->GetCell(2, 8);
    wall->kind = Gumo::kKindWall;
    wall->object = wallObject;
    held->kind = KloGumo::kKindBlockCell;
    held->object = wallObject;
    Set(2, 8, 4);
    playfield_->MarkRowCleared(8);
    EXPECT_EQ(playfield_->GetCell(2, 8), KloGumo::kBlockRemoved);
    EXPECT_EQ(playfield_->GetCell(0, 8), KloGumo::kBlockOther);
    EXPECT_EQ(playfield_->GetCell(3, 8), KloGumo::kBlockEmpty);  // no object: untouched
    wall->object = nullptr;
    held->object = nullptr;
}

}  // namespace
