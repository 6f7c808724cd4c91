#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/gumo/gumo_types.h"
#include "src/game/klogumo/chain_simulate/klogumo_chain_simulate.h"
#include "src/game/klogumo/score/score_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using KloGumo::ChainSimulate::KloGumoChainSimulate;

// A simulator of a 6-wide field; rows are given from the bottom up: "RGBYP" colours, 'O'
// garbage, 'H' hard garbage, '#' a four-block cell, '.' empty.
class MixedChainSimulateTest : public ::testing::Test {
protected:
    MixedChainSimulateTest() : match_(1) {
        match_[0].player->SetScore(new KloGumo::Score::Base(match_[0].player));
        simulator_ = new KloGumoChainSimulate(match_[0].player);
        simulator_->SetErasingSize(4);
    }
    void Load(const std::vector<std::string>& rowsBottomUp) {
        const int32_t rows = simulator_->GetRowCount();
        for (size_t r = 0; r < rowsBottomUp.size(); ++r) {
            for (size_t c = 0; c < rowsBottomUp[r].size(); ++c) {
                Cell(static_cast<int32_t>(c) + 1, rows - 2 - static_cast<int32_t>(r))->kind = KindOf(rowsBottomUp[r][c]);
            }
        }
        simulator_->RelinkAll(simulator_->GetCells());
        simulator_->ListAllColourCells();
    }
    static uint8_t KindOf(char code) {
        switch (code) {
            case 'R': return 1;
            case 'G': return 2;
            case 'B': return 3;
            case 'Y': return 4;
            case 'P': return 5;
            case 'O': return Gumo::kKindOjama;
            case 'H': return Gumo::kKindHardOjama;
            case '#': return 44;
            default: return 0;
        }
    }
    CompactCell* Cell(int32_t column, int32_t row) {
        return simulator_->GetCellPtr(simulator_->GetCellIndex(column, row));
    }
    int32_t Bottom() const { return simulator_->GetRowCount() - 2; }

    GumoTest::Match match_;
    KloGumoChainSimulate* simulator_ = nullptr;  // a work of the player: freed with it
};

TEST_F(MixedChainSimulateTest, FourBlockCellsHoldUpWhatStandsOnThem) {
    Load({".", "#", ".", "R"});
    EXPECT_TRUE(simulator_->ApplyGravity(simulator_->GetCells()));  // the blob moved, the cell did not
    EXPECT_EQ(Cell(1, Bottom() - 1)->kind, 44);
    EXPECT_EQ(Cell(1, Bottom() - 2)->kind, 1);
    EXPECT_EQ(Cell(1, Bottom())->kind, 0);
}

TEST_F(MixedChainSimulateTest, AFloatingBlockCellKeepsTheSecondGroupApart) {
    // The reds vanish; the greens of column 1 fall, but the greens on the floating block
    // cell of column 2 stay two rows up and do not meet them.
    Load({"R.", "R#", "RG", "RG", "G.", "G."});
    uint32_t attack = 0;
    int32_t evaluation = 0;
    EXPECT_EQ(simulator_->Simulate(0, &attack, &evaluation), 1);
    EXPECT_EQ(Cell(2, Bottom() - 1)->kind, 44);
    EXPECT_EQ(Cell(1, Bottom())->kind, 2);
    EXPECT_EQ(Cell(2, Bottom() - 2)->kind, 2);
    // Four of a kind, one colour: evaluation -100 x 1^2.
    EXPECT_EQ(evaluation, -100);

    // On the floor the same block cell lets the greens meet: a two-step chain.
    Load({"R#", "RG", "RG", "R.", "G.", "G."});
    EXPECT_EQ(simulator_->Simulate(0, &attack, &evaluation), 2);
}

TEST_F(MixedChainSimulateTest, ErasesClearGarbageHardenHardGarbageAndSpareBlockCells) {
    Load({"RRRR", "OH#."});
    EXPECT_EQ(simulator_->Simulate(0, nullptr, nullptr), 1);
    EXPECT_EQ(Cell(1, Bottom())->kind, 0);                 // garbage erased
    EXPECT_EQ(Cell(1, Bottom() - 1)->kind, 0);
    EXPECT_EQ(Cell(2, Bottom())->kind, Gumo::kKindOjama);  // hard garbage softened, then fell
    EXPECT_EQ(Cell(3, Bottom() - 1)->kind, 44);            // the block cell is spared and floats
    EXPECT_EQ(Cell(3, Bottom())->kind, 0);
}

}  // namespace
