#include "src/game/state/app_heap_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/memory/global_allocator.h"
#include "tests/src/game/state/service_fixture.h"

namespace app::fnd {
namespace {

constexpr AppHeapSizes kSmallHeaps{1 << 20, 1 << 18, 1 << 20, 1 << 20};

TEST(AppHeapSizesTest, TheGamesSizesAreTheDefaults) {
    const AppHeapSizes sizes;
    EXPECT_EQ(sizes.resident, 0x1800000u);
    EXPECT_EQ(sizes.freetype, 0x200000u);
    EXPECT_EQ(sizes.network, 0x4000000u);
    EXPECT_EQ(sizes.vadrel, 0x8000000u);
}

struct SettingCase {
    const char* text;
    uint64_t resident;
};
class AppHeapSettingTest : public ::testing::TestWithParam<SettingCase> {
protected:
    void TearDown() override { unsetenv(kResidentHeapSetting); }
};

TEST_P(AppHeapSettingTest, ReplacesASizeOnlyWithAValidSetting) {
    setenv(kResidentHeapSetting, GetParam().text, 1);
    AppHeapSizes sizes;
    ApplyAppHeapSizeSettings(&sizes);
    EXPECT_EQ(sizes.resident, GetParam().resident);
    EXPECT_EQ(sizes.vadrel, 0x8000000u);
}

INSTANTIATE_TEST_SUITE_P(Texts, AppHeapSettingTest,
                         ::testing::Values(SettingCase{"2M", 2u << 20}, SettingCase{"0x100000", 0x100000},
                                           SettingCase{"65536", 65536}, SettingCase{"lots", 0x1800000},
                                           SettingCase{"0", 0x1800000}, SettingCase{"", 0x1800000}));

TEST(AppHeapManagerTest, EveryHeapServesAndGivesItsMemoryBack) {
    test::LiveBlockHeap parent;
    {
        AppHeapManager heaps(&parent, kSmallHeaps);
        ASSERT_TRUE(heaps.IsReady());
        for (qel::fnd::IAllocator* allocator :
             {heaps.GetResidentAllocator(), heaps.GetFreetypeAllocator(), heaps.GetNetworkAllocator()}) {
            void* block = allocator->Alloc(4096, 16);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
            allocator->Free(block);
        }
        void* texture = heaps.AllocVadrel(64 * 1024, 256);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(texture) % 256, 0u);
        heaps.FreeVadrel(texture);
        heaps.FreeVadrel(nullptr);
        EXPECT_GT(parent.LiveBlocks(), 0u);
    }
    EXPECT_EQ(parent.LiveBlocks(), 0u);
}

TEST(AppHeapManagerTest, TheRenderersHeapRunsOutWithoutTouchingTheOthers) {
    test::LiveBlockHeap parent;
    AppHeapManager heaps(&parent, kSmallHeaps);
    EXPECT_EQ(heaps.AllocVadrel(2u << 20, 16), nullptr);
    EXPECT_NE(heaps.GetNetworkAllocator()->Alloc(512 * 1024, 16), nullptr);
}

TEST(AppHeapManagerTest, AParentWithoutMemoryLeavesTheManagerNotReady) {
    AppHeapManager heaps(nullptr, kSmallHeaps);
    EXPECT_FALSE(heaps.IsReady());
    EXPECT_EQ(heaps.AllocVadrel(16, 16), nullptr);
}

TEST(AppHeapManagerTest, TheProcessWideManagerUsesTheSizeSettings) {
    test::LiveBlockHeap parent;
    qel::fnd::IAllocator* holder = &parent;
    rk::fnd::AllocatorHolder* previous = rk::fnd::GetGlobalAllocatorHolder();
    rk::fnd::SetGlobalAllocatorHolder(&holder);
    const AppHeapSizes saved = GetAppHeapSizes();
    SetAppHeapSizes(kSmallHeaps);

    AppHeapManager* first = CreateAppHeapManager();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsReady());
    EXPECT_EQ(GetResidentAllocator(), first->GetResidentAllocator());
    EXPECT_EQ(AllocVadrel(2u << 20, 16), nullptr);  // larger than the 1 MiB setting
    void* block = AllocVadrel(1024, 16);
    EXPECT_NE(block, nullptr);
    FreeVadrel(block);
    AppHeapManager* second = CreateAppHeapManager();
    EXPECT_EQ(GetAppHeapManager(), second);
    DestroyAppHeapManager();
    EXPECT_EQ(GetAppHeapManager(), nullptr);
    EXPECT_EQ(GetNetworkAllocator(), nullptr);
    EXPECT_EQ(AllocVadrel(16, 16), nullptr);
    EXPECT_EQ(parent.LiveBlocks(), 0u);

    SetAppHeapSizes(saved);
    rk::fnd::SetGlobalAllocatorHolder(previous);
}

}  // namespace
}  // namespace app::fnd
