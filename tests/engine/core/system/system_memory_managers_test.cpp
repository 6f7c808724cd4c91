#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/system/system_memory_managers.h"
#include "tests/engine/core/system/assertion_recorder.h"

namespace {

using rk::wolm::kZeroSizeBlock;
using rk::wolm::SystemMemoryDescriptor;
using rk::wolm::SystemMemoryManagers;
using rk::wolm::WolmAllocatorInterface;
using rk::wolm::WolmHeapHandle;
using rk::wolm::WolmHeapWalk;
using rk::wolm::WolmMemoryInfo;

constexpr uint64_t kPage = 0x10000;
constexpr uint64_t kMiB = 0x100000;

const SystemMemoryDescriptor kTable[] = {
    {0, "system", 0x100, 1 * kMiB},
    {8, "main", 0, 4 * kMiB},
    {0, nullptr, 0, 0},
};

// A private runtime memory set-up over a small reserved range.
class SystemMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::DebugOutputCapture capture;
        ASSERT_TRUE(managers_.Initialize(kTable, 16 * kMiB));
        setupText_ = capture.Text();
        main_ = managers_.GetHeapHandleById(8)->GetAllocator();
        system_ = managers_.GetDefaultAllocator(0);
    }

    const rk::wolm::MemoryRegion& RegionOf(WolmAllocatorInterface* allocator) {
        return static_cast<rk::wolm::MemoryAllocatorAny*>(allocator)->GetRegion();
    }
    WolmMemoryInfo Info(WolmAllocatorInterface* allocator, bool walk) {
        WolmMemoryInfo info{};
        allocator->Control(rk::wolm::kControlMemoryInfo, &info, walk ? 1 : 0, 0);
        return info;
    }

    SystemMemoryManagers managers_;
    std::string setupText_;
    WolmAllocatorInterface* main_ = nullptr;
    WolmAllocatorInterface* system_ = nullptr;
};

TEST_F(SystemMemoryTest, SetUpCutsRegionsOfWholeMegabytesAndReportsThem) {
    const auto& system = RegionOf(system_);
    const auto& main = RegionOf(main_);
    uint8_t* base = managers_.GetPageManager()->GetBase();
    EXPECT_EQ(system.base, base + kMiB) << "the header fits one page, so regions start at unit 1";
    EXPECT_EQ(system.size, kMiB);
    EXPECT_EQ(main.base, base + 2 * kMiB);
    EXPECT_EQ(main.size, 4 * kMiB);
    EXPECT_EQ(main.pageCount, 64u);

    char expected[512];
    std::snprintf(expected, sizeof(expected),
                  "InitSystemMemoryManagerMain_Allocator_Any - system -\n"
                  "- Wolm-Default Allocator system adr:%llx size:100000 (1)MB { "
                  "WOLM_DEFAULTALLOCATOR_MAIN } \n"
                  "InitSystemMemoryManagerMain_Allocator_Any - main -\n"
                  "- Wolm-User Allocator main adr:%llx size:400000 (4)MB \n",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(system.base)),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(main.base)));
    EXPECT_EQ(setupText_, expected);
}

TEST_F(SystemMemoryTest, HandlesFollowSlotsAndIds) {
    EXPECT_EQ(managers_.GetDefaultHeapHandle(0)->GetAllocator(), system_);
    EXPECT_EQ(managers_.GetDefaultHeapHandle(1), nullptr);
    EXPECT_EQ(managers_.GetDefaultHeapHandle(7), nullptr);
    EXPECT_EQ(managers_.GetHeapHandleById(0)->GetAllocator(), system_);
    EXPECT_EQ(managers_.GetHeapHandleById(3), nullptr);
    EXPECT_STREQ(main_->GetName(), "main");
}

