#include "src/system/game/game_mode_resource_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/system/app_alloc.h"
#include "src/system/standin/resident_resources.h"

namespace {

using app::game::GameModeResourceManager;
using app::game::GameModeResourceModule;

// A module of several steps whose readiness the test controls; logs its hooks.
class StepModule final : public GameModeResourceModule {
public:
    StepModule(qel::fnd::IAllocator* allocator, uint32_t steps, std::vector<std::string>* log)
        : GameModeResourceModule(allocator, steps), log_(log) {}
    void BeginStep(uint32_t step) override {
        log_->push_back("begin " + std::to_string(step));
        GetLoader()->AddRequest();
    }
    void EndStep(uint32_t step) override { log_->push_back("end " + std::to_string(step)); }
    void OnLoaded() override { log_->push_back("loaded"); }
    void OnCancel() override { log_->push_back("cancel"); }
    void Unload() override { log_->push_back("unload"); }
    void OnDetach() override { log_->push_back("detach"); }
    bool IsStepReady() override { return ready; }
    bool ready = true;

private:
    std::vector<std::string>* log_;
};

class ModeResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResidentResources::Reset();
        manager = new (GetAppAllocator()) GameModeResourceManager(GetAppAllocator());
        manager->AddRef();
    }
    void TearDown() override {
        manager->Release();
        ResidentResources::Reset();
    }
    StepModule* AddStepModule(uint32_t steps) {
        auto* module = new (GetAppAllocator()) StepModule(GetAppAllocator(), steps, &log);
        manager->AddModule(module);
        return module;
    }
    GameModeResourceManager* manager = nullptr;
    std::vector<std::string> log;
};

TEST_F(ModeResourcesTest, WithoutModulesLoadAndUnloadTakeOneUpdateEach) {
    EXPECT_TRUE(manager->IsIdle());
    manager->RequestLoad();
    EXPECT_FALSE(manager->IsReady());
    manager->Update(1.0f);
    EXPECT_TRUE(manager->IsReady());
    manager->RequestUnload();
    manager->Update(1.0f);
    EXPECT_TRUE(manager->IsIdle());
}

TEST_F(ModeResourcesTest, StepsBeginOnlyWhenTheLoaderIsIdleAndTheModuleReady) {
    StepModule* module = AddStepModule(3);
    manager->RequestLoad();
    EXPECT_EQ(log, (std::vector<std::string>{"begin 0"}));
    manager->Update(1.0f);  // request of step 0 still pending
    EXPECT_EQ(log.size(), 1u);
    module->GetLoader()->Complete();
    module->ready = false;
    manager->Update(1.0f);  // module not ready
    EXPECT_EQ(log.size(), 1u);
    module->ready = true;
    manager->Update(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin 0", "end 0", "begin 1"}));
    module->GetLoader()->Complete();
    manager->Update(1.0f);
    module->GetLoader()->Complete();
    manager->Update(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin 0", "end 0", "begin 1", "end 1", "begin 2",
                                             "end 2", "loaded"}));
    EXPECT_TRUE(manager->IsReady());
}

TEST_F(ModeResourcesTest, UnloadDuringLoadingCancelsThenUnloads) {
    AddStepModule(2);
    manager->RequestLoad();
    manager->RequestUnload();
    manager->Update(1.0f);  // cancelled modules are loaded at once: on to unloading
    manager->Update(1.0f);
    EXPECT_TRUE(manager->IsIdle());
    EXPECT_EQ(log, (std::vector<std::string>{"begin 0", "cancel", "unload"}));
}

TEST_F(ModeResourcesTest, ResetToIdleDetachesAndReleasesTheModules) {
    AddStepModule(1);
    manager->RequestLoad();
    manager->ResetToIdle();
    EXPECT_TRUE(manager->IsIdle());
    EXPECT_EQ(manager->GetModuleCount(), 0u);
    EXPECT_EQ(log.back(), "detach");
}

TEST_F(ModeResourcesTest, ResidentModuleLoadsItsGroups) {
    auto* first = new (GetAppAllocator()) app::game::ResidentResourceModule(GetAppAllocator());
    first->SetGroupMask(0x01);
    manager->AddModule(first);
    manager->RequestLoad();
    EXPECT_TRUE(ResidentResources::IsLoaded(0));
    EXPECT_FALSE(ResidentResources::IsLoaded(1));
    EXPECT_EQ(ResidentResources::GetResolverInstallCount(), 0u);
    manager->Update(1.0f);
    EXPECT_TRUE(manager->IsReady());

    GameModeResourceManager* second = new (GetAppAllocator()) GameModeResourceManager(GetAppAllocator());
    second->AddRef();
    auto* later = new (GetAppAllocator()) app::game::ResidentResourceModule(GetAppAllocator());
    later->SetGroupMask(0x0C);
    second->AddModule(later);
    ResidentResources::SetHoldLoads(true);
    second->RequestLoad();
    EXPECT_EQ(ResidentResources::GetResolverInstallCount(), 1u);
    second->Update(1.0f);
    EXPECT_FALSE(second->IsReady());  // groups 2 and 3 still pending
    ResidentResources::FinishPending();
    second->Update(1.0f);
    EXPECT_TRUE(second->IsReady());
    EXPECT_TRUE(ResidentResources::IsLoaded(2));
    EXPECT_TRUE(ResidentResources::IsLoaded(3));
    second->Release();
}

}  // namespace
