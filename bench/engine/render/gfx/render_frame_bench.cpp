// The engine's CPU share of a frame outside the render frame: filling the frame description
// for the drawn views and collecting a frame of debug primitives (lines sorted by blending,
// boxes, ellipsoid circles), then emptying the collection for the next frame. Reports heap
// allocations per frame, which must be none once the lists have grown to the frame's size.
#include <benchmark/benchmark.h>

#include "engine/render/fx/debug_primitive_renderer.h"
#include "engine/render/gfx/frame/render_frame_desc.h"
#include "tests/support/allocation_counter.h"

namespace {

using qel::math::Vector4;
using rk::gfx::RenderFrameDesc;
using rk::vadrel::DebugPrimitiveRenderer;

constexpr uint32_t kBenchShapeCapacity = 8192;

void FillFrame(RenderFrameDesc* frame, uint32_t viewCount) {
    const float alphaRedGreenBlue[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    frame->Reset(viewCount);
    for (uint32_t view = 0; view < viewCount; ++view) {
        const rk::gfnd::RenderViewInfo::Viewport viewport{0.0f, 0.0f, 1920.0f, 1080.0f, 2560.0f, 1440.0f};
        frame->SetView(view, frame, viewport, 0u, 1920, 1080);
    }
    frame->SetScreenColour(alphaRedGreenBlue);
}

void AddPrimitives(DebugPrimitiveRenderer* renderer, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        const float offset = static_cast<float>(i);
        const uint32_t colour = (i % 3 == 0) ? 0xFFFFFFFFu : (i % 3 == 1 ? 0x80FF0000u : 0x0000FF00u);
        switch (i % 3) {
            case 0: renderer->AddLine(Vector4{offset, 0, 0, 1}, Vector4{offset, 1, 0, 1}, colour, 1u); break;
            case 1: renderer->AddBox(Vector4{offset, 0, 0, 1}, Vector4{offset + 1, 1, 1, 1}, colour, 1u); break;
            default:
                renderer->AddEllipsoid(Vector4{offset, 0, 0, 1}, Vector4{1, 2, 3, 0}, qel::math::kIdentityQuaternion,
                                       colour, 1u);
        }
    }
}

void BM_EngineFramePrimitives(benchmark::State& state) {
    RenderFrameDesc frame;
    DebugPrimitiveRenderer renderer;
    renderer.Initialize(kBenchShapeCapacity);
    // One frame first, so the lists reach the frame's size before counting.
    FillFrame(&frame, RenderFrameDesc::kMaxViews);
    AddPrimitives(&renderer, state.range(0));
    renderer.Clear();
    const uint64_t allocationsBefore = test_support::GlobalNewCount();
    for (auto _ : state) {
        FillFrame(&frame, RenderFrameDesc::kMaxViews);
        AddPrimitives(&renderer, state.range(0));
        benchmark::DoNotOptimize(frame.views[0].renderWidth);
        renderer.Clear();
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(test_support::GlobalNewCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EngineFramePrimitives)->Arg(0)->Arg(1000);

}  // namespace
