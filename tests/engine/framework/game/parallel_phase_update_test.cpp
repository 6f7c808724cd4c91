#include "engine/framework/game/parallel_phase_update.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/framework/game/game_step_runner.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

struct JobCountCase {
    uint32_t objects;
    uint32_t jobs;
};
class LayerJobCountTest : public ::testing::TestWithParam<JobCountCase> {};

TEST_P(LayerJobCountTest, SmallListsStartFewerJobsThanWorkers) {
    EXPECT_EQ(ComputeLayerJobCount(GetParam().objects, 16, 4), GetParam().jobs);
}

INSTANTIATE_TEST_SUITE_P(Table, LayerJobCountTest,
                         ::testing::Values(JobCountCase{0, 0}, JobCountCase{1, 1}, JobCountCase{3, 3},
                                           JobCountCase{4, 4}, JobCountCase{10, 4}, JobCountCase{100, 4},
                                           JobCountCase{5000, 4}));

// A world of several layers whose objects and components log their updates; the same world
// is stepped serially and in parallel.
class ParallelPhaseUpdateTest : public GameWorldTest {
protected:
    void SetUp() override {
        rk::wolm::InitializeJobSystem(0, nullptr, true);
        ASSERT_TRUE(rk::wolm::IsJobSystemInitialized());
        GameWorldTest::SetUp();
        static const GameStepGroupDesc kGroups[] = {
            {GameStepGroupDesc::kPreSimulation, 0x0F, "front"},
            {GameStepGroupDesc::kPostSimulation, 0xF0, "back"},
        };
        GameStepRunnerDesc desc;
        desc.manager = manager;
        desc.groups = kGroups;
        desc.groupCount = 2;
        runner = new (&heap) GameStepGroupRunner(&heap, desc);
        runner->AddRef();
    }
    void TearDown() override {
        runner->Release();
        GameWorldTest::TearDown();
        GameStepRunner::SetParallelUpdateEnabled(true);
        rk::wolm::ReleaseJobSystem();
    }

    void Populate(uint32_t perLayer) {
        for (int32_t layer = 0; layer < 8; ++layer) {
            for (uint32_t i = 0; i < perLayer; ++i) {
                TestObject* object = MakeObject("o" + std::to_string(layer) + "." + std::to_string(i));
                object->SetLayer(layer);
                object->SetOwnPhaseMask(static_cast<uint8_t>(1u << (i % 3)));
                if (i % 5 == 0) object->SetStatusBits(GameObject::kStatusMainThreadSchedule, true);
                manager->AddGameObject(object);
                for (uint32_t c = 0; c < i % 4; ++c) {
                    TestComponent* component = MakeComponent(object->Tag() + "c" + std::to_string(c));
                    const uint32_t phase = (i + c) % 3;
                    component->SetUpdatePhase(phase, true);
                    component->SetUpdatePriority(phase, static_cast<int8_t>(static_cast<int32_t>((c * 37 + i) % 256) - 128));
                    object->AddComponent(component);
                }
            }
        }
        log.Take();
    }
    std::vector<std::string> StepOnce(bool parallel) {
        GameStepRunner::SetParallelUpdateEnabled(parallel);
        StepTiming timing;
        timing.deltaTime = 1.0f;
        runner->Tick(timing, nullptr);
        return log.Take();
    }

    GameStepGroupRunner* runner = nullptr;
};

TEST_F(ParallelPhaseUpdateTest, ParallelStepRunsTheSameUpdatesInTheSameOrderAsTheSerialOne) {
    Populate(40);
    const std::vector<std::string> serial = StepOnce(false);
    const std::vector<std::string> parallel = StepOnce(true);
    ASSERT_GT(serial.size(), 600u);
    EXPECT_EQ(parallel, serial);
}

