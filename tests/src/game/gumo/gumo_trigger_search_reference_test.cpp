// The blob simulator's trigger search, whose trials run on row masks where the cells allow,
// against the search that simulated every trial cell by cell: on ten thousand seeded fields
// (empty, middle, crowded, with garbage; half with hard garbage, which the masks leave to the
// cells) the best trigger, what the search leaves behind and a chain simulated after it must
// come out the same. The search a computer player asks for, which skips trials and answers
// boards it saw from what it found then, must find the same best trigger on those fields and
// on the fields a pair dropped on them leaves, seen again under another attack pool.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "tests/src/game/gumo/support/reference_trigger_search.h"
#include "tests/src/game/gumo/support/seeded_cells.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using Gumo::ChainSimulate::GumoChainSimulateBase;

constexpr int32_t kTriggerFieldCount = 10000;

struct TriggerFillingCase {
    const char* name;
    GumoTest::Filling filling;
};

class TriggerSearchAgreesTest : public ::testing::TestWithParam<TriggerFillingCase> {};

TEST_P(TriggerSearchAgreesTest, EveryFieldFindsTheSameBestTrigger) {
    GumoTest::Match match;
    // Works of the player: freed with it.
    auto* fast = new GumoChainSimulateBase(match[0].player);
    auto* reference = new GumoTest::ReferenceTriggerSearch<GumoChainSimulateBase>(match[0].player);
    ASSERT_GT(fast->GetColumnCount(), 2);
    fast->WatchCell(3, fast->GetRowCount() - 2);
    reference->WatchCell(3, reference->GetRowCount() - 2);
    int32_t failures = 0;
    int32_t chains = 0;
    for (int32_t i = 0; i < kTriggerFieldCount / 4 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 7919u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> field = GumoTest::PlainOrHard(
            GumoTest::MakeSeededCells(GetParam().filling, seed, fast->GetColumnCount(), fast->GetRowCount(), 0), seed);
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
        EXPECT_GT(chains, kTriggerFieldCount / 40);
    }
}

TEST_P(TriggerSearchAgreesTest, BestOnlySearchFindsTheSameBestTriggerAsAPlayerAsksIt) {
    GumoTest::Match match;
    // Works of the player: freed with it.
    auto* bestOnly = new GumoChainSimulateBase(match[0].player);
    auto* reference = new GumoTest::ReferenceTriggerSearch<GumoChainSimulateBase>(match[0].player);
    bestOnly->SetBestTriggerOnly(true);
    ASSERT_NE(match[0].player->GetScore(), nullptr);
    int32_t failures = 0;
    for (int32_t i = 0; i < kTriggerFieldCount / 4 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 7919u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> field = GumoTest::PlainOrHard(
            GumoTest::MakeSeededCells(GetParam().filling, seed, bestOnly->GetColumnCount(), bestOnly->GetRowCount(), 0), seed);
        const std::string difference =
            GumoTest::CompareBestOnlySearches(bestOnly, reference, match[0].player->GetScore(), field, seed);
        if (!difference.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << difference;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fillings, TriggerSearchAgreesTest,
                         ::testing::Values(TriggerFillingCase{"Empty", GumoTest::Filling::kEmpty},
                                           TriggerFillingCase{"Middle", GumoTest::Filling::kMiddle},
                                           TriggerFillingCase{"Crowded", GumoTest::Filling::kCrowded},
                                           TriggerFillingCase{"Garbage", GumoTest::Filling::kGarbage}),
                         [](const ::testing::TestParamInfo<TriggerFillingCase>& info) { return info.param.name; });

}  // namespace
