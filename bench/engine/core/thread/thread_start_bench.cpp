// Starting a pool of threads the way the engine's pools do: each made held at its start
// gate, then all released and joined. What a program start pays per pool.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/os/thread.h"

namespace {

uint32_t ReturnAtOnce(void* /*argument*/) { return 0; }

void BM_StartHeldThreads(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<platform::os::ThreadHandle> threads(count);
    for (auto _ : state) {
        for (auto& thread : threads) {
            thread = platform::os::CreateThread(0, &ReturnAtOnce, nullptr, true, nullptr);
        }
        for (auto thread : threads) platform::os::ResumeThread(thread);
        for (auto thread : threads) {
            platform::os::WaitForThread(thread, platform::os::kInfinite);
            platform::os::CloseThread(thread);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_StartHeldThreads)->Arg(1)->Arg(16)->UseRealTime();

}  // namespace
