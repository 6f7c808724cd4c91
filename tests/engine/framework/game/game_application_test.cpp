#include "engine/framework/game/game_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/framework/game/game_object_system.h"
#include "engine/framework/game/game_step_runner.h"
#include "engine/framework/game/tagged_value.h"
#include "engine/framework/run/framework_context.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

using ::testing::ElementsAre;

class StepHookApplication : public GameApplication {
public:
    StepHookApplication(qel::fnd::IAllocator* allocator, rk::fw::FrameworkContext* context, EventLog* log)
        : GameApplication(allocator, context), log_(log) {}
    void OnGameStep(const StepTiming& timing) override {
        log_->Add("step hook dt=" + TestObject::Format(timing.deltaTime) + " frame=" + std::to_string(timing.frameNumber));
    }

private:
    EventLog* log_;
};

class ManagerMessages : public GameManagerListener {
public:
    explicit ManagerMessages(EventLog* log) : log_(log) {}
    void OnMessage(GameManager*, rk::fnd::Message& message) override {
        log_->Add("manager message " + std::to_string(message.GetId()));
    }

private:
    EventLog* log_;
};

// The application builds its own world, so the fixture's manager is let go first.
class GameApplicationTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        manager->Release();
        manager = nullptr;
        GameObjectSystem::Destroy();
        context = new rk::fw::FrameworkContext(&heap, nullptr);
        application = new (&heap) StepHookApplication(&heap, context, &log);
        application->AddRef();
    }
    void TearDown() override {
        application->DestroyGameWorld();
        application->Release();
        delete context;
        GameWorldTest::TearDown();
    }

    rk::fw::FrameworkContext* context = nullptr;
    StepHookApplication* application = nullptr;
};

TEST_F(GameApplicationTest, UpdateWithoutARunnerDeliversBothQueuesAndReturnsTheExitCode) {
    application->CreateGameWorld();
    ASSERT_NE(application->GetGameManager(), nullptr);
    EXPECT_EQ(GameApplication::GetInstance(), application);
    ManagerMessages listener(&log);
    application->GetGameManager()->AddGameManagerListener(&listener);
    TestObject* receiver = MakeObject("receiver");
    application->GetGameManager()->AddGameObject(receiver);
    log.Take();
    rk::fnd::Message toSelf(11);
    receiver->PostMessageToSelf(toSelf);
    application->GetGameManager()->PostMessage(rk::fnd::Message(12));
    EXPECT_EQ(application->Update(), -1);
    EXPECT_THAT(log.Take(), ElementsAre("message receiver 11", "manager message 12"));
    context->exitCode = 3;
    EXPECT_EQ(application->Update(), 3);
    application->GetGameManager()->RemoveGameManagerListener(&listener);
}

TEST_F(GameApplicationTest, UpdateTicksTheRunnerWithTheFramesTiming) {
    application->CreateGameWorld();
    GameStepRunnerDesc desc;
    desc.manager = application->GetGameManager();
    auto* runner = new (&heap) GameStepGroupRunner(&heap, desc);
    application->SetStepRunner(runner);
    context->deltaTime = 0.5f;
    context->frameNumber = 9;
    application->Update();
    EXPECT_THAT(log.Take(), ElementsAre("step hook dt=0.5 frame=9"));
    runner->SetFlag(GameStepRunner::kFlagPaused, true);
    application->Update();
    EXPECT_TRUE(log.Take().empty()) << "no step, no hook";
}

TEST_F(GameApplicationTest, RecreatingTheWorldGivesAFreshManagerAndObjectHeap) {
    application->CreateGameWorld();
    GameManager* first = application->GetGameManager();
    first->AddGameObject(MakeObject("lost with the world"));
    application->DestroyGameWorld();
    EXPECT_EQ(application->GetGameManager(), nullptr);
    EXPECT_EQ(GameObjectSystem::GetInstance(), nullptr);
    EXPECT_EQ(GameManager::GetInstance(), nullptr);
    application->CreateGameWorld();
    ASSERT_NE(application->GetGameManager(), nullptr);
    EXPECT_EQ(GameManager::GetInstance(), application->GetGameManager());
    EXPECT_TRUE(application->GetGameManager()->GetObjects().IsEmpty());
    ASSERT_NE(GameObjectSystem::GetInstance(), nullptr);
    EXPECT_NE(GameObjectSystem::GetInstance()->GetObjectAllocator(), nullptr);
    EXPECT_NE(GameObjectSystem::GetInstance()->GetWorldObjectRegistry(), nullptr);
}

TEST(TaggedValueTest, KindsAndValuesRoundTrip) {
    TaggedValue value;
    EXPECT_EQ(value.GetKind(), TaggedValue::kNone);
    value.SetFloat(1.5f);
    EXPECT_EQ(value.GetKind(), TaggedValue::kFloat);
    EXPECT_FLOAT_EQ(value.GetFloat(), 1.5f);
    value.SetInt(-2);
    EXPECT_EQ(value.GetKind(), TaggedValue::kInt);
    value.SetUnsigned(7);
    EXPECT_EQ(value.GetValue(), 7u);
    value.Reset();
    EXPECT_EQ(value.GetKind(), TaggedValue::kNone);
    EXPECT_EQ(value.GetValue(), 0u);
}

}  // namespace
}  // namespace rk::game::test
