#include "engine/core/system/system_memory_managers.h"

#include <atomic>
#include <cinttypes>
#include <new>

#include "engine/core/system/wolm_debug.h"

namespace rk::wolm {

const char* const g_DefaultAllocatorSlotNames[kDefaultAllocatorSlotCount] = {
    "WOLM_DEFAULTALLOCATOR_MAIN",
    "WOLM_DEFAULTALLOCATOR_MAIN_FOR_GPU",
    "WOLM_DEFAULTALLOCATOR_VIRTUAL",
    "WOLM_DEFAULTALLOCATOR_GPU",
};

namespace {

constexpr uint64_t kPerAllocatorOverhead = 16;
constexpr uint64_t kHeaderSlack = 16;

uint64_t HeaderSizeOfAllocator() { return (sizeof(MemoryAllocatorAny) + 15) & ~uint64_t{15}; }

// The default slots a descriptor serves (bit n: slot n).
uint32_t SlotsServedBy(const SystemMemoryDescriptor& descriptor) {
    if ((descriptor.flags & kMemoryFlagDefault) == 0) {
        return 0;
    }
    const uint32_t slots = descriptor.flags & 0xFu;
    return (descriptor.flags & 0xFFu) == 0 || slots == 0 ? 1u : slots;
}

}  // namespace

SystemMemoryManagers::~SystemMemoryManagers() {
    for (uint32_t i = 0; i < allocatorCount_; ++i) {
        allocators_[i]->~MemoryAllocatorAny();
    }
    if (pageManager_ != nullptr) {
        pageManager_->Destroy();
    }
}

bool SystemMemoryManagers::Initialize(const SystemMemoryDescriptor* table, uint64_t reserveSize) {
    uint32_t count = 0;
    while (table != nullptr && table[count].name != nullptr && count < kMaxAllocators) {
        ++count;
    }
    const uint64_t headerBytes =
        count * (HeaderSizeOfAllocator() + kPerAllocatorOverhead) + kHeaderSlack;
    pageManager_ = MemoryPageManager::Create(reserveSize, headerBytes);
    if (pageManager_ == nullptr) {
        return false;
    }

    for (uint32_t i = 0; i < count; ++i) {
        const SystemMemoryDescriptor& descriptor = table[i];
        DebugPrintf("InitSystemMemoryManagerMain_Allocator_Any - %s -\n", descriptor.name);
        uint32_t slots = SlotsServedBy(descriptor);
        for (uint32_t slot = 0; slot < kDefaultAllocatorSlotCount; ++slot) {
            const bool free = slots_[slot] == nullptr;
            if ((slots & (1u << slot)) != 0) {
                WOLM_CHECK_AS(free, "!s_DefaultAllocator[slot]",
                              "rk::wolm::SystemMemoryManagers::InitSystemMemoryManagerMain");
                if (!free) {
                    slots &= ~(1u << slot);
                }
            }
        }
        if (SlotsServedBy(descriptor) != 0 && slots == 0) {
            continue;  // every slot it would serve is served already
        }

        void* header = pageManager_->TakeHeader(HeaderSizeOfAllocator());
        WOLM_CHECK_AS(allocatorCount_ < kMaxAllocators, "heapCountOfs <= heapCount",
                      "rk::wolm::SystemMemoryManagers::InitSystemMemoryManagerMain");
        if (header == nullptr || allocatorCount_ >= kMaxAllocators) {
            break;
        }
        auto* allocator = new (header) MemoryAllocatorAny(descriptor.name, descriptor.flags,
                                                          pageManager_);
        allocator->AssignRegion(descriptor.size);
        allocators_[allocatorCount_] = allocator;
        allocatorIds_[allocatorCount_] = descriptor.id;
        ++allocatorCount_;

        const MemoryRegion& region = allocator->GetRegion();
        const auto address = static_cast<unsigned long long>(
            reinterpret_cast<uintptr_t>(region.base));
        const auto size = static_cast<unsigned long long>(region.size);
        const auto megabytes = static_cast<unsigned>(region.size / kMemoryUnitSize);
        if (slots == 0) {
            DebugPrintf("- Wolm-User Allocator %s adr:%llx size:%llx (%u)MB \n",
                        allocator->GetName(), address, size, megabytes);
            continue;
        }
        DebugPrintf("- Wolm-Default Allocator %s adr:%llx size:%llx (%u)MB { ",
                    allocator->GetName(), address, size, megabytes);
        bool first = true;
        for (uint32_t slot = 0; slot < kDefaultAllocatorSlotCount; ++slot) {
            if ((slots & (1u << slot)) != 0) {
                DebugPrintf(first ? "%s" : "/%s", g_DefaultAllocatorSlotNames[slot]);
                first = false;
                slots_[slot] = allocator;
            }
        }
        DebugPrintf(" } \n");
    }
    return true;
}

WolmAllocatorInterface* SystemMemoryManagers::GetDefaultAllocator(uint32_t slot) const {
    return slot < kDefaultAllocatorSlotCount ? slots_[slot] : nullptr;
}

WolmHeapHandle* SystemMemoryManagers::GetDefaultHeapHandle(uint32_t slot) const {
    return slot < kDefaultAllocatorSlotCount && slots_[slot] != nullptr
               ? slots_[slot]->GetHandle()
               : nullptr;
}

WolmHeapHandle* SystemMemoryManagers::GetHeapHandleById(uint32_t id) const {
    for (uint32_t i = 0; i < allocatorCount_; ++i) {
        if (allocatorIds_[i] == id) {
            return allocators_[i]->GetHandle();
        }
    }
    return nullptr;
}

namespace {

enum InitState : uint32_t { kNotStarted = 0, kBusy = 1, kReady = 2 };

const SystemMemoryDescriptor g_BuiltInTable[] = {
    {0, "system", kMemoryFlagDefault, 0x100000},
    {0, nullptr, 0, 0},
};

const SystemMemoryDescriptor* g_Table = g_BuiltInTable;
uint64_t g_ReserveSize = 0;
std::atomic<uint32_t> g_InitState{kNotStarted};
alignas(SystemMemoryManagers) unsigned char g_ManagersStorage[sizeof(SystemMemoryManagers)];
SystemMemoryManagers* g_Managers = nullptr;

}  // namespace

bool SetSystemMemoryDescriptors(const SystemMemoryDescriptor* table, uint64_t reserveSize) {
    if (g_InitState.load() != kNotStarted) {
        return false;
    }
    g_Table = table != nullptr ? table : g_BuiltInTable;
    g_ReserveSize = reserveSize;
    return true;
}

SystemMemoryManagers* GetSystemMemoryManagers() {
    uint32_t state = g_InitState.load(std::memory_order_acquire);
    if (state == kReady) {
        return g_Managers;
    }
    if (state == kBusy) {
        return nullptr;  // an allocation made while the set-up runs
    }
    if (!g_InitState.compare_exchange_strong(state, kBusy)) {
        return state == kReady ? g_Managers : nullptr;
    }
    // Never destroyed: blocks of it live until the process ends.
    auto* managers = new (g_ManagersStorage) SystemMemoryManagers();
    managers->Initialize(g_Table, g_ReserveSize);
    g_Managers = managers;
    g_InitState.store(kReady, std::memory_order_release);
    return managers;
}

void* WolmDefaultAlloc(uint32_t slot, uint64_t size, uint32_t alignment) {
    SystemMemoryManagers* managers = GetSystemMemoryManagers();
    WolmAllocatorInterface* allocator =
        managers != nullptr ? managers->GetDefaultAllocator(slot) : nullptr;
    return allocator != nullptr ? allocator->Alloc(size, alignment) : nullptr;
}

void WolmDefaultFree(uint32_t slot, void* block) {
    if (block == nullptr || reinterpret_cast<uint64_t>(block) == kZeroSizeBlock) {
        return;
    }
    SystemMemoryManagers* managers = GetSystemMemoryManagers();
    WolmAllocatorInterface* allocator =
        managers != nullptr ? managers->GetDefaultAllocator(slot) : nullptr;
    if (allocator != nullptr) {
        allocator->Free(block);
    }
}

WolmHeapHandle* GetDefaultHeapHandle(uint32_t slot) {
    SystemMemoryManagers* managers = GetSystemMemoryManagers();
    return managers != nullptr ? managers->GetDefaultHeapHandle(slot) : nullptr;
}

WolmHeapHandle* GetHeapHandleById(uint32_t id) {
    SystemMemoryManagers* managers = GetSystemMemoryManagers();
    return managers != nullptr ? managers->GetHeapHandleById(id) : nullptr;
}

namespace {
constexpr const char* kHandleCondition = "hHeap != NULL";
}  // namespace

void* WolmHeapAllocAlign(WolmHeapHandle* heap, uint64_t size, uint32_t alignment) {
    WOLM_CHECK_AS(heap != nullptr, kHandleCondition, "rk::wolm::WolmHeapAllocAlign");
    if (heap == nullptr || size == 0) {
        return nullptr;
    }
    return heap->GetAllocator()->Alloc(size, alignment);
}

uint64_t WolmHeapSize(WolmHeapHandle* heap, const void* block) {
    WOLM_CHECK_AS(heap != nullptr, kHandleCondition, "rk::wolm::WolmHeapSize");
    if (heap == nullptr || block == nullptr) {
        return 0;
    }
    return heap->GetAllocator()->Size(block);
}

bool WolmHeapLock(WolmHeapHandle* heap) {
    WOLM_CHECK_AS(heap != nullptr, kHandleCondition, "rk::wolm::WolmHeapLock");
    if (heap != nullptr) {
        heap->GetAllocator()->Control(kControlLock, nullptr, 0, 0);
    }
    return true;
}

bool WolmHeapUnlock(WolmHeapHandle* heap) {
    WOLM_CHECK_AS(heap != nullptr, kHandleCondition, "rk::wolm::WolmHeapUnlock");
    if (heap != nullptr) {
        heap->GetAllocator()->Control(kControlUnlock, nullptr, 0, 0);
    }
    return true;
}

bool WolmHeapGetNext(WolmHeapHandle* heap, WolmHeapWalk* walk) {
    WOLM_CHECK_AS(heap != nullptr, kHandleCondition, "rk::wolm::WolmHeapGetNext");
    return heap != nullptr && heap->GetAllocator()->Control(kControlNextBlock, walk, 0, 0) != 0;
}

bool WolmHeapGetInfo(WolmHeapHandle* heap, WolmHeapWalk* block) {
    WOLM_CHECK_AS(heap != nullptr, kHandleCondition, "rk::wolm::WolmHeapGetInfo");
    return heap != nullptr && heap->GetAllocator()->Control(kControlBlockSize, block, 0, 0) != 0;
}

bool WolmHeapGetMemoryInfo(WolmHeapHandle* heap, WolmMemoryInfo* info, bool walk) {
    WOLM_CHECK_AS(heap != nullptr, kHandleCondition, "rk::wolm::WolmHeapGetMemoryInfo");
    if (heap != nullptr) {
        heap->GetAllocator()->Control(kControlMemoryInfo, info, walk ? 1 : 0, 0);
    }
    return true;
}

}  // namespace rk::wolm
