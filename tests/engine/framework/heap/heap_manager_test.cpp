#include "engine/framework/heap/heap_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/heap_base.h"
#include "engine/core/heap/module_heap_allocator.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/system/system_memory_managers.h"
#include "engine/framework/heap/runtime_memory_heap.h"

namespace {

using qel::fnd::HeapBase;
using qel::fnd::IAllocator;
using rk::fw::HeapDesc;
using rk::fw::HeapManager;
using rk::fw::ModuleHeapDesc;
using rk::wolm::SystemMemoryDescriptor;
using rk::wolm::SystemMemoryManagers;
using rk::wolm::WolmMemoryInfo;

constexpr uint64_t kOneMiB = 0x100000;
constexpr uint64_t kReserve = 64 * kOneMiB;
constexpr uint64_t kMain = 16 * kOneMiB;
constexpr uint64_t kEngineHeap = 1 * kOneMiB;
constexpr uint64_t kDebugHeap = 2 * kOneMiB;
constexpr uint64_t kRegionBlockOverhead = 32;  // header of a free-list block
constexpr uint32_t kMainId = 8;

HeapDesc SmallDesc() {
    HeapDesc desc;
    desc.reserveSize = kReserve;
    desc.mainSize = kMain;
    desc.engineHeapSize = kEngineHeap;
    return desc;
}

uint64_t HeapSize(const HeapBase* heap) { return heap->GetHeapEnd() - heap->GetHeapStart(); }

bool InsideRange(const void* block, uintptr_t start, uintptr_t end) {
    const auto address = reinterpret_cast<uintptr_t>(block);
    return address >= start && address < end;
}

HeapBase* HeapOf(IAllocator* allocator) {
    return allocator != nullptr ? static_cast<rk::fnd::ModuleHeapAllocator*>(allocator)->GetHeap()
                                : nullptr;
}

// The engine heaps built over a runtime of their own, torn down at the end of the scope.
class HeapSetUp {
public:
    explicit HeapSetUp(const HeapDesc& desc, const ModuleHeapDesc* extra = nullptr,
                       uint64_t count = 0, const SystemMemoryDescriptor* runtimeTable = nullptr) {
        manager.Configure(desc, extra, count);
        runtime.Initialize(runtimeTable != nullptr ? runtimeTable : manager.GetRegionTable(),
                           manager.GetReserveSize());
        table = manager.Build(&runtime);
    }
    ~HeapSetUp() { manager.Teardown(); }
    HeapSetUp(const HeapSetUp&) = delete;
    HeapSetUp& operator=(const HeapSetUp&) = delete;

    [[nodiscard]] WolmMemoryInfo Region(uint32_t id) const {
        WolmMemoryInfo info = {};
        rk::wolm::WolmHeapGetMemoryInfo(runtime.GetHeapHandleById(id), &info, false);
        return info;
    }
    [[nodiscard]] WolmMemoryInfo Slot(uint32_t slot) const {
        WolmMemoryInfo info = {};
        rk::wolm::WolmHeapGetMemoryInfo(runtime.GetDefaultHeapHandle(slot), &info, false);
        return info;
    }

