#pragma once
#include <cstdint>

#include "engine/core/system/memory_allocator_any.h"
#include "engine/core/system/memory_page_manager.h"
#include "engine/core/system/wolm_allocator_interface.h"

namespace rk::wolm {

// One allocator the framework asks for; a table of them ends with an entry without name.
struct SystemMemoryDescriptor {
    uint32_t id;
    const char* name;
    uint32_t flags;
    uint64_t size;
};

inline constexpr uint32_t kMemoryFlagDefault = 0x100;  // serves default slots
inline constexpr uint32_t kMemoryFlagSecondKind = 0x2;
inline constexpr uint32_t kMemoryFlagFixedPool = 0x8;

inline constexpr uint32_t kDefaultAllocatorSlotCount = 4;
extern const char* const g_DefaultAllocatorSlotNames[kDefaultAllocatorSlotCount];

// The runtime's bottom allocator: one reserved range of address space, cut into a region
// per described allocator. The process uses one instance (below); tests make their own.
class SystemMemoryManagers {
public:
    static constexpr uint64_t kDefaultReserveSize = 0x20000000;
    static constexpr uint32_t kMaxAllocators = 16;

    SystemMemoryManagers() = default;
    ~SystemMemoryManagers();
    SystemMemoryManagers(const SystemMemoryManagers&) = delete;
    SystemMemoryManagers& operator=(const SystemMemoryManagers&) = delete;

    // Reserves `reserveSize` bytes (0: kDefaultReserveSize) and makes an allocator for each
    // descriptor, writing the memory set-up to the debug output. False when the range cannot
    // be reserved (every allocation then fails).
    bool Initialize(const SystemMemoryDescriptor* table, uint64_t reserveSize);

    [[nodiscard]] WolmAllocatorInterface* GetDefaultAllocator(uint32_t slot) const;
    [[nodiscard]] WolmHeapHandle* GetDefaultHeapHandle(uint32_t slot) const;
    [[nodiscard]] WolmHeapHandle* GetHeapHandleById(uint32_t id) const;
    [[nodiscard]] MemoryPageManager* GetPageManager() const { return pageManager_; }

private:
    MemoryPageManager* pageManager_ = nullptr;
    MemoryAllocatorAny* allocators_[kMaxAllocators] = {};
    uint32_t allocatorIds_[kMaxAllocators] = {};
    uint32_t allocatorCount_ = 0;
    MemoryAllocatorAny* slots_[kDefaultAllocatorSlotCount] = {};
};

// The table and reserve size of the process's own instance; taken on its first use (false
// once it has started). Without a call the runtime keeps a 1 MiB "system" allocator for
// slot 0 in a range of kDefaultReserveSize bytes.
bool SetSystemMemoryDescriptors(const SystemMemoryDescriptor* table, uint64_t reserveSize);

// The process's instance, set up on first use.
[[nodiscard]] SystemMemoryManagers* GetSystemMemoryManagers();

[[nodiscard]] void* WolmDefaultAlloc(uint32_t slot, uint64_t size, uint32_t alignment);
void WolmDefaultFree(uint32_t slot, void* block);
[[nodiscard]] WolmHeapHandle* GetDefaultHeapHandle(uint32_t slot);
[[nodiscard]] WolmHeapHandle* GetHeapHandleById(uint32_t id);

[[nodiscard]] void* WolmHeapAllocAlign(WolmHeapHandle* heap, uint64_t size, uint32_t alignment);
[[nodiscard]] uint64_t WolmHeapSize(WolmHeapHandle* heap, const void* block);
bool WolmHeapLock(WolmHeapHandle* heap);
bool WolmHeapUnlock(WolmHeapHandle* heap);
bool WolmHeapGetNext(WolmHeapHandle* heap, WolmHeapWalk* walk);
bool WolmHeapGetInfo(WolmHeapHandle* heap, WolmHeapWalk* block);
bool WolmHeapGetMemoryInfo(WolmHeapHandle* heap, WolmMemoryInfo* info, bool walk);

}  // namespace rk::wolm
