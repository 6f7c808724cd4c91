#include "engine/framework/heap/crt_heap.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "engine/core/heap/heap_base.h"
#include "engine/core/heap/module_heap_allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/system/system_memory_managers.h"
#include "engine/core/system/system_start_table.h"
#include "engine/core/system/wolm_object.h"
#include "engine/framework/heap/heap_manager.h"
#include "engine/framework/heap/heap_size_settings.h"

namespace rk::fw {
namespace {

// The manager lives in static storage: it is built before anything may be allocated and
// is never destroyed in the program.
alignas(HeapManager) unsigned char g_managerStorage[sizeof(HeapManager)];
std::atomic<HeapManager*> g_manager{nullptr};

// What the operators new and delete need, readable from any thread without a lock.
std::atomic<qel::fnd::IAllocator*> g_newAllocator{nullptr};
std::atomic<uintptr_t> g_newHeapStart{0};
std::atomic<uintptr_t> g_newHeapEnd{0};

void EndRuntime() { wolm::RunSystemEndTable(&wolm::g_WolmSystemStartList); }

void StartRuntimeOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        (void)wolm::GetSystemMemoryManagers();
        wolm::RunSystemStartTable(&wolm::g_WolmSystemStartList, wolm::g_WolmSystemStartTable,
                                  wolm::g_WolmSystemStartTableCount);
        std::atexit(&EndRuntime);
    });
}

void PublishGlobalNewHeap(qel::fnd::IAllocator* allocator) {
    const auto* moduleAllocator = static_cast<const rk::fnd::ModuleHeapAllocator*>(allocator);
    const qel::fnd::HeapBase* heap = moduleAllocator->GetHeap();
    g_newHeapStart.store(heap->GetHeapStart(), std::memory_order_relaxed);
    g_newHeapEnd.store(heap->GetHeapEnd(), std::memory_order_relaxed);
    g_newAllocator.store(allocator, std::memory_order_release);
}

}  // namespace

qel::fnd::IAllocator** InitCrtHeap(const HeapDesc* desc, const ModuleHeapDesc* extra,
                                   uint64_t count) {
    if (HeapManager* built = g_manager.load(std::memory_order_acquire)) {
        return built->GetAllocatorTable();
    }
    HeapDesc record = desc != nullptr ? *desc : HeapDesc{};
    ApplyHeapSizeSettings(&record);

    auto* manager = new (g_managerStorage) HeapManager();
    manager->Configure(record, extra, count);
    wolm::SetModuleHeapFunctions(&ModuleHeapAlloc, &ModuleHeapFree);
    // Refused when something started the runtime already; its regions then stay as they are.
    (void)wolm::SetSystemMemoryDescriptors(manager->GetRegionTable(), manager->GetReserveSize());
    StartRuntimeOnce();

    qel::fnd::IAllocator** table = manager->Build(wolm::GetSystemMemoryManagers());
    if (table != nullptr && table[0] != nullptr) PublishGlobalNewHeap(table[0]);
    g_manager.store(manager, std::memory_order_release);
    return table;
}

HeapManager* GetCrtHeapManager() { return g_manager.load(std::memory_order_acquire); }

void* GlobalAllocate(uint64_t size, uint32_t alignment) {
    qel::fnd::IAllocator* allocator = rk::fnd::GetGlobalAllocator();
    if (allocator == nullptr || alignment > static_cast<uint32_t>(INT32_MAX)) return nullptr;
    return allocator->Alloc(size, static_cast<int32_t>(alignment));
}

void GlobalFree(void* block) {
    if (qel::fnd::IAllocator* allocator = rk::fnd::GetGlobalAllocator()) allocator->Free(block);
}

void* ModuleHeapAlloc(uint32_t module, uint64_t size, uint32_t alignment) {
    if (HeapManager* manager = g_manager.load(std::memory_order_acquire)) {
        if (qel::fnd::HeapBase* heap = manager->GetModuleHeap(module)) {
            return heap->AllocFront(size, alignment);
        }
    }
    return wolm::WolmDefaultAlloc(module, size, alignment);
}

void ModuleHeapFree(uint32_t module, void* block) {
    if (HeapManager* manager = g_manager.load(std::memory_order_acquire)) {
        if (qel::fnd::HeapBase* heap = manager->GetModuleHeap(module)) {
            heap->Free(block);
            return;
        }
    }
    wolm::WolmDefaultFree(module, block);
}

qel::fnd::IAllocator* GetGlobalNewAllocator() {
    qel::fnd::IAllocator* allocator = g_newAllocator.load(std::memory_order_acquire);
    return allocator != nullptr && allocator == rk::fnd::GetGlobalAllocator() ? allocator
                                                                              : nullptr;
}

bool FreeToGlobalNewHeap(void* block) {
    qel::fnd::IAllocator* allocator = g_newAllocator.load(std::memory_order_acquire);
    const auto address = reinterpret_cast<uintptr_t>(block);
    if (allocator == nullptr || address < g_newHeapStart.load(std::memory_order_relaxed) ||
        address >= g_newHeapEnd.load(std::memory_order_relaxed)) {
        return false;
    }
    allocator->Free(block);
    return true;
}

void TermCrtHeap() {
    HeapManager* manager = g_manager.exchange(nullptr, std::memory_order_acq_rel);
    if (manager == nullptr) return;
    g_newAllocator.store(nullptr, std::memory_order_release);
    g_newHeapStart.store(0, std::memory_order_relaxed);
    g_newHeapEnd.store(0, std::memory_order_relaxed);
    if (rk::fnd::GetGlobalAllocatorHolder() == manager->GetAllocatorTable()) {
        rk::fnd::SetGlobalAllocatorHolder(nullptr);
    }
    manager->~HeapManager();
}

}  // namespace rk::fw
