// The cost of updating game objects through the sorted update queue, against calling their
// update operations directly; and the parallel phase update against the serial one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "bench/engine/framework/game/malloc_allocator.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/message/message_manager.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_system.h"
#include "engine/framework/game/game_step_runner.h"
#include "engine/framework/game/game_update_queue.h"
#include "engine/framework/game/go_component.h"

namespace {

using namespace rk::game;

using rk::game::bench::MallocAllocator;

class CountingObject final : public GameObject {
public:
    explicit CountingObject(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}
    void EarlyUpdate(const StepTiming& timing) override { sum += timing.deltaTime; }
    void Update(const StepTiming& timing, uint32_t phase) override { sum += timing.deltaTime * static_cast<float>(phase + 1); }
    float sum = 0.0f;
};

class CountingComponent final : public GOComponent {
public:
    explicit CountingComponent(qel::fnd::IAllocator* allocator) : GOComponent(allocator) {}
    void Update(uint32_t phase, const StepTiming& timing) override { sum += timing.deltaTime + static_cast<float>(phase); }
    float sum = 0.0f;
};

// A message manager, a game-object system and a manager on the C heap.
class World {
public:
    World() {
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        rk::fnd::MessageManager::GetSingletonNode().instance = rk::fnd::MessageManager::Create();
        GameObjectSystemDesc desc;
        desc.objectHeapSize = 64u << 20;
        desc.componentHandleCount = 0x10000;
        GameObjectSystem::SetDescription(desc);
        (void)GameObjectSystem::Create(&heap_);
        manager = new (&heap_) GameManager(&heap_, nullptr);
        manager->AddRef();
    }
    ~World() {
        manager->Release();
        GameObjectSystem::Destroy();
        qel::fnd::SingletonNode& node = rk::fnd::MessageManager::GetSingletonNode();
        node.destroy(node.instance);
        node.instance = nullptr;
        rk::fnd::SetGlobalAllocatorHolder(nullptr);
    }
    // `count` objects spread over `layers` layers, each updating in phase 0 with
    // `components` components of mixed priorities.
    void Populate(uint32_t count, int32_t layers, uint32_t components) {
        for (uint32_t i = 0; i < count; ++i) {
            auto* object = new (&heap_) CountingObject(&heap_);
            object->SetOwnPhaseMask(1);
            object->SetLayer(static_cast<int32_t>(i % static_cast<uint32_t>(layers)));
            manager->AddGameObject(object);
            objects.push_back(object);
            for (uint32_t c = 0; c < components; ++c) {
                auto* component = new (&heap_) CountingComponent(&heap_);
                component->SetUpdatePhase(0, true);
                component->SetUpdatePriority(0, static_cast<int8_t>((i * 7 + c * 13) % 200 - 100));
                object->AddComponent(component);
            }
        }
    }
    qel::fnd::IAllocator* Heap() { return &heap_; }

    GameManager* manager = nullptr;
    std::vector<CountingObject*> objects;

private:
    MallocAllocator heap_;
    rk::fnd::AllocatorHolder holder_ = &heap_;
};

void RunObjectCommand(const GameUpdateCommand& command, uint32_t phase, const StepTiming* timing) {
    auto* object = static_cast<GameObject*>(command.target);
    if (phase == 0) object->EarlyUpdate(*timing);
    object->Update(*timing, phase);
}

constexpr uint32_t kCommands = 8192;

void BM_UpdateQueue_ScheduleSortExecute(benchmark::State& state) {
    World world;
    world.Populate(kCommands, 1, 0);
    GameUpdateQueue queue(world.Heap());
    (void)queue.Reserve(kCommands);
    queue.SetHandler(GameUpdateCommand::kKindObject, &RunObjectCommand);
    StepTiming timing;
    timing.deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        world.manager->UpdateLayer(0, 0, timing, queue);
    }
    benchmark::DoNotOptimize(world.objects.front()->sum);
    state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_UpdateQueue_ScheduleSortExecute);

void BM_UpdateQueue_DirectVirtualCalls(benchmark::State& state) {
    World world;
    world.Populate(kCommands, 1, 0);
    std::vector<GameObject*> objects(world.objects.begin(), world.objects.end());
    StepTiming timing;
    timing.deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        for (GameObject* object : objects) {
            object->EarlyUpdate(timing);
            object->Update(timing, 0);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(world.objects.front()->sum);
    state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_UpdateQueue_DirectVirtualCalls);

// One step of 2,048 objects with three components each (8,192 commands) over four layers.
void StepWorld(benchmark::State& state, bool parallel) {
    rk::wolm::InitializeJobSystem(0, nullptr, true);
    {
        World world;
        world.Populate(2048, 4, 3);
        static const GameStepGroupDesc kGroups[] = {{GameStepGroupDesc::kPreSimulation, 0xF, "all"}};
        GameStepRunnerDesc desc;
        desc.manager = world.manager;
        desc.groups = kGroups;
        desc.groupCount = 1;
        auto* runner = new (world.Heap()) GameStepGroupRunner(world.Heap(), desc);
        runner->AddRef();
        GameStepRunner::SetParallelUpdateEnabled(parallel);
        StepTiming timing;
        timing.deltaTime = 1.0f / 60.0f;
        runner->Tick(timing, nullptr);  // the first step's jobs begin the workers, untimed
        for (auto _ : state) {
            runner->Tick(timing, nullptr);
        }
        GameStepRunner::SetParallelUpdateEnabled(true);
        runner->Release();
        state.SetItemsProcessed(state.iterations() * 2048 * 4);
    }
    rk::wolm::ReleaseJobSystem();
}

void BM_PhaseUpdate_Serial(benchmark::State& state) { StepWorld(state, false); }
void BM_PhaseUpdate_ParallelFourWorkers(benchmark::State& state) { StepWorld(state, true); }
BENCHMARK(BM_PhaseUpdate_Serial)->UseRealTime();
BENCHMARK(BM_PhaseUpdate_ParallelFourWorkers)->UseRealTime();

}  // namespace
