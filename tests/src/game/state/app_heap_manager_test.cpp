#include "src/game/state/app_heap_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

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

// A step on one heap: a block of `bytes` taken, or (with `bytes` 0) the block of step `freed`
// given back; then whether the heap's peak must have risen over the step or held still.
enum class Peak { kRises, kHolds };
struct HeapStep {
    uint64_t bytes;
    size_t freed;
    Peak peak;
};
constexpr uint64_t kKiB = 1024;
constexpr AppHeapSizes kEqualHeaps{1 << 20, 1 << 20, 1 << 20, 1 << 20};

// A block no larger than a hole left by a free goes there without raising the peak; only a
// use above every earlier one does.
const std::vector<HeapStep> kPeakSteps = {
    {64 * kKiB, 0, Peak::kRises},  {128 * kKiB, 0, Peak::kRises}, {0, 0, Peak::kHolds},
    {32 * kKiB, 0, Peak::kHolds},  {0, 1, Peak::kHolds},          {0, 3, Peak::kHolds},
    {512 * kKiB, 0, Peak::kRises}, {0, 6, Peak::kHolds},
};

class AppHeapPeakTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void* Take(uint64_t bytes) {
        switch (GetParam()) {
            case 0: return heaps_.GetResidentAllocator()->Alloc(bytes, 16);
            case 1: return heaps_.GetFreetypeAllocator()->Alloc(bytes, 16);
            case 2: return heaps_.GetNetworkAllocator()->Alloc(bytes, 16);
            default: return heaps_.AllocVadrel(bytes, 16);
        }
    }
    void GiveBack(void* block) {
        switch (GetParam()) {
            case 0: heaps_.GetResidentAllocator()->Free(block); break;
            case 1: heaps_.GetFreetypeAllocator()->Free(block); break;
            case 2: heaps_.GetNetworkAllocator()->Free(block); break;
            default: heaps_.FreeVadrel(block); break;
        }
    }
    [[nodiscard]] AppHeapUse Use() const { return heaps_.GetHeapUse()[GetParam()]; }

    test::LiveBlockHeap parent_;
    AppHeapManager heaps_{&parent_, kEqualHeaps};
};

TEST_P(AppHeapPeakTest, ThePeakFollowsTheMostTheHeapHeld) {
    ASSERT_TRUE(heaps_.IsReady());
    EXPECT_EQ(Use().budget, kEqualHeaps.resident);
    std::vector<void*> blocks(kPeakSteps.size(), nullptr);
    uint64_t peak = Use().peak;
    uint64_t mostAskedAtOnce = 0;
    uint64_t askedNow = 0;
    for (size_t i = 0; i < kPeakSteps.size(); ++i) {
        const HeapStep& step = kPeakSteps[i];
        if (step.bytes != 0) {
            blocks[i] = Take(step.bytes);
            ASSERT_NE(blocks[i], nullptr) << "step " << i;
            askedNow += step.bytes;
        } else {
            GiveBack(blocks[step.freed]);
            askedNow -= kPeakSteps[step.freed].bytes;
        }
        mostAskedAtOnce = std::max(mostAskedAtOnce, askedNow);
        const AppHeapUse use = Use();
        if (step.peak == Peak::kRises) {
            EXPECT_GT(use.peak, peak) << "step " << i;
        } else {
            EXPECT_EQ(use.peak, peak) << "step " << i;
        }
        EXPECT_GE(use.peak, mostAskedAtOnce) << "step " << i;
        EXPECT_LE(use.peak, use.budget) << "step " << i;
        peak = use.peak;
    }
}

std::string HeapName(const ::testing::TestParamInfo<uint32_t>& info) {
    static constexpr const char* kNames[] = {"Resident", "Freetype", "Network", "Vadrel"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryHeap, AppHeapPeakTest, ::testing::Range(0u, kAppHeapCount), HeapName);

TEST(AppHeapManagerTest, TheHeapsAreNamedInTheirFixedOrder) {
    test::LiveBlockHeap parent;
    AppHeapManager heaps(&parent, kSmallHeaps);
    const std::array<AppHeapUse, kAppHeapCount> use = heaps.GetHeapUse();
    const char* const names[] = {"resident", "freetype", "network", "vadrel"};
    const uint64_t budgets[] = {kSmallHeaps.resident, kSmallHeaps.freetype, kSmallHeaps.network, kSmallHeaps.vadrel};
    for (uint32_t i = 0; i < kAppHeapCount; ++i) {
        EXPECT_STREQ(use[i].name, names[i]);
        EXPECT_EQ(use[i].budget, budgets[i]) << names[i];
    }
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
