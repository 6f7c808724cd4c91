#include "src/game/state/app_resource_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "src/game/state/app_resource_links.h"
#include "src/system/game/game_locale.h"
#include "tests/src/game/state/service_fixture.h"

namespace app::fnd {
namespace {

// Records what it is asked; a test decides when it is idle and whether it loaded anything.
class FakeLoader final : public ResidentLoader {
public:
    explicit FakeLoader(qel::fnd::IAllocator* allocator) : ResidentLoader(allocator) {}
    void LoadResource(const char* name, const rk::fnd::ResourceTypeInfo*) override {
        loads.emplace_back(name);
        idle = false;
    }
    void CancelRequests() override {
        ++cancels;
        idle = true;
    }
    void UnloadAll() override {
        ++unloads;
        loaded = false;
    }
    bool IsIdle() const override { return idle; }
    bool HasLoaded() const override { return loaded; }

    std::vector<std::string> loads;
    bool idle = true;
    bool loaded = false;
    int cancels = 0;
    int unloads = 0;
};

std::vector<FakeLoader*> g_loaders;
std::vector<std::pair<uint32_t, int32_t>> g_fallbacks;
std::string g_loaderLanguage;
int32_t g_dataLanguage = -1;

ResidentLoader* MakeLoader(qel::fnd::IAllocator* allocator) {
    auto* loader = new (allocator) FakeLoader(allocator);
    g_loaders.push_back(loader);
    return loader;
}

struct Recorder final : AppResourceManagerListener {
    void OnResidentGroupUnloaded(uint32_t group) override { events.push_back("unloaded " + std::to_string(group)); }
    void OnResidentGroupLoaded(uint32_t group) override { events.push_back("loaded " + std::to_string(group)); }
    std::vector<std::string> events;
};

class AppResourceManagerTest : public test::ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
        g_loaders.clear();
        g_fallbacks.clear();
        AppResourceLinks links;
        links.createLoader = &MakeLoader;
        links.setLoaderLanguage = [](const char* code) { g_loaderLanguage = code; };
        links.setDataLanguage = [](int32_t language) { g_dataLanguage = language; };
        links.getDataLanguage = [] { return g_dataLanguage; };
        links.setLanguageFallback = [](uint32_t entry, int32_t language) { g_fallbacks.emplace_back(entry, language); };
        SetAppResourceLinks(links);
        game::GameLocale::GetInstance().Reset();
        ASSERT_TRUE(game::GameLocale::GetInstance().SetLanguageCode("en"));
    }
    void TearDown() override {
        if (resources != nullptr) resources->Release();
        SetAppResourceLinks(AppResourceLinks{});
        game::GameLocale::GetInstance().Reset();
        delete rk::fnd::ResourceTypeRegistry::GetInstance();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = nullptr;
        ServiceWorld::TearDown();
        EXPECT_EQ(heap.LiveBlocks(), 0u);
    }

    void Make() {
        resources = new (&heap) AppResourceManager(&heap);
        resources->AddRef();
        resources->AddListener(&recorder);
    }

    AppResourceManager* resources = nullptr;
    Recorder recorder;
};

