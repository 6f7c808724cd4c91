#include "engine/render/gfx/visual/background_visual_updater.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/game_step_context.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace {

using rk::gfx::BackgroundVisualUpdater;
using rk::gfx::GOCVisualModel;
using Pass = BackgroundVisualUpdater::Pass;

class UpdaterWorld : public rk::game::test::GameWorldTest {
protected:
    void TearDown() override {
        DropUpdater();
        manager->KillAllGameObjects();
        manager->RemoveKilledObjects();
        rk::game::test::GameWorldTest::TearDown();
    }
    // `count` visuals on objects of `layer`, each listed with the updater.
    std::vector<GOCVisualModel*> AddVisuals(uint32_t count, int32_t layer, bool first = false) {
        std::vector<GOCVisualModel*> made;
        for (uint32_t i = 0; i < count; ++i) {
            auto* object = new (&heap) rk::game::GameObject(&heap);
            object->SetLayer(layer);
            manager->AddGameObject(object);
            auto* visual = static_cast<GOCVisualModel*>(GOCVisualModel::Create(&heap));
            visual->SetBackgroundFirst(first);
            object->AddComponent(visual);
            EXPECT_TRUE(updater_->Add(visual));
            made.push_back(visual);
        }
        return made;
    }
    rk::game::GameStepContext Step(uint32_t layerMask, float deltaTime) {
        rk::game::GameStepContext context;
        context.layerMask = layerMask;
        context.timing.deltaTime = deltaTime;
        context.layerTimeScales = scales_;
        return context;
    }
    void MakeUpdater() {
        updater_ = static_cast<BackgroundVisualUpdater*>(
            rk::game::GameServiceClass::Instantiate(BackgroundVisualUpdater::GetStaticClass(), &heap));
        ASSERT_NE(updater_, nullptr);
        updater_->AddRef();
    }
    void DropUpdater() {
        if (updater_ != nullptr) updater_->Release();
        updater_ = nullptr;
    }

    float scales_[32] = {};
    BackgroundVisualUpdater* updater_ = nullptr;
};

TEST_F(UpdaterWorld, AdvancesTheVisualsOfThePassAndTheStepsLayersWithTheirScaledTime) {
    for (float& scale : scales_) scale = 1.0f;
    scales_[3] = 0.5f;
    MakeUpdater();
    auto late = AddVisuals(3, 3);
    auto early = AddVisuals(2, 3, true);
    auto elsewhere = AddVisuals(2, 4);
    EXPECT_FALSE(updater_->Add(late[0]));  // listed once
    EXPECT_EQ(updater_->GetVisualCount(), 7u);

    (void)updater_->Dispatch(Pass::BeforePhases, Step(1u << 3, 0.25f));
    updater_->WaitForJobs();
    for (GOCVisualModel* visual : early) EXPECT_EQ(visual->GetBackgroundUpdateCount(), 1u);
    for (GOCVisualModel* visual : late) EXPECT_EQ(visual->GetBackgroundUpdateCount(), 0u);
    EXPECT_EQ(early[0]->GetLastBackgroundDelta(), 0.125f);

    (void)updater_->Dispatch(Pass::AfterPhaseZero, Step(1u << 3, 0.25f));
    updater_->WaitForJobs();
    for (GOCVisualModel* visual : late) EXPECT_EQ(visual->GetBackgroundUpdateCount(), 1u);
    for (GOCVisualModel* visual : elsewhere) EXPECT_EQ(visual->GetBackgroundUpdateCount(), 0u);  // layer not stepped
    for (GOCVisualModel* visual : early) EXPECT_EQ(visual->GetBackgroundUpdateCount(), 1u);
    // The references the batches took are given back.
    EXPECT_EQ(late[0]->GetReferenceCount(), late[1]->GetReferenceCount());

    EXPECT_TRUE(updater_->Remove(late[0]));
    EXPECT_FALSE(updater_->Remove(late[0]));
    EXPECT_EQ(updater_->GetVisualCount(), 6u);
}

TEST_F(UpdaterWorld, SeventeenVisualsMakeTwoJobsOnTheWorkers) {
    for (float& scale : scales_) scale = 1.0f;
    rk::wolm::InitializeJobSystem(2, nullptr, true);
    ASSERT_TRUE(rk::wolm::IsJobSystemInitialized());
    MakeUpdater();
    auto visuals = AddVisuals(17, 0);
    EXPECT_EQ(updater_->Dispatch(Pass::AfterPhaseZero, Step(1u, 0.5f)), 2u);
    updater_->WaitForJobs();
    for (GOCVisualModel* visual : visuals) {
        EXPECT_EQ(visual->GetBackgroundUpdateCount(), 1u);
        EXPECT_EQ(visual->GetLastBackgroundDelta(), 0.5f);
    }
    // No eligible visual: no job, and the wait returns at once.
    EXPECT_EQ(updater_->Dispatch(Pass::BeforePhases, Step(1u, 0.5f)), 0u);
    updater_->WaitForJobs();
    EXPECT_EQ(updater_->Dispatch(Pass::AfterPhaseZero, Step(1u << 5, 0.5f)), 0u);
    updater_->WaitForJobs();
    DropUpdater();
    rk::wolm::ReleaseJobSystem();
}

}  // namespace