TEST_F(ParallelPhaseUpdateTest, MainThreadObjectsKeepTheirPlaceInTheOrder) {
    TestObject* objects[6];
    for (int i = 0; i < 6; ++i) {
        objects[i] = MakeObject("o" + std::to_string(i));
        objects[i]->SetOwnPhaseMask(0x1);
        if (i % 2 == 1) objects[i]->SetStatusBits(GameObject::kStatusMainThreadSchedule, true);
        manager->AddGameObject(objects[i]);
    }
    log.Take();
    std::vector<std::string> updates;
    for (const std::string& line : StepOnce(true)) {
        if (line.rfind("update", 0) == 0) updates.push_back(line);
    }
    EXPECT_THAT(updates, ::testing::ElementsAre("update o0 p0 dt=1", "update o1 p0 dt=1", "update o2 p0 dt=1",
                                                "update o3 p0 dt=1", "update o4 p0 dt=1", "update o5 p0 dt=1"));
}

TEST_F(ParallelPhaseUpdateTest, AddsAndKillsDuringAParallelStepAreAppliedAfterTheQueueRuns) {
    TestObject* spawner = MakeObject("spawner");
    spawner->SetOwnPhaseMask(0x1);
    manager->AddGameObject(spawner);
    TestObject* spawned = MakeObject("spawned");
    spawned->SetOwnPhaseMask(0x6);
    spawner->onUpdate = [&](uint32_t) {
        if (!spawned->IsAdded()) manager->AddGameObject(spawned);
        spawner->Kill();
    };
    log.Take();
    std::vector<std::string> updates;
    for (const std::string& line : StepOnce(true)) {
        if (line.rfind("update", 0) == 0) updates.push_back(line);
    }
    EXPECT_THAT(updates, ::testing::ElementsAre("update spawner p0 dt=1", "update spawned p1 dt=1",
                                                "update spawned p2 dt=1"));
    EXPECT_EQ(manager->GetObjects().Count(), 1u);
}

// Notes the threads that schedule it.
class ThreadNotingObject final : public TestObject {
public:
    ThreadNotingObject(qel::fnd::IAllocator* allocator, EventLog* log, std::string tag, std::mutex* lock,
                       std::set<std::thread::id>* threads)
        : TestObject(allocator, log, std::move(tag)), lock_(lock), threads_(threads) {}
    void ScheduleUpdate(uint32_t phase, const StepTiming& timing, GameUpdatePass& pass) override {
        {
            std::lock_guard<std::mutex> guard(*lock_);
            threads_->insert(std::this_thread::get_id());
        }
        TestObject::ScheduleUpdate(phase, timing, pass);
    }

private:
    std::mutex* lock_;
    std::set<std::thread::id>* threads_;
};

// A layer no longer than one batch is scheduled by the stepping thread; a longer one is spread
// over jobs. The updates are those of the serial step either way.
TEST_F(ParallelPhaseUpdateTest, ALayerOfOneBatchIsScheduledByTheSteppingThread) {
    const uint32_t batch = manager->GetJobBatchSize(2);
    struct Case {
        uint32_t objects;
        bool onlySteppingThread;
    };
    const Case cases[] = {{1, true}, {batch - 1, true}, {batch, true}, {batch + 1, false}, {batch * 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        std::mutex lock;
        std::set<std::thread::id> threads;
        std::vector<GameObject*> added;
        for (uint32_t i = 0; i < c.objects; ++i) {
            auto* object = new (&heap) ThreadNotingObject(&heap, &log, "o" + std::to_string(i), &lock, &threads);
            object->SetLayer(2);
            object->SetOwnPhaseMask(0x1);
            manager->AddGameObject(object);
            added.push_back(object);
        }
        log.Take();
        const std::vector<std::string> serial = StepOnce(false);
        threads.clear();
        const std::vector<std::string> parallel = StepOnce(true);
        EXPECT_EQ(parallel, serial);
        ASSERT_FALSE(threads.empty());
        if (c.onlySteppingThread) {
            EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
        }
        for (GameObject* object : added) object->Kill();
        StepOnce(false);
    }
}

TEST_F(ParallelPhaseUpdateTest, EmptyGroupsPushNoJobs) {
    StepOnce(true);
    EXPECT_EQ(runner->GetJobQueue()->GetJobsPushed(), 0u);
    EXPECT_EQ(runner->GetUpdateQueue().Count(), 0u);
}

}  // namespace
}  // namespace rk::game::test
