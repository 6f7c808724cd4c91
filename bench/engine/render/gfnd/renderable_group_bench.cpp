// Filling a render list with N renderables spread over the legacy layer's 128 draw
// priorities, as a match's set-up does with its draw objects, then emptying it. Each pass
// fills an empty list, so the time per renderable shows whether adding one depends on how
// many are already in the list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/gfnd/renderable.h"
#include "tests/support/counting_allocator.h"

namespace {

using rk::gfnd::Renderable;
using rk::gfnd::RenderableGroup;

class BenchRenderable final : public Renderable {
public:
    void Render(int32_t, void*) override {}
};

constexpr uint32_t kBenchPriorities = 128;
// Spreads the keys the way the draw objects' priorities are: not in the order of adding.
constexpr uint32_t kKeyStride = 37;

void BM_RenderableGroupFill(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    test_support::CountingAllocator allocator;
    RenderableGroup* group = RenderableGroup::Create(&allocator);
    group->AddRef();
    std::vector<BenchRenderable> renderables(count);
    for (size_t i = 0; i < count; ++i) {
        renderables[i].SetSortKey(static_cast<uint8_t>((i * kKeyStride) % kBenchPriorities));
    }
    for (auto _ : state) {
        for (BenchRenderable& renderable : renderables) group->Insert(&renderable);
        benchmark::DoNotOptimize(group->GetFront());
        for (BenchRenderable& renderable : renderables) renderable.Detach();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
    group->Release();
}
BENCHMARK(BM_RenderableGroupFill)->Arg(256)->Arg(1024)->Arg(4096)->Arg(16384);

}  // namespace
