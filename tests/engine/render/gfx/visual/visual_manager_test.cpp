#include "engine/render/gfx/visual/visual_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/game_step_context.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace {

using rk::gfx::GOCVisualModel;
using rk::gfx::VisualManager;

class RecordingListener final : public rk::gfx::VisualListener {
public:
    explicit RecordingListener(std::vector<std::string>* log, const char* tag) : log_(log), tag_(tag) {}
    void OnVisualAdded(GOCVisualModel*) override { log_->push_back(tag_ + "+"); }
    void OnVisualRemoved(GOCVisualModel*) override { log_->push_back(tag_ + "-"); }
    void OnVisualChanged(GOCVisualModel*) override { log_->push_back(tag_ + "~"); }

private:
    std::vector<std::string>* log_;
    std::string tag_;
};

class StepRecorder final : public rk::gfx::VisualStepListener {
public:
    StepRecorder(qel::fnd::IAllocator* allocator, std::vector<std::string>* log)
        : rk::gfx::VisualStepListener(allocator), part_(log, "owned") {}
    void OnStep(const float* deltaTime) override { steps.push_back(*deltaTime); }
    rk::gfx::VisualListener* GetVisualListener() override { return &part_; }
    std::vector<float> steps;

private:
    RecordingListener part_;
};

using VisualManagerWorld = rk::game::test::GameWorldTest;

TEST_F(VisualManagerWorld, KeepsTheListAndTellsItsListenersInOrder) {
    EXPECT_EQ(VisualManager::GetInstance(), nullptr);
    auto* visuals = static_cast<VisualManager*>(
        rk::game::GameServiceClass::Instantiate(VisualManager::GetStaticClass(), &heap));
    ASSERT_NE(visuals, nullptr);
    visuals->AddRef();
    EXPECT_EQ(VisualManager::GetInstance(), visuals);

    std::vector<std::string> log;
    auto* owned = new (&heap) StepRecorder(&heap, &log);
    visuals->AddStepListener(owned);
    RecordingListener second(&log, "second");
    visuals->AddListener(&second);

    GOCVisualModel a(&heap), b(&heap), c(&heap), stranger(&heap);
    visuals->AddVisual(&a);
    visuals->AddVisual(&b);
    visuals->AddVisual(&c);
    visuals->NotifyVisualChanged(&b);
    visuals->RemoveVisual(&a);  // the last takes its place
    ASSERT_EQ(visuals->GetVisualCount(), 2u);
    EXPECT_EQ(visuals->GetVisual(0), &c);
    EXPECT_EQ(visuals->GetVisual(1), &b);
    visuals->RemoveVisual(&stranger);
    EXPECT_EQ(visuals->GetVisualCount(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"owned+", "second+", "owned+", "second+", "owned+", "second+", "owned~",
                                             "second~", "owned-", "second-", "owned-", "second-"}));

    // The owned listeners' step work runs after the step's phases, with the step's time.
    manager->AddService(visuals);
    rk::game::GameStepContext context;
    context.timing.deltaTime = 0.5f;
    visuals->PostGameStep(manager, context);
    EXPECT_EQ(owned->steps, std::vector<float>{0.5f});
    manager->RemoveService(visuals);

    visuals->Release();
    EXPECT_EQ(VisualManager::GetInstance(), nullptr);
}

}  // namespace