    SystemMemoryManagers runtime;  // outlives the heaps built on it
    HeapManager manager;
    IAllocator** table = nullptr;
};

struct RegionCase {
    uint64_t reserve, system, main;
    uint64_t expectedReserve, expectedSystem, expectedMain;
};

class HeapManagerRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(HeapManagerRegionTest, TakesTheRecordsSizesIntoTheRegionTable) {
    const RegionCase& c = GetParam();
    HeapDesc desc;
    desc.reserveSize = c.reserve;
    desc.systemSize = c.system;
    desc.mainSize = c.main;
    HeapManager manager;
    manager.Configure(desc, nullptr, 0);
    const SystemMemoryDescriptor* table = manager.GetRegionTable();
    EXPECT_EQ(manager.GetReserveSize(), c.expectedReserve);
    EXPECT_EQ(table[0].id, 0u);
    EXPECT_STREQ(table[0].name, "system");
    EXPECT_EQ(table[0].flags, 0x100u);
    EXPECT_EQ(table[0].size, c.expectedSystem);
    EXPECT_EQ(table[1].id, kMainId);
    EXPECT_STREQ(table[1].name, "main");
    EXPECT_EQ(table[1].flags, 0u);
    EXPECT_EQ(table[1].size, c.expectedMain);
    EXPECT_EQ(table[2].name, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeapManagerRegionTest,
    ::testing::Values(
        // Zero words keep the table's own sizes and the runtime's own reserve.
        RegionCase{0, 0, 0, 0, 0x100000, 0x18000000},
        // The program's record.
        RegionCase{0x90000000, 0, 0x40000000, 0x90000000, 0x100000, 0x40000000},
        // The reserve is rounded up to whole megabytes.
        RegionCase{0x4000001, 0x200000, 0x1000000, 0x4100000, 0x200000, 0x1000000},
        RegionCase{UINT64_MAX, 0, 0, 0xFFFFFFFFFFF00000ull, 0x100000, 0x18000000}));

TEST(HeapManagerTest, DefaultAllocatorIsTheModuleTlsfHeapCarvedFromTheMainRegion) {
    HeapSetUp setUp(SmallDesc());
    ASSERT_NE(setUp.table, nullptr);
    EXPECT_EQ(setUp.table, setUp.manager.GetAllocatorTable());
    EXPECT_EQ(setUp.table[2], nullptr);

    const WolmMemoryInfo region = setUp.Region(kMainId);
    ASSERT_EQ(region.regionSize, kMain);
    HeapBase* main = setUp.manager.GetRegionHeap(kMainId);
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->GetName(), "main");
    EXPECT_STREQ(main->GetTypeName(), "FreelistHeap");
    EXPECT_TRUE(main->IsThreadSafe());
    EXPECT_EQ(main->GetHeapStart(), region.regionBase);
    EXPECT_EQ(HeapSize(main), kMain);

    auto* defaultAllocator = static_cast<rk::fnd::ModuleHeapAllocator*>(setUp.table[0]);
    ASSERT_NE(defaultAllocator, nullptr);
    EXPECT_EQ(setUp.manager.GetDefaultAllocator(), defaultAllocator);
    EXPECT_EQ(defaultAllocator->GetFallback(), nullptr);
    HeapBase* module = defaultAllocator->GetHeap();
    EXPECT_STREQ(module->GetName(), "module");
    EXPECT_STREQ(module->GetTypeName(), "TlsfHeap");
    EXPECT_TRUE(module->IsThreadSafe());
    EXPECT_EQ(module->GetParent(), main);

    HeapBase* debug = HeapOf(setUp.table[1]);
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(setUp.manager.GetDebugAllocator(), setUp.table[1]);
    EXPECT_STREQ(debug->GetName(), "debug");
    EXPECT_STREQ(debug->GetTypeName(), "TlsfHeap");
    EXPECT_EQ(debug->GetParent(), main);
}

TEST(HeapManagerTest, HeapsHaveTheirSizesAndTheModuleHeapTakesTheRestOfMain) {
    HeapSetUp setUp(SmallDesc());
    ASSERT_NE(setUp.table, nullptr);
    HeapBase* debug = HeapOf(setUp.table[1]);
    HeapBase* module = HeapOf(setUp.table[0]);
    ASSERT_NE(debug, nullptr);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(HeapSize(debug), kDebugHeap);
    // The main region less the debug heap and the main heap's header in front of each.
    EXPECT_EQ(HeapSize(module), kMain - kDebugHeap - 2 * kRegionBlockOverhead);
    qel::fnd::HeapInfo mainInfo = {};
    setUp.manager.GetRegionHeap(kMainId)->GetInfo(&mainInfo);
    EXPECT_LT(mainInfo.MaxFreeSize, 64u) << "nothing worth having is left in main";

    rk::fnd::HeapAllocatorHolder* holder = setUp.manager.GetEngineHeapHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder, rk::fnd::GetEngineHeapHolder());
    HeapBase* engine = holder->GetHeapAllocator()->GetHeap();
    EXPECT_STREQ(engine->GetName(), "tarvenol");
    EXPECT_EQ(HeapSize(engine), kEngineHeap);
    EXPECT_EQ(engine->GetParent(), module);
    EXPECT_EQ(holder->GetAllocator(), setUp.table[0]);
}

