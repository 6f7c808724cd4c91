// Field steps of an eight-player match and full chain resolution on worst-case fields,
// against a plain flood-fill resolver written here; both must agree on the chain length.
#include <benchmark/benchmark.h>

#include <array>
#include <utility>
#include <vector>

#include "tests/support/allocation_counter.h"
#include "bench/src/game/gumo/support/bench_match.h"
#include "src/game/gumo/field/gumo_field_base.h"

// Results are kept alive through the read-only form of DoNotOptimize: the writable form's
// "+m,r" constraint lets GCC lose the stored value of a small variable.
namespace {

using test_support::GlobalNewCount;
using GumoBench::BenchMatch;

// --- The plain resolver --------------------------------------------------------------------

struct PlainGrid {
    int width = 6;
    int rows = 13;  // pattern rows from the row above the visible field
    int hidden = 1;  // rows that never start a group
    std::vector<int> cells;
    int& At(int c, int r) { return cells[static_cast<size_t>(r * width + c)]; }
};

void Gravity(PlainGrid& g) {
    for (int c = 0; c < g.width; ++c) {
        int write = g.rows - 1;
        for (int r = g.rows - 1; r >= 0; --r) {
            const int v = g.At(c, r);
            if (v == 0) continue;
            g.At(c, r) = 0;
            g.At(c, write--) = v;
        }
    }
}

int PlainChain(PlainGrid g) {
    int chain = 0;
    std::vector<int> queue;
    std::vector<char> seen;
    for (;;) {
        Gravity(g);
        seen.assign(g.cells.size(), 0);
        std::vector<char> erase(g.cells.size(), 0);
        bool any = false;
        for (int r = g.hidden; r < g.rows; ++r) {
            for (int c = 0; c < g.width; ++c) {
                const int colour = g.At(c, r);
                if (colour < 1 || colour > 5 || seen[static_cast<size_t>(r * g.width + c)]) continue;
                queue.assign(1, r * g.width + c);
                seen[static_cast<size_t>(r * g.width + c)] = 1;
                for (size_t i = 0; i < queue.size(); ++i) {
                    const int qc = queue[i] % g.width, qr = queue[i] / g.width;
                    const int dc[4] = {0, 0, 1, -1}, dr[4] = {1, -1, 0, 0};
                    for (int k = 0; k < 4; ++k) {
                        const int nc = qc + dc[k], nr = qr + dr[k];
                        if (nc < 0 || nc >= g.width || nr < g.hidden || nr >= g.rows) continue;
                        const int idx = nr * g.width + nc;
                        if (seen[static_cast<size_t>(idx)] || g.cells[static_cast<size_t>(idx)] != colour) continue;
                        seen[static_cast<size_t>(idx)] = 1;
                        queue.push_back(idx);
                    }
                }
                if (queue.size() < 4) continue;
                any = true;
                for (int idx : queue) erase[static_cast<size_t>(idx)] = 1;
            }
        }
        if (!any) return chain;
        ++chain;
        for (size_t i = 0; i < g.cells.size(); ++i) {
            if (erase[i]) g.cells[i] = 0;
        }
    }
}

// Two-column tower: every step a vertical triple and one single blob of the next colour.
std::vector<uint32_t> TowerChain(int width, int rows, int steps) {
    std::vector<uint32_t> codes(static_cast<size_t>(width * rows), 0);
    for (int k = 0; k < steps; ++k) {
        const uint32_t colour = static_cast<uint32_t>(k % 4 + 1);
        for (int i = 0; i < 3; ++i) codes[static_cast<size_t>((rows - 1 - 3 * k - i) * width + 0)] = colour;
        codes[static_cast<size_t>((rows - 1 - k) * width + 1)] = colour;
    }
    return codes;
}

// A field of horizontal triples filled up to just below the losing row: every blob is
// linked and no group reaches four.
std::vector<uint32_t> FullField(int width, int rows) {
    std::vector<uint32_t> codes(static_cast<size_t>(width * rows), 0);
    for (int r = 2; r < rows; ++r) {
        for (int c = 0; c < width; ++c) codes[static_cast<size_t>(r * width + c)] = static_cast<uint32_t>((c / 3 + r) % 5 + 1);
    }
    return codes;
}

PlainGrid ToPlain(const std::vector<uint32_t>& codes, int width, int rows) {
    PlainGrid g;
    g.width = width;
    g.rows = rows;
    g.cells.assign(codes.begin(), codes.end());
    return g;
}

void BM_FieldStep8Players(benchmark::State& state) {
    BenchMatch match(8, 6, 12);
    const std::vector<uint32_t> stable = FullField(6, 13);
    for (uint32_t i = 0; i < 8; ++i) match.Resolve(i, stable);
    for (int i = 0; i < 10; ++i) match.Tick();
    for (uint32_t i = 0; i < 8; ++i) {
        if (match.Field(i)->IsOver()) state.SkipWithError("a field of the match is over");
    }
    const uint64_t before = GlobalNewCount();
    uint64_t ticks = 0;
    for (auto _ : state) {
        match.Tick();
        ++ticks;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(GlobalNewCount() - before) / static_cast<double>(ticks));
}
BENCHMARK(BM_FieldStep8Players);

void BM_ChainResolution_Field(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int rows = height + 1;
    const std::vector<uint32_t> codes = width == 6 ? TowerChain(width, rows, 4) : FullField(width, rows);
    BenchMatch match(1, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    const int expected = PlainChain(ToPlain(codes, width, rows));
    uint32_t chain = 0;
    for (auto _ : state) {
        chain = match.Resolve(0, codes);
        benchmark::DoNotOptimize(std::as_const(chain));
    }
    if (static_cast<int>(chain) != expected) state.SkipWithError("field and flood fill disagree on the chain");
    state.counters["chain"] = chain;
}
BENCHMARK(BM_ChainResolution_Field)->Args({6, 12})->Args({10, 18});

void BM_ChainResolution_FloodFill(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1)) + 1;
    const std::vector<uint32_t> codes = width == 6 ? TowerChain(width, rows, 4) : FullField(width, rows);
    const PlainGrid grid = ToPlain(codes, width, rows);
    int chain = 0;
    for (auto _ : state) {
        chain = PlainChain(grid);
        benchmark::DoNotOptimize(std::as_const(chain));
    }
    state.counters["chain"] = chain;
}
BENCHMARK(BM_ChainResolution_FloodFill)->Args({6, 12})->Args({10, 18});

void BM_FindErasable_FullField(benchmark::State& state) {
    BenchMatch match(1, 10, 18);
    match.Resolve(0, FullField(10, 19));
    Gumo::Field::GumoFieldBase* field = match.Field(0);
    bool found = true;
    for (auto _ : state) {
        found = field->FindErasable(true);
        benchmark::DoNotOptimize(std::as_const(found));
    }
    if (found || field->IsOver()) state.SkipWithError("the full field must be in play without an erasable group");
}
BENCHMARK(BM_FindErasable_FullField);

}  // namespace
