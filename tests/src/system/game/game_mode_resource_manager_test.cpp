#include "src/system/game/game_mode_resource_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resource/load/file_loader.h"
#include "engine/resource/loader/resource_loader_list.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/uri/uri.h"
#include "src/system/app_alloc.h"
#include "src/system/game/resident_group_loader.h"
#include "tests/src/system/support/fake_resident_groups.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tests/src/system/support/game_world.h"

namespace {

using app::game::GameModeResourceManager;
using app::game::GameModeResourceModule;

constexpr const char kStepPack[] = "native:step.pac";

// A module of several steps whose readiness the test controls; each step loads a pack through
// the module's loader (one the test may leave missing). Logs its hooks.
class StepModule final : public GameModeResourceModule {
public:
    StepModule(qel::fnd::IAllocator* allocator, uint32_t steps, std::vector<std::string>* log)
        : GameModeResourceModule(allocator, steps), log_(log) {}
    void BeginStep(uint32_t step) override {
        log_->push_back("begin " + std::to_string(step));
        GetLoader()->LoadResource(rk::fnd::TempUri(kStepPack), rk::fnd::Packfile::GetTypeInfo(), 0,
                                  rk::fnd::ResourceLoader::kModeAsync, rk::fnd::ResourceLoadOptions{});
    }
    // Every request of the step has finished and is collected.
    void FinishLoads() { GetLoader()->WaitAndUpdate(); }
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

// A mode's resource manager over a file loader, its workers and the loader list, with the
// step pack in the test's folder.
class ModeResourcesTest : public test::PackFolderTest {
protected:
    void SetUp() override {
        test::PackFolderTest::SetUp();
        list_ = new (&heap_) rk::fnd::ResourceLoaderList(&heap_);
        rk::fnd::ResourceLoaderList::GetSingletonNode().instance = list_;
        fileLoader_ = new (&heap_) rk::fnd::FileLoader(&heap_);
        ASSERT_NE(fileLoader_, nullptr);
        rk::fnd::FileLoader::GetSingletonNode().instance = fileLoader_;
        rk::fnd::FileLoaderSetupInfo setup;
        setup.bufferHeapSize = 1u << 20;
        setup.bufferChunkSize = 64u << 10;
        setup.allocator = &heap_;
        fileLoader_->Initialize(setup);
        WritePack("step.pac", test::RawEntries("s", 2), pactool::PacOptions{});
        manager = new (&heap_) GameModeResourceManager(&heap_);
        manager->AddRef();
    }
    void TearDown() override {
        manager->Release();
        fileLoader_->Shutdown();
        rk::fnd::FileLoader::GetSingletonNode().instance = nullptr;
        delete fileLoader_;
        rk::fnd::ResourceLoaderList::GetSingletonNode().instance = nullptr;
        delete list_;
        test::PackFolderTest::TearDown();
    }
    StepModule* AddStepModule(uint32_t steps) {
        auto* module = new (&heap_) StepModule(&heap_, steps, &log);
        manager->AddModule(module);
        return module;
    }
    rk::fnd::ResourceLoaderList* list_ = nullptr;
    rk::fnd::FileLoader* fileLoader_ = nullptr;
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
    module->FinishLoads();
    module->ready = false;
    manager->Update(1.0f);  // module not ready
    EXPECT_EQ(log.size(), 1u);
    module->ready = true;
    manager->Update(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin 0", "end 0", "begin 1"}));
    module->FinishLoads();
    manager->Update(1.0f);
    module->FinishLoads();
    manager->Update(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin 0", "end 0", "begin 1", "end 1", "begin 2",
                                             "end 2", "loaded"}));
    EXPECT_TRUE(manager->IsReady());
}

// A step's pack that is not there finishes as a failed request: the step ends all the same
// and the module holds nothing of it.
TEST_F(ModeResourcesTest, AMissingPackEndsItsStepWithNothingLoaded) {
    std::filesystem::remove(folder_ / "root/step.pac");
    StepModule* module = AddStepModule(1);
    manager->RequestLoad();
    module->FinishLoads();
    manager->Update(1.0f);
    EXPECT_TRUE(manager->IsReady());
    EXPECT_EQ(module->GetLoader()->GetLoadedCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"begin 0", "end 0", "loaded"}));
}

