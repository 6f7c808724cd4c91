// The mixed rules' per-tick work on fixed fields: the chain simulator on a field with
// four-block cells (calls per second), the field's per-tick scans (full rows, objects left
// without support) with blocks and blobs in it, and the computer player's trigger search on
// its row-mask board over seeded settled fields, and that board's load over the fields a
// player's placements leave. Each reports the allocations per call (none expected).
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/klogumo/chain_simulate/klogumo_chain_simulate.h"
#include "src/game/klogumo/chain_simulate/mixed_trigger_board.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "tests/src/game/gumo/support/seeded_cells.h"
#include "tests/src/game/gumo/support/test_match.h"
#include "tests/support/allocation_counter.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using test_support::GlobalNewCount;

constexpr uint32_t kWidth = 6;
constexpr uint32_t kHeight = 12;
constexpr uint32_t kFirstBlockCode = 9;

// Pattern codes of the visible rows, top to bottom: a four-step blob tower in columns 1 and
// 2, a floor of four-block cells (one gap) under the other columns and a blob on top of it.
std::vector<uint32_t> MixedCodes() {
    std::vector<uint32_t> codes(kWidth * kHeight, 0);
    auto at = [&](uint32_t row, uint32_t column) -> uint32_t& { return codes[row * kWidth + column]; };
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t colour = k % 4 + 1;
        for (uint32_t i = 0; i < 3; ++i) at(kHeight - 1 - 3 * k - i, 0) = colour;
        at(kHeight - 1 - k, 1) = colour;
    }
    for (uint32_t row = kHeight - 4; row < kHeight; ++row) {
        for (uint32_t column = 2; column < kWidth; ++column) {
            if (column != 3 + row % 2) at(row, column) = kFirstBlockCode + (row + column) % 7;
        }
    }
    at(kHeight - 5, 4) = 2;
    return codes;
}

void Report(benchmark::State& state, uint64_t allocations) {
    state.SetItemsProcessed(state.iterations());
    const double calls = static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(allocations) / calls);
    if (allocations != 0) state.SkipWithError("allocated while it ran");
}

void BM_MixedSimulate(benchmark::State& state) {
    GumoTest::Match match(1);
    auto* field = new KloGumo::Field::KloGumoFieldBase(match[0].player, kWidth, kHeight);
    const std::vector<uint32_t> codes = MixedCodes();
    field->LoadPattern(codes.data());
    auto* simulator = new KloGumo::ChainSimulate::KloGumoChainSimulate(match[0].player);
    simulator->LoadFromField(field);
    const std::vector<CompactCell> loaded(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
    uint32_t attack = 0;
    uint8_t chain = 0;
    const uint64_t before = GlobalNewCount();
    for (auto _ : state) {
        simulator->LoadCells(loaded.data());
        simulator->ListAllColourCells();
        chain = simulator->Simulate(0, &attack, nullptr);
        benchmark::DoNotOptimize(std::as_const(attack));
    }
    const uint64_t allocations = GlobalNewCount() - before;
    state.counters["chain"] = chain;
    Report(state, allocations);
}
BENCHMARK(BM_MixedSimulate);

// Plays no trial on the cells and scores nothing: the search's own work alone.
class SilentHost final : public KloGumo::ChainSimulate::MixedTriggerBoard::Host {
public:
    void ScoreChain(const KloGumo::ChainSimulate::MixedTriggerBoard::Chain&, uint32_t* attack, int32_t* penalty) override {
        *attack = 0;
        *penalty = 0;
    }
    uint8_t PlayOnCells(const KloGumo::ChainSimulate::MixedTriggerBoard::CellTrial&, uint32_t* attack, int32_t* penalty,
                        uint8_t* empty) override {
        *attack = 0;
        *penalty = 0;
        *empty = 0;
        return 1;
    }
};

// A seeded field with plain garbage only (the board takes no other), linked and settled.
std::vector<CompactCell> SettledSeededField(KloGumo::ChainSimulate::KloGumoChainSimulate* simulator, GumoTest::Filling filling,
                                            uint32_t seed) {
    std::vector<CompactCell> cells = GumoTest::MakeSeededCells(filling, seed, simulator->GetColumnCount(),
                                                               simulator->GetRowCount(), KloGumo::kKindBlockCell);
    for (CompactCell& cell : cells) {
        if (cell.kind == Gumo::kKindHardOjama) cell.kind = Gumo::kKindOjama;
    }
    simulator->LoadCells(cells.data());
    simulator->RelinkAll(simulator->GetCells());
    (void)simulator->ApplyGravity(simulator->GetCells());
    return {simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount()};
}

// Load and best-trigger search of the mixed board, over settled seeded fields in turn (the
// simulator's answer cache is not asked); per field searched.
void BM_MixedTriggerBoardSearch(benchmark::State& state) {
    constexpr int32_t kFields = 64;
    constexpr int32_t kDepth = 2;
    constexpr int32_t kMinGroup = 4;
    GumoTest::Match match(1);
    auto* simulator = new KloGumo::ChainSimulate::KloGumoChainSimulate(match[0].player);
    const int32_t columns = simulator->GetColumnCount();
    const int32_t rows = simulator->GetRowCount();
    const int32_t topRow = simulator->GetFloatCheckRow();
    const auto filling = static_cast<GumoTest::Filling>(state.range(0));
    std::vector<std::vector<CompactCell>> fields;
    for (uint32_t seed = 0; fields.size() < static_cast<size_t>(kFields); ++seed) {
        fields.push_back(SettledSeededField(simulator, filling, seed));
    }
    auto board = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    SilentHost host;
    KloGumo::ChainSimulate::MixedTriggerBoard::Best best;
    size_t next = 0;
    uint64_t searched = 0;  // fields the board searched rather than declined
    const uint64_t before = GlobalNewCount();
    for (auto _ : state) {
        const std::vector<CompactCell>& field = fields[next];
        next = (next + 1) % fields.size();
        if (board->Load(field.data(), columns, rows, topRow) && board->FindBest(kDepth, kMinGroup, &host, &best)) ++searched;
        benchmark::DoNotOptimize(std::as_const(best));
    }
    const uint64_t allocations = GlobalNewCount() - before;
    state.counters["searched_share"] = benchmark::Counter(static_cast<double>(searched), benchmark::Counter::kAvgIterations);
    Report(state, allocations);
}
BENCHMARK(BM_MixedTriggerBoardSearch)->ArgName("filling")->Arg(1)->Arg(2)->Arg(3);

// Runs of fields as a computer player's placements leave them: a settled seeded field, then
// that field with a pair dropped in each column in turn.
std::vector<std::vector<CompactCell>> PlacementRuns(KloGumo::ChainSimulate::KloGumoChainSimulate* simulator,
                                                    GumoTest::Filling filling, int32_t runs) {
    const int32_t columns = simulator->GetColumnCount();
    std::vector<std::vector<CompactCell>> fields;
    for (uint32_t seed = 0; seed < static_cast<uint32_t>(runs); ++seed) {
        const std::vector<CompactCell> settled = SettledSeededField(simulator, filling, seed);
        fields.push_back(settled);
        for (int32_t column = 1; column <= columns - 2; ++column) {
            simulator->LoadCells(settled.data());
            (void)simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed + column) % 4));
            (void)simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed + 2 * column) % 4));
            (void)simulator->Simulate(0, nullptr, nullptr);
            fields.emplace_back(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
        }
    }
    return fields;
}