// The report of the heaps' use lists every heap built, by name, and none once torn down.
TEST(HeapManagerTest, ListsEveryHeapItBuiltByName) {
    HeapSetUp setUp(SmallDesc());
    ASSERT_NE(setUp.table, nullptr);
    const HeapManager::HeapList list = setUp.manager.ListHeaps();
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list.count; ++i) names.emplace_back(list.heaps[i]->GetName());
    for (const char* name : {"main", "debug", "module", "tarvenol"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
    EXPECT_EQ(list.heaps[0], setUp.manager.GetRegionHeap(kMainId));
    EXPECT_NE(std::find(list.heaps, list.heaps + list.count, setUp.manager.GetModuleHeap(0)),
              list.heaps + list.count)
        << "the runtime slot heap";
    setUp.manager.Teardown();
    EXPECT_EQ(setUp.manager.ListHeaps().count, 0u);
}

struct BlockCase {
    uint64_t size;
    int32_t alignment;
};

TEST(HeapManagerTest, BlocksOfTheDefaultAndDebugAllocatorsComeFromTheMainRegion) {
    HeapSetUp setUp(SmallDesc());
    ASSERT_NE(setUp.table, nullptr);
    const WolmMemoryInfo region = setUp.Region(kMainId);
    const uintptr_t start = region.regionBase;
    const uintptr_t end = region.regionBase + region.regionSize;
    HeapBase* module = HeapOf(setUp.table[0]);
    const uint32_t blocksBefore = module->GetAllocatedBlockCount();

    const BlockCase cases[] = {{1, 16}, {100, 16}, {4096, 64}, {100000, 16}, {24, -16}, {3, 0}};
    std::vector<void*> blocks;
    for (const BlockCase& c : cases) {
        void* block = setUp.table[0]->Alloc(c.size, c.alignment);
        ASSERT_NE(block, nullptr) << c.size;
        const uint64_t alignment = c.alignment < 0 ? -c.alignment : c.alignment;
        if (alignment != 0) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
        }
        EXPECT_TRUE(InsideRange(block, start, end)) << c.size;
        EXPECT_TRUE(module->IsInHeap(block)) << c.size;
        std::memset(block, 0x5A, c.size);
        blocks.push_back(block);
    }
    void* debugBlock = setUp.table[1]->Alloc(256, 16);
    ASSERT_NE(debugBlock, nullptr);
    EXPECT_TRUE(InsideRange(debugBlock, start, end));
    EXPECT_FALSE(module->IsInHeap(debugBlock));
    setUp.table[1]->Free(debugBlock);

    for (void* block : blocks) setUp.table[0]->Free(block);
    EXPECT_EQ(module->GetAllocatedBlockCount(), blocksBefore);
}

// Whether a registered heap (searched with its children) has memory in [start, end).
bool AnyHeapIn(const qel::ut::OffsetLinkedList<HeapBase>& list, uintptr_t start, uintptr_t end) {
    for (HeapBase* heap = list.First(); heap != nullptr; heap = list.Next(heap)) {
        if (heap->GetHeapStart() < end && heap->GetHeapEnd() > start) return true;
        if (AnyHeapIn(heap->GetChildren(), start, end)) return true;
    }
    return false;
}

bool AnyExternalHeapIn(uintptr_t start, uintptr_t end) {
    for (auto* heap = qel::fnd::ExternalHeapBase::GetFirstExternalHeap(); heap != nullptr;
         heap = heap->GetNextExternalHeap()) {
        if (heap->GetHeapStart() < end && heap->GetHeapEnd() > start) return true;
    }
    return false;
}

TEST(HeapManagerTest, TeardownGivesEveryBlockBackAndLeavesNoHeapRegistered) {
    HeapSetUp setUp(SmallDesc());
    ASSERT_NE(setUp.table, nullptr);
    rk::fnd::HeapAllocatorHolder* holder = setUp.manager.GetEngineHeapHolder();
    ASSERT_NE(holder, nullptr);
    // Blocks still held by callers at teardown are the callers' business; these are not.
    void* block = setUp.table[0]->Alloc(1000, 16);
    setUp.table[0]->Free(block);
    void* slotBlock = setUp.manager.GetModuleHeap(0)->AllocFront(64, 16);
    setUp.manager.GetModuleHeap(0)->Free(slotBlock);
    EXPECT_GT(setUp.manager.GetBootstrapHeap().GetAllocatedBlockCount(), 0u);
    EXPECT_EQ(setUp.Region(kMainId).blockCount, 1u);

    setUp.manager.Teardown();

    EXPECT_EQ(setUp.manager.GetAllocatorTable(), nullptr);
    EXPECT_EQ(setUp.manager.GetRegionHeap(kMainId), nullptr);
    EXPECT_EQ(setUp.manager.GetModuleHeap(0), nullptr);
    EXPECT_EQ(setUp.manager.GetBootstrapHeap().GetAllocatedBlockCount(), 0u);
    EXPECT_NE(rk::fnd::GetEngineHeapHolder(), holder);
    const WolmMemoryInfo main = setUp.Region(kMainId);
    EXPECT_EQ(main.usedBytes, 0u);
    EXPECT_EQ(main.blockCount, 0u);
    EXPECT_EQ(setUp.Slot(0).usedBytes, 0u);
    const auto start = reinterpret_cast<uintptr_t>(setUp.runtime.GetPageManager()->GetBase());
    const auto end = reinterpret_cast<uintptr_t>(setUp.runtime.GetPageManager()->GetEnd());
    EXPECT_FALSE(AnyHeapIn(HeapBase::GetRootHeaps(), start, end));
    EXPECT_FALSE(AnyExternalHeapIn(start, end));

    // The same manager builds again over what the teardown gave back.
    setUp.manager.Configure(SmallDesc(), nullptr, 0);
    setUp.table = setUp.manager.Build(&setUp.runtime);
    ASSERT_NE(setUp.table, nullptr);
    EXPECT_NE(setUp.table[0], nullptr);
    EXPECT_EQ(HeapSize(setUp.manager.GetRegionHeap(kMainId)), kMain);
}

