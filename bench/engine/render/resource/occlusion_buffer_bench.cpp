// Software occlusion: submitting and rasterising occluder quads (reported per occluder), and
// coarse plus fine box tests against the filled buffer.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/occlusion_buffer.h"

namespace {

namespace vr = rk::vadrel;

// Screen-space quads (w = 1) of 20 to 80 pixels, two triangles each.
struct OccluderQuads {
    std::vector<std::array<float, 4>> vertices;
    std::vector<uint16_t> indices;
};

OccluderQuads MakeOccluderQuads(uint32_t count) {
    OccluderQuads quads;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-20.0f, 300.0f);
    std::uniform_real_distribution<float> y(-20.0f, 180.0f);
    std::uniform_real_distribution<float> size(20.0f, 80.0f);
    std::uniform_real_distribution<float> depth(0.01f, 0.9f);
    for (uint32_t i = 0; i < count; ++i) {
        const float x0 = x(random), y0 = y(random), z = depth(random);
        const float x1 = x0 + size(random), y1 = y0 + size(random);
        const auto base = static_cast<uint16_t>(quads.vertices.size());
        quads.vertices.insert(quads.vertices.end(), {{x0, y0, z, 1}, {x1, y0, z, 1}, {x1, y1, z, 1}, {x0, y1, z, 1}});
        quads.indices.insert(quads.indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                                   base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
    return quads;
}

bool FillOcclusionBuffer(vr::OcclusionBuffer& buffer, vr::ScratchAllocator& allocator, const OccluderQuads& quads) {
    buffer.Reset();
    vr::OccluderBatch batch(buffer, allocator, 0);
    const bool stored = batch.AddTriangles(0, reinterpret_cast<const float(*)[4]>(quads.vertices.data()),
                                           static_cast<uint32_t>(quads.vertices.size()), quads.indices.data(),
                                           static_cast<uint32_t>(quads.indices.size()));
    batch.Flush();
    if (!stored || !buffer.AllocateIfUsed(allocator)) return false;
    for (uint32_t tile = 0; tile < vr::kOcclusionTileCount; ++tile) buffer.RasterizeTile(tile);
    return true;
}

void BM_OccluderSubmitAndRasterise(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    const OccluderQuads quads = MakeOccluderQuads(count);
    auto buffer = std::make_unique<vr::OcclusionBuffer>();
    for (auto _ : state) {
        vr::ScratchAllocator allocator;
        benchmark::DoNotOptimize(FillOcclusionBuffer(*buffer, allocator, quads));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_OccluderSubmitAndRasterise)->Arg(1)->Arg(16)->Arg(64);

void BM_OcclusionBoxTests(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    auto buffer = std::make_unique<vr::OcclusionBuffer>();
    vr::ScratchAllocator allocator;
    if (!FillOcclusionBuffer(*buffer, allocator, MakeOccluderQuads(64))) {
        state.SkipWithError("occlusion buffer not filled");
        return;
    }
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(0.0f, 300.0f);
    std::uniform_real_distribution<float> y(0.0f, 170.0f);
    std::uniform_real_distribution<float> depth(0.0f, 0.8f);
    std::vector<std::array<float, 8>> boxes(count);
    for (auto& box : boxes) {
        const float x0 = x(random), y0 = y(random), z0 = depth(random);
        box = {x0, y0, z0, 0, x0 + 15, y0 + 15, z0 + 0.05f, 0};
    }
    constexpr vr::Matrix44 kIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    for (auto _ : state) {
        uint32_t visible = 0;
        for (const auto& box : boxes) {
            vr::OcclusionBoxTest test;
            const uint32_t coarse = buffer->TestBoxCoarse(test, box.data(), box.data() + 4, kIdentity);
            visible += coarse == vr::kOcclusionVisible ||
                       (coarse == vr::kOcclusionNeedsFineTest && buffer->TestBoxFine(test.corners));
        }
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_OcclusionBoxTests)->Arg(1000)->Arg(10000);

}  // namespace
