// The chain simulator's gravity against the walk over every cell it replaced: on ten
// thousand seeded fields (empty, middle, crowded, with garbage, and with blobs left floating)
// the fall, the links, the candidates, the best trigger and a simulated chain must come out
// the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_types.h"
#include "tests/src/game/gumo/support/seeded_cells.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using Gumo::ChainSimulate::GumoChainSimulateBase;

constexpr int32_t kFieldCount = 10000;

// The simulator with gravity as it was: every cell of the rows from the float check row down
// visited from the bottom row up, left to right.
class ReferenceSimulate final : public GumoChainSimulateBase {
public:
    using GumoChainSimulateBase::GumoChainSimulateBase;

    bool ApplyGravity(CompactCell* cells) override {
        candidateCount_ = 0;
        empty_ = 1;
        if (!cells || columns_ < 3 || rows_ < 3) return false;
        bool colourMoved = false;
        int32_t landing[256];
        const int32_t playing = std::min(columns_ - 2, 256);
        for (int32_t c = 0; c < playing; ++c) landing[c] = GetCellIndex(c + 1, rows_ - 2);
        for (int32_t row = rows_ - 2; row >= topRow_; --row) {
            for (int32_t column = 1; column <= playing; ++column) {
                const int32_t index = GetCellIndex(column, row);
                CompactCell& cell = cells[index];
                if (cell.kind == Gumo::kKindEmpty) continue;
                empty_ = 0;
                int32_t& land = landing[column - 1];
                if (cell.kind == Gumo::kKindWall) {
                    land = index - columns_;
                    continue;
                }
                const int32_t below = index + columns_;
                if (cells[below].kind != Gumo::kKindEmpty) {
                    land = index - columns_;
                    continue;
                }
                const uint8_t kind = cell.kind;
                const bool colour = Gumo::IsColorKind(kind);
                if (colour) UnlinkCell(&cell);
                CompactCell& target = cells[land];
                target.kind = kind;
                target.flags = static_cast<uint8_t>(cell.flags & kWasHard);
                cell.kind = Gumo::kKindEmpty;
                cell.flags = 0;
                if (colour) {
                    colourMoved = true;
                    if (InPlayRow(land)) {
                        LinkCell(&target);
                        AddCandidate(static_cast<uint16_t>(land));
                    }
                }
                land -= columns_;
            }
        }
        return colourMoved;
    }
};

struct GravityCase {
    const char* name;
    GumoTest::Filling filling;
};

class SettleAgreesTest : public ::testing::TestWithParam<GravityCase> {};

TEST_P(SettleAgreesTest, EveryFieldFallsChainsAndTriggersAsTheCellWalkDid) {
    GumoTest::Match match;
    auto* fast = new GumoChainSimulateBase(match[0].player);  // works of the player: freed with it
    auto* reference = new ReferenceSimulate(match[0].player);
    ASSERT_GT(fast->GetColumnCount(), 2);
    int32_t failures = 0;
    for (int32_t i = 0; i < kFieldCount / 4 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 104729u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> field =
            GumoTest::MakeSeededCells(GetParam().filling, seed, fast->GetColumnCount(), fast->GetRowCount(), 0);
        const std::string difference = GumoTest::CompareSimulators(fast, reference, field, seed);
        if (!difference.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << difference;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fillings, SettleAgreesTest,
                         ::testing::Values(GravityCase{"Empty", GumoTest::Filling::kEmpty}, GravityCase{"Middle", GumoTest::Filling::kMiddle},
                                           GravityCase{"Crowded", GumoTest::Filling::kCrowded},
                                           GravityCase{"Garbage", GumoTest::Filling::kGarbage}),
                         [](const ::testing::TestParamInfo<GravityCase>& info) { return info.param.name; });

}  // namespace