TEST(HeapManagerTest, BuildsOnlyOnceUntilTornDown) {
    HeapSetUp setUp(SmallDesc());
    ASSERT_NE(setUp.table, nullptr);
    EXPECT_EQ(setUp.manager.Build(&setUp.runtime), nullptr);
    EXPECT_EQ(setUp.manager.GetAllocatorTable(), setUp.table);
}

struct ThreadResult {
    bool hadTempAllocator = true;
    uint32_t tempCapacity = 0;
    IAllocator* tempParent = nullptr;
    IAllocator* defaultAllocator = nullptr;
    uint64_t moduleSize = 0;
    uint64_t debugSize = 0;
    bool tempGoneAfterTeardown = false;
};

// The set-up gives the thread that builds the heaps its temporary allocator; a thread of
// its own starts without one.
ThreadResult BuildOnFreshThread(const ModuleHeapDesc* extra, uint64_t count) {
    ThreadResult result;
    std::thread worker([&] {
        result.hadTempAllocator = rk::fnd::GetTempAllocator() != nullptr;
        {
            HeapSetUp setUp(SmallDesc(), extra, count);
            auto* temp = static_cast<rk::fnd::ThreadTempAllocator*>(rk::fnd::GetTempAllocator());
            if (temp != nullptr) {
                result.tempCapacity = temp->GetCapacity();
                result.tempParent = temp->GetParent();
            }
            if (setUp.table != nullptr) {
                result.defaultAllocator = setUp.table[0];
                result.moduleSize = HeapSize(HeapOf(setUp.table[0]));
                result.debugSize = HeapSize(HeapOf(setUp.table[1]));
            }
        }
        result.tempGoneAfterTeardown = rk::fnd::GetTempAllocator() == nullptr;
    });
    worker.join();
    return result;
}

TEST(HeapManagerTest, GivesTheBuildingThreadItsTemporaryAllocatorFromTheDefaultHeap) {
    const ThreadResult result = BuildOnFreshThread(nullptr, 0);
    ASSERT_FALSE(result.hadTempAllocator);
    EXPECT_EQ(result.tempCapacity, 0x40000u);
    EXPECT_NE(result.defaultAllocator, nullptr);
    EXPECT_EQ(result.tempParent, result.defaultAllocator);
    EXPECT_TRUE(result.tempGoneAfterTeardown);
}

TEST(HeapManagerTest, ExtraDescriptorsReplaceTheModuleHeapAndSizeTheTemporaryAllocator) {
    const ModuleHeapDesc extra[] = {
        {rk::fw::kModuleHeapDefault, 4 * kOneMiB, 0},
        {rk::fw::kModuleHeapDebug, 8 * kOneMiB, 0},  // ignored
        {rk::fw::kModuleHeapTempSize, 0x10000, 0},
    };
    const ThreadResult result = BuildOnFreshThread(extra, 3);
    ASSERT_FALSE(result.hadTempAllocator);
    EXPECT_EQ(result.moduleSize, 4 * kOneMiB);
    EXPECT_EQ(result.debugSize, kDebugHeap);
    EXPECT_EQ(result.tempCapacity, 0x10000u);
}

