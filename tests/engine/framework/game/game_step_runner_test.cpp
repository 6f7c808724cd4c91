#include "engine/framework/game/game_step_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

using ::testing::ElementsAre;

// The application's description: normal and time-stopped masks all layers, paused none,
// frozen layers 0, 2 and 7; "PreSim1" layers 0, 1, 6, 7, "PostSim1" layer 2, "PostSim2"
// layers 3, 4, 5.
const GameStepGroupDesc kAppGroups[] = {
    {GameStepGroupDesc::kPreSimulation, 0xC3, "PreSim1"},
    {GameStepGroupDesc::kPostSimulation, 0x4, "PostSim1"},
    {GameStepGroupDesc::kPostSimulation, 0x38, "PostSim2"},
};

class LoggingSimulation : public GameStepSimulation {
public:
    LoggingSimulation(qel::fnd::IAllocator* allocator, EventLog* log) : GameStepSimulation(allocator), log_(log) {}
    void Simulate(float dt) override { log_->Add("simulate dt=" + TestObject::Format(dt)); }
    void AfterCollect(uint32_t mask) override { log_->Add("after collect " + std::to_string(mask)); }

private:
    EventLog* log_;
};

class LoggingHooks : public GameStepPhaseHooks {
public:
    LoggingHooks(qel::fnd::IAllocator* allocator, EventLog* log) : GameStepPhaseHooks(allocator), log_(log) {}
    void AfterPhase0(const GameGroupContext& c) override { log_->Add("hook01 " + std::to_string(c.layerMask)); }
    void AfterPhase1(const GameGroupContext& c) override { log_->Add("hook12 " + std::to_string(c.layerMask)); }

private:
    EventLog* log_;
};

class StepLog : public GameStepListener, public FrozenStepListener, public UpdateSectionListener, public GameUpdateListener {
public:
    explicit StepLog(EventLog* log) : log_(log) {}
    void PreGameStep(GameManager*, const GameStepContext& c) override {
        log_->Add("pre step mask=" + std::to_string(c.layerMask) + " stopped=" + std::to_string(c.timeStopped));
    }
    void PostGameStep(GameManager*, const GameStepContext& c) override {
        log_->Add("post step mask=" + std::to_string(c.layerMask));
    }
    void PostServiceUpdate(GameManager*, const GameStepContext&) override { log_->Add("post services"); }
    void OnFrozenStep(GameManager*, const GameStepContext&) override { log_->Add("frozen"); }
    void PreUpdate(GameManager*, const StepTiming&) override { log_->Add("pre update"); }
    void PostUpdate(GameManager*, const StepTiming&) override { log_->Add("post update"); }

private:
    EventLog* log_;
};

class CollectLog : public GameManagerListener {
public:
    explicit CollectLog(EventLog* log) : log_(log) {}
    void PreCollectKilledObjects(GameManager*) override { log_->Add("collect"); }
    void PreReleaseKilledObjects(GameManager*) override { log_->Add("release"); }

private:
    EventLog* log_;
};

class ServiceLog : public GameService {
public:
    ServiceLog(qel::fnd::IAllocator* allocator, EventLog* log) : GameService(allocator), log_(log) {}
    void UpdateService(const StepTiming&) override { log_->Add("services"); }

private:
    EventLog* log_;
};

class GameStepRunnerTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        GameStepRunnerDesc desc;
        desc.manager = manager;
        desc.masks[0] = 0xFFFFFFFFu;
        desc.masks[1] = 0xFFFFFFFFu;
        desc.masks[2] = 0;
        desc.masks[3] = 0x85;
        desc.groups = kAppGroups;
        desc.groupCount = 3;
        runner = new (&heap) GameStepGroupRunner(&heap, desc);
        runner->AddRef();
    }
    void TearDown() override {
        runner->Release();
        GameWorldTest::TearDown();
    }
    void Tick(float dt = 1.0f) {
        StepTiming timing;
        timing.deltaTime = dt;
        runner->Tick(timing, nullptr);
    }
    // An object in `layer` that logs its phase-1 update.
    TestObject* ObjectInLayer(int32_t layer) {
        TestObject* object = MakeObject("L" + std::to_string(layer));
        object->SetLayer(layer);
        object->SetOwnPhaseMask(0x2);
        manager->AddGameObject(object);
        return object;
    }
    std::vector<std::string> Take(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& line : log.Take()) {
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }

    GameStepGroupRunner* runner = nullptr;
};

