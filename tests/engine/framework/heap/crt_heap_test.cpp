#include "engine/framework/heap/crt_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/heap_base.h"
#include "engine/core/heap/module_heap_allocator.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/system/system_memory_managers.h"
#include "engine/core/system/wolm_object.h"
#include "engine/core/system/wolm_system_global_mode.h"
#include "engine/framework/heap/app_memory.h"
#include "engine/framework/heap/global_new_block.h"
#include "engine/framework/heap/heap_manager.h"
#include "engine/framework/heap/heap_size_settings.h"
#include "platform/os/environment.h"
#include "tests/engine/core/config/counting_allocator.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

using qel::fnd::HeapBase;
using qel::fnd::IAllocator;

constexpr uint64_t kMiB = 0x100000;

rk::wolm::WolmMemoryInfo RuntimeInfo(rk::wolm::WolmHeapHandle* handle) {
    rk::wolm::WolmMemoryInfo info = {};
    if (handle != nullptr) rk::wolm::WolmHeapGetMemoryInfo(handle, &info, false);
    return info;
}

bool Inside(const void* block, uint64_t start, uint64_t size) {
    const auto address = reinterpret_cast<uintptr_t>(block);
    return address >= start && address < start + size;
}

// The program's memory set-up, run once in a process of its own with small heap size
// settings. Answers what did not hold, one line each.
std::string RunProgramSetUp() {
    std::string failures;
    auto check = [&failures](bool holds, const char* what) {
        if (!holds) failures += std::string(what) + "\n";
    };

    void* early = rk::fw::TryAllocateGlobalNewBlock(40, 16);  // a static initialiser's block
    platform::os::SetEnvironmentVariable(rk::fw::kHeapReserveSetting, "64M");
    platform::os::SetEnvironmentVariable(rk::fw::kHeapMainSetting, "16M");
    platform::os::SetEnvironmentVariable(rk::fw::kHeapEngineSetting, "1M");
    rk::fw::InitAppMemory();

    rk::fw::HeapManager* manager = rk::fw::GetCrtHeapManager();
    if (manager == nullptr || manager->GetAllocatorTable() == nullptr) return "no heaps built\n";
    IAllocator** table = manager->GetAllocatorTable();
    check(table[0] != nullptr && table[1] != nullptr, "default and debug allocators exist");
    if (!failures.empty()) return failures;
    check(rk::fnd::GetGlobalAllocatorHolder() == table, "the table is published");
    check(rk::fnd::GetGlobalAllocator() == table[0], "the default allocator is entry 0");
    check(rk::fw::InitCrtHeap(nullptr, nullptr, 0) == table, "a second set-up answers the first");

    rk::wolm::SystemMemoryManagers* runtime = rk::wolm::GetSystemMemoryManagers();
    check(runtime->GetPageManager()->GetReservedSize() == 64 * kMiB, "reserve from the setting");
    const rk::wolm::WolmMemoryInfo main = RuntimeInfo(runtime->GetHeapHandleById(8));
    check(main.regionSize == 16 * kMiB, "main region from the setting");
    HeapBase* module = static_cast<rk::fnd::ModuleHeapAllocator*>(table[0])->GetHeap();
    check(std::string(module->GetName()) == "module", "the default heap is \"module\"");
    check(Inside(reinterpret_cast<void*>(module->GetHeapStart()), main.regionBase,
                 main.regionSize) &&
              module->GetHeapEnd() <= main.regionBase + main.regionSize,
          "the default heap lies in the main region");

    rk::fnd::HeapAllocatorHolder* engine = rk::fnd::GetEngineHeapHolder();
    check(engine != nullptr, "the engine heap is published");
    if (engine != nullptr) {
        HeapBase* heap = engine->GetHeapAllocator()->GetHeap();
        check(std::string(heap->GetName()) == "tarvenol", "the engine heap is \"tarvenol\"");
        check(heap->GetHeapEnd() - heap->GetHeapStart() == 1 * kMiB, "engine heap from setting");
        check(module->IsInHeap(reinterpret_cast<void*>(heap->GetHeapStart())),
              "the engine heap is carved from the default heap");
    }
    auto* temp = static_cast<rk::fnd::ThreadTempAllocator*>(rk::fnd::GetTempAllocator());
    check(temp != nullptr && temp->GetCapacity() == 0x40000 && temp->GetParent() == table[0],
          "the main thread has its temporary allocator from the default heap");

    void* global = rk::fw::GlobalAllocate(100, 16);
    check(global != nullptr && module->IsInHeap(global), "GlobalAllocate uses the default heap");
    rk::fw::GlobalFree(global);

    check(rk::fw::GetGlobalNewAllocator() == table[0], "operator new uses the default heap");
    void* block = rk::fw::TryAllocateGlobalNewBlock(100, 16);
    check(block != nullptr && module->IsInHeap(block) &&
              reinterpret_cast<uintptr_t>(block) % 16 == 0,
          "operator new's block comes from the default heap");
    rk::fw::FreeGlobalNewBlock(block);
    void* aligned = rk::fw::TryAllocateGlobalNewBlock(10, 4096);
    check(aligned != nullptr && reinterpret_cast<uintptr_t>(aligned) % 4096 == 0,
          "over-aligned operator new");
    rk::fw::FreeGlobalNewBlock(aligned);
    void* tooLarge = rk::fw::TryAllocateGlobalNewBlock(32 * kMiB, 16);
    check(tooLarge == nullptr,
          "the default heap's limit holds; nothing falls back to the C library");
    rk::fw::FreeGlobalNewBlock(tooLarge);
    rk::fw::FreeGlobalNewBlock(early);  // back to the C library: the sanitizer watches

    HeapBase* slotHeap = manager->GetModuleHeap(0);
    check(slotHeap != nullptr, "runtime slot 0 has a heap");
    if (slotHeap != nullptr) {
        const rk::wolm::WolmMemoryInfo system = RuntimeInfo(runtime->GetDefaultHeapHandle(0));
        const uint32_t requests = slotHeap->GetAllocationCount();
        void* moduleBlock = rk::fw::ModuleHeapAlloc(0, 64, 16);
        check(moduleBlock != nullptr && Inside(moduleBlock, system.regionBase, system.regionSize),
              "module 0 allocates in the system region");
        check(slotHeap->GetAllocationCount() == requests + 1, "module 0 goes through its heap");
        rk::fw::ModuleHeapFree(0, moduleBlock);
        void* object = rk::wolm::WolmObjectNew(48);
        check(object != nullptr && slotHeap->GetAllocationCount() == requests + 2,
              "runtime objects go through the module heap");
        rk::wolm::WolmObjectDelete(object);
    }
    check(rk::fw::ModuleHeapAlloc(1, 64, 16) == nullptr,
          "module 1 has neither heap nor runtime allocator");
    check(rk::wolm::CWolmSystemGlobalMode::IsSystemUtilManagerRunning(), "the runtime runs");
    return failures;
}