TEST(HeapManagerTest, AModuleHeapLargerThanWhatIsLeftTakesWhatIsLeft) {
    const ModuleHeapDesc extra[] = {{rk::fw::kModuleHeapDefault, 64 * kOneMiB, 1}};
    HeapSetUp setUp(SmallDesc(), extra, 1);
    ASSERT_NE(setUp.table, nullptr);
    ASSERT_NE(setUp.table[0], nullptr);
    EXPECT_EQ(HeapSize(HeapOf(setUp.table[0])), kMain - kDebugHeap - 2 * kRegionBlockOverhead);
}

TEST(HeapManagerTest, WithoutAMainRegionThereAreNoModuleHeapsAndNothingElseIsTouched) {
    const SystemMemoryDescriptor systemOnly[] = {
        {0, "system", rk::wolm::kMemoryFlagDefault, kOneMiB},
        {0, nullptr, 0, 0},
    };
    rk::fnd::HeapAllocatorHolder* published = rk::fnd::GetEngineHeapHolder();
    HeapSetUp setUp(SmallDesc(), nullptr, 0, systemOnly);
    ASSERT_NE(setUp.table, nullptr);
    EXPECT_EQ(setUp.table[0], nullptr);
    EXPECT_EQ(setUp.table[1], nullptr);
    EXPECT_EQ(setUp.manager.GetRegionHeap(kMainId), nullptr);
    EXPECT_EQ(setUp.manager.GetModuleHeap(0), nullptr) << "no debug heap to hold it";
    EXPECT_EQ(setUp.manager.GetEngineHeapHolder(), nullptr);
    EXPECT_EQ(rk::fnd::GetEngineHeapHolder(), published);
    setUp.manager.Teardown();
    EXPECT_EQ(setUp.manager.GetBootstrapHeap().GetAllocatedBlockCount(), 0u);
}

// --- heaps over the runtime's default slots -------------------------------------------

TEST(RuntimeMemoryHeapTest, TheSystemSlotGetsAHeapOverItsRegionMadeOnTheDebugHeap) {
    HeapSetUp setUp(SmallDesc());
    ASSERT_NE(setUp.table, nullptr);
    HeapBase* heap = setUp.manager.GetModuleHeap(0);
    ASSERT_NE(heap, nullptr);
    for (uint32_t slot = 1; slot < rk::wolm::kDefaultAllocatorSlotCount; ++slot) {
        EXPECT_EQ(setUp.manager.GetModuleHeap(slot), nullptr) << slot;
    }
    auto* runtimeHeap = static_cast<rk::fw::RuntimeMemoryHeap*>(heap);
    EXPECT_STREQ(heap->GetName(), "system");
    EXPECT_STREQ(heap->GetTypeName(), "ExternalHeap");
    EXPECT_TRUE(HeapBase::IsKindOf(heap->GetTypeInfo(), &qel::fnd::ExternalHeapBase::kTypeInfo));
    EXPECT_STREQ(runtimeHeap->GetDescription(), "WOLM - MTBase");
    EXPECT_EQ(runtimeHeap->GetSlot(), 0u);
    EXPECT_EQ(heap->GetOption(0), 1u);
    EXPECT_EQ(heap->GetUserValue(), kOneMiB - 0x1000000);
    EXPECT_TRUE(heap->IsThreadSafe());
    EXPECT_TRUE(HeapOf(setUp.table[1])->IsInHeap(heap)) << "the object lives on the debug heap";

    const WolmMemoryInfo system = setUp.Slot(0);
    EXPECT_EQ(heap->GetHeapStart(), system.regionBase);
    EXPECT_EQ(heap->GetHeapEnd(), system.regionBase + system.regionSize);
}

