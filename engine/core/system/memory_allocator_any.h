#pragma once
#include <cstdint>

#include "engine/core/system/allocate_cache.h"
#include "engine/core/system/memory_allocator_tiny.h"
#include "engine/core/system/memory_page_manager.h"
#include "engine/core/system/wolm_allocator_interface.h"
#include "engine/core/system/wolm_event.h"

namespace rk::wolm {

// The runtime's general allocator over one region: blocks of at least four pages (or whole
// pages) are committed page by page from the top of the region, everything else comes from
// the small-block tier at the bottom, and small frees may park in a lock-free cache.
class MemoryAllocatorAny final : public WolmAllocatorInterface {
public:
    MemoryAllocatorAny(const char* name, uint32_t flags, MemoryPageManager* manager);
    ~MemoryAllocatorAny();

    // Takes a region of `size` bytes from the page manager; false when none is left.
    bool AssignRegion(uint64_t size);

    [[nodiscard]] void* Alloc(uint64_t size, uint32_t alignment) override;
    void Free(void* block) override;
    [[nodiscard]] uint64_t Size(const void* block) override;
    [[nodiscard]] void* Realloc(void* block, uint64_t size, uint32_t alignment) override;
    uint64_t Control(uint32_t command, void* record, uint64_t a, uint64_t b) override;
    [[nodiscard]] const char* GetName() const override { return name_; }

    [[nodiscard]] const MemoryRegion& GetRegion() const { return region_; }
    [[nodiscard]] uint32_t GetFlags() const { return flags_; }
    [[nodiscard]] WolmHeapHandle* GetHandle() { return &handle_; }

private:
    [[nodiscard]] bool IsLargeBlock(const void* block) const;
    void* AllocLarge(uint64_t size, uint32_t alignment);
    void FreeLarge(void* block);
    uint64_t LargeBlockPages(uint32_t firstPage) const;
    bool NextUsedBlock(WolmHeapWalk* walk);
    void CollectMemoryInfo(WolmMemoryInfo* info, bool walk);
    void Reset();

    WolmCriticalSection section_;
    const char* name_;
    MemoryRegion region_{};
    AllocateCache<256> cache_;
    MemoryAllocatorTiny tiny_;
    uint32_t flags_;
    MemoryPageManager* manager_;
    WolmHeapHandle handle_;
    uint64_t largeBlockCount_ = 0;
    uint64_t largePageCount_ = 0;
};

}  // namespace rk::wolm
