// A whole gather (cull views, culling, counting, entries, sorting) for 1,000 / 10,000 /
// 50,000 instances with a few occluders, on the calling thread and on the job threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "tests/engine/render/resource/gather_test_scene.h"

namespace {

namespace vr = rk::vadrel;

struct GatherBenchWorld {
    explicit GatherBenchWorld(uint32_t count) {
        source = new gather_test::QuadOccluderSource(2.0f, 0.0f);
        source->AddRef();
        for (uint32_t m = 0; m < 64; ++m) {
            models.push_back(scene.AddModel(1 + m % 4, (m % 16) << 28, m % 16 == 0 ? source : nullptr));
        }
        for (uint32_t i = 0; i < count; ++i) {
            const float x = static_cast<float>(static_cast<int>(i % 101) - 50);
            const float y = static_cast<float>(static_cast<int>(i / 101 % 61) - 30);
            const float z = -3.0f - static_cast<float>(i % 211) * 2.0f;
            scene.AddInstance(models[i % models.size()], x, y, z, 0.5f + static_cast<float>(i % 3));
        }
    }
    ~GatherBenchWorld() { source->Release(); }

    gather_test::GatherScene scene;
    gather_test::QuadOccluderSource* source;
    std::vector<vr::ModelData*> models;
};

// Frame memory comes from pooled pages, as in the running renderer.
struct GatherBenchPages {
    GatherBenchPages() {
        small = vr::ScratchPagePool::ReserveSmallPages(512);
        large = vr::ScratchPagePool::ReserveLargePages(16);
    }
    ~GatherBenchPages() {
        vr::ScratchPagePool::FreeSmallPages(small);
        vr::ScratchPagePool::FreeLargePages(large);
    }
    uint32_t small;
    uint32_t large;
};

void RunGather(benchmark::State& state, bool onJobs) {
    const auto count = static_cast<uint32_t>(state.range(0));
    const GatherBenchPages pages;
    if (onJobs) rk::wolm::InitializeJobSystem(2, nullptr, true);
    GatherBenchWorld world(count);
    vr::RenderingPassGatherer gatherer(count);
    const std::vector<uint32_t> modes = {1, 3, 5, 0};
    const auto gather = [&] {
        if (!world.scene.Begin(gatherer, modes, 2, vr::CullViewRecord::kOccluders)) {
            state.SkipWithError("no frame memory");
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            (void)gatherer.RegisterInstance(&world.scene.Instances()[i].instance, i % 2, 1);
        }
        gatherer.GatherRenderingPass(nullptr, onJobs ? vr::RenderingPassGatherer::kGatherOnJobs : 0u);
        benchmark::DoNotOptimize(gatherer.GetState()->totalEntries);
        gatherer.End();
        return true;
    };
    if (gather()) {  // the first gather's jobs begin the workers, untimed
        for (auto _ : state) {
            if (!gather()) break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    if (onJobs) rk::wolm::ReleaseJobSystem();
}

void BM_GatherSerial(benchmark::State& state) { RunGather(state, false); }
void BM_GatherOnJobs(benchmark::State& state) { RunGather(state, true); }

BENCHMARK(BM_GatherSerial)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GatherOnJobs)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