// The mixed board's load over placement runs, reading only the rows that changed since the
// field before (as the computer player's searches load them) or every row; per field.
void MixedTriggerBoardLoad(benchmark::State& state, bool everyRow) {
    GumoTest::Match match(1);
    auto* simulator = new KloGumo::ChainSimulate::KloGumoChainSimulate(match[0].player);
    simulator->SetErasingSize(4);
    const int32_t columns = simulator->GetColumnCount();
    const int32_t rows = simulator->GetRowCount();
    const int32_t topRow = simulator->GetFloatCheckRow();
    const std::vector<std::vector<CompactCell>> fields =
        PlacementRuns(simulator, static_cast<GumoTest::Filling>(state.range(0)), 8);
    auto board = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    size_t next = 0;
    uint64_t taken = 0;
    const uint64_t before = GlobalNewCount();
    for (auto _ : state) {
        const std::vector<CompactCell>& field = fields[next];
        next = (next + 1) % fields.size();
        if (everyRow) board->ForgetField();
        if (board->Load(field.data(), columns, rows, topRow)) ++taken;
        benchmark::DoNotOptimize(board->Fingerprint());
    }
    const uint64_t allocations = GlobalNewCount() - before;
    state.counters["taken_share"] = benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kAvgIterations);
    Report(state, allocations);
}
void BM_MixedTriggerBoardLoad_ChangedRows(benchmark::State& state) { MixedTriggerBoardLoad(state, false); }
void BM_MixedTriggerBoardLoad_EveryRow(benchmark::State& state) { MixedTriggerBoardLoad(state, true); }
BENCHMARK(BM_MixedTriggerBoardLoad_ChangedRows)->ArgName("filling")->Arg(1)->Arg(2);
BENCHMARK(BM_MixedTriggerBoardLoad_EveryRow)->ArgName("filling")->Arg(1)->Arg(2);

void BM_MixedFieldTickScans(benchmark::State& state) {
    GumoTest::Match match(1);
    auto* field = new KloGumo::Field::KloGumoFieldBase(match[0].player, kWidth, kHeight);
    const std::vector<uint32_t> codes = MixedCodes();
    field->LoadPattern(codes.data());
    uint32_t rows = 0;
    bool unsupported = false;
    const uint64_t before = GlobalNewCount();
    for (auto _ : state) {
        rows = field->FindCompleteRows(true);
        unsupported = field->StartFallOfUnsupported(true);
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(unsupported);
    }
    Report(state, GlobalNewCount() - before);
}
BENCHMARK(BM_MixedFieldTickScans);

}  // namespace
