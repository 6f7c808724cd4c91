#include "engine/core/system/memory_page_manager.h"

#include <cstring>
#include <new>

#include "engine/core/system/wolm_debug.h"
#include "platform/os/virtual_memory.h"

namespace rk::wolm {

namespace {

constexpr uint64_t kDefaultReserveSize = 0x20000000;

uint64_t MemoryPageManagerRoundUp(uint64_t value, uint64_t granule) {
    return (value + granule - 1) / granule * granule;
}

}  // namespace

void* WolmCommitMemoryPage(void* address, uint64_t size) {
    void* committed = platform::os::VirtualCommit(address, size);
    WOLM_CHECK_AS(committed == address, "p == addr", "rk::wolm::WolmCommitMemoryPage");
    return committed;
}

bool WolmDeommitMemoryPage(void* address, uint64_t size) {
    const bool done = platform::os::VirtualDecommit(address, size);
    WOLM_CHECK_AS(done, "WOLM_HALT", "rk::wolm::WolmDeommitMemoryPage");
    return done;
}

bool MemoryRegion::CommitPages(uint32_t first, uint32_t count, uint8_t state) {
    if (count == 0) {
        return true;
    }
    if (WolmCommitMemoryPage(PageAddress(first), count * pageSize) == nullptr) {
        return false;
    }
    for (uint32_t page = first; page < first + count; ++page) {
        if (pageStates[page] == kPageFree) {
            ++committedPageCount;
        }
        pageStates[page] = state;
    }
    return true;
}

void MemoryRegion::DecommitPages(uint32_t first, uint32_t count) {
    uint32_t page = first;
    const uint32_t last = first + count;
    while (page < last) {
        if (pageStates[page] == kPageFree) {
            ++page;
            continue;
        }
        uint32_t runEnd = page;
        while (runEnd < last && pageStates[runEnd] != kPageFree) {
            ++runEnd;
        }
        if (WolmDeommitMemoryPage(PageAddress(page), (runEnd - page) * pageSize)) {
            for (uint32_t cleared = page; cleared < runEnd; ++cleared) {
                pageStates[cleared] = kPageFree;
                --committedPageCount;
            }
        }
        page = runEnd;
    }
}

MemoryPageManager* MemoryPageManager::Create(uint64_t reserveSize, uint64_t allocatorHeaderBytes) {
    const uint64_t reserved =
        MemoryPageManagerRoundUp(reserveSize != 0 ? reserveSize : kDefaultReserveSize, kMemoryUnitSize);
    auto* base = static_cast<uint8_t*>(platform::os::VirtualReserve(reserved));
    if (base == nullptr) {
        return nullptr;
    }
    const uint64_t pageCount = reserved / kMemoryPageSize;
    const uint64_t unitCount = reserved / kMemoryUnitSize;
    const uint64_t recordBytes = MemoryPageManagerRoundUp(sizeof(MemoryPageManager), 16);
    const uint64_t stateBytes = MemoryPageManagerRoundUp(pageCount, 16);
    const uint64_t ownerBytes = MemoryPageManagerRoundUp(unitCount * sizeof(WolmAllocatorInterface*), 16);
    const uint64_t headerBytes = recordBytes + stateBytes + ownerBytes + allocatorHeaderBytes;
    const uint64_t headerPages = MemoryPageManagerRoundUp(headerBytes, kMemoryPageSize) / kMemoryPageSize;
    if (headerPages >= pageCount ||
        WolmCommitMemoryPage(base, headerPages * kMemoryPageSize) != base) {
        platform::os::VirtualRelease(base, reserved);
        return nullptr;
    }

    auto* manager = new (base) MemoryPageManager();
    manager->base_ = base;
    manager->end_ = base + reserved;
    manager->reservedSize_ = reserved;
    manager->unitCount_ = static_cast<uint32_t>(unitCount);
    manager->committedPageCount_ = static_cast<uint32_t>(headerPages);
    manager->headerSize_ = headerPages * kMemoryPageSize;
    manager->pageCount_ = pageCount;
    manager->pageStates_ = base + recordBytes;
    manager->unitOwners_ =
        reinterpret_cast<WolmAllocatorInterface**>(base + recordBytes + stateBytes);
    manager->headerArea_ = base + recordBytes + stateBytes + ownerBytes;
    manager->headerAreaSize_ = allocatorHeaderBytes;
    std::memset(manager->pageStates_, kPageHeader, headerPages);
    return manager;
}

void MemoryPageManager::Destroy() {
    uint8_t* base = base_;
    const uint64_t reserved = reservedSize_;
    this->~MemoryPageManager();
    platform::os::VirtualRelease(base, reserved);
}

void* MemoryPageManager::TakeHeader(uint64_t size) {
    const uint64_t rounded = MemoryPageManagerRoundUp(size, 16);
    const bool fits = headerAreaUsed_ + rounded <= headerAreaSize_;
    WOLM_CHECK_AS(fits, "headerMemoryOffset <= requestHeaderSize",
                  "rk::wolm::SystemMemoryManagers::InitSystemMemoryManagerMain");
    if (!fits) {
        return nullptr;
    }
    void* header = headerArea_ + headerAreaUsed_;
    headerAreaUsed_ += rounded;
    return header;
}

bool MemoryPageManager::AssignRegion(WolmAllocatorInterface* owner, uint64_t size,
                                     MemoryRegion* region) {
    std::memset(region, 0, sizeof(*region));
    region->pageSize = pageSize_;
    region->pageMask = pageMask_;
    region->largeBlockThreshold = 4 * pageSize_;

    WolmEnterCriticalSection(&section_);
    const uint32_t firstUnit = committedPageCount_;
    uint32_t longest = 0;
    for (uint32_t unit = firstUnit, run = 0; unit < unitCount_; ++unit) {
        run = unitOwners_[unit] == nullptr ? run + 1 : 0;
        if (run > longest) {
            longest = run;
        }
    }
    uint64_t units = MemoryPageManagerRoundUp(size, kMemoryUnitSize) / kMemoryUnitSize;
    if (units > longest) {
        units = longest;
    }
    bool assigned = false;
    if (units > 0) {
        for (uint32_t unit = firstUnit, run = 0; unit < unitCount_; ++unit) {
            run = unitOwners_[unit] == nullptr ? run + 1 : 0;
            if (run == units) {
                const uint32_t start = unit + 1 - run;
                for (uint32_t taken = start; taken <= unit; ++taken) {
                    unitOwners_[taken] = owner;
                }
                region->base = base_ + start * kMemoryUnitSize;
                region->size = units * kMemoryUnitSize;
                region->end = region->base + region->size;
                region->pageCount = static_cast<uint32_t>(region->size / pageSize_);
                region->pageStates = pageStates_ + (region->base - base_) / pageSize_;
                assigned = true;
                break;
            }
        }
    }
    WolmLeaveCriticalSection(&section_);
    return assigned;
}

WolmAllocatorInterface* MemoryPageManager::FindOwner(const void* address) const {
    auto* at = static_cast<const uint8_t*>(address);
    if (at < base_ || at >= end_) {
        return nullptr;
    }
    return unitOwners_[(at - base_) / kMemoryUnitSize];
}

}  // namespace rk::wolm
