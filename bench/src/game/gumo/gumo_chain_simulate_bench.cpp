// The chain simulator on fixed fields: a prediction from a loaded copy, a prediction with
// the load from the field (what every landing costs), and the search for the best trigger
// of a whole field. Calls per second, and the allocations each call makes (none expected).
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "tests/support/allocation_counter.h"
#include "bench/src/game/gumo/support/bench_match.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_chain_simulate.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using Gumo::ChainSimulate::GumoChainSimulateBase;
using Gumo::ChainSimulate::TriggerRecord;
using test_support::GlobalNewCount;
using GumoBench::BenchMatch;

// Steps of a vertical triple in column 1 and one blob of the same colour in column 2: each
// erase drops the next triple onto its single blob.
std::vector<uint32_t> Tower(int width, int rows, int steps) {
    std::vector<uint32_t> codes(static_cast<size_t>(width * rows), 0);
    for (int k = 0; k < steps; ++k) {
        const uint32_t colour = static_cast<uint32_t>(k % 4 + 1);
        for (int i = 0; i < 3; ++i) codes[static_cast<size_t>((rows - 1 - 3 * k - i) * width)] = colour;
        codes[static_cast<size_t>((rows - 1 - k) * width + 1)] = colour;
    }
    return codes;
}

// Horizontal triples up to just below the losing row: many linked groups, none of four.
std::vector<uint32_t> Full(int width, int rows) {
    std::vector<uint32_t> codes(static_cast<size_t>(width * rows), 0);
    for (int r = 2; r < rows; ++r) {
        for (int c = 0; c < width; ++c) codes[static_cast<size_t>(r * width + c)] = static_cast<uint32_t>((c / 3 + r) % 5 + 1);
    }
    return codes;
}

struct Fixture {
    int width;
    int height;
    bool tower;
};

Fixture FixtureOf(const benchmark::State& state) {
    return Fixture{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0};
}

std::vector<uint32_t> CodesOf(const Fixture& f) {
    return f.tower ? Tower(f.width, f.height + 1, 4) : Full(f.width, f.height + 1);
}

void Report(benchmark::State& state, uint64_t allocations, uint32_t chain) {
    state.SetItemsProcessed(state.iterations());
    const double calls = static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(allocations) / calls);
    state.counters["chain"] = chain;
    if (allocations != 0) state.SkipWithError("the simulator allocated while it ran");
}

void BM_Simulate(benchmark::State& state) {
    const Fixture f = FixtureOf(state);
    BenchMatch match(1, static_cast<uint32_t>(f.width), static_cast<uint32_t>(f.height));
    const std::vector<uint32_t> codes = CodesOf(f);
    match.Load(0, codes);
    auto* simulator = new GumoChainSimulateBase(match.Player(0));
    simulator->LoadFromField(match.Field(0));
    const std::vector<CompactCell> loaded(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
    uint32_t chain = 0;
    uint32_t attack = 0;
    int32_t penalty = 0;
    const uint64_t before = GlobalNewCount();
    for (auto _ : state) {
        simulator->LoadCells(loaded.data());
        simulator->ListAllColourCells();
        chain = simulator->Simulate(0, &attack, &penalty);
        benchmark::DoNotOptimize(std::as_const(attack));
    }
    const uint64_t allocations = GlobalNewCount() - before;
    // The prediction must be what the field itself resolves.
    if (match.Resolve(0, codes) != chain) state.SkipWithError("the simulator and the field disagree on the chain");
    Report(state, allocations, chain);
}
BENCHMARK(BM_Simulate)->Args({6, 12, 1})->Args({6, 12, 0})->Args({10, 18, 0});

void BM_LoadAndSimulate(benchmark::State& state) {
    const Fixture f = FixtureOf(state);
    BenchMatch match(1, static_cast<uint32_t>(f.width), static_cast<uint32_t>(f.height));
    match.Load(0, CodesOf(f));
    auto* simulator = new GumoChainSimulateBase(match.Player(0));
    Gumo::Field::GumoFieldBase* field = match.Field(0);
    uint32_t chain = 0;
    uint32_t attack = 0;
    const uint64_t before = GlobalNewCount();
    for (auto _ : state) {
        simulator->LoadFromField(field);
        chain = simulator->Simulate(0, &attack, nullptr);
        benchmark::DoNotOptimize(std::as_const(attack));
    }
    Report(state, GlobalNewCount() - before, chain);
}
BENCHMARK(BM_LoadAndSimulate)->Args({6, 12, 1})->Args({10, 18, 0});

void BM_FindBestTriggerFromField(benchmark::State& state) {
    const Fixture f = FixtureOf(state);
    BenchMatch match(1, static_cast<uint32_t>(f.width), static_cast<uint32_t>(f.height));
    match.Load(0, CodesOf(f));
    auto* simulator = new GumoChainSimulateBase(match.Player(0));
    Gumo::Field::GumoFieldBase* field = match.Field(0);
    TriggerRecord record{};
    uint32_t chain = 0;
    const uint64_t before = GlobalNewCount();
    for (auto _ : state) {
        chain = simulator->FindBestTriggerFromField(field, &record);
        benchmark::DoNotOptimize(std::as_const(record));
    }
    Report(state, GlobalNewCount() - before, chain);
}
BENCHMARK(BM_FindBestTriggerFromField)->Args({6, 12, 1})->Args({6, 12, 0})->Args({10, 18, 0});

}  // namespace
