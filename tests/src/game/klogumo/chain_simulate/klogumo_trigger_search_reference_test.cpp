// The mixed simulator's trigger search, whose trials run on row masks where the cells allow,
// against the search that simulated every trial cell by cell: on ten thousand seeded fields
// with four-block cells that hold their place, the best trigger, what the search leaves behind
// and a chain simulated after it must come out the same; and so must the best trigger of the
// search a computer player asks for, on those fields and on fields a pair dropped on them leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "src/game/klogumo/chain_simulate/klogumo_chain_simulate.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/score/score_base.h"
#include "tests/src/game/gumo/support/reference_trigger_search.h"
#include "tests/src/game/gumo/support/seeded_cells.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using KloGumo::ChainSimulate::KloGumoChainSimulate;

constexpr int32_t kMixedTriggerFieldCount = 10000;

struct MixedTriggerCase {
    const char* name;
    GumoTest::Filling filling;
};

class MixedTriggerSearchAgreesTest : public ::testing::TestWithParam<MixedTriggerCase> {};

TEST_P(MixedTriggerSearchAgreesTest, EveryFieldFindsTheSameBestTrigger) {
    GumoTest::Match match(1);
    match[0].player->SetScore(new KloGumo::Score::Base(match[0].player));
    // Works of the player: freed with it.
    auto* fast = new KloGumoChainSimulate(match[0].player);
    auto* reference = new GumoTest::ReferenceTriggerSearch<KloGumoChainSimulate>(match[0].player);
    fast->SetErasingSize(4);
    reference->SetErasingSize(4);
    ASSERT_GT(fast->GetColumnCount(), 2);
    int32_t failures = 0;
    int32_t chains = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / 4 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 6151u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> field = GumoTest::PlainOrHard(
            GumoTest::MakeSeededCells(GetParam().filling, seed, fast->GetColumnCount(), fast->GetRowCount(),
                                      KloGumo::kKindBlockCell),
            seed);
        const std::string difference = GumoTest::CompareTriggerSearches(fast, reference, field, seed);
        if (!difference.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << difference;
        }
        Gumo::ChainSimulate::TriggerRecord record{};
        fast->LoadCells(field.data());
        fast->RelinkAll(fast->GetCells());
        (void)fast->ApplyGravity(fast->GetCells());
        if (fast->FindBestTriggerHere(&record) >= 2) ++chains;
    }
    // The fields must hold chains for the comparison to mean anything.
    if (GetParam().filling != GumoTest::Filling::kEmpty) {
        EXPECT_GT(chains, kMixedTriggerFieldCount / 40);
    }
}

TEST_P(MixedTriggerSearchAgreesTest, BestOnlySearchFindsTheSameBestTriggerAsAPlayerAsksIt) {
    GumoTest::Match match(1);
    match[0].player->SetScore(new KloGumo::Score::Base(match[0].player));
    // Works of the player: freed with it.
    auto* bestOnly = new KloGumoChainSimulate(match[0].player);
    auto* reference = new GumoTest::ReferenceTriggerSearch<KloGumoChainSimulate>(match[0].player);
    bestOnly->SetErasingSize(4);
    reference->SetErasingSize(4);
    bestOnly->SetBestTriggerOnly(true);
    int32_t failures = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / 4 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 6151u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> field = GumoTest::PlainOrHard(
            GumoTest::MakeSeededCells(GetParam().filling, seed, bestOnly->GetColumnCount(), bestOnly->GetRowCount(),
                                      KloGumo::kKindBlockCell),
            seed);
        const std::string difference =
            GumoTest::CompareBestOnlySearches(bestOnly, reference, match[0].player->GetScore(), field, seed);
        if (!difference.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << difference;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fillings, MixedTriggerSearchAgreesTest,
                         ::testing::Values(MixedTriggerCase{"Empty", GumoTest::Filling::kEmpty},
                                           MixedTriggerCase{"Middle", GumoTest::Filling::kMiddle},
                                           MixedTriggerCase{"Crowded", GumoTest::Filling::kCrowded},
                                           MixedTriggerCase{"Garbage", GumoTest::Filling::kGarbage}),
                         [](const ::testing::TestParamInfo<MixedTriggerCase>& info) { return info.param.name; });

}  // namespace
