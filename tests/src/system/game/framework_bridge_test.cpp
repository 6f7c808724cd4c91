#include "src/system/game/framework_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_step_runner.h"
#include "tests/src/system/support/game_world.h"

namespace {

using app::game::FrameworkBridge;

std::vector<std::string> g_trace;
bool g_networkActive = false;
bool g_localSession = false;
bool g_linkAlive = true;
TaskBase* g_killFromScene = nullptr;

FrameworkBridge::Services RecordingServices() {
    FrameworkBridge::Services s{};
    s.platformExists = [] { return true; };
    s.platformUpdate = [] { g_trace.push_back("platform"); };
    s.frameMonitorUpdate = [] { g_trace.push_back("monitor"); };
    s.inputUpdate = [] { g_trace.push_back("input"); };
    s.soundUpdate = [] { g_trace.push_back("sound"); };
    s.fileUpdate = [] { g_trace.push_back("files"); };
    s.storageUpdate = [] { g_trace.push_back("storage"); };
    s.networkIsActive = [] { return g_networkActive; };
    s.networkUpdate = [] { g_trace.push_back("network"); };
    s.networkHasPendingResult = [] { return false; };
    s.networkIsLocalSession = [] { return g_localSession; };
    s.networkIsLinkAlive = [] { return g_linkAlive; };
    s.networkNotifyTimeout = [] { g_trace.push_back("timeout"); };
    s.networkPostUpdate = [] { g_trace.push_back("network post"); };
    s.loadingUpdate = [] { g_trace.push_back("loading"); };
    s.systemServices = [] { g_trace.push_back("system"); };
    s.colorManagerExists = [] { return true; };
    s.colorManagerUpdate = [] { g_trace.push_back("colour"); };
    // The scene step names itself through the context it was registered with.
    static char sceneStepName[] = "scenes";
    s.sceneSequenceContext = sceneStepName;
    s.sceneSequenceUpdate = [](rk::game::GameManager*, void* context) {
        g_trace.push_back(static_cast<const char*>(context));
        if (g_killFromScene != nullptr) TaskBase::Kill(g_killFromScene);
    };
    return s;
}

class TraceTask : public TaskBase {
public:
    TraceTask(std::string name, uint16_t group) : TaskBase(group, nullptr), name_(std::move(name)) {}
    ~TraceTask() override { g_trace.push_back("delete " + name_); }
    void Update() override {
        g_trace.push_back("task " + name_);
        if (killSelf) TaskBase::Kill(this);
    }
    bool killSelf = false;

private:
    std::string name_;
};

// A game object of a later group that kills a task in its own update.
class KillingObject final : public rk::game::GameObject {
public:
    explicit KillingObject(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
        SetLayer(3);
        SetOwnPhaseMask(0x1);
    }
    void Update(const rk::game::StepTiming&, uint32_t) override {
        g_trace.push_back("object");
        if (victim != nullptr) TaskBase::Kill(victim);
        victim = nullptr;
    }
    TaskBase* victim = nullptr;
};

class FrameworkBridgeTest : public app_test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        g_trace.clear();
        g_networkActive = false;
        g_localSession = false;
        g_linkAlive = true;
        g_killFromScene = nullptr;
        services_ = RecordingServices();
        FrameworkBridge::SetServices(&services_);
        static const rk::game::GameStepGroupDesc kGroups[] = {
            {rk::game::GameStepGroupDesc::kPreSimulation, 0xC3u, "PreSim1"},
            {rk::game::GameStepGroupDesc::kPostSimulation, 0x04u, "PostSim1"},
            {rk::game::GameStepGroupDesc::kPostSimulation, 0x38u, "PostSim2"}};
        rk::game::GameStepRunnerDesc desc;
        desc.manager = manager;
        desc.groups = kGroups;
        desc.groupCount = 3;
        runner_ = new (&heap) rk::game::GameStepGroupRunner(&heap, desc);
        runner_->AddRef();
        bridge_ = rk::game::GameObjectClass::Instantiate(FrameworkBridge::GetClassRecordStatic(), &heap);
        ASSERT_NE(bridge_, nullptr);
        manager->AddGameObject(bridge_);
    }
    void TearDown() override {
        FrameworkBridge::SetServices(nullptr);
        FrameworkBridge::SetLinkLossCount(0);
        bridge_->Kill();
        manager->RemoveKilledObjects();
        runner_->Release();
        GameWorldTest::TearDown();
    }
    std::vector<std::string> Step() {
        g_trace.clear();
        rk::game::StepTiming timing;
        timing.deltaTime = 1.0f / 60.0f;
        runner_->Tick(timing, nullptr);
        return std::exchange(g_trace, {});
    }

    FrameworkBridge::Services services_{};
    rk::game::GameStepGroupRunner* runner_ = nullptr;
    rk::game::GameObject* bridge_ = nullptr;
};

using Trace = std::vector<std::string>;

TEST_F(FrameworkBridgeTest, PhaseZeroRunsTheLegacyFrameInOrder) {
    EXPECT_EQ(bridge_->GetLayer(), 1);
    new TraceTask("t", 0);
    g_networkActive = true;
    EXPECT_EQ(Step(), (Trace{"platform", "monitor", "input", "sound", "files", "storage", "network",
                             "loading", "system", "colour", "scenes", "task t", "network post"}));
}

TEST_F(FrameworkBridgeTest, KilledTasksAreDeletedWithinTheStep) {
    auto* self = new TraceTask("self", 2);
    self->killSelf = true;
    auto* early = new TraceTask("early", 5);
    g_killFromScene = early;
    const Trace trace = Step();
    // The early one is collected by the task frame and deleted in phase 2; the one killed in
    // its own update is deleted after the step.
    EXPECT_EQ(trace, (Trace{"platform", "monitor", "input", "sound", "files", "storage", "loading",
                            "system", "colour", "scenes", "task self", "delete early", "delete self"}));
}

TEST_F(FrameworkBridgeTest, TaskKilledByAnotherGameObjectIsDeletedAfterTheStep) {
    auto* victim = new TraceTask("victim", 6);
    auto* killer = new (&heap) KillingObject(&heap);
    killer->victim = victim;
    manager->AddGameObject(killer);
    const Trace trace = Step();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "object");
    EXPECT_EQ(trace.back(), "delete victim");
    killer->Kill();
}

TEST_F(FrameworkBridgeTest, NetworkWatchCountsLinkLossOnlyInALocalSession) {
    FrameworkBridge::SetLinkLossCount(5);
    Step();  // no session: the watch is skipped and the count kept
    EXPECT_EQ(FrameworkBridge::GetLinkLossCount(), 5u);
    g_networkActive = true;
    g_localSession = true;
    g_linkAlive = false;
    FrameworkBridge::SetLinkLossCount(898);
    Trace trace = Step();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "timeout"), 0);
    trace = Step();
    EXPECT_EQ(FrameworkBridge::GetLinkLossCount(), 900u);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "timeout"), 1);
    trace = Step();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "timeout"), 1);
    g_linkAlive = true;
    Step();
    EXPECT_EQ(FrameworkBridge::GetLinkLossCount(), 0u);
}

TEST(ScreenDisplayTest, BothScreensAreAlwaysShown) {
    EXPECT_TRUE(app::game::IsScreenDisplayed(0, false));
    EXPECT_TRUE(app::game::IsScreenDisplayed(1, true));
}

}  // namespace
