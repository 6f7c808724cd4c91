#include "src/overlay/klogumo2p/klogumo2p_draw_cell.h"

#include <gtest/gtest.h>

#include "src/game/klogumo/operate/falling_record.h"

namespace KloGumo::P2P {
namespace {

TEST(MixBlockCells, KindsNameTheirSheetEntries) {
    const struct {
        int32_t kind;
        uint32_t entry;
        bool animates;
    } cases[] = {{0, 0, true},  {6, 6, true},  {7, 9, false}, {8, 7, true},   {9, 7, false},
                 {11, 7, true}, {12, 8, false}, {13, 0, false}, {-1, 0, false}, {40, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(MixBlockCellEntry(c.kind), c.entry) << c.kind;
        EXPECT_EQ(MixBlockCellAnimates(c.kind), c.animates) << c.kind;
    }
}

TEST(MixBlockCells, TheCopiedPlainEntryShowsTheSamePictureAsThePlainOne) {
    Klotan::P2P::BlockSpriteTables tables;
    tables.Load(0, false);
    const Klotan::P2P::BlockCellRect& plain = MixBlockCellRect(tables, 7);
    const Klotan::P2P::BlockCellRect& copy = MixBlockCellRect(tables, 9);
    EXPECT_EQ(plain.x, copy.x);
    EXPECT_EQ(plain.y, copy.y);
    const Klotan::P2P::BlockCellRect& red = MixBlockCellRect(tables, 0);
    const Klotan::P2P::BlockCellRect& green = MixBlockCellRect(tables, 1);
    EXPECT_NE(red.x, green.x);
}

TEST(MixBlockCells, FieldCellsStartInsideTheWallAtTheFirstVisibleRow) {
    const Gumo::Vec2 cell{48.0f, 44.0f};
    const struct {
        int32_t column;
        int32_t row;
        Gumo::Vec2 origin;
        Gumo::Vec2 at;
    } cases[] = {{1, 4, {0.0f, 0.0f}, {0.0f, 0.0f}},
                 {1, 4, {-1.0f, 0.0f}, {-1.0f, 0.0f}},
                 {3, 6, {-1.0f, 0.0f}, {95.0f, 88.0f}},
                 {8, 19, {0.0f, 0.0f}, {336.0f, 660.0f}}};
    for (const auto& c : cases) {
        const Gumo::Vec2 at = MixFieldCellOrigin(c.column, c.row, cell, c.origin);
        EXPECT_FLOAT_EQ(at.x, c.at.x) << c.column << "," << c.row;
        EXPECT_FLOAT_EQ(at.y, c.at.y) << c.column << "," << c.row;
    }
}

TEST(MixPieceRecords, FourBlockPiecesAreKnownByShapeCodeAndFlag) {
    const auto record = [](uint32_t shapeCode, uint8_t flag) {
        Operate::FallingRecord r;
        r.shapeWord = 0x400u | shapeCode;
        r.blinkPhase = flag;
        return r;
    };
    EXPECT_FALSE(IsFourBlockRecord(record(0, 0)));
    EXPECT_FALSE(IsFourBlockRecord(record(4, 1)));
    EXPECT_TRUE(IsFourBlockRecord(record(5, 0)));
    EXPECT_FALSE(IsFourBlockRecord(record(6, 0)));
    EXPECT_TRUE(IsFourBlockRecord(record(6, 1)));
    EXPECT_TRUE(IsFourBlockRecord(record(7, 0)));
    EXPECT_FALSE(IsFourBlockRecord(Operate::FallingRecord{}));
}

}  // namespace
}  // namespace KloGumo::P2P
