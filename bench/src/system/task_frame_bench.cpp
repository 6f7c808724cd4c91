// The legacy task frame (update pass and work pass) over 1,000 tasks with work objects:
// time per frame against the 16.7 ms frame budget, and the allocations it makes once
// running (expected: none).
#include <benchmark/benchmark.h>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "src/system/task_base.h"
#include "tests/support/counting_allocator.h"

namespace {

volatile uint32_t g_sink = 0;

class BenchTask final : public TaskBase {
public:
    BenchTask(uint16_t group, TaskBase* parent) : TaskBase(group, parent) {}
    void Update() override { g_sink = g_sink + 1; }
};

class BenchWork final : public TaskBase::WorkClass {
public:
    explicit BenchWork(TaskBase* owner) : WorkClass(owner) {}
    void Exec() override { g_sink = g_sink + 2; }
};

constexpr double kFrameBudgetNs = 1e9 / 60.0;

void BM_TaskFrame(benchmark::State& state) {
    // The application allocator of the run: counts every allocation.
    test_support::CountingAllocator allocator;
    rk::fnd::AllocatorHolder holder = &allocator;
    rk::fnd::AllocatorHolder* previous = rk::fnd::GetGlobalAllocatorHolder();
    rk::fnd::SetGlobalAllocatorHolder(&holder);
    TaskManager::Init();

    const int64_t taskCount = state.range(0);
    const int64_t worksPerTask = state.range(1);
    TaskBase* parent = nullptr;
    for (int64_t i = 0; i < taskCount; ++i) {
        // Groups 0..11 in turn; every tenth task starts a new parent so the tree has depth.
        auto* task = new BenchTask(static_cast<uint16_t>(i % TaskBase::kGroupCount),
                                   i % 10 == 0 ? nullptr : parent);
        if (i % 10 == 0) parent = task;
        for (int64_t w = 0; w < worksPerTask; ++w) new BenchWork(task);
    }
    // One frame to settle, then count from here.
    TaskManager::Execute();
    TaskManager::DeleteDeadTasks();
    const uint64_t before = allocator.Requests();

    for (auto _ : state) {
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    const uint64_t steadyAllocations = allocator.Requests() - before;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(steadyAllocations) / static_cast<double>(state.iterations()));
    state.counters["frames"] = static_cast<double>(state.iterations());
    // Time per frame divided by the frame budget (elapsed / (frames * budget)).
    state.counters["budget_share"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrameBudgetNs / 1e9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * taskCount);
    TaskManager::KillAll();
    rk::fnd::SetGlobalAllocatorHolder(previous);
}

BENCHMARK(BM_TaskFrame)->Args({1000, 1})->Args({1000, 4})->Unit(benchmark::kMicrosecond);

}  // namespace
