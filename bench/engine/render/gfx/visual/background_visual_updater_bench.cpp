// The background updater's dispatch of 1,000 visual models and the wait for them, on the job
// system's workers against the same batches run on the calling thread (no job system).
// Reports visuals per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/game_step_context.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/visual/background_visual_updater.h"
#include "tests/support/counting_allocator.h"

namespace {

constexpr uint32_t kUpdaterBenchVisuals = 1000;
constexpr int32_t kUpdaterBenchWorkerPriority = 2;

// Visual models on objects of layer 0, listed with one updater.
class UpdaterBenchScene {
public:
    UpdaterBenchScene() {
        updater_ = static_cast<rk::gfx::BackgroundVisualUpdater*>(
            rk::game::GameServiceClass::Instantiate(rk::gfx::BackgroundVisualUpdater::GetStaticClass(), &heap_));
        updater_->AddRef();
        for (uint32_t i = 0; i < kUpdaterBenchVisuals; ++i) {
            auto* object = new (&heap_) rk::game::GameObject(&heap_);
            object->AddRef();
            object->SetLayer(0);
            auto* visual = static_cast<rk::gfx::GOCVisualModel*>(rk::gfx::GOCVisualModel::Create(&heap_));
            visual->AddRef();
            visual->SetOwner(object);
            (void)updater_->Add(visual);
            objects_.push_back(object);
            visuals_.push_back(visual);
        }
        scales_.assign(32, 1.0f);
        context_.layerMask = 1;
        context_.timing.deltaTime = 1.0f / 60.0f;
        context_.layerTimeScales = scales_.data();
    }
    ~UpdaterBenchScene() {
        updater_->WaitForJobs();
        updater_->Release();
        for (rk::gfx::GOCVisualModel* visual : visuals_) {
            visual->SetOwner(nullptr);
            visual->Release();
        }
        for (rk::game::GameObject* object : objects_) object->Release();
    }
    void Step() {
        (void)updater_->Dispatch(rk::gfx::BackgroundVisualUpdater::Pass::AfterPhaseZero, context_);
        updater_->WaitForJobs();
    }

private:
    test_support::CountingAllocator heap_;
    rk::gfx::BackgroundVisualUpdater* updater_ = nullptr;
    std::vector<rk::game::GameObject*> objects_;
    std::vector<rk::gfx::GOCVisualModel*> visuals_;
    std::vector<float> scales_;
    rk::game::GameStepContext context_;
};

void BM_BackgroundVisualsOneThread(benchmark::State& state) {
    UpdaterBenchScene scene;
    for (auto _ : state) scene.Step();
    state.SetItemsProcessed(state.iterations() * kUpdaterBenchVisuals);
}
BENCHMARK(BM_BackgroundVisualsOneThread);

void BM_BackgroundVisualsOnWorkers(benchmark::State& state) {
    rk::wolm::InitializeJobSystem(kUpdaterBenchWorkerPriority, nullptr, true);
    {
        UpdaterBenchScene scene;
        for (auto _ : state) scene.Step();
        state.SetItemsProcessed(state.iterations() * kUpdaterBenchVisuals);
    }
    rk::wolm::ReleaseJobSystem();
}
BENCHMARK(BM_BackgroundVisualsOnWorkers);

}  // namespace