TEST_F(SystemMemoryTest, OnePageComesFromTheTopAndOneByteMoreFromTheSmallTier) {
    const auto& region = RegionOf(main_);
    void* page = main_->Alloc(kPage, 16);
    EXPECT_EQ(page, region.end - kPage);
    EXPECT_EQ(main_->Size(page), kPage);
    void* small = main_->Alloc(kPage + 1, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_LT(static_cast<uint8_t*>(small), region.base + 2 * kPage);
    EXPECT_GE(main_->Size(small), kPage + 1);
    main_->Free(small);
    main_->Free(page);
    EXPECT_EQ(region.committedPageCount, 0u) << "every page goes back once nothing is in use";
}

TEST_F(SystemMemoryTest, ZeroBytesYieldTheZeroSizeValue) {
    void* zero = main_->Alloc(0, 16);
    EXPECT_EQ(reinterpret_cast<uint64_t>(zero), kZeroSizeBlock);
    EXPECT_EQ(main_->Size(zero), 0u);
    main_->Free(zero);
    EXPECT_EQ(Info(main_, true).blockCount, 0u);
    EXPECT_EQ(rk::wolm::WolmHeapAllocAlign(managers_.GetHeapHandleById(8), 0, 16), nullptr);
}

struct LayoutCase {
    uint64_t size;
    uint32_t alignment;
    uint64_t modulo16;
    uint64_t usable;
};
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << "size " << c.size << " alignment " << c.alignment;
}
class SmallLayoutTest : public SystemMemoryTest, public ::testing::WithParamInterface<LayoutCase> {};
TEST_P(SmallLayoutTest, PlacesTheUserAreaAsAsked) {
    const LayoutCase& c = GetParam();
    void* block = main_->Alloc(c.size, c.alignment);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, c.modulo16);
    EXPECT_EQ(main_->Size(block), c.usable);
    std::memset(block, 0xAB, c.size);
    main_->Free(block);
}
INSTANTIATE_TEST_SUITE_P(Table, SmallLayoutTest,
                         ::testing::Values(LayoutCase{24, 8, 8, 24}, LayoutCase{1, 8, 8, 8},
                                           LayoutCase{16, 0, 0, 16}, LayoutCase{16, 8, 8, 24}, LayoutCase{25, 8, 0, 32},
                                           LayoutCase{24, 16, 0, 32}, LayoutCase{100, 16, 0, 112}));

TEST_F(SystemMemoryTest, AlignedSmallBlocksHonourTheirAlignment) {
    std::vector<void*> blocks;
    for (uint32_t alignment : {32u, 64u, 256u, 4096u, 32768u}) {
        void* block = main_->Alloc(48, alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << alignment;
        EXPECT_EQ(main_->Size(block), 48u);
        blocks.push_back(block);
    }
    for (void* block : blocks) main_->Free(block);
    EXPECT_EQ(Info(main_, true).blockCount, 0u);
    EXPECT_EQ(RegionOf(main_).committedPageCount, 0u);
}

TEST_F(SystemMemoryTest, LargeBlocksStackDownFromTheTopAndHonourPageAlignment) {
    const auto& region = RegionOf(main_);
    void* a = main_->Alloc(4 * kPage, 16);
    void* b = main_->Alloc(4 * kPage, 16);
    EXPECT_EQ(a, region.end - 4 * kPage);
    EXPECT_EQ(b, region.end - 8 * kPage);
    void* aligned = main_->Alloc(3 * kPage, 0x100000);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 0x100000, 0u);
    main_->Free(a);
    EXPECT_EQ(main_->Alloc(4 * kPage, 16), a) << "a freed top run is used again";
    main_->Free(a);
    main_->Free(b);
    main_->Free(aligned);
    EXPECT_EQ(region.committedPageCount, 0u);
}

TEST_F(SystemMemoryTest, HugeRequestsFailInsteadOfWrapping) {
    for (uint64_t size : {uint64_t{5} * kMiB, uint64_t{1} << 40, ~uint64_t{0}, ~uint64_t{0} - 15,
                          uint64_t{0x7FFFFFFF0}}) {
        EXPECT_EQ(main_->Alloc(size, 16), nullptr) << size;
    }
    EXPECT_EQ(main_->Alloc(64, 0x80000000u), nullptr);
    EXPECT_EQ(Info(main_, true).blockCount, 0u);
}

TEST_F(SystemMemoryTest, RandomSmallBlocksKeepTheirBytesAndAllComeBack) {
    std::mt19937 random(7);
    std::vector<std::pair<uint8_t*, uint64_t>> blocks;
    for (int i = 0; i < 600; ++i) {
        const uint64_t size = 1 + random() % 3000;
        const uint32_t alignment = 1u << (random() % 8);
        auto* block = static_cast<uint8_t*>(main_->Alloc(size, alignment));
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % std::min(alignment, 16u), 0u);
        std::memset(block, static_cast<int>(i & 0xFF), size);
        blocks.emplace_back(block, size);
        if (random() % 3 == 0) {
            const size_t victim = random() % blocks.size();
            std::swap(blocks[victim], blocks.back());
            main_->Free(blocks.back().first);
            blocks.pop_back();
        }
    }
    // Every block still holds its own byte pattern: no two blocks overlap.
    std::set<uint8_t*> seen;
    for (auto& [block, size] : blocks) {
        EXPECT_TRUE(seen.insert(block).second);
        const uint8_t first = block[0];
        EXPECT_EQ(block[size - 1], first);
    }
    EXPECT_EQ(Info(main_, true).blockCount, blocks.size());
    std::shuffle(blocks.begin(), blocks.end(), random);
    for (auto& [block, size] : blocks) main_->Free(block);
    const WolmMemoryInfo info = Info(main_, true);
    EXPECT_EQ(info.blockCount, 0u);
    EXPECT_EQ(info.usedBytes, 0u);
    EXPECT_EQ(RegionOf(main_).committedPageCount, 0u);
}