struct LanguageCase {
    const char* localeCode;
    const char* code;
    int32_t dataLanguage;
    std::vector<int32_t> fallbacks;
};
class LanguageChoiceTest : public AppResourceManagerTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoiceTest, PicksTheCodeDataLanguageAndFallbacks) {
    ASSERT_TRUE(game::GameLocale::GetInstance().SetLanguageCode(GetParam().localeCode));
    Make();
    EXPECT_STREQ(resources->GetLanguageCode(), GetParam().code);
    EXPECT_EQ(g_loaderLanguage, GetParam().code);
    EXPECT_EQ(g_dataLanguage, GetParam().dataLanguage);
    std::vector<std::pair<uint32_t, int32_t>> expected;
    for (size_t i = 0; i < GetParam().fallbacks.size(); ++i) {
        expected.emplace_back(static_cast<uint32_t>(i + 1), GetParam().fallbacks[i]);
    }
    EXPECT_EQ(g_fallbacks, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageChoiceTest,
    ::testing::Values(LanguageCase{"en", "en", 1, {4, 6, 7, 0}}, LanguageCase{"ja", "ja", 0, {2, 8, 3, 1}},
                      LanguageCase{"zhs", "zhs", 8, {2, 3, 0, 1}}, LanguageCase{"de", "de", 6, {1, 4, 7, 0}},
                      LanguageCase{"ko", "ko", 3, {2, 8, 0, 1}},
                      // A setting outside the table reads as English.
                      LanguageCase{"pl", "en", 1, {4, 6, 7, 0}}));

TEST_F(AppResourceManagerTest, ResidentListsHoldTheirEntriesWithRoomToGrow) {
    Make();
    EXPECT_EQ(g_loaders.size(), 6u);
    const auto& group0 = resources->GetResidentList(0);
    ASSERT_EQ(group0.Count(), 1u);
    EXPECT_STREQ(group0[0].name, "decotext/parameter/param_tech");
    EXPECT_EQ(group0[0].type, rk::fnd::ResReflection::GetTypeInfo());
    EXPECT_EQ(resources->GetResidentList(1).Count(), 23u);
    EXPECT_EQ(resources->GetResidentList(1).Capacity(), 55u);
    EXPECT_EQ(resources->GetResidentList(1)[10].type, rk::fnd::Packfile::GetTypeInfo());
    EXPECT_STREQ(resources->GetResidentList(1)[10].name, "rfl/ability/ablity_param");
    EXPECT_EQ(resources->GetResidentList(2).Count(), 5u);
    EXPECT_EQ(resources->GetResidentList(3).Count(), 0u);
    EXPECT_EQ(resources->GetResidentList(4).Count(), 145u);
    EXPECT_EQ(resources->GetResidentList(4).Capacity(), 177u);
    EXPECT_STREQ(resources->GetResidentList(4)[55].name, "ui/item_card/item_card_110");
    EXPECT_STREQ(resources->GetResidentList(4)[134].name, "ui/item_card/item_card_581");
    EXPECT_STREQ(resources->GetResidentList(4)[138].name, "ui/item_card/item_card_1");
    EXPECT_EQ(resources->GetResidentList(5).Count(), 20u);
}

TEST_F(AppResourceManagerTest, AGroupIsReportedLoadedWhenItsLoaderIsIdle) {
    Make();
    resources->LoadResidentGroup(1);
    FakeLoader& loader = *g_loaders[1];
    // The parameter packs are part of the group; resources of types the program lacks are not queued.
    ASSERT_GT(loader.loads.size(), 8u);
    EXPECT_EQ(loader.loads[8], "rfl/ability/ablity_param");
    EXPECT_FALSE(resources->IsResidentReady());
    resources->Step();
    EXPECT_TRUE(recorder.events.empty());
    resources->LoadResidentGroup(1);  // pending: nothing queued again
    const size_t queued = loader.loads.size();
    loader.idle = true;
    resources->Step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded 1"}));
    EXPECT_TRUE(resources->IsResidentReady());
    EXPECT_EQ(loader.loads.size(), queued);
}

TEST_F(AppResourceManagerTest, AnEmptyGroupIsReportedAtTheNextStep) {
    Make();
    resources->LoadResidentGroup(3);
    EXPECT_EQ(resources->GetPendingGroups(), 1u << 3);
    resources->Step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded 3"}));
    resources->LoadResidentGroup(9);
    EXPECT_TRUE(resources->IsResidentReady());
}

TEST_F(AppResourceManagerTest, ARemovedListenerHearsNoMore) {
    Make();
    Recorder other;
    resources->AddListener(&other);
    resources->RemoveListener(&recorder);
    resources->LoadResidentGroup(3);
    resources->Step();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(other.events, (std::vector<std::string>{"loaded 3"}));
}

TEST_F(AppResourceManagerTest, ReloadingUnloadsWhatTheGroupHeldAndLoadsItAgain) {
    Make();
    resources->LoadResidentGroup(2);
    FakeLoader& loader = *g_loaders[2];
    loader.idle = true;
    loader.loaded = true;
    resources->Step();
    resources->ReloadResidentGroup(2);
    EXPECT_EQ(loader.cancels, 1);
    EXPECT_EQ(loader.unloads, 1);
    EXPECT_EQ(loader.loads.size(), 10u);
    loader.idle = true;
    resources->Step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded 2", "unloaded 2", "loaded 2"}));
}

TEST_F(AppResourceManagerTest, ReloadingWhileNothingWasLoadedKeepsThePendingLoad) {
    Make();
    resources->LoadResidentGroup(5);
    FakeLoader& loader = *g_loaders[5];
    resources->ReloadResidentGroup(5);
    EXPECT_EQ(loader.cancels, 1);
    EXPECT_EQ(loader.unloads, 0);
    EXPECT_EQ(loader.loads.size(), 20u);
    resources->Step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded 5"}));
}

TEST_F(AppResourceManagerTest, WithoutLoadersGroupsCountAsLoadedAtTheNextStep) {
    SetAppResourceLinks(AppResourceLinks{});
    Make();
    resources->LoadResidentGroup(0);
    resources->LoadResidentGroup(1);
    resources->Step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded 0", "loaded 1"}));
    EXPECT_STREQ(AppResourceManager::GetClassRecordStatic()->GetName(), "AppResourceManager");
}

}  // namespace
}  // namespace app::fnd
