// The engine array against std::vector on the same work, in one binary.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/engine/core/container/bench_allocator.h"
#include "engine/core/container/array.h"

namespace {

using qel::bench::MallocAllocator;

struct Particle {
    float position[3];
    float velocity[3];
    uint32_t id;
};

void BM_PushBack_Array(benchmark::State& state) {
    MallocAllocator allocator;
    const uint64_t n = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        qel::ut::Array<uint64_t> array(&allocator);
        for (uint64_t i = 0; i < n; ++i) {
            array.PushBack(i);
        }
        benchmark::DoNotOptimize(array.Data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PushBack_StdVector(benchmark::State& state) {
    const uint64_t n = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        std::vector<uint64_t> vector;
        for (uint64_t i = 0; i < n; ++i) {
            vector.push_back(i);
        }
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PushBackReserved_Array(benchmark::State& state) {
    MallocAllocator allocator;
    const uint64_t n = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        qel::ut::Array<Particle> array(&allocator);
        if (!array.Reserve(n)) {
            state.SkipWithError("reserve failed");
            break;
        }
        for (uint64_t i = 0; i < n; ++i) {
            array.PushBack(Particle{{1, 2, 3}, {0, 0, 0}, static_cast<uint32_t>(i)});
        }
        benchmark::DoNotOptimize(array.Data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PushBackReserved_StdVector(benchmark::State& state) {
    const uint64_t n = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        std::vector<Particle> vector;
        vector.reserve(n);
        for (uint64_t i = 0; i < n; ++i) {
            vector.push_back(Particle{{1, 2, 3}, {0, 0, 0}, static_cast<uint32_t>(i)});
        }
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Sum_Array(benchmark::State& state) {
    MallocAllocator allocator;
    qel::ut::Array<uint64_t> array(&allocator);
    for (int64_t i = 0; i < state.range(0); ++i) {
        array.PushBack(static_cast<uint64_t>(i));
    }
    for (auto _ : state) {
        uint64_t sum = 0;
        for (uint64_t value : array) {
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Sum_StdVector(benchmark::State& state) {
    std::vector<uint64_t> vector;
    for (int64_t i = 0; i < state.range(0); ++i) {
        vector.push_back(static_cast<uint64_t>(i));
    }
    for (auto _ : state) {
        uint64_t sum = 0;
        for (uint64_t value : vector) {
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PushBack_Array)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_PushBack_StdVector)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_PushBackReserved_Array)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_PushBackReserved_StdVector)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_Sum_Array)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_Sum_StdVector)->Arg(1 << 10)->Arg(1 << 16);

}  // namespace
