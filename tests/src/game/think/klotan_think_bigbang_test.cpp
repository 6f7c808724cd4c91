// The big-bang brain on stages of the test's making, without a player.
#include <gtest/gtest.h>

#include "src/game/klotan/shape_table.h"

#include <cstdint>

#include "src/game/klotan/playfield_interface.h"
#include "src/game/mode/think_params.h"
#include "src/game/think/klotan_think_bigbang.h"

namespace {

using Klotan::Think::Bigbang;
using Klotan::Think::IBigbangStages;
using Klotan::Think::KlotanCandidate;

constexpr int32_t kRows = 20;

class FakeStages final : public IBigbangStages {
public:
    bool IsStagePlay() const override { return stagePlay; }
    int32_t GetStageNumber() const override { return stage; }
    const uint8_t* GetStageGrid() const override { return grid; }
    const int32_t* GetStagePieces() const override { return pieces; }

    // Fills the bottom row but one column with value 1.
    void BottomRowWithGap(int32_t gap) {
        for (int32_t c = 0; c < kGridWidth; ++c) grid[(kRows - 1) * kGridWidth + c] = c == gap ? 0 : 2;
    }

    bool stagePlay = true;
    int32_t stage = 1;
    uint8_t grid[kRows * kGridWidth] = {};
    int32_t pieces[kPieceCount] = {Klotan::kPieceI, Klotan::kPieceI, Klotan::kPieceI, Klotan::kPieceI, Klotan::kPieceI};
};

Gumo::Think::KlotanThinkParams TopLevel() { return Gumo::Think::GetKlotanThinkRow(9); }

TEST(BigbangTest, MissesNeverBelowTheMissStageAndAlwaysSevenStagesAfterIt) {
    FakeStages stages;
    Bigbang brain(nullptr, TopLevel(), 5, &stages);
    const int32_t missStage = TopLevel().missStage;
    for (int i = 0; i < 200; ++i) {
        brain.RollMiss(missStage - 1);
        EXPECT_FALSE(brain.WillMiss());
        brain.RollMiss(missStage + 7);
        EXPECT_TRUE(brain.WillMiss());
    }
    int misses = 0;
    for (int i = 0; i < 1000; ++i) {
        brain.RollMiss(missStage);  // three tenths of the time
        misses += brain.WillMiss() ? 1 : 0;
    }
    EXPECT_GT(misses, 200);
    EXPECT_LT(misses, 400);
}

TEST(BigbangTest, OnAStageWhereNothingClearsEveryPlacementScoresMinusOneAndTheFirstIsKept) {
    FakeStages stages;
    Bigbang brain(nullptr, TopLevel(), 5, &stages);
    brain.BeginThink(0);
    const KlotanCandidate best = brain.EvaluateAll(Klotan::kPieceI);
    EXPECT_EQ(best.score, -1);
    // The first placement tried is kept: the first column, in its first reachable rotation.
    EXPECT_EQ(best.column, 0);
}

TEST(BigbangTest, OnlyAPlacementThatClearsTheStageRowScores) {
    FakeStages stages;
    stages.BottomRowWithGap(9);
    Bigbang brain(nullptr, TopLevel(), 5, &stages);
    brain.BeginThink(0);
    const KlotanCandidate best = brain.EvaluateAll(Klotan::kPieceI);
    EXPECT_GT(best.score, 0);
    EXPECT_EQ(best.lines, 1);
    EXPECT_EQ(best.Rotation() % 2, 1);  // upright, into the gap
}

TEST(BigbangTest, OutsideStagePlayNoSearchStarts) {
    FakeStages stages;
    stages.stagePlay = false;
    Bigbang brain(nullptr, TopLevel(), 5, &stages);
    brain.BeginThink(0);
    EXPECT_FALSE(brain.IsBusy());
    stages.stagePlay = true;
    brain.BeginThink(0);
    EXPECT_TRUE(brain.IsBusy());
}

}  // namespace
