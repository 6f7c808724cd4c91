// The mixed simulator's gravity against the walk over every cell it replaced, on ten
// thousand seeded fields with four-block cells that hold their place, six playing columns wide
// and eight (whose rows are read by lanes): the fall, the links, the candidates, the best
// trigger and a simulated chain must come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_types.h"
#include "src/game/klogumo/chain_simulate/klogumo_chain_simulate.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/score/score_base.h"
#include "tests/src/game/gumo/support/seeded_cells.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using KloGumo::ChainSimulate::KloGumoChainSimulate;

constexpr int32_t kFieldCount = 10000;

// The mixed simulator with gravity as it was: every cell of the rows from the float check
// row down visited from the bottom row up, left to right.
class ReferenceMixedSimulate final : public KloGumoChainSimulate {
public:
    using KloGumoChainSimulate::KloGumoChainSimulate;

    bool ApplyGravity(CompactCell* cells) override {
        auto isFixed = [](uint8_t kind) { return kind == Gumo::kKindWall || kind >= KloGumo::kKindBlockCell; };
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
                if (isFixed(cell.kind) || cells[index + columns_].kind != Gumo::kKindEmpty) {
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

// A score of the mixed rules that is not of the mixed class itself: a simulator counts its
// chains on it through the score's interface rather than on the mixed class directly.
class InterfaceCountedScore final : public KloGumo::Score::Base {
public:
    explicit InterfaceCountedScore(Gumo::Player::GumoPlayerBase* owner) : Base(owner), player_(owner) {}
    Gumo::Score::IBase* Clone() override { return new InterfaceCountedScore(player_); }

private:
    Gumo::Player::GumoPlayerBase* player_;
};

struct MixedCase {
    const char* name;
    GumoTest::Filling filling;
    uint32_t width;  // playing columns
};

class MixedSettleAgreesTest : public ::testing::TestWithParam<MixedCase> {
protected:
    // Compares the two simulators on a quarter of the case's seeded fields (seeds `seedStep`
    // apart), up to five differences; `eachField` is shown every field after its comparison.
    template <typename EachField>
    void CompareOnSeededFields(KloGumoChainSimulate* a, KloGumoChainSimulate* b, uint32_t seedStep, EachField eachField) {
        int32_t failures = 0;
        for (int32_t i = 0; i < kFieldCount / 4 && failures < 5; ++i) {
            const uint32_t seed = static_cast<uint32_t>(i) * seedStep + static_cast<uint32_t>(GetParam().filling);
            const std::vector<CompactCell> field = GumoTest::MakeSeededCells(
                GetParam().filling, seed, a->GetColumnCount(), a->GetRowCount(), KloGumo::kKindBlockCell);
            const std::string difference = GumoTest::CompareSimulators(a, b, field, seed);
            if (!difference.empty()) {
                ++failures;
                ADD_FAILURE() << "seed " << seed << ": " << difference;
            }
            eachField(field);
        }
    }
};

TEST_P(MixedSettleAgreesTest, EveryFieldFallsChainsAndTriggersAsTheCellWalkDid) {
    GumoTest::Match match(1, GetParam().width);
    match[0].player->SetScore(new KloGumo::Score::Base(match[0].player));
    // Works of the player: freed with it.
    auto* fast = new KloGumoChainSimulate(match[0].player);
    auto* reference = new ReferenceMixedSimulate(match[0].player);
    fast->SetErasingSize(4);
    reference->SetErasingSize(4);
    ASSERT_EQ(fast->GetColumnCount(), static_cast<int32_t>(GetParam().width) + 2);
    CompareOnSeededFields(fast, reference, 15485863u, [](const std::vector<CompactCell>&) {});
}

TEST_P(MixedSettleAgreesTest, ChainsCountAsMuchOnTheMixedScoreAsThroughItsInterface) {
    GumoTest::Match match(1, GetParam().width);
    // Each simulator counts on its own copy of the player's score, made as it is built.
    match[0].player->SetScore(new KloGumo::Score::Base(match[0].player));
    auto* direct = new KloGumoChainSimulate(match[0].player);
    match[0].player->SetScore(new InterfaceCountedScore(match[0].player));
    auto* throughInterface = new KloGumoChainSimulate(match[0].player);
    direct->SetErasingSize(4);
    throughInterface->SetErasingSize(4);
    int32_t chains = 0;
    CompareOnSeededFields(direct, throughInterface, 7919u, [&](const std::vector<CompactCell>& field) {
        direct->LoadCells(field.data());
        direct->RelinkAll(direct->GetCells());
        (void)direct->ApplyGravity(direct->GetCells());
        Gumo::ChainSimulate::TriggerRecord record{};
        if (direct->FindBestTriggerHere(&record) > 1 && record.attack > 0) ++chains;
    });
    // The fields must hold chains of more than one step that send garbage, or their counts go
    // untested.
    if (GetParam().filling != GumoTest::Filling::kEmpty) {
        EXPECT_GT(chains, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fillings, MixedSettleAgreesTest,
                         ::testing::Values(MixedCase{"Empty", GumoTest::Filling::kEmpty, 6},
                                           MixedCase{"Middle", GumoTest::Filling::kMiddle, 6},
                                           MixedCase{"Crowded", GumoTest::Filling::kCrowded, 6},
                                           MixedCase{"Garbage", GumoTest::Filling::kGarbage, 6},
                                           MixedCase{"EightWideEmpty", GumoTest::Filling::kEmpty, 8},
                                           MixedCase{"EightWideMiddle", GumoTest::Filling::kMiddle, 8},
                                           MixedCase{"EightWideCrowded", GumoTest::Filling::kCrowded, 8},
                                           MixedCase{"EightWideGarbage", GumoTest::Filling::kGarbage, 8}),
                         [](const ::testing::TestParamInfo<MixedCase>& info) { return info.param.name; });

}  // namespace
