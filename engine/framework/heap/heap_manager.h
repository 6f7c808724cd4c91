#pragma once
#include <cstdint>

#include "engine/core/heap/freelist_heap.h"
#include "engine/core/heap/mutex.h"
#include "engine/core/system/system_memory_managers.h"
#include "engine/framework/heap/heap_desc.h"

namespace qel::fnd {
class HeapBase;
class IAllocator;
}  // namespace qel::fnd

namespace rk::fnd {
class HeapAllocatorHolder;
class ModuleHeapAllocator;
}  // namespace rk::fnd

namespace rk::fw {

class RuntimeMemoryHeap;

// Builds the engine's heap hierarchy on the runtime's memory regions: a lock-guarded
// free-list heap over every region of id 8 or more ("main"), the TLSF module heaps "debug"
// and "module" carved out of it, heaps over the runtime's default allocator slots, the
// engine heap "tarvenol" and the calling thread's temporary allocator. Its own heap objects
// come from the small bootstrap heap "crt" inside the manager, so nothing is taken from the
// heaps being built.
//
// The program keeps one manager for its whole life (see crt_heap.h); tests build their
// own over a runtime of their own and tear it down again.
class HeapManager {
public:
    static constexpr uint64_t kBootstrapHeapSize = 7775;
    static constexpr uint32_t kMaxRegisteredHeaps = 8;
    static constexpr uint32_t kModuleHeapCount = 2;
    static constexpr uint32_t kRegionCount = 2;
    static constexpr uint32_t kFirstHeapRegionId = 8;
    static constexpr uint32_t kAllocatorTableSize = 3;
    static constexpr uint64_t kDefaultTempAllocatorSize = 0x40000;
    static constexpr uint64_t kRuntimeHeapHeadroom = 0x1000000;

    HeapManager();
    ~HeapManager();
    HeapManager(const HeapManager&) = delete;
    HeapManager& operator=(const HeapManager&) = delete;

    // Takes the record's sizes into the region table and the extra descriptors into the
    // module heap table. The runtime must then be started with GetRegionTable() and
    // GetReserveSize() before Build.
    void Configure(const HeapDesc& desc, const ModuleHeapDesc* extra, uint64_t count);
    [[nodiscard]] const wolm::SystemMemoryDescriptor* GetRegionTable() const { return regions_; }
    // 0 leaves the runtime's own default.
    [[nodiscard]] uint64_t GetReserveSize() const { return reserveSize_; }

    // Builds the heaps over `runtime`, which must have been set up with the region table.
    // Answers the allocator table {default ("module"), debug, null}; its entries are null
    // where a heap could not be built. Null when the table itself cannot be had or the heaps
    // are built already.
    [[nodiscard]] qel::fnd::IAllocator** Build(wolm::SystemMemoryManagers* runtime);

    // Gives every heap, block and object back where it came from, in the reverse order of
    // building: the temporary allocator (when the set-up made it; call on the thread that
    // built), the engine heap (when it is still the published one), the runtime slot heaps,
    // the module heaps, the region heaps and the allocator table. The default allocator
    // must not be in use any more. Configure and Build may follow again.
    void Teardown();

    [[nodiscard]] qel::fnd::IAllocator** GetAllocatorTable() const { return allocatorTable_; }
    [[nodiscard]] qel::fnd::IAllocator* GetDefaultAllocator() const;
    [[nodiscard]] qel::fnd::IAllocator* GetDebugAllocator() const;
    // The heap over the region of that id, or null.
    [[nodiscard]] qel::fnd::HeapBase* GetRegionHeap(uint32_t id) const;
    // The heap over the runtime default slot (0 to 3), or null.
    [[nodiscard]] qel::fnd::HeapBase* GetModuleHeap(uint32_t slot) const;
    [[nodiscard]] rk::fnd::HeapAllocatorHolder* GetEngineHeapHolder() const {
        return engineHeapHolder_;
    }
    [[nodiscard]] qel::fnd::HeapBase& GetBootstrapHeap() { return bootstrap_; }

    static constexpr uint32_t kMaxListedHeaps =
        kMaxRegisteredHeaps + kModuleHeapCount + wolm::kDefaultAllocatorSlotCount + 1;
    // The heaps built here, each once: the region heaps ("main"), the module heaps ("debug",
    // "module"), the runtime slot heaps and the engine heap, for reports of their use.
    struct HeapList {
        qel::fnd::HeapBase* heaps[kMaxListedHeaps] = {};
        uint32_t count = 0;
    };
    [[nodiscard]] HeapList ListHeaps() const;

private:
    struct RegisteredHeap {
        uint32_t id;
        qel::fnd::HeapBase* heap;
    };
    struct ModuleHeapEntry {
        uint32_t kind;
        uint32_t parentId;
        const char* name;
        const ModuleHeapDesc* desc;
    };
    struct ModuleHeap {
        qel::fnd::HeapBase* heap;
        rk::fnd::ModuleHeapAllocator* allocator;
        qel::fnd::HeapBase* parent;
        void* memory;
    };

    void BuildRegionHeaps();
    void BuildModuleHeaps();
    void BuildModuleHeap(const ModuleHeapEntry& entry, ModuleHeap* built);
    void BuildRuntimeHeaps();
    void BuildEngineHeapAndTempAllocator();
    void DestroyRuntimeHeaps();
    void DestroyModuleHeaps();
    void DestroyRegionHeaps();

    [[nodiscard]] void* AllocBootstrap(uint64_t size);

    qel::fnd::FreelistHeapTemplate<qel::fnd::Mutex> bootstrap_;
    wolm::SystemMemoryDescriptor regions_[kRegionCount + 1];
    uint64_t reserveSize_ = 0;
    ModuleHeapEntry moduleEntries_[kModuleHeapCount];
    uint64_t tempAllocatorSize_ = kDefaultTempAllocatorSize;
    uint64_t engineHeapSize_ = 0;

    wolm::SystemMemoryManagers* runtime_ = nullptr;
    qel::fnd::IAllocator** allocatorTable_ = nullptr;
    RegisteredHeap registered_[kMaxRegisteredHeaps] = {};
    uint32_t registeredCount_ = 0;
    ModuleHeap moduleHeaps_[kModuleHeapCount] = {};
    RuntimeMemoryHeap* runtimeHeaps_[wolm::kDefaultAllocatorSlotCount] = {};
    rk::fnd::HeapAllocatorHolder* engineHeapHolder_ = nullptr;
    qel::fnd::IAllocator* tempAllocator_ = nullptr;

    alignas(16) uint8_t bootstrapMemory_[kBootstrapHeapSize];
};

}  // namespace rk::fw