TEST(CrtHeapProcessTest, TheProgramsSetUpBuildsAndPublishesTheHeapsFromTheSettings) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            const std::string failures = RunProgramSetUp();
            std::fputs(failures.c_str(), stderr);
            std::fflush(stderr);
            // The runtime's end runs at exit, through the heaps built here.
            std::exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CrtHeapTest, WithoutTheSetUpModuleCallsGoStraightToTheRuntimeSlot) {
    ASSERT_EQ(rk::fw::GetCrtHeapManager(), nullptr);
    void* block = rk::fw::ModuleHeapAlloc(0, 64, 16);
    ASSERT_NE(block, nullptr);
    rk::wolm::SystemMemoryManagers* runtime = rk::wolm::GetSystemMemoryManagers();
    EXPECT_EQ(runtime->GetPageManager()->FindOwner(block), runtime->GetDefaultAllocator(0));
    rk::fw::ModuleHeapFree(0, block);
    EXPECT_EQ(rk::fw::ModuleHeapAlloc(7, 64, 16), nullptr) << "no such slot";
}

TEST(CrtHeapTest, GlobalAllocateUsesWhateverDefaultAllocatorIsPublished) {
    {
        test::ScopedGlobalAllocator none(nullptr);
        EXPECT_EQ(rk::fw::GlobalAllocate(64, 16), nullptr);
        rk::fw::GlobalFree(nullptr);
    }
    test::CountingAllocator heap;
    test::ScopedGlobalAllocator published(&heap);
    void* block = rk::fw::GlobalAllocate(64, 32);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.LastAlignment(), 32);
    EXPECT_EQ(heap.LiveBlocks(), 1u);
    rk::fw::GlobalFree(block);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    EXPECT_EQ(heap.ForeignFrees(), 0u);
    EXPECT_EQ(rk::fw::GlobalAllocate(64, 0x80000000u), nullptr) << "not a back allocation";
    EXPECT_EQ(rk::fw::GetGlobalNewAllocator(), nullptr) << "not the heap set-up's allocator";
}

int g_initializeCalls = 0;
int g_destroyCalls = 0;
void CountInitialize() { ++g_initializeCalls; }
void CountDestroy() { ++g_destroyCalls; }

TEST(AppMemoryTest, TheApplicationsCallsReplaceTheDefaults) {
    rk::fw::SetAppMemoryFunctions({&CountInitialize, &CountDestroy});
    rk::fw::InitAppMemory();
    rk::fw::DestroyAppHeapManager();
    rk::fw::SetAppMemoryFunctions({});
    rk::fw::DestroyAppHeapManager();  // the default has nothing to destroy
    EXPECT_EQ(g_initializeCalls, 1);
    EXPECT_EQ(g_destroyCalls, 1);
    EXPECT_EQ(rk::fw::GetCrtHeapManager(), nullptr);
}

TEST(AppMemoryTest, TheProgramsRecord) {
    const rk::fw::HeapDesc desc = rk::fw::ProgramHeapDesc();
    EXPECT_EQ(desc.reserveSize, 0x90000000u);
    EXPECT_EQ(desc.systemSize, 0u);
    EXPECT_EQ(desc.unused1, 0u);
    EXPECT_EQ(desc.unused2, 0u);
    EXPECT_EQ(desc.mainSize, 0x40000000u);
    EXPECT_EQ(desc.engineHeapSize, 0x1000000u);
    EXPECT_EQ(rk::fw::HeapDesc{}.engineHeapSize, 0x1000000u);
}

}  // namespace