TEST_F(SystemMemoryTest, FreedInteriorPagesAreGivenBackAndTakenAgainOnUse) {
    const auto& region = RegionOf(main_);
    void* low = main_->Alloc(64, 16);
    void* big = main_->Alloc(3 * kPage + 16, 16);  // small tier: below four pages
    void* high = main_->Alloc(64, 16);
    const uint32_t committed = region.committedPageCount;
    main_->Free(big);
    EXPECT_LT(region.committedPageCount, committed) << "whole pages of a free block go back";
    auto* again = static_cast<uint8_t*>(main_->Alloc(3 * kPage + 16, 16));
    ASSERT_NE(again, nullptr);
    std::memset(again, 1, 3 * kPage + 16);  // faults if a page was left uncommitted
    main_->Free(again);
    main_->Free(low);
    main_->Free(high);
    EXPECT_EQ(region.committedPageCount, 0u);
}

TEST_F(SystemMemoryTest, TheSmallTierStopsWhereLargeBlocksBegin) {
    std::vector<void*> large;
    while (void* block = main_->Alloc(4 * kPage, 16)) large.push_back(block);
    EXPECT_EQ(large.size(), 16u);
    EXPECT_EQ(main_->Alloc(16, 16), nullptr) << "no page is left for the small tier";
    main_->Free(large.front());
    void* small = main_->Alloc(16, 16);
    EXPECT_EQ(small, nullptr) << "the freed pages are at the top, not next to the small tier";
    main_->Free(large.back());
    small = main_->Alloc(16, 16);
    ASSERT_EQ(small, RegionOf(main_).base + 16) << "the small tier starts at the bottom";
    EXPECT_EQ(main_->Alloc(4 * kPage, 16), large.front());
    void* three = main_->Alloc(3 * kPage, 16);
    EXPECT_EQ(three, RegionOf(main_).base + kPage);
    EXPECT_EQ(main_->Alloc(kPage, 16), nullptr)
        << "large blocks never take the small tier's pages";
    main_->Free(small);
    main_->Free(three);
    for (size_t i = 0; i + 1 < large.size(); ++i) main_->Free(large[i]);
    EXPECT_EQ(RegionOf(main_).committedPageCount, 0u);
}

TEST_F(SystemMemoryTest, CacheOffNeverKeepsABlockCacheOnReusesIt) {
    void* first = main_->Alloc(48, 16);
    main_->Free(first);
    EXPECT_EQ(Info(main_, false).blockCount, 0u) << "cache off: the block went back";

    main_->Control(rk::wolm::kControlSetCache, nullptr, 200, 100);
    void* a = main_->Alloc(48, 16);
    void* b = main_->Alloc(48, 16);
    void* c = main_->Alloc(40, 16);
    main_->Free(a);
    main_->Free(b);  // budget 112 / 48 = 2 blocks per list
    main_->Free(c);
    EXPECT_EQ(Info(main_, false).blockCount, 2u) << "two cached, the third over budget";
    void* again = main_->Alloc(33, 8);
    EXPECT_TRUE(again == a || again == b);
    void* over = main_->Alloc(250, 16);
    main_->Free(over);  // 256 > largest cached size 208
    EXPECT_EQ(Info(main_, false).blockCount, 2u);

    main_->Control(rk::wolm::kControlReset, nullptr, 0, 0);
    EXPECT_EQ(Info(main_, true).blockCount, 0u);
    EXPECT_EQ(RegionOf(main_).committedPageCount, 0u);
}

TEST_F(SystemMemoryTest, WalkVisitsEveryBlockInUseOnce) {
    void* a = main_->Alloc(100, 16);
    void* b = main_->Alloc(24, 8);
    void* gone = main_->Alloc(300, 16);
    void* large = main_->Alloc(5 * kPage, 16);
    main_->Free(gone);
    std::vector<std::pair<void*, uint64_t>> visited;
    WolmHeapWalk walk{nullptr, 0};
    WolmHeapHandle* handle = managers_.GetHeapHandleById(8);
    rk::wolm::WolmHeapLock(handle);
    while (rk::wolm::WolmHeapGetNext(handle, &walk)) visited.emplace_back(walk.pointer, walk.size);
    rk::wolm::WolmHeapUnlock(handle);
    ASSERT_EQ(visited.size(), 3u);
    EXPECT_EQ(visited[0], std::make_pair(a, uint64_t{112}));
    EXPECT_EQ(visited[1], std::make_pair(b, uint64_t{24}));
    EXPECT_EQ(visited[2], std::make_pair(large, 5 * kPage));

    WolmHeapWalk query{b, 0};
    EXPECT_TRUE(rk::wolm::WolmHeapGetInfo(handle, &query));
    EXPECT_EQ(query.size, 24u);
    EXPECT_EQ(main_->Control(rk::wolm::kControlIsSmallBlock, b, 0, 0), 1u);
    EXPECT_EQ(main_->Control(rk::wolm::kControlIsSmallBlock, large, 0, 0), 0u);

    WolmMemoryInfo info{};
    EXPECT_TRUE(rk::wolm::WolmHeapGetMemoryInfo(handle, &info, true));
    EXPECT_STREQ(info.name, "main");
    EXPECT_EQ(info.blockCount, 3u);
    EXPECT_EQ(info.largestUsedBlock, 5 * kPage);
    EXPECT_EQ(info.usedBytes, 128u + 32u + 5 * kPage);
    EXPECT_EQ(info.regionSize, 4 * kMiB);
    main_->Free(a);
    main_->Free(b);
    main_->Free(large);
}