TEST_F(GameStepRunnerTest, GroupsAreStoredPreFirstInDescriptionOrder) {
    const GameStepGroupDesc groups[] = {
        {GameStepGroupDesc::kPostSimulation, 0x10, "post-a"},
        {GameStepGroupDesc::kPreSimulation, 0x1, "pre-a"},
        {GameStepGroupDesc::kPostSimulation, 0x20, "post-b"},
        {GameStepGroupDesc::kPreSimulation, 0x2, "pre-b"},
    };
    GameStepRunnerDesc desc;
    desc.manager = manager;
    desc.groups = groups;
    desc.groupCount = 4;
    GameStepGroupRunner local(&heap, desc);
    local.AddRef();
    ASSERT_EQ(local.GetPreGroupCount(), 2);
    ASSERT_EQ(local.GetPostGroupCount(), 2);
    EXPECT_EQ(local.GetGroupMask(0), 0x1u);
    EXPECT_EQ(local.GetGroupMask(1), 0x2u);
    EXPECT_EQ(local.GetGroupMask(2), 0x10u);
    EXPECT_EQ(local.GetGroupMask(3), 0x20u);
    EXPECT_EQ(local.GetFlags(), GameStepRunner::kFlagGameTimeRuns | GameStepRunner::kFlagSimulationEnabled |
                                    GameStepRunner::kFlagParallelUpdate);
}

TEST_F(GameStepRunnerTest, OneStepRunsItsPartsInOrder) {
    auto* simulation = new (&heap) LoggingSimulation(&heap, &log);
    runner->SetSimulation(simulation);
    auto* hooks = new (&heap) LoggingHooks(&heap, &log);
    runner->SetPhaseHooks(hooks);
    StepLog steps(&log);
    manager->AddGameStepListener(&steps);
    manager->AddUpdateListener(&steps);
    CollectLog collect(&log);
    manager->AddGameManagerListener(&collect);
    auto* service = new (&heap) ServiceLog(&heap, &log);
    manager->AddService(service);
    for (int32_t layer : {3, 2, 0}) ObjectInLayer(layer);
    log.Take();

    Tick(0.25f);
    EXPECT_THAT(log.Take(),
                ElementsAre("pre update", "pre step mask=4294967295 stopped=0",
                            "hook01 195", "update L0 p1 dt=0.25", "hook12 195",  // PreSim1
                            "simulate dt=0.25",
                            "hook01 4", "update L2 p1 dt=0.25", "hook12 4",      // PostSim1
                            "hook01 56", "update L3 p1 dt=0.25", "hook12 56",    // PostSim2
                            "services", "post services", "collect", "after collect 4294967295",
                            "release", "post step mask=4294967295", "post update"));
    EXPECT_FLOAT_EQ(manager->GetGameTime(), 0.25f);
    EXPECT_EQ(runner->GetPhasesRun(), 9u);
    manager->RemoveGameStepListener(&steps);
    manager->RemoveUpdateListener(&steps);
    manager->RemoveGameManagerListener(&collect);
}

TEST_F(GameStepRunnerTest, PausedRunnerWithASingleStepRunsExactlyOneStep) {
    StepLog steps(&log);
    manager->AddGameStepListener(&steps);
    manager->AddPausedStepListener(&steps);
    ObjectInLayer(0);
    runner->SetFlag(GameStepRunner::kFlagPaused, true);
    log.Take();

    Tick();
    EXPECT_THAT(Take(""), ElementsAre("post step mask=0")) << "paused: only the paused-step listeners";
    runner->SetFlag(GameStepRunner::kFlagSingleStep, true);
    Tick();
    EXPECT_THAT(Take("update"), ElementsAre("update L0 p1 dt=1"));
    EXPECT_EQ(runner->GetFlags() & GameStepRunner::kFlagSingleStep, 0);
    Tick();
    EXPECT_THAT(Take("update"), ElementsAre()) << "paused again";
    EXPECT_FLOAT_EQ(manager->GetGameTime(), 1.0f);
    manager->RemoveGameStepListener(&steps);
    manager->RemovePausedStepListener(&steps);
}

