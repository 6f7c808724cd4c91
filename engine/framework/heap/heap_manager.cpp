#include "engine/framework/heap/heap_manager.h"

#include <new>

#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/module_heap_allocator.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/heap/tlsf_heap.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/framework/heap/runtime_memory_heap.h"

namespace rk::fw {
namespace {

using RegionHeap = qel::fnd::FreelistHeapTemplate<qel::fnd::Mutex>;
using ModuleTlsfHeap = qel::fnd::TlsfHeapTemplate<qel::fnd::Mutex>;

constexpr uint64_t kRegionUnit = 0x100000;
constexpr uint32_t kHeapAlignment = 16;
constexpr uint32_t kNoRegionId = 0xFFFFFFFFu;
// What a block of the region heap costs besides its usable bytes.
constexpr uint64_t kRegionBlockOverhead = qel::fnd::FreelistHeapCommonBase::kHeaderSize;

constexpr uint32_t kMainRegionId = 8;

const wolm::SystemMemoryDescriptor kRegionTemplate[HeapManager::kRegionCount + 1] = {
    {0, "system", wolm::kMemoryFlagDefault, 0x100000},
    {kMainRegionId, "main", 0, 0x18000000},
    {0, nullptr, 0, 0},
};

const ModuleHeapDesc kDebugHeapDesc{kModuleHeapDebug, 0x200000, 0};
const ModuleHeapDesc kDefaultHeapDesc{kModuleHeapDefault, 0, 1};

const char* const kRuntimeHeapDescriptions[wolm::kDefaultAllocatorSlotCount] = {
    "WOLM - MTBase", "", "", ""};

uint64_t RoundUpToRegionUnit(uint64_t size) {
    const uint64_t down = size & ~(kRegionUnit - 1);
    if (down == size) return size;
    return down > UINT64_MAX - kRegionUnit ? down : down + kRegionUnit;
}

bool ReadRegion(wolm::WolmHeapHandle* handle, wolm::WolmMemoryInfo* info) {
    *info = {};
    return handle != nullptr && wolm::WolmHeapGetMemoryInfo(handle, info, false) &&
           info->regionSize != 0;
}

}  // namespace

HeapManager::HeapManager() : bootstrap_("crt") {
    // The free-list heap keeps its blocks in whole multiples of 16 bytes.
    bootstrap_.Initialize(bootstrapMemory_, kBootstrapHeapSize & ~uint64_t{15});
    Configure(HeapDesc{}, nullptr, 0);
}

HeapManager::~HeapManager() { Teardown(); }

void HeapManager::Configure(const HeapDesc& desc, const ModuleHeapDesc* extra, uint64_t count) {
    for (uint32_t i = 0; i <= kRegionCount; ++i) regions_[i] = kRegionTemplate[i];
    moduleEntries_[0] = {kModuleHeapDebug, kMainRegionId, "debug", &kDebugHeapDesc};
    moduleEntries_[1] = {kModuleHeapDefault, kMainRegionId, "module", &kDefaultHeapDesc};
    reserveSize_ = desc.reserveSize != 0 ? RoundUpToRegionUnit(desc.reserveSize) : 0;
    engineHeapSize_ = desc.engineHeapSize;
    tempAllocatorSize_ = kDefaultTempAllocatorSize;

    for (wolm::SystemMemoryDescriptor* region = regions_; region->name != nullptr; ++region) {
        if (region->flags == wolm::kMemoryFlagDefault && desc.systemSize != 0) {
            region->size = desc.systemSize;
        }
        if (region->id == kMainRegionId && desc.mainSize != 0) region->size = desc.mainSize;
    }
    for (uint64_t i = 0; extra != nullptr && i < count; ++i) {
        if (extra[i].kind == kModuleHeapDefault) {
            moduleEntries_[1].desc = &extra[i];
        } else if (extra[i].kind == kModuleHeapTempSize) {
            tempAllocatorSize_ = extra[i].size;
        }
    }
}

qel::fnd::IAllocator** HeapManager::Build(wolm::SystemMemoryManagers* runtime) {
    if (allocatorTable_ != nullptr || runtime == nullptr) return nullptr;
    void* table = AllocBootstrap(kAllocatorTableSize * sizeof(qel::fnd::IAllocator*));
    if (table == nullptr) return nullptr;
    allocatorTable_ = static_cast<qel::fnd::IAllocator**>(table);
    for (uint32_t i = 0; i < kAllocatorTableSize; ++i) allocatorTable_[i] = nullptr;
    runtime_ = runtime;

    BuildRegionHeaps();
    BuildModuleHeaps();
    BuildRuntimeHeaps();
    BuildEngineHeapAndTempAllocator();
    return allocatorTable_;
}

void HeapManager::BuildRegionHeaps() {
    for (const wolm::SystemMemoryDescriptor* region = regions_; region->name != nullptr;
         ++region) {
        if (region->id < kFirstHeapRegionId || region->id == kNoRegionId) continue;
        if (registeredCount_ == kMaxRegisteredHeaps) return;
        wolm::WolmHeapHandle* handle = runtime_->GetHeapHandleById(region->id);
        wolm::WolmMemoryInfo info;
        if (!ReadRegion(handle, &info)) continue;  // a region without memory gets no heap
        void* block = wolm::WolmHeapAllocAlign(handle, info.regionSize, kHeapAlignment);
        if (block == nullptr) continue;
        void* storage = AllocBootstrap(sizeof(RegionHeap));
        if (storage == nullptr) {
            handle->GetAllocator()->Free(block);
            continue;
        }
        auto* heap = new (storage) RegionHeap(info.name);
        heap->Initialize(block, info.regionSize);
        if (!heap->IsInitialized()) {
            heap->~RegionHeap();
            bootstrap_.Free(storage);
            handle->GetAllocator()->Free(block);
            continue;
        }
        registered_[registeredCount_++] = {region->id, heap};
    }
}

void HeapManager::BuildModuleHeaps() {
    for (uint32_t i = 0; i < kModuleHeapCount; ++i) {
        const ModuleHeapEntry& entry = moduleEntries_[i];
        BuildModuleHeap(entry, &moduleHeaps_[i]);
        qel::fnd::IAllocator* allocator = moduleHeaps_[i].allocator;
        allocatorTable_[entry.kind == kModuleHeapDefault ? 0 : 1] = allocator;
    }
}

void HeapManager::BuildModuleHeap(const ModuleHeapEntry& entry, ModuleHeap* built) {
    qel::fnd::HeapBase* parent = GetRegionHeap(entry.parentId);
    if (parent == nullptr) return;
    qel::fnd::HeapInfo parentInfo = {};
    parent->GetInfo(&parentInfo);
    const uint64_t room = parentInfo.MaxFreeSize > kRegionBlockOverhead
                              ? (parentInfo.MaxFreeSize - kRegionBlockOverhead) & ~uint64_t{15}
                              : 0;
    uint64_t size = entry.desc->size;
    if (size == 0 || size > room) size = room;
    if (size == 0) return;

    void* memory = parent->AllocFront(size, kHeapAlignment);
    if (memory == nullptr) return;
    void* heapStorage = AllocBootstrap(sizeof(ModuleTlsfHeap));
    void* allocatorStorage = AllocBootstrap(sizeof(rk::fnd::ModuleHeapAllocator));
    ModuleTlsfHeap* heap = nullptr;
    if (heapStorage != nullptr && allocatorStorage != nullptr) {
        heap = new (heapStorage) ModuleTlsfHeap(entry.name);
        heap->Initialize(memory, size, entry.desc->option);
    }
    if (heap == nullptr || !heap->IsInitialized()) {
        if (heap != nullptr) heap->~ModuleTlsfHeap();
        bootstrap_.Free(heapStorage);
        bootstrap_.Free(allocatorStorage);
        parent->Free(memory);
        return;
    }
    auto* allocator = new (allocatorStorage) rk::fnd::ModuleHeapAllocator(heap, nullptr);
    *built = {heap, allocator, parent, memory};
}

void HeapManager::BuildRuntimeHeaps() {
    qel::fnd::IAllocator* debug = GetDebugAllocator();
    if (debug == nullptr) return;
    wolm::WolmHeapHandle* handles[wolm::kDefaultAllocatorSlotCount] = {};
    for (uint32_t slot = 0; slot < wolm::kDefaultAllocatorSlotCount; ++slot) {
        wolm::WolmHeapHandle* handle = runtime_->GetDefaultHeapHandle(slot);
        handles[slot] = handle;
        if (handle == nullptr) continue;
        bool shared = false;
        for (uint32_t lower = 0; lower < slot && !shared; ++lower) {
            if (handles[lower] == handle) {
                runtimeHeaps_[slot] = runtimeHeaps_[lower];
                shared = true;
            }
        }
        wolm::WolmMemoryInfo info;
        if (shared || !ReadRegion(handle, &info)) continue;
        void* storage = debug->Alloc(sizeof(RuntimeMemoryHeap), kHeapAlignment);
        if (storage == nullptr) continue;
        auto* heap = new (storage) RuntimeMemoryHeap(info.name, slot, handle);
        heap->SetDescription(kRuntimeHeapDescriptions[slot]);
        heap->Initialize(reinterpret_cast<void*>(info.regionBase), info.regionSize);
        heap->SetOption0(1);
        heap->SetUserValue(info.regionSize - kRuntimeHeapHeadroom);
        if (slot != 0) heap->SetOption2(0);
        runtimeHeaps_[slot] = heap;
    }
}

void HeapManager::BuildEngineHeapAndTempAllocator() {
    qel::fnd::IAllocator* defaultAllocator = GetDefaultAllocator();
    // Without a default heap there is nothing to carve the engine heap from, and a heap
    // published by someone else is left as it is.
    if (defaultAllocator == nullptr) return;
    if (rk::fnd::CreateEngineHeap(defaultAllocator, engineHeapSize_)) {
        engineHeapHolder_ = rk::fnd::GetEngineHeapHolder();
    }
    if (rk::fnd::GetTempAllocator() == nullptr &&
        rk::fnd::CreateThreadTempAllocatorFrom(allocatorTable_, tempAllocatorSize_)) {
        tempAllocator_ = rk::fnd::GetTempAllocator();
    }
}

void HeapManager::Teardown() {
    if (tempAllocator_ != nullptr && rk::fnd::GetTempAllocator() == tempAllocator_) {
        rk::fnd::DestroyThreadTempAllocator();
    }
    tempAllocator_ = nullptr;
    if (engineHeapHolder_ != nullptr && rk::fnd::GetEngineHeapHolder() == engineHeapHolder_) {
        rk::fnd::DestroyEngineHeap();
    }
    engineHeapHolder_ = nullptr;
    DestroyRuntimeHeaps();
    DestroyModuleHeaps();
    DestroyRegionHeaps();
    if (allocatorTable_ != nullptr) bootstrap_.Free(allocatorTable_);
    allocatorTable_ = nullptr;
    runtime_ = nullptr;
}

void HeapManager::DestroyRuntimeHeaps() {
    qel::fnd::IAllocator* debug = GetDebugAllocator();
    for (uint32_t slot = wolm::kDefaultAllocatorSlotCount; slot-- > 0;) {
        RuntimeMemoryHeap* heap = runtimeHeaps_[slot];
        bool sharedWithLower = false;
        for (uint32_t lower = 0; lower < slot; ++lower) {
            sharedWithLower = sharedWithLower || runtimeHeaps_[lower] == heap;
        }
        if (heap != nullptr && !sharedWithLower) {
            heap->~RuntimeMemoryHeap();
            debug->Free(heap);
        }
    }
    for (RuntimeMemoryHeap*& heap : runtimeHeaps_) heap = nullptr;
}

void HeapManager::DestroyModuleHeaps() {
    for (uint32_t i = kModuleHeapCount; i-- > 0;) {
        ModuleHeap& built = moduleHeaps_[i];
        if (built.heap == nullptr) continue;
        if (allocatorTable_ != nullptr) {
            for (uint32_t entry = 0; entry < kAllocatorTableSize; ++entry) {
                if (allocatorTable_[entry] == built.allocator) allocatorTable_[entry] = nullptr;
            }
        }
        built.allocator->~ModuleHeapAllocator();
        bootstrap_.Free(built.allocator);
        auto* heap = static_cast<ModuleTlsfHeap*>(built.heap);
        heap->~ModuleTlsfHeap();
        bootstrap_.Free(heap);
        built.parent->Free(built.memory);
        built = {};
    }
}

void HeapManager::DestroyRegionHeaps() {
    for (uint32_t i = registeredCount_; i-- > 0;) {
        auto* heap = static_cast<RegionHeap*>(registered_[i].heap);
        void* block = reinterpret_cast<void*>(heap->GetHeapStart());
        wolm::WolmHeapHandle* handle = runtime_->GetHeapHandleById(registered_[i].id);
        heap->~RegionHeap();
        bootstrap_.Free(heap);
        if (handle != nullptr) handle->GetAllocator()->Free(block);
        registered_[i] = {};
    }
    registeredCount_ = 0;
}

qel::fnd::IAllocator* HeapManager::GetDefaultAllocator() const {
    return allocatorTable_ != nullptr ? allocatorTable_[0] : nullptr;
}

qel::fnd::IAllocator* HeapManager::GetDebugAllocator() const {
    return allocatorTable_ != nullptr ? allocatorTable_[1] : nullptr;
}

qel::fnd::HeapBase* HeapManager::GetRegionHeap(uint32_t id) const {
    for (uint32_t i = 0; i < registeredCount_; ++i) {
        if (registered_[i].id == id) return registered_[i].heap;
    }
    return nullptr;
}

qel::fnd::HeapBase* HeapManager::GetModuleHeap(uint32_t slot) const {
    return slot < wolm::kDefaultAllocatorSlotCount ? runtimeHeaps_[slot] : nullptr;
}

HeapManager::HeapList HeapManager::ListHeaps() const {
    HeapList list;
    const auto add = [&list](qel::fnd::HeapBase* heap) {
        if (heap == nullptr) return;
        for (uint32_t i = 0; i < list.count; ++i) {
            if (list.heaps[i] == heap) return;
        }
        list.heaps[list.count++] = heap;
    };
    for (uint32_t i = 0; i < registeredCount_; ++i) add(registered_[i].heap);
    for (const ModuleHeap& built : moduleHeaps_) add(built.heap);
    for (RuntimeMemoryHeap* heap : runtimeHeaps_) add(heap);
    if (engineHeapHolder_ != nullptr && engineHeapHolder_->GetHeapAllocator() != nullptr) {
        add(engineHeapHolder_->GetHeapAllocator()->GetHeap());
    }
    return list;
}

void* HeapManager::AllocBootstrap(uint64_t size) {
    return bootstrap_.AllocFront(size, kHeapAlignment);
}

}  // namespace rk::fw
