#include "src/overlay/klogumo2p/klogumo2p_draw_cell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/operate/falling_record.h"
#include "src/game/klogumo/operate/rotation_cells.h"
#include "src/graphic/res_tex.h"
#include "tests/src/graphic/graphic_test_fixture.h"

namespace KloGumo::P2P {
namespace {

struct BlockCellRectExpected {
    uint16_t x;
    uint16_t y;
};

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

// The mixed cell sheet's row: 48 x 44 cells on a 56-texel pitch, the animated skin's row lower
// down; the guide's outline stands apart.
TEST(MixBlockCells, EntriesStandInTheMixedSheetsRow) {
    const struct {
        bool animated;
        uint16_t top;
        BlockCellRectExpected outline;
    } cases[] = {{false, 48, {408, 100}}, {true, 180, {452, 232}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animated);
        Klotan::P2P::BlockSpriteTables tables;
        tables.Load(c.animated ? Klotan::P2P::BlockSpriteTables::kAnimatedSkin : 0, false);
        ASSERT_EQ(tables.IsAnimated(), c.animated);
        for (uint32_t entry = 0; entry < 9; ++entry) {
            const Klotan::P2P::BlockCellRect& cell = MixBlockCellRect(tables, entry);
            EXPECT_EQ(cell.x, 4 + 56 * entry) << entry;
            EXPECT_EQ(cell.y, c.top) << entry;
            EXPECT_EQ(cell.width, 48) << entry;
            EXPECT_EQ(cell.height, 44) << entry;
        }
        EXPECT_EQ(MixBlockCellRect(tables, 40).x, MixBlockCellRect(tables, 0).x) << "past the table: entry 0";
        const Klotan::P2P::BlockCellRect& outline = MixGuideOutlineRect(tables);
        EXPECT_EQ(outline.x, c.outline.x);
        EXPECT_EQ(outline.y, c.outline.y);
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

// Block cells drawn into a recording graphic, with a block sheet of the sheet's size bound.
class MixBlockCellDrawing : public graphic_test::GraphicTest {
protected:
    void SetUp() override {
        GraphicTest::SetUp();
        std::vector<uint8_t> dds(128, 0);
        const uint32_t side = 1024;
        std::copy_n("DDS ", 4, dds.begin());
        std::copy_n(reinterpret_cast<const uint8_t*>(&side), 4, dds.begin() + 12);
        std::copy_n(reinterpret_cast<const uint8_t*>(&side), 4, dds.begin() + 16);
        ASSERT_TRUE(sheet_.CreateFromData(dds.data(), static_cast<uint32_t>(dds.size())));
        tables_.Load(0, false);
        graphic_->BeginBatch(kContext);
        graphic_->BindTexture(&sheet_);
        graphic_->Begin(0);
    }
    void TearDown() override {
        graphic_->End();
        graphic_->EndBatch();
        GraphicTest::TearDown();
    }
    // The collected vertices from the first of a draw's, screen y down again.
    [[nodiscard]] std::vector<Gumo::Vec2> Corners(size_t from) const {
        std::vector<Gumo::Vec2> corners;
        const auto& v = graphic_->GetTexturedVertices();
        for (size_t i = from; i < v.size(); ++i) corners.push_back({v[i].x, -v[i].y});
        return corners;
    }

    ResTex sheet_{nullptr, 0};
    Klotan::P2P::BlockSpriteTables tables_;
};

// Unturned, the turned cell is the plain cell; a quarter turn keeps its centre and its texels
// and stands the 48 x 44 cell upright; a half turn puts each corner on the opposite one.
TEST_F(MixBlockCellDrawing, ATurnedCellTurnsAboutItsCentre) {
    constexpr float kX = 100.0f;
    constexpr float kY = 200.0f;
    constexpr float kW = 48.0f;
    constexpr float kH = 44.0f;
    DrawMixBlockCell(*graphic_, tables_, kX, kY, 3, kW, kH, 0);
    DrawMixBlockCellRotated(*graphic_, tables_, 3, kX, kY, kW, kH, 0, 0);
    const auto& v = graphic_->GetTexturedVertices();
    ASSERT_EQ(v.size(), 12u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].x, v[i + 6].x) << i;
        EXPECT_EQ(v[i].y, v[i + 6].y) << i;
        EXPECT_EQ(v[i].u, v[i + 6].u) << i;
        EXPECT_EQ(v[i].v, v[i + 6].v) << i;
    }
    const std::vector<Gumo::Vec2> plain = Corners(0);
    DrawMixBlockCellRotated(*graphic_, tables_, 3, kX, kY, kW, kH, 0x4000, 0);
    const std::vector<Gumo::Vec2> quarter = Corners(12);
    ASSERT_EQ(quarter.size(), 6u);
    float left = quarter[0].x, right = quarter[0].x, top = quarter[0].y, bottom = quarter[0].y;
    for (const Gumo::Vec2& p : quarter) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    EXPECT_NEAR(right - left, kH, 1e-3f);
    EXPECT_NEAR(bottom - top, kW, 1e-3f);
    EXPECT_NEAR((left + right) * 0.5f, kX + kW * 0.5f, 1e-3f);
    EXPECT_NEAR((top + bottom) * 0.5f, kY + kH * 0.5f, 1e-3f);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(v[12 + i].u, v[i].u) << i;
        EXPECT_EQ(v[12 + i].v, v[i].v) << i;
    }
    DrawMixBlockCellRotated(*graphic_, tables_, 3, kX, kY, kW, kH, 0x8000, 0);
    const std::vector<Gumo::Vec2> half = Corners(18);
    // Top-left goes where bottom-right was (the last vertex of the two triangles).
    EXPECT_NEAR(half[0].x, plain[5].x, 1e-3f);
    EXPECT_NEAR(half[0].y, plain[5].y, 1e-3f);
    EXPECT_NEAR(half[5].x, plain[0].x, 1e-3f);
    EXPECT_NEAR(half[5].y, plain[0].y, 1e-3f);
}

struct RecordingSink final : public Gumo::P2P::SpriteSink {
    void Quad(const Gumo::P2P::SpriteQuad& quad, float depth) override {
        quads.push_back(quad);
        depths.push_back(depth);
    }
    std::vector<Gumo::P2P::SpriteQuad> quads;
    std::vector<float> depths;
};

// A blob cell quad is centred on its point; its scale sizes it only when asked to, and the
// animation frame moves u by the frame step.
TEST(MixCellQuads, TheCentredQuadScalesOnlyWhenAskedAndAnimatesAlongU) {
    const Gumo::P2P::CellRect cell{10.0f, 20.0f, 64.0f, 60.0f};
    RecordingSink sink;
    DrawMixCellQuad(sink, cell, {100.0f, 50.0f}, {64.0f, 60.0f}, {0.5f, 0.5f}, 0, true, 66.0f, 2);
    DrawMixCellQuad(sink, cell, {100.0f, 50.0f}, {64.0f, 60.0f}, {0.5f, 0.5f}, 0, false, 66.0f, 0);
    ASSERT_EQ(sink.quads.size(), 2u);
    const struct {
        float left, top, right, bottom, u;
    } expected[] = {{84.0f, 35.0f, 116.0f, 65.0f, 10.0f + 2 * 66.0f}, {68.0f, 20.0f, 132.0f, 80.0f, 10.0f}};
    for (size_t i = 0; i < 2; ++i) {
        const Gumo::P2P::SpriteQuad& q = sink.quads[i];
        EXPECT_FLOAT_EQ(q[0].x, expected[i].left) << i;
        EXPECT_FLOAT_EQ(q[0].y, expected[i].top) << i;
        EXPECT_FLOAT_EQ(q[3].x, expected[i].right) << i;
        EXPECT_FLOAT_EQ(q[3].y, expected[i].bottom) << i;
        EXPECT_FLOAT_EQ(q[0].u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(q[3].u, expected[i].u + cell.width) << i;
    }
}

// The turned quad hangs from its top-left corner: scaled from there, and turned about it.
TEST(MixCellQuads, TheTurnedQuadTurnsAboutItsTopLeftCorner) {
    const Gumo::P2P::CellRect cell{0.0f, 0.0f, 64.0f, 60.0f};
    RecordingSink sink;
    DrawMixCellQuadTurned(sink, cell, {10.0f, 20.0f}, {64.0f, 60.0f}, {2.0f, 1.0f}, 0, 3.0f);
    DrawMixCellQuadTurned(sink, cell, {10.0f, 20.0f}, {64.0f, 60.0f}, {2.0f, 1.0f}, 0x4000, 3.0f);
    ASSERT_EQ(sink.quads.size(), 2u);
    EXPECT_FLOAT_EQ(sink.quads[0][3].x, 138.0f);
    EXPECT_FLOAT_EQ(sink.quads[0][3].y, 80.0f);
    EXPECT_EQ(sink.depths[0], 3.0f);
    EXPECT_NEAR(sink.quads[1][0].x, 10.0f, 1e-3f);
    EXPECT_NEAR(sink.quads[1][0].y, 20.0f, 1e-3f);
    // A quarter turn swings the 128-wide top edge onto the vertical through the corner.
    EXPECT_NEAR(sink.quads[1][1].x, 10.0f, 1e-3f);
    EXPECT_NEAR(std::abs(sink.quads[1][1].y - 20.0f), 128.0f, 1e-3f);
}

// The next and hold displays' pieces: the piece word decides. A blob piece of two to four parts
// is the blob display's piece at the place; a four-part piece of the blinking kind with its
// shape shows the shape's blocks as blobs of their landing colours on the block pitch; other
// part counts draw nothing.
TEST(MixPieceDrawing, ThePieceWordChoosesHowAPieceIsDrawn) {
    const Gumo::P2P::GumoSkinState skin;
    const MixPieceStyle style{Gumo::P2P::GetCellTableNormal(0), &skin, 0, {40.0f, 40.0f}, {30.0f, 30.0f}, 2.0f};
    constexpr uint32_t kShapeKind = 2;
    const KlotanPiece shape(kShapeKind, 0, 0, 0, nullptr);
    const Vec2 at{100.0f, 50.0f};
    const Vec2 half{0.5f, 0.5f};
    const auto record = [](uint32_t parts, uint32_t shapeCode) {
        Operate::FallingRecord r;
        r.shapeWord = parts << 8 | shapeCode;
        r.pieceKind = kShapeKind;
        for (uint32_t c = 0; c < 4; ++c) r.colours[c] = c % 4 + 1;
        return r;
    };

    for (uint32_t parts : {0u, 1u, 5u}) {
        RecordingSink sink;
        DrawMixPiece(sink, record(parts, 1), &shape, at, half, style);
        EXPECT_TRUE(sink.quads.empty()) << parts << " parts";
    }

    const Operate::FallingRecord blink = record(4, Operate::kBlinkShapeCode);
    RecordingSink blobs;
    DrawMixPiece(blobs, blink, &shape, at, half, style);
    ASSERT_EQ(blobs.quads.size(), 4u);
    for (int32_t b = 0; b < 4; ++b) {
        const Gumo::P2P::SpriteQuad& q = blobs.quads[static_cast<size_t>(b)];
        const Vec2 offset = Operate::GetBlockDrawOffset(shape, b);
        EXPECT_FLOAT_EQ(q[0].x, at.x + offset.x * 15.0f) << b;
        EXPECT_FLOAT_EQ(q[0].y, at.y + offset.y * 15.0f) << b;
        EXPECT_FLOAT_EQ(q[3].x - q[0].x, 15.0f) << b;
        const uint32_t cell = Gumo::P2P::ColourBaseCell(Operate::GetPieceCellCode(kShapeKind, static_cast<uint32_t>(b)));
        EXPECT_FLOAT_EQ(q[0].u, style.cellTable[cell].u) << b;
        EXPECT_EQ(blobs.depths[static_cast<size_t>(b)], style.depth) << b;
    }

    // A pair, and a blinking piece whose shape is not known, are the blob display's pieces.
    for (const Operate::FallingRecord& piece : {record(2, 1), blink}) {
        RecordingSink mixed;
        DrawMixPiece(mixed, piece, piece.ShapeCode() == 1 ? &shape : nullptr, at, half, style);
        RecordingSink plain;
        Gumo::P2P::PieceDraw word{piece.shapeWord, {piece.colours[0], piece.colours[1], piece.colours[2], piece.colours[3]}};
        Gumo::P2P::PieceParams params;
        params.x = at.x;
        params.y = at.y;
        params.depth = style.depth;
        params.cellWidth = params.cellHeight = 40.0f;
        params.scaleX = params.scaleY = 0.5f;
        Gumo::P2P::DrawGumoPiece(plain, style.cellTable, skin, 0, word, params);
        ASSERT_FALSE(plain.quads.empty());
        ASSERT_EQ(mixed.quads.size(), plain.quads.size());
        for (size_t i = 0; i < plain.quads.size(); ++i) {
            EXPECT_FLOAT_EQ(mixed.quads[i][0].x, plain.quads[i][0].x) << i;
            EXPECT_FLOAT_EQ(mixed.quads[i][3].y, plain.quads[i][3].y) << i;
            EXPECT_FLOAT_EQ(mixed.quads[i][0].u, plain.quads[i][0].u) << i;
        }
    }
}

}  // namespace
}  // namespace KloGumo::P2P
