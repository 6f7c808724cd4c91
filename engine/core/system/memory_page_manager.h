#pragma once
#include <cstdint>

#include "engine/core/system/wolm_event.h"

namespace rk::wolm {

class WolmAllocatorInterface;

// Page state bytes. A large block marks every page kPageLarge, its first page also
// kPageLargeFirst and its last page also kPageLargeLast.
inline constexpr uint8_t kPageFree = 0x00;
inline constexpr uint8_t kPageTiny = 0x01;
inline constexpr uint8_t kPageLarge = 0x42;
inline constexpr uint8_t kPageLargeFirst = 0x20;
inline constexpr uint8_t kPageLargeLast = 0x80;
inline constexpr uint8_t kPageHeader = 0xFF;

inline constexpr uint64_t kMemoryPageSize = 0x10000;
inline constexpr uint64_t kMemoryUnitSize = 0x100000;

[[nodiscard]] inline bool IsLargePageState(uint8_t state) {
    return (state & 0x02) != 0 && (state & 0x40) != 0 && state != kPageHeader;
}

// Commits pages of the reserved range; a failure to commit exactly there is a failed check.
// Null when the system gives no memory.
void* WolmCommitMemoryPage(void* address, uint64_t size);
// False (and a failed check) when the system refuses to take the pages back.
bool WolmDeommitMemoryPage(void* address, uint64_t size);

// The part of the reserved range that one allocator owns, in 64 KiB pages.
struct MemoryRegion {
    uint8_t* base;
    uint8_t* end;
    uint64_t size;
    uint32_t pageCount;
    uint32_t committedPageCount;
    uint64_t pageSize;
    uint64_t pageMask;
    uint64_t largeBlockThreshold;
    uint8_t* pageStates;

    [[nodiscard]] bool Contains(const void* address) const {
        auto* at = static_cast<const uint8_t*>(address);
        return at >= base && at < end;
    }
    [[nodiscard]] uint32_t PageIndexOf(const void* address) const {
        return static_cast<uint32_t>((static_cast<const uint8_t*>(address) - base) / pageSize);
    }
    [[nodiscard]] uint8_t* PageAddress(uint32_t page) const { return base + page * pageSize; }

    // Commits pages [first, first + count) and gives them `state` (pages already committed
    // keep their memory and take the new state). False when the system gives no memory.
    bool CommitPages(uint32_t first, uint32_t count, uint8_t state);
    // Gives back the committed pages of [first, first + count) and clears their state.
    void DecommitPages(uint32_t first, uint32_t count);
};

// Owner of the reserved range: its first pages hold this record, the page state table, the
// owner of every 1 MiB unit and the allocators' headers; the rest is cut into regions.
class MemoryPageManager {
public:
    // Reserves `reserveSize` bytes (rounded up to 1 MiB) and commits the header pages, which
    // leave room for `allocatorHeaderBytes` of allocator headers. Null when the range cannot
    // be reserved.
    [[nodiscard]] static MemoryPageManager* Create(uint64_t reserveSize,
                                                   uint64_t allocatorHeaderBytes);
    // Gives the whole range back (the allocators in it must be gone).
    void Destroy();

    // Takes `size` bytes of the header area for an allocator's header; null when the area
    // is exhausted.
    [[nodiscard]] void* TakeHeader(uint64_t size);

    // Gives `owner` a region of `size` bytes rounded up to 1 MiB, at most the longest run of
    // free units. False (and an empty region) when no unit is free.
    bool AssignRegion(WolmAllocatorInterface* owner, uint64_t size, MemoryRegion* region);

    // The allocator whose region holds the address, or null.
    [[nodiscard]] WolmAllocatorInterface* FindOwner(const void* address) const;

    [[nodiscard]] uint8_t* GetBase() const { return base_; }
    [[nodiscard]] uint8_t* GetEnd() const { return end_; }
    [[nodiscard]] uint64_t GetReservedSize() const { return reservedSize_; }
    [[nodiscard]] uint32_t GetHeaderPageCount() const { return committedPageCount_; }
    [[nodiscard]] uint32_t GetUnitCount() const { return unitCount_; }

private:
    MemoryPageManager() = default;

    uint8_t* base_ = nullptr;
    uint8_t* end_ = nullptr;
    uint64_t reservedSize_ = 0;
    uint32_t unitCount_ = 0;
    uint32_t committedPageCount_ = 0;
    uint64_t headerSize_ = 0;
    uint64_t pageSize_ = kMemoryPageSize;
    uint64_t pageMask_ = kMemoryPageSize - 1;
    uint64_t pageCount_ = 0;
    uint8_t* pageStates_ = nullptr;
    WolmAllocatorInterface** unitOwners_ = nullptr;
    uint8_t* headerArea_ = nullptr;
    uint64_t headerAreaSize_ = 0;
    uint64_t headerAreaUsed_ = 0;
    WolmCriticalSection section_;
};

}  // namespace rk::wolm