TEST_F(GameStepRunnerTest, FrozenStepUpdatesOnlyTheFrozenLayersAndSkipsTheAfterCollectHook) {
    auto* simulation = new (&heap) LoggingSimulation(&heap, &log);
    runner->SetSimulation(simulation);
    StepLog steps(&log);
    manager->AddFrozenStepListener(&steps);
    for (int32_t layer = 0; layer < 8; ++layer) ObjectInLayer(layer);
    runner->SetFlag(GameStepRunner::kFlagFrozen, true);
    log.Take();
    Tick();
    std::vector<std::string> lines = log.Take();
    std::vector<std::string> updates;
    for (const std::string& line : lines) {
        if (line.rfind("update", 0) == 0) updates.push_back(line);
    }
    EXPECT_THAT(updates, ElementsAre("update L0 p1 dt=1", "update L7 p1 dt=1", "update L2 p1 dt=1"));
    EXPECT_EQ(lines.front(), "frozen");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "after collect 133"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "simulate dt=1"), 1);
    manager->RemoveFrozenStepListener(&steps);
}

TEST_F(GameStepRunnerTest, StoppedTimeHoldsGameTimeAndSimulationButUpdatesEveryLayer) {
    auto* simulation = new (&heap) LoggingSimulation(&heap, &log);
    runner->SetSimulation(simulation);
    StepLog steps(&log);
    manager->AddGameStepListener(&steps);
    ObjectInLayer(1);
    ObjectInLayer(4);
    runner->SetLayerTimeScale(0x10, 0.5f);
    runner->SetFlag(GameStepRunner::kFlagTimeStopped, true);
    log.Take();
    Tick(1.0f);
    std::vector<std::string> lines = log.Take();
    EXPECT_EQ(lines.front(), "pre step mask=4294967295 stopped=1");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "simulate dt=1"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "update L1 p1 dt=1"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "update L4 p1 dt=0.5"), 1);
    EXPECT_FLOAT_EQ(manager->GetGameTime(), 0.0f);
    manager->RemoveGameStepListener(&steps);
}

TEST_F(GameStepRunnerTest, LayerScaleHalvesTheLayersDeltaAndGameTimeFollowsTheGlobalScale) {
    TestObject* scaled = ObjectInLayer(3);
    TestComponent* component = MakeComponent("c");
    component->SetUpdatePhase(2, true);
    scaled->AddComponent(component);
    ObjectInLayer(5);
    runner->SetLayerTimeScale(0x8, 0.5f);
    EXPECT_FLOAT_EQ(runner->GetLayerTimeScale(3), 0.5f);
    EXPECT_FLOAT_EQ(runner->GetLayerTimeScale(5), 1.0f);
    log.Take();
    Tick(0.5f);
    EXPECT_THAT(Take("update"), ElementsAre("update L3 p1 dt=0.25", "update L5 p1 dt=0.5"));
    EXPECT_FLOAT_EQ(manager->GetGameTime(), 0.25f);
    runner->SetLayerTimeScale(0, 7.0f);
    EXPECT_FLOAT_EQ(runner->GetLayerTimeScale(3), 1.0f);
    EXPECT_FLOAT_EQ(runner->GetGlobalTimeScale(), 1.0f);
    Tick(0.5f);
    EXPECT_THAT(Take("comp"), ElementsAre("comp c p2 dt=0.5"));
}

TEST_F(GameStepRunnerTest, KilledObjectsAreGoneAfterTheStepThatKilledThem) {
    TestObject* object = ObjectInLayer(0);
    object->onUpdate = [object](uint32_t) { object->Kill(); };
    int destroyed = 0;
    object->destroyedFlag = &destroyed;
    Tick();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(manager->GetObjects().IsEmpty());
}

}  // namespace
}  // namespace rk::game::test