TEST_F(SystemMemoryTest, BlocksOfAnotherAllocatorAreSizedAndFreedByTheirOwner) {
    void* block = main_->Alloc(200, 16);
    EXPECT_EQ(rk::wolm::WolmHeapSize(managers_.GetDefaultHeapHandle(0), block), 208u);
    system_->Free(block);
    EXPECT_EQ(Info(main_, false).blockCount, 0u);
}

TEST_F(SystemMemoryTest, FreeingTwiceIsReportedAndHarmsNothing) {
    void* a = main_->Alloc(64, 16);
    void* b = main_->Alloc(64, 16);
    test::AssertionRecorder recorder;
    main_->Free(a);
    main_->Free(a);
    EXPECT_EQ(recorder.Count(), 1u);
    void* c = main_->Alloc(64, 16);
    void* d = main_->Alloc(64, 16);
    EXPECT_NE(c, d);
    EXPECT_NE(c, b);
    EXPECT_NE(d, b);
    main_->Free(b);
    main_->Free(c);
    main_->Free(d);
    EXPECT_EQ(Info(main_, true).blockCount, 0u);
}

TEST_F(SystemMemoryTest, ReallocKeepsTheOldBytes) {
    auto* block = static_cast<uint8_t*>(main_->Alloc(40, 16));
    for (int i = 0; i < 40; ++i) block[i] = static_cast<uint8_t>(i);
    auto* moved = static_cast<uint8_t*>(main_->Realloc(block, 4000, 16));
    ASSERT_NE(moved, nullptr);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(moved[i], i);
    main_->Free(moved);
    EXPECT_EQ(Info(main_, true).blockCount, 0u);
}

TEST_F(SystemMemoryTest, ThreadsShareAnAllocatorThroughItsLockAndCache) {
    main_->Control(rk::wolm::kControlSetCache, nullptr, 256, 4096);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            std::mt19937 random(static_cast<uint32_t>(t));
            std::vector<std::pair<uint8_t*, uint8_t>> mine;
            for (int i = 0; i < 2000; ++i) {
                if (mine.size() < 50 && random() % 2 == 0) {
                    const uint64_t size = 1 + random() % 400;
                    auto* block = static_cast<uint8_t*>(main_->Alloc(size, 16));
                    ASSERT_NE(block, nullptr);
                    const auto tag = static_cast<uint8_t>(random());
                    block[0] = tag;
                    mine.emplace_back(block, tag);
                } else if (!mine.empty()) {
                    ASSERT_EQ(mine.back().first[0], mine.back().second);
                    main_->Free(mine.back().first);
                    mine.pop_back();
                }
            }
            for (auto& [block, tag] : mine) main_->Free(block);
        });
    }
    for (auto& thread : threads) thread.join();
    main_->Control(rk::wolm::kControlReset, nullptr, 0, 0);
    EXPECT_EQ(Info(main_, true).blockCount, 0u);
}

TEST(SystemMemoryManagersProcess, DefaultSlotZeroServesRuntimeObjects) {
    void* block = rk::wolm::WolmDefaultAlloc(0, 100, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_GE(rk::wolm::WolmHeapSize(rk::wolm::GetDefaultHeapHandle(0), block), 100u);
    rk::wolm::WolmDefaultFree(0, block);
    EXPECT_EQ(rk::wolm::WolmDefaultAlloc(2, 100, 16), nullptr) << "no allocator serves slot 2";
    EXPECT_FALSE(rk::wolm::SetSystemMemoryDescriptors(nullptr, 0)) << "too late once started";
}

TEST(SystemMemoryManagersProcess, HandleChecksReportANullHandle) {
    test::AssertionRecorder recorder;
    EXPECT_EQ(rk::wolm::WolmHeapSize(nullptr, nullptr), 0u);
    const auto reports = recorder.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].condition, "hHeap != NULL");
}

}  // namespace
