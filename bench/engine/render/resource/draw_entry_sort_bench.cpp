// The serial cull and sort steps of a gather for 1,000 / 10,000 / 50,000 instances: every
// instance's box tested against a view frustum, and one cell of that many draw entries
// sorted by key (mode 1) and grouped by state in depth buckets (mode 3).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/resource/draw_entry_sort.h"
#include "engine/render/resource/frustum.h"

namespace {

using rk::vadrel::DrawEntry;
using rk::vadrel::GatherDrawItem;
using rk::vadrel::MaterialBinding;

constexpr uint32_t kStates = 64;

struct Scene {
    std::vector<MaterialBinding> bindings;
    std::vector<GatherDrawItem> items;
    std::vector<DrawEntry> entries;
    std::vector<float> boxes;  // min xyz, max xyz per instance
};

Scene MakeScene(uint32_t count) {
    Scene scene;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-200.0f, 200.0f);
    std::uniform_real_distribution<float> depth(1.0f, 400.0f);
    scene.bindings.resize(kStates);
    for (uint32_t s = 0; s < kStates; ++s) scene.bindings[s] = {0x1000u + s, static_cast<uint16_t>(s)};
    scene.items.resize(count);
    scene.entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t state = static_cast<uint32_t>(random()) % kStates;
        scene.items[i] = {nullptr, nullptr, &scene.bindings[state], state};
        const float distance = depth(random);
        scene.entries[i].item = &scene.items[i];
        scene.entries[i].sortKey = (static_cast<uint32_t>(random()) & 0xF0000000u) |
                                   rk::vadrel::DepthSortKey(*reinterpret_cast<const uint32_t*>(&distance), true);
        const float x = position(random);
        const float y = position(random);
        scene.boxes.insert(scene.boxes.end(), {x - 1, y - 1, -distance - 1, x + 1, y + 1, -distance + 1});
    }
    return scene;
}

rk::vadrel::Frustum MakeFrustum() {
    rk::vadrel::Matrix44 projection{};
    projection.m[0][0] = 1.0f;
    projection.m[1][1] = 1.777f;
    projection.m[2][2] = 500.0f / (0.5f - 500.0f);
    projection.m[2][3] = -1.0f;
    projection.m[3][2] = 0.5f * 500.0f / (0.5f - 500.0f);
    const rk::vadrel::Matrix44 view{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    rk::vadrel::Frustum frustum;
    rk::vadrel::Frustum::Build(frustum, projection, view);
    return frustum;
}

void BM_CullBoxes(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    const Scene scene = MakeScene(count);
    const rk::vadrel::Frustum frustum = MakeFrustum();
    for (auto _ : state) {
        uint32_t visible = 0;
        for (uint32_t i = 0; i < count; ++i) {
            float distance = 0.0f;
            visible += rk::vadrel::TestBoxAgainstFrustum(frustum, &scene.boxes[i * 6], &scene.boxes[i * 6 + 3],
                                                         &distance)
                           ? 1u
                           : 0u;
        }
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

void SortBench(benchmark::State& state, uint32_t mode) {
    const auto count = static_cast<uint32_t>(state.range(0));
    const Scene scene = MakeScene(count);
    const rk::vadrel::BucketOrder order = rk::vadrel::MakeBucketOrder(mode, 16);
    std::vector<DrawEntry> cell;
    for (auto _ : state) {
        state.PauseTiming();
        cell = scene.entries;
        state.ResumeTiming();
        benchmark::DoNotOptimize(rk::vadrel::SortCell(cell.data(), count, mode, order));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

void BM_SortCellByKey(benchmark::State& state) { SortBench(state, 1); }
void BM_SortCellByState(benchmark::State& state) { SortBench(state, 3); }

}  // namespace

BENCHMARK(BM_CullBoxes)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortCellByKey)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortCellByState)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
