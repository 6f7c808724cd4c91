// The shared quad batch drawing a screen of debug quads on the recording device (logging
// off), which leaves the batch's own cost: filling the per-draw constants, streaming the
// vertices and splitting them into draws of 256 quads. Reports heap allocations per draw,
// which the batch promises to be none.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/quad_batch.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/counting_allocator.h"

namespace {

using rk::gfnd::GraphicsContext;
using rk::gfnd::QuadBatch;
using rk::gfnd::QuadVertex;

void BM_QuadBatchDraw(benchmark::State& state) {
    const auto vertexCount = static_cast<uint32_t>(state.range(0));
    test_support::CountingAllocator allocator;
    platform::gpu::RecordingDevice device;
    device.SetLogging(false);
    GraphicsContext* context = GraphicsContext::Create(&allocator);
    context->SetRenderingDevice(&device);
    platform::gpu::DeviceContext* immediate = nullptr;
    device.GetImmediateContext(&immediate);
    std::vector<QuadVertex> vertices(vertexCount, QuadVertex{1, 2, {255, 255, 255, 255}, 0, 0});
    const int32_t screen[2] = {1280, 720};
    {
        QuadBatch batch;
        const uint64_t allocationsBefore = test_support::GlobalNewCount();
        for (auto _ : state) {
            batch.Draw(QuadBatch::kDebugPrimitiveProgram, immediate, nullptr, vertices.data(), vertexCount,
                       sizeof(QuadVertex), screen);
        }
        state.counters["allocations_per_draw"] = benchmark::Counter(
            static_cast<double>(test_support::GlobalNewCount() - allocationsBefore) /
            static_cast<double>(state.iterations()));
        QuadBatch::ReleaseShared();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (vertexCount / 4));
    immediate->Release();
    GraphicsContext::Destroy();
}
BENCHMARK(BM_QuadBatchDraw)->Arg(1000)->Arg(8192);

}  // namespace
