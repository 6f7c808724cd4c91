#include "src/overlay/gumo2p/field/gumo_sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "src/game/gumo/gumo_sprite_table.h"

namespace {

using namespace Gumo::P2P;

struct RecordedQuad {
    SpriteQuad quad;
    float depth;
};

class RecordingSink final : public SpriteSink {
public:
    void Quad(const SpriteQuad& quad, float depth) override { quads.push_back({quad, depth}); }
    std::vector<RecordedQuad> quads;
};

constexpr CellRect kCell{100.0f, 40.0f, 64.0f, 60.0f};

TEST(TableSineCosineTest, QuarterAndEighthTurnsComeFromTheRoundedTable) {
    EXPECT_FLOAT_EQ(TableSineCosine(0).sin, 0.0f);
    EXPECT_FLOAT_EQ(TableSineCosine(0).cos, 1.0f);
    EXPECT_FLOAT_EQ(TableSineCosine(16384).sin, 1.0f);
    EXPECT_FLOAT_EQ(TableSineCosine(16384).cos, 0.0f);
    EXPECT_FLOAT_EQ(TableSineCosine(8192).cos, 0.707f);
    // Sixteen angle units share one table step.
    EXPECT_FLOAT_EQ(TableSineCosine(16384 + 15).sin, 1.0f);
}

// The table is built by the compiler: every step must hold what the run-time math gives, the
// sine and cosine of its angle rounded to three decimals, exactly.
TEST(TableSineCosineTest, EveryStepHoldsTheRunTimeMathRoundedToThreeDecimals) {
    constexpr uint32_t kSteps = 4096;
    constexpr uint32_t kUnitsPerStep = 16;
    volatile double turn = 2.0 * std::numbers::pi;  // keeps the compiler from folding the expectation
    const auto rounded = [](double value) { return static_cast<float>(std::round(value * 1000.0) / 1000.0); };
    uint32_t mismatches = 0;
    for (uint32_t step = 0; step < kSteps; ++step) {
        const double radians = turn * static_cast<double>(step) / kSteps;
        const SineCosine entry = TableSineCosine(static_cast<uint16_t>(step * kUnitsPerStep + step % kUnitsPerStep));
        if (entry.sin != rounded(std::sin(radians)) || entry.cos != rounded(std::cos(radians))) {
            ADD_FAILURE() << "step " << step << ": " << entry.sin << ", " << entry.cos;
            if (++mismatches == 5) break;
        }
    }
}

TEST(GumoSkinStateTest, TheAnimatedSkinStepsAFrameEveryEightSceneFramesAndWraps) {
    GumoSkinState skin;
    skin.SetSkin(kAnimatedSkin, nullptr);
    const struct {
        uint32_t sceneFrame;
        uint32_t animFrame;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {24, 3}, {32, 0}};
    for (const auto& c : cases) EXPECT_EQ(skin.GetAnimFrame(c.sceneFrame), c.animFrame) << c.sceneFrame;
    skin.SetAnimationEnabled(false);
    EXPECT_EQ(skin.GetAnimFrame(8), 0u);
    skin.SetSkin(0, nullptr);
    EXPECT_EQ(skin.GetAnimFrame(8), 0u) << "only the animated skin moves";
}

TEST(DrawGumoSpriteTest, TheAnimationFrameShiftsUByTheFrameStep) {
    RecordingSink sink;
    SpriteParams p;
    p.x = 10;
    p.y = 20;
    p.width = 64;
    p.height = 60;
    p.frameStep = kFrameStepNormal;
    p.animFrame = 1;
    DrawGumoSprite(sink, kCell, p);
    ASSERT_EQ(sink.quads.size(), 1u);
    const SpriteQuad& q = sink.quads[0].quad;
    EXPECT_FLOAT_EQ(q[0].u, kCell.u + kFrameStepNormal);
    EXPECT_FLOAT_EQ(q[1].u, kCell.u + kFrameStepNormal + kCell.width);
    EXPECT_FLOAT_EQ(q[2].v, kCell.v + kCell.height);
    EXPECT_FLOAT_EQ(q[0].x, 10.0f);
    EXPECT_FLOAT_EQ(q[3].x, 74.0f);
    EXPECT_FLOAT_EQ(q[3].y, 80.0f);
}

TEST(DrawGumoSpriteTest, AnchorsScaleOnlyWhenTheSpriteIsScaled) {
    RecordingSink sink;
    SpriteParams p;
    p.x = 100;
    p.y = 100;
    p.anchorX = 32;
    p.anchorY = 30;
    p.width = 64;
    p.height = 60;
    DrawGumoSprite(sink, kCell, p);
    p.scaleX = 0.5f;
    p.scaleY = 0.5f;
    DrawGumoSprite(sink, kCell, p);
    ASSERT_EQ(sink.quads.size(), 2u);
    EXPECT_FLOAT_EQ(sink.quads[0].quad[0].x, 68.0f);
    EXPECT_FLOAT_EQ(sink.quads[0].quad[3].x, 132.0f);
    // Half size, still centred on the anchor.
    EXPECT_FLOAT_EQ(sink.quads[1].quad[0].x, 84.0f);
    EXPECT_FLOAT_EQ(sink.quads[1].quad[0].y, 85.0f);
    EXPECT_FLOAT_EQ(sink.quads[1].quad[3].x, 116.0f);
    EXPECT_FLOAT_EQ(sink.quads[1].quad[3].y, 115.0f);
}

TEST(DrawGumoSpriteTest, AQuarterTurnMovesEveryCornerAQuarterAboutTheAnchorPoint) {
    RecordingSink sink;
    SpriteParams p;
    p.x = 100;
    p.y = 100;
    p.anchorX = 10;
    p.anchorY = 10;
    p.width = 20;
    p.height = 20;
    p.angle = kQuarterTurn;
    DrawGumoSprite(sink, kCell, p);
    ASSERT_EQ(sink.quads.size(), 1u);
    const SpriteQuad& q = sink.quads[0].quad;
    // Top-left (90, 90) goes to (90, 110), top-right (110, 90) to (90, 90): each corner takes
    // its neighbour's place; the texture coordinates stay with their corners.
    EXPECT_FLOAT_EQ(q[0].x, 90.0f);
    EXPECT_FLOAT_EQ(q[0].y, 110.0f);
    EXPECT_FLOAT_EQ(q[1].x, 90.0f);
    EXPECT_FLOAT_EQ(q[1].y, 90.0f);
    EXPECT_FLOAT_EQ(q[3].x, 110.0f);
    EXPECT_FLOAT_EQ(q[3].y, 90.0f);
    EXPECT_FLOAT_EQ(q[0].u, kCell.u);
    EXPECT_FLOAT_EQ(q[1].u, kCell.u + kCell.width);
}

TEST(DrawCellQuadFlippedTest, MirroringExchangesTheHorizontalTextureCoordinatesOnly) {
    RecordingSink sink;
    DrawCellQuadFlipped(sink, kCell, 5, 6, 0, 64, 60, false);
    DrawCellQuadFlipped(sink, kCell, 5, 6, 0, 64, 60, true);
    ASSERT_EQ(sink.quads.size(), 2u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(sink.quads[0].quad[i].x, sink.quads[1].quad[i].x);
        EXPECT_FLOAT_EQ(sink.quads[0].quad[i].v, sink.quads[1].quad[i].v);
    }
    EXPECT_FLOAT_EQ(sink.quads[1].quad[0].u, sink.quads[0].quad[1].u);
    EXPECT_FLOAT_EQ(sink.quads[1].quad[1].u, sink.quads[0].quad[0].u);
}

TEST(ComputeFaceOffsetTest, EachQuadrantReadsItsOwnPairOfTheEntry) {
    const int8_t entry[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        uint32_t quadrant;
        float x;
        float y;
    } cases[] = {
        {0, 4 * 1 + 10.0f, 4 * 2 + 20.0f},
        {1, 4 * 4 + 20.0f, -10.0f - 4 * 3},
        {2, -10.0f - 4 * 5, -20.0f - 4 * 6},
        {3, -20.0f - 4 * 8, 4 * 7 + 10.0f},
    };
    for (const auto& c : cases) {
        const Gumo::Vec2 offset = ComputeFaceOffset(entry, c.quadrant, 10.0f, 20.0f, 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(offset.x, c.x) << c.quadrant;
        EXPECT_FLOAT_EQ(offset.y, c.y) << c.quadrant;
    }
}

class DrawGumoPieceTest : public ::testing::Test {
protected:
    void Draw(uint32_t word, uint32_t a, uint32_t b) {
        PieceDraw piece;
        piece.word = word;
        piece.colour[0] = a;
        piece.colour[1] = b;
        PieceParams params;
        params.x = 200;
        params.y = 300;
        DrawGumoPiece(sink_, GetDefaultSkinTable(), skin_, 0, piece, params);
    }
    // The u of a quad's top-left corner names the sheet cell it was cut from.
    static float CellU(uint32_t cell) { return GetDefaultSkinTable()[cell].u; }
    static float CellV(uint32_t cell) { return GetDefaultSkinTable()[cell].v; }

    RecordingSink sink_;
    GumoSkinState skin_;
};

TEST_F(DrawGumoPieceTest, APairOfTwoColoursIsTwoCellsAtTheCentreAndTheSecondPartsOffset) {
    Draw(0x200, 1, 2);
    ASSERT_EQ(sink_.quads.size(), 2u);
    EXPECT_FLOAT_EQ(sink_.quads[0].quad[0].u, CellU(ColourBaseCell(1)));
    EXPECT_FLOAT_EQ(sink_.quads[1].quad[0].u, CellU(ColourBaseCell(2)));
    // The first cell is centred on the piece's middle (200 + 32, 300 + 30).
    EXPECT_FLOAT_EQ(sink_.quads[0].quad[0].x, 200.0f);
    EXPECT_FLOAT_EQ(sink_.quads[0].quad[0].y, 300.0f);
}

TEST_F(DrawGumoPieceTest, AnEqualColouredPairInShapeZeroIsOneLargePair) {
    Draw(0x200, 3, 3);
    ASSERT_EQ(sink_.quads.size(), 2u) << "the body and its face";
    const uint32_t base = ColourBaseCell(3);
    EXPECT_FLOAT_EQ(sink_.quads[0].quad[0].v, CellV(base + kPairBodyCell));
    EXPECT_FLOAT_EQ(sink_.quads[1].quad[0].v, CellV(base + kFaceCell));
}

TEST_F(DrawGumoPieceTest, AnEmptyColourDrawsNothingAndAnUnknownCountNothingAtAll) {
    Draw(0x100, 0, 0);
    Draw(0x500, 1, 1);
    EXPECT_TRUE(sink_.quads.empty());
}

TEST_F(DrawGumoPieceTest, NoColourOutsideTheFiveDrawsACellOrLargeBlob) {
    for (const uint32_t colour : {Gumo::kKindOjama, Gumo::kKindHardOjama, Gumo::kKindHardColorFirst, 255u}) {
        Draw(0x100, colour, 0);
        Draw(0x200, colour, colour);
        Draw(0x300, colour, colour);
        EXPECT_TRUE(sink_.quads.empty()) << colour;
    }
}

// The next box cuts a colour's cells by ColourBaseCell, the field by the object kind's cell:
// both must name the same, drawable, cell of the sheet, and no two colours (nor garbage) one.
TEST_F(DrawGumoPieceTest, EveryColourKindShowsTheFieldObjectsCellInTheNextBox) {
    const CellRect& garbage = GetDefaultSkinTable()[Gumo::GetObjSpriteCell(Gumo::kKindOjama)];
    ASSERT_GT(garbage.width, 0.0f);
    std::vector<std::pair<float, float>> seen{{garbage.u, garbage.v}};
    for (uint32_t kind = Gumo::kKindColorFirst; kind <= Gumo::kKindColorLast; ++kind) {
        SCOPED_TRACE(kind);
        const CellRect& field = GetDefaultSkinTable()[Gumo::GetObjSpriteCell(static_cast<int32_t>(kind))];
        EXPECT_GT(field.width, 0.0f);
        EXPECT_GT(field.height, 0.0f);
        sink_.quads.clear();
        Draw(0x100, kind, 0);
        ASSERT_EQ(sink_.quads.size(), 1u);
        EXPECT_FLOAT_EQ(sink_.quads[0].quad[0].u, field.u);
        EXPECT_FLOAT_EQ(sink_.quads[0].quad[0].v, field.v);
        EXPECT_FLOAT_EQ(sink_.quads[0].quad[3].u - sink_.quads[0].quad[0].u, field.width);
        for (const auto& other : seen) EXPECT_FALSE(other.first == field.u && other.second == field.v);
        seen.emplace_back(field.u, field.v);
        // The large blobs of every colour have their parts too.
        sink_.quads.clear();
        Draw(0x200, kind, kind);
        ASSERT_EQ(sink_.quads.size(), 2u);
        EXPECT_GT(sink_.quads[0].quad[3].u - sink_.quads[0].quad[0].u, 0.0f);
    }
}

// The area of what a clipped sink passed on: each quad as its triangles (0, 1, 2) and (1, 2, 3).
float PassedArea(const std::vector<RecordedQuad>& quads) {
    const auto triangle = [](const SpriteCorner& a, const SpriteCorner& b, const SpriteCorner& c) {
        return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    };
    float area = 0.0f;
    for (const RecordedQuad& r : quads) {
        area += triangle(r.quad[0], r.quad[1], r.quad[2]) + triangle(r.quad[1], r.quad[2], r.quad[3]);
    }
    return area;
}

TEST(EdgeClippedSpriteSinkTest, OnlyWhatLiesBelowTheEdgeIsPassedOnWithItsTextureCut) {
    // A 64 x 60 cell with v from 40 to 100, its top at y.
    const auto cellAt = [](float y) {
        return SpriteQuad{{{10, y, 100, 40}, {74, y, 164, 40}, {10, y + 60, 100, 100}, {74, y + 60, 164, 100}}};
    };
    const struct {
        float top;
        size_t quads;
        float area;
        float firstTop;
        float firstV;
    } cases[] = {
        {0.0f, 1, 64.0f * 60.0f, 0.0f, 40.0f},     // touching the edge from below: unchanged
        {-60.0f, 0, 0.0f, 0.0f, 0.0f},             // wholly above
        {-30.0f, 1, 64.0f * 30.0f, 0.0f, 70.0f},   // half above: the lower half of the texture
        {-45.0f, 1, 64.0f * 15.0f, 0.0f, 85.0f},
    };
    for (const auto& c : cases) {
        RecordingSink out;
        EdgeClippedSpriteSink sink(out, 0.0f);
        sink.Quad(cellAt(c.top), 2.0f);
        ASSERT_EQ(out.quads.size(), c.quads) << c.top;
        EXPECT_NEAR(PassedArea(out.quads), c.area, 0.01f) << c.top;
        if (c.quads == 0) continue;
        EXPECT_FLOAT_EQ(out.quads[0].depth, 2.0f);
        EXPECT_FLOAT_EQ(out.quads[0].quad[0].y, c.firstTop) << c.top;
        EXPECT_FLOAT_EQ(out.quads[0].quad[0].v, c.firstV) << c.top;
        for (const SpriteCorner& corner : out.quads[0].quad) EXPECT_GE(corner.y, 0.0f) << c.top;
    }
}

TEST(EdgeClippedSpriteSinkTest, ATurnedQuadAcrossTheEdgeKeepsExactlyItsPartBelow) {
    // A square of side 2 turned an eighth: a diamond from y = -1 to 1 about (0, 0), area 2.
    const float r = 1.0f;
    const SpriteQuad diamond{{{0, -r, 0, 0}, {r, 0, 1, 0}, {-r, 0, 0, 1}, {0, r, 1, 1}}};
    const struct {
        float edge;
        size_t quads;
        float area;
    } cases[] = {
        {0.0f, 1, 1.0f},      // the lower half: a triangle
        {-0.5f, 2, 1.75f},    // a pentagon, as two quads
        {0.5f, 1, 0.25f},     // the bottom tip
    };
    for (const auto& c : cases) {
        RecordingSink out;
        EdgeClippedSpriteSink sink(out, c.edge);
        sink.Quad(diamond, 0.0f);
        ASSERT_EQ(out.quads.size(), c.quads) << c.edge;
        EXPECT_NEAR(PassedArea(out.quads), c.area, 1e-4f) << c.edge;
        for (const RecordedQuad& q : out.quads) {
            for (const SpriteCorner& corner : q.quad) {
                EXPECT_GE(corner.y, c.edge - 1e-6f);
                // The texture stays where it was on the quad: u - v runs with x, u + v with y.
                EXPECT_NEAR(corner.u - corner.v, corner.x / r, 1e-5f);
                EXPECT_NEAR(corner.u + corner.v - 1.0f, corner.y / r, 1e-5f);
            }
        }
    }
}

}  // namespace