TEST_F(ModeResourcesTest, UnloadDuringLoadingCancelsThenUnloads) {
    StepModule* module = AddStepModule(2);
    manager->RequestLoad();
    manager->RequestUnload();
    manager->Update(1.0f);
    EXPECT_FALSE(manager->IsIdle()) << "the cancelled request is not collected yet";
    module->FinishLoads();
    manager->Update(1.0f);  // cancelled modules count as loaded once idle: on to unloading
    manager->Update(1.0f);
    EXPECT_TRUE(manager->IsIdle());
    EXPECT_EQ(module->GetLoader()->GetLoadedCount(), 0u) << "a cancelled load keeps nothing";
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

uint32_t g_resolverInstalls = 0;

// The resident module asks the game's resident groups service for the groups of its mask.
class ResidentModuleTest : public app_test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        g_resolverInstalls = 0;
        groups = new (&heap) app_test::FakeResidentGroups(&heap);
        groups->SetFileNameResolverInstaller({[](void*) { ++g_resolverInstalls; }, nullptr});
        manager->AddService(groups);
    }
    // A mode's resource manager in the test's game with one resident module of the mask.
    GameModeResourceManager* MakeResources(uint8_t mask) {
        auto* resources = new (&heap) GameModeResourceManager(&heap);
        resources->AddRef();
        resources->SetGameManager(manager);
        auto* module = new (&heap) app::game::ResidentResourceModule(&heap);
        module->SetGroupMask(mask);
        resources->AddModule(module);
        return resources;
    }
    app_test::FakeResidentGroups* groups = nullptr;
};

TEST_F(ResidentModuleTest, LoadsTheGroupsOfItsMaskAndWaitsForThem) {
    GameModeResourceManager* first = MakeResources(0x01);
    first->RequestLoad();
    EXPECT_TRUE(groups->IsLoaded(0));
    EXPECT_FALSE(groups->IsLoaded(1));
    EXPECT_EQ(g_resolverInstalls, 0u) << "group 0 is no language group";
    first->Update(1.0f);
    EXPECT_TRUE(first->IsReady());
    first->Release();

    GameModeResourceManager* second = MakeResources(0x0C);
    groups->hold = true;
    second->RequestLoad();
    EXPECT_EQ(g_resolverInstalls, 1u);
    second->Update(1.0f);
    EXPECT_FALSE(second->IsReady()) << "groups 2 and 3 still pending";
    groups->FinishPending();
    second->Update(1.0f);
    EXPECT_TRUE(second->IsReady());
    EXPECT_TRUE(groups->IsLoaded(2));
    EXPECT_TRUE(groups->IsLoaded(3));
    EXPECT_EQ(groups->loads[0], 1u);
    second->Release();
}

// A group loaded already is not asked for again.
TEST_F(ResidentModuleTest, AGroupLoadedBeforeIsNotLoadedAgain) {
    groups->LoadResidentGroup(0);
    GameModeResourceManager* resources = MakeResources(0x03);
    resources->RequestLoad();
    resources->Update(1.0f);
    EXPECT_TRUE(resources->IsReady());
    EXPECT_EQ(groups->loads[0], 1u);
    EXPECT_EQ(groups->loads[1], 1u);
    resources->Release();
}

// Without the service the module has nothing to wait for; it neither loads nor hangs.
TEST_F(ResidentModuleTest, WithoutTheServiceTheModuleIsReadyAtOnce) {
    manager->RemoveService(groups);
    GameModeResourceManager* resources = MakeResources(0x0C);
    resources->RequestLoad();
    resources->Update(1.0f);
    EXPECT_TRUE(resources->IsReady());
    EXPECT_EQ(g_resolverInstalls, 0u);
    resources->Release();
}

}  // namespace