TEST(RuntimeMemoryHeapTest, ServesFromTheSlotAndReportsTheRuntimesFigures) {
    HeapSetUp setUp(SmallDesc());
    ASSERT_NE(setUp.table, nullptr);
    HeapBase* heap = setUp.manager.GetModuleHeap(0);
    ASSERT_NE(heap, nullptr);
    const WolmMemoryInfo system = setUp.Slot(0);
    const uintptr_t start = system.regionBase;
    const uintptr_t end = system.regionBase + system.regionSize;

    void* blocks[3] = {heap->AllocFront(64, 16), heap->AllocBack(200, 16),
                       heap->AllocFront(0x40000, 16)};  // a block of whole pages
    for (void* block : blocks) {
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(InsideRange(block, start, end));
        EXPECT_TRUE(heap->IsInHeap(block));
    }
    EXPECT_GE(heap->GetBlockSize(blocks[0]), 64u);
    EXPECT_EQ(heap->GetAllocationCount(), 3u);

    qel::fnd::HeapInfo info = {};
    heap->GetInfo(&info);
    EXPECT_EQ(info.HeapSize, system.regionSize);
    EXPECT_EQ(info.BlockCount, 3u);
    EXPECT_GT(info.TotalFreeSize, 0u);
    EXPECT_GT(info.MaxFreeSize, 0u);

    qel::fnd::HeapStatistics statistics = {};
    heap->GetStatistics(&statistics);
    EXPECT_EQ(statistics.TotalSize, system.regionSize);
    EXPECT_GE(statistics.UsedSize, 0x40000u + 64 + 200);
    EXPECT_EQ(statistics.AllocatedBlockCount, 3u);
    EXPECT_EQ(statistics.AllocationCount, 3u);

    // The walk holds both locks and sees every block in use.
    auto* runtimeHeap = static_cast<rk::fw::RuntimeMemoryHeap*>(heap);
    std::vector<uintptr_t> walked;
    runtimeHeap->BeginExternal();
    for (uintptr_t at = runtimeHeap->GetExternalCount(0); at != 0;
         at = runtimeHeap->GetExternalCount(at)) {
        walked.push_back(at);
    }
    uint64_t size = 0;
    EXPECT_TRUE(runtimeHeap->IsExternalReady(blocks[1], &size));
    EXPECT_GE(size, 200u);
    runtimeHeap->EndExternal();
    for (void* block : blocks) {
        EXPECT_NE(std::find(walked.begin(), walked.end(), reinterpret_cast<uintptr_t>(block)),
                  walked.end());
    }

    for (void* block : blocks) heap->Free(block);
    heap->GetStatistics(&statistics);
    EXPECT_EQ(statistics.UsedSize, 0u);
    EXPECT_GE(statistics.PeakUsedSize, 0x40000u) << "the peak outlives the blocks";
    EXPECT_EQ(statistics.AllocatedBlockCount, 0u);
}

TEST(RuntimeMemoryHeapTest, SlotsServedByOneRuntimeAllocatorShareOneHeap) {
    const SystemMemoryDescriptor runtimeTable[] = {
        {0, "system", rk::wolm::kMemoryFlagDefault | 0x3, kOneMiB},     // slots 0 and 1
        {1, "virtual", rk::wolm::kMemoryFlagDefault | 0x4, 2 * kOneMiB},  // slot 2
        {kMainId, "main", 0, kMain},
        {0, nullptr, 0, 0},
    };
    HeapSetUp setUp(SmallDesc(), nullptr, 0, runtimeTable);
    ASSERT_NE(setUp.table, nullptr);
    HeapBase* shared = setUp.manager.GetModuleHeap(0);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(setUp.manager.GetModuleHeap(1), shared);
    HeapBase* virtualHeap = setUp.manager.GetModuleHeap(2);
    ASSERT_NE(virtualHeap, nullptr);
    EXPECT_NE(virtualHeap, shared);
    EXPECT_EQ(setUp.manager.GetModuleHeap(3), nullptr);
    EXPECT_STREQ(virtualHeap->GetName(), "virtual");
    EXPECT_STREQ(static_cast<rk::fw::RuntimeMemoryHeap*>(virtualHeap)->GetDescription(), "");
    EXPECT_EQ(static_cast<rk::fw::RuntimeMemoryHeap*>(virtualHeap)->GetSlot(), 2u);
    EXPECT_EQ(virtualHeap->GetUserValue(), 2 * kOneMiB - 0x1000000);

    const HeapManager::HeapList list = setUp.manager.ListHeaps();
    EXPECT_EQ(std::count(list.heaps, list.heaps + list.count, shared), 1) << "a shared heap is listed once";
    EXPECT_EQ(std::count(list.heaps, list.heaps + list.count, virtualHeap), 1);

    const uint32_t debugBlocks = HeapOf(setUp.table[1])->GetAllocatedBlockCount();
    setUp.manager.Teardown();
    EXPECT_EQ(debugBlocks, 2u) << "one heap object per runtime allocator";
    EXPECT_EQ(setUp.manager.GetBootstrapHeap().GetAllocatedBlockCount(), 0u);
    EXPECT_EQ(setUp.Region(kMainId).usedBytes, 0u);
}

}  // namespace
