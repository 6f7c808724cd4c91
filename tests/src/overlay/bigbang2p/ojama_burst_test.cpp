#include "src/overlay/bigbang2p/ojama_burst.h"

#include <gtest/gtest.h>

#include <vector>

namespace BigBang::P2P {
namespace {

uint64_t BurstTestHalfRandom(uint16_t n) { return n / 2; }

BurstFieldGeometry BurstTestField() {
    BurstFieldGeometry field;
    field.cellOrigin = {200.0f, 100.0f};
    field.fieldSize = {384.0f, 768.0f};
    field.cellScale = {1.0f, 1.0f};
    field.cellSize = {64.0f, 64.0f};
    return field;
}

// Steps the burst until it is idle; answers the frames it took (or the cap) and the size of
// every row it released.
uint32_t RunBurst(OjamaBurst& burst, bool hasField, std::vector<uint32_t>* rows, uint32_t cap = 5000) {
    const BurstFieldGeometry field = BurstTestField();
    uint32_t frames = 0;
    uint16_t seenRows = 0;
    uint32_t lastToEmit = burst.ToEmit();
    while (!burst.IsIdle() && frames < cap) {
        burst.Step(field, hasField, &BurstTestHalfRandom, false);
        ++frames;
        if (burst.RowsEmitted() != seenRows) {
            seenRows = burst.RowsEmitted();
            if (rows) rows->push_back(lastToEmit - burst.ToEmit());
        }
        lastToEmit = burst.ToEmit();
    }
    return frames;
}

TEST(OjamaBurstTest, PieceCountsGrowWithUnits) {
    const std::pair<uint32_t, uint32_t> cases[] = {{1, 15},  {19, 15},  {20, 25},  {39, 25},  {40, 30},
                                                  {100, 45}, {180, 65}, {199, 65}, {200, 65}, {100000, 65}};
    for (const auto& [units, pieces] : cases) EXPECT_EQ(BurstPiecesForUnits(units), pieces) << units;
}

TEST(OjamaBurstTest, ZeroUnitsAreIdleAtOnce) {
    OjamaBurst burst;
    burst.Arm(0);
    EXPECT_TRUE(burst.IsIdle());
    EXPECT_EQ(burst.Delay(), 0);
}

TEST(OjamaBurstTest, RowsOfSixAfterTheDelayWithAShortLastRow) {
    OjamaBurst burst;
    burst.Arm(200);
    EXPECT_EQ(burst.ToEmit(), 65u);
    const BurstFieldGeometry field = BurstTestField();
    for (int32_t i = 0; i < kBurstArmDelay; ++i) {
        burst.Step(field, true, &BurstTestHalfRandom, false);
        EXPECT_EQ(burst.ToEmit(), 65u) << "frame " << i;
    }
    std::vector<uint32_t> rows;
    const uint32_t frames = RunBurst(burst, true, &rows);
    EXPECT_LT(frames, 5000u) << "the burst never ended";
    const std::vector<uint32_t> expected{6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 5};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(burst.RowsEmitted(), 11u);
    EXPECT_EQ(burst.RowCursor(), 11u);
}

TEST(OjamaBurstTest, APieceFallsThenSpiralsIntoTheCentreAndShrinksAway) {
    OjamaPiece piece;
    const BurstFieldGeometry field = BurstTestField();
    piece.Launch(field, 0, 3, &BurstTestHalfRandom, false);
    EXPECT_FLOAT_EQ(piece.pos.x, 200.0f + 3 * 384.0f / 6);
    EXPECT_FLOAT_EQ(piece.pos.y, 100.0f - 64.0f);
    EXPECT_FLOAT_EQ(piece.vel.y, 22.5f);
    EXPECT_FLOAT_EQ(piece.fieldCentre.x, 392.0f);
    EXPECT_FLOAT_EQ(piece.fieldCentre.y, 484.0f);
    uint32_t spiralFrames = 0;
    uint32_t frames = 0;
    while (piece.scale >= 0.0f && frames < 1000) {
        piece.Step();
        ++frames;
        if (piece.phase == 1) ++spiralFrames;
    }
    // The scale runs out after about 80 frames of spiralling whatever it started at.
    EXPECT_NEAR(static_cast<double>(spiralFrames), 80.0, 2.0);
    EXPECT_NEAR(piece.pos.x, piece.fieldCentre.x, 80.0f);
    EXPECT_NEAR(piece.pos.y, piece.fieldCentre.y, 80.0f);
    EXPECT_TRUE(piece.releasedNext);
}

TEST(OjamaBurstTest, FourPlayerPiecesShrinkByAFixedStep) {
    OjamaPiece piece;
    BurstFieldGeometry field = BurstTestField();
    field.cellScale = {0.5f, 0.5f};
    piece.Launch(field, 0, 0, &BurstTestHalfRandom, true);
    EXPECT_FLOAT_EQ(piece.scaleStep, 0.0125f);
    piece.Launch(field, 0, 0, &BurstTestHalfRandom, false);
    EXPECT_FLOAT_EQ(piece.scaleStep, 0.5f * 0.0125f);
}

// Answers the choices of a table in turn.
uint64_t g_burstTestChoices[8] = {};
uint32_t g_burstTestChoice = 0;
uint64_t BurstTestChoiceRandom(uint16_t n) {
    // The turn line's draw comes first; only the sprite draws (of five) follow the table.
    if (n != 5) return n / 2;
    return g_burstTestChoices[g_burstTestChoice++ % 8];
}

TEST(OjamaBurstTest, FourBlockPiecesShowTheirOwnIconsAndChangeThemWhileSpiralling) {
    BurstFieldGeometry field = BurstTestField();
    field.klotan = true;
    field.smallIcon = {10.0f, 20.0f, 24.0f, 22.0f};
    field.largeIcon = {40.0f, 20.0f, 48.0f, 44.0f};
    OjamaPiece piece;
    piece.Launch(field, 0, 0, &BurstTestHalfRandom, false);
    // It starts as the small icon and is sized by the large one.
    EXPECT_FLOAT_EQ(piece.sprite.u, 10.0f);
    EXPECT_FLOAT_EQ(piece.spriteSize.x, 24.0f);
    EXPECT_FLOAT_EQ(piece.cellSize.x, 48.0f);
    EXPECT_FLOAT_EQ(piece.cellSize.y, 44.0f);
    EXPECT_FALSE(piece.mirrored);

    struct Look {
        uint64_t choice;
        float u;
        float width;
        float height;
        bool mirrored;
    };
    const Look looks[] = {
        {0, 10.0f, 24.0f, 22.0f, false}, {1, 40.0f, 48.0f, 44.0f, false}, {2, 40.0f, -48.0f, -44.0f, true},
        {3, 40.0f, 48.0f, 44.0f, true},  {4, 40.0f, -48.0f, -44.0f, false},
    };
    for (const Look& look : looks) {
        OjamaPiece p;
        p.Launch(field, 0, 0, &BurstTestHalfRandom, false);
        p.phase = 1;
        g_burstTestChoices[0] = look.choice;
        g_burstTestChoice = 0;
        p.Step(&BurstTestChoiceRandom);
        EXPECT_FLOAT_EQ(p.sprite.u, look.u) << look.choice;
        EXPECT_FLOAT_EQ(p.spriteSize.x, look.width) << look.choice;
        EXPECT_FLOAT_EQ(p.spriteSize.y, look.height) << look.choice;
        EXPECT_EQ(p.mirrored, look.mirrored) << look.choice;
    }

    // The look holds for 120 frames, then the next is drawn.
    OjamaPiece spinning;
    spinning.Launch(field, 0, 0, &BurstTestHalfRandom, false);
    spinning.phase = 1;
    spinning.scaleStep = 0.0f;
    g_burstTestChoices[0] = 1;
    g_burstTestChoices[1] = 0;
    g_burstTestChoice = 0;
    for (int i = 0; i <= kBurstSpriteFrames; ++i) spinning.Step(&BurstTestChoiceRandom);
    EXPECT_EQ(g_burstTestChoice, 1u);
    EXPECT_FLOAT_EQ(spinning.sprite.u, 40.0f);
    spinning.Step(&BurstTestChoiceRandom);
    EXPECT_EQ(g_burstTestChoice, 2u);
    EXPECT_FLOAT_EQ(spinning.sprite.u, 10.0f);
}

TEST(OjamaBurstTest, BlobPiecesKeepTheGarbageCell) {
    OjamaPiece piece;
    piece.Launch(BurstTestField(), 0, 0, &BurstTestHalfRandom, false);
    piece.phase = 1;
    g_burstTestChoice = 0;
    piece.Step(&BurstTestChoiceRandom);
    EXPECT_FALSE(piece.klotan);
    EXPECT_EQ(g_burstTestChoice, 0u);
    EXPECT_FLOAT_EQ(piece.cellSize.x, 64.0f);
}

TEST(OjamaBurstTest, BurstWithoutAFieldStillEnds) {
    OjamaBurst burst;
    burst.Arm(60);
    const uint32_t frames = RunBurst(burst, false, nullptr);
    EXPECT_TRUE(burst.IsIdle()) << "after " << frames << " frames";
    EXPECT_EQ(burst.ToEmit(), 0u);
}

TEST(OjamaBurstTest, ResetStopsARunningBurst) {
    OjamaBurst burst;
    burst.Arm(100);
    const BurstFieldGeometry field = BurstTestField();
    for (int i = 0; i < 40; ++i) burst.Step(field, true, &BurstTestHalfRandom, false);
    EXPECT_FALSE(burst.IsIdle());
    burst.Reset();
    EXPECT_TRUE(burst.IsIdle());
    EXPECT_EQ(burst.RowsEmitted(), 0u);
    EXPECT_FALSE(burst.Piece(1, 0).active);
}

}  // namespace
}  // namespace BigBang::P2P
