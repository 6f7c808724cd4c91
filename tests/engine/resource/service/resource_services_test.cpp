#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/config/config_store.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/resource/resource/res_raw_data.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/service/resource_loader_manager.h"
#include "engine/resource/service/rfl_parameter_edit_manager.h"
#include "tests/engine/resource/pack_test_support.h"

namespace rk::game {
namespace {

class RecordingTarget final : public PackLoadTarget {
public:
    bool IsIdle() const override { return idle; }
    void PreloadPack(const char* name, uint32_t priority, uint32_t flags) override {
        calls.push_back(std::string("preload ") + name + " " + std::to_string(priority) + " " + std::to_string(flags));
    }
    void LoadPack(const char* name, uint32_t priority, uint32_t flags) override {
        calls.push_back(std::string("load ") + name + " " + std::to_string(priority) + " " + std::to_string(flags));
    }
    bool idle = false;
    std::vector<std::string> calls;
};

TEST(ResourceLoaderFeedTest, IssuesUpToTheAllowanceThenOnlyWhileTheLoaderIsIdle) {
    RecordingTarget target;
    ResourceLoaderFeed feed;
    feed.target = &target;
    feed.allowed = 3;
    feed.loadFlags = 2;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        feed.queue.push_back({0, name});
    }
    ResourceLoaderManager manager(nullptr);
    manager.AddFeed(&feed);
    manager.PostUpdate(nullptr, {});
    EXPECT_EQ(target.calls, (std::vector<std::string>{"load a 1 2", "load b 1 2", "load c 1 2"}));
    manager.PostUpdate(nullptr, {});  // busy and out of allowance
    EXPECT_EQ(target.calls.size(), 3u);
    target.idle = true;
    manager.PostUpdate(nullptr, {});
    EXPECT_EQ(target.calls.back(), "load d 1 2");
    EXPECT_EQ(feed.issued, 4);
    feed.flags = ResourceLoaderFeed::kFlagStopped;
    manager.PostUpdate(nullptr, {});
    EXPECT_EQ(target.calls.size(), 4u);
    manager.RemoveFeed(&feed);
    EXPECT_EQ(manager.GetFeedCount(), 0u);
}

TEST(ResourceLoaderFeedTest, PreloadsTakeTheirPriorityFromTheKind) {
    RecordingTarget target;
    target.idle = true;
    ResourceLoaderFeed feed;
    feed.target = &target;
    feed.queue.push_back({ResourceLoaderFeed::kKindPreload, "near"});
    feed.queue.push_back({ResourceLoaderFeed::kKindPreload | ResourceLoaderFeed::kKindHighPriority, "now"});
    feed.Drain();
    feed.Drain();
    feed.Drain();  // empty queue: nothing
    EXPECT_EQ(target.calls, (std::vector<std::string>{"preload near 256 0", "preload now 1 0"}));
}

class ListRecorder final : public ParameterListWindow {
public:
    void Clear() override { names.clear(); }
    void AddName(const char* name) override { names.push_back(name); }
    std::vector<std::string> names;
};

class NamedEditor final : public ParameterEditorWindow {
public:
    explicit NamedEditor(const char* name) : name_(name) {}
    const char* GetResourceName() const override { return name_; }

private:
    const char* name_;
};

class RflParameterEditManagerTest : public test::ResourceSystemTest {
protected:
    void SetUp() override {
        ResourceSystemTest::SetUp();
        config_ = new (&heap_) fnd::ConfigStore(&heap_);
        fnd::ConfigStore::GetSingletonNode().instance = config_;
    }
    void TearDown() override {
        fnd::ConfigStore::GetSingletonNode().instance = nullptr;
        config_->DeleteObject(fnd::kDeleteFree);
        ResourceSystemTest::TearDown();
    }
    fnd::ConfigStore* config_ = nullptr;
};

TEST_F(RflParameterEditManagerTest, PackedDataTurnsLooseFileEditingOff) {
    EXPECT_EQ(RflParameterEditManager(nullptr).GetFlags() & RflParameterEditManager::kFlagLooseFiles,
              RflParameterEditManager::kFlagLooseFiles);
    ASSERT_TRUE(config_->SetValue(config_->FindOrAddSection("system"), "read_cpk", "true"));
    EXPECT_EQ(RflParameterEditManager(nullptr).GetFlags() & RflParameterEditManager::kFlagLooseFiles, 0);
}

TEST_F(RflParameterEditManagerTest, ListShowsEntriesInUseInByteOrder) {
    RflParameterEditManager service(nullptr);
    ListRecorder list;
    service.RefreshList();  // no window: nothing to do
    service.SetListWindow(&list);
    list.names = {"stale"};
    for (const char* name : {"player_param", "Camera", "enemy", "unused"}) {
        service.AddUse(name);
    }
    service.RemoveUse("unused");
    service.RemoveUse("missing");
    service.RefreshList();
    EXPECT_EQ(list.names, (std::vector<std::string>{"Camera", "enemy", "player_param"}));
}

TEST_F(RflParameterEditManagerTest, LookupsFindReflectionResourcesAndEditorsByExactName) {
    manager_->CreateTables();
    auto* params = fnd::ManagedResource::CreateSimple(fnd::ResReflection::GetTypeInfo(), "game_param",
                                                      fnd::GetGlobalAllocator());
    manager_->AddResource(params, fnd::ResReflection::GetTypeInfo());
    auto* raw = fnd::ManagedResource::CreateSimple(fnd::ResRawData::GetTypeInfo(), "raw_param",
                                                   fnd::GetGlobalAllocator());
    manager_->AddResource(raw, fnd::ResRawData::GetTypeInfo());
    EXPECT_EQ(RflParameterEditManager::FindReflectionResource("game_param"), params);
    EXPECT_EQ(RflParameterEditManager::FindReflectionResource("raw_param"), nullptr);
    EXPECT_EQ(RflParameterEditManager::FindReflectionResource(nullptr), nullptr);

    RflParameterEditManager service(nullptr);
    NamedEditor editor("game_param");
    service.AddEditor(&editor);
    EXPECT_EQ(service.FindEditor("game_param"), &editor);
    EXPECT_EQ(service.FindEditor("Game_param"), nullptr);
    service.ClearEntries();
    EXPECT_EQ(service.FindEditor("game_param"), nullptr);
}

TEST(ResourceServiceClassTest, ServiceClassesMakeTheServices) {
    EXPECT_STREQ(ResourceLoaderManager::kClass.GetName(), "ResourceLoaderManager");
    EXPECT_STREQ(RflParameterEditManager::kClass.GetName(), "RflParameterEditManager");
}

}  // namespace
}  // namespace rk::game
