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
