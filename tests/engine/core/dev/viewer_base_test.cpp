#include "engine/core/dev/viewer_base.h"

#include <gtest/gtest.h>

#include "engine/core/dev/window_registry.h"
#include "tests/support/counting_allocator.h"

namespace rk::dev {
namespace {

const uint8_t kObjectContextClass = 0;
const uint8_t kGameContextClass = 0;

TEST(ViewerBaseTest, LookupsAnswerNullWithoutAManager) {
    ASSERT_EQ(ViewerManager::GetInstance(), nullptr);
    ViewerBase viewer;
    EXPECT_EQ(viewer.GetViewerManager(), nullptr);
    EXPECT_EQ(viewer.GetContext(&kObjectContextClass), nullptr);
    EXPECT_EQ(FindViewerContext(&kObjectContextClass), nullptr);
    EXPECT_EQ(viewer.FilterKey(0x41), 0x41);
}

TEST(ViewerBaseTest, ContextsAreFoundByClassRecordFirstMatchWins) {
    ViewerManager manager;
    ViewerContext objects(&kObjectContextClass);
    ViewerContext games(&kGameContextClass);
    ViewerContext moreGames(&kGameContextClass);
    manager.AddContext(&objects);
    manager.AddContext(&games);
    manager.AddContext(&moreGames);
    ViewerManager::SetInstance(&manager);
    ViewerBase viewer;
    ViewerManager::SetInstance(nullptr);
    EXPECT_EQ(viewer.GetContext(&kGameContextClass), &games);
    EXPECT_EQ(viewer.GetContext(&ViewerBase::ClassRecord), nullptr);
    manager.RemoveContext(&games);
    EXPECT_EQ(viewer.GetContext(&kGameContextClass), &moreGames);
    ViewerContext* array[] = {nullptr, &objects};
    EXPECT_EQ(FindContextByClass(array, 2, &kObjectContextClass), &objects);
    EXPECT_EQ(FindContextByClass(array, 0, &kObjectContextClass), nullptr);
}

// A counted window made on an allocator, as a factory makes it.
DevWindow* MakeWindow(test_support::CountingAllocator* allocator) {
    void* storage = allocator->Alloc(sizeof(DevWindow), 16);
    auto* window = new (storage, allocator, fnd::ReferencedObject::kSizeFromConstructor) DevWindow(allocator);
    window->AddRef();  // the creator's use
    return window;
}

test_support::CountingAllocator* gFactoryAllocator = nullptr;
DevWindow* CreateInspector() { return MakeWindow(gFactoryAllocator); }
const WindowFactory kInspectorFactory = {"Inspector", &CreateInspector};
const WindowFactory* const kFactories[] = {&kInspectorFactory, nullptr};

TEST(WindowRegistryTest, CreatesFromTheFactoryOnceThenFindsTheWindow) {
    test_support::CountingAllocator allocator;
    gFactoryAllocator = &allocator;
    {
        WindowRegistry registry;
        EXPECT_EQ(registry.GetOrCreateWindow("Inspector"), nullptr);  // no factories yet
        registry.SetFactories(kFactories);
        EXPECT_EQ(registry.GetOrCreateWindow("Profiler"), nullptr);
        EXPECT_EQ(registry.GetWindowCount(), 0u);
        DevWindow* window = registry.GetOrCreateWindow("Inspector");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetWindowName(), "Inspector");
        EXPECT_TRUE(window->IsShown());
        EXPECT_EQ(window->GetReferenceCount(), 1u);  // the registry's use only
        EXPECT_EQ(registry.GetOrCreateWindow("Inspector"), window);
        EXPECT_EQ(registry.FindWindow("Inspector", "Inspector"), window);
        EXPECT_EQ(registry.FindWindow("Inspector", "Other"), nullptr);
        EXPECT_EQ(registry.GetWindowCount(), 1u);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(WindowRegistryTest, DestroyedWindowsLeaveUnlessShuttingDown) {
    test_support::CountingAllocator allocator;
    DevWindow* survivor = nullptr;
    {
        WindowRegistry registry;
        DevWindow* closed = MakeWindow(&allocator);
        closed->SetNames("Log", "Log");
        registry.AddWindow(closed);
        survivor = MakeWindow(&allocator);
        survivor->SetNames("Log", "Second");
        survivor->AddRef();  // a tool keeps it beyond the registry
        registry.AddWindow(survivor);
        ASSERT_EQ(registry.GetWindowCount(), 2u);
        closed->AddRef();
        closed->Release();
        closed->Release();  // the registry's use: the window goes and is forgotten
        EXPECT_EQ(registry.GetWindowCount(), 1u);
        EXPECT_EQ(registry.FindWindow("Log", "Log"), nullptr);
    }
    // The registry is gone; destroying the survivor must not reach it.
    survivor->Release();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

}  // namespace
}  // namespace rk::dev
