#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/engine/ui/screen_model.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/support/allocation_counter.h"
#include "tools/layout_writer/layout_writer.h"

namespace {

using namespace Orvanite;
namespace gpu = platform::gpu;

// One frame: the layout evaluated, its quads batched and submitted to the device (the
// recording device, without logging: the engine's own CPU time).
void BM_LayoutFrame500CastsWithText(benchmark::State& state) {
    std::vector<uint8_t> file = layout_writer::WriteLayout(bench_ui::ScreenModel());
    LayoutData data;
    if (data.Load(file.data(), file.size()) != LoadError::kNone) {
        state.SkipWithError("layout");
        return;
    }
    std::unique_ptr<Project> project = Project::CreateFromData(data);
    gpu::RecordingDevice device;
    device.SetLogging(false);
    rk::ui::OrvaniteShaderSet shaders;
    if (project == nullptr || !shaders.Create(&device)) {
        state.SkipWithError("set-up");
        return;
    }
    gpu::DeviceContext* context = nullptr;
    device.GetImmediateContext(&context);
    rk::ui::OrvaniteTextureTable table(2);
    bench_ui::FillScreenTextures(device, &table);
    const rk::ui::OrvaniteTextureTable* tables[1] = {&table};
    Layer& layer = *project->GetScenes()[0]->GetLayers()[0];
    layer.SetLoop(true);

    rk::ui::OrvaniteDrawStats stats;
    uint64_t allocations = 0;
    int64_t frames = 0;
    auto frame = [&] {
        project->Update(1.0f / 60.0f);
        rk::ui::OrvaniteRenderer renderer(shaders);
        renderer.SetTextureTables(tables, 1);
        (void)renderer.Begin({context, nullptr, 1280, 720});
        project->Draw(renderer, nullptr);
        renderer.End();
        stats = renderer.GetStats();
    };
    frame();  // the first frame lays the texts out
    for (auto _ : state) {
        const uint64_t before = test_support::GlobalNewCount();
        frame();
        allocations += test_support::GlobalNewCount() - before;
        ++frames;
    }
    state.counters["draws_per_frame"] = stats.drawCalls;
    state.counters["quads_per_frame"] = stats.quads;
    state.counters["allocations_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    context->Release();
}
BENCHMARK(BM_LayoutFrame500CastsWithText)->Unit(benchmark::kMicrosecond);

}  // namespace
