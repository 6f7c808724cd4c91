#include "engine/core/system/memory_allocator_any.h"

#include <cstring>

#include "engine/core/system/wolm_debug.h"

namespace rk::wolm {

namespace {

constexpr const char* kAnyFunction = "rk::wolm::MemoryAllocatorAny";

uint64_t RoundUp(uint64_t value, uint64_t granule) {
    return (value + granule - 1) / granule * granule;
}

// Enters and leaves the allocator's lock around a scope.
class SectionLock {
public:
    explicit SectionLock(WolmCriticalSection* section) : section_(section) {
        WolmEnterCriticalSection(section_);
    }
    ~SectionLock() { WolmLeaveCriticalSection(section_); }
    SectionLock(const SectionLock&) = delete;
    SectionLock& operator=(const SectionLock&) = delete;

private:
    WolmCriticalSection* section_;
};

}  // namespace

MemoryAllocatorAny::MemoryAllocatorAny(const char* name, uint32_t flags,
                                       MemoryPageManager* manager)
    : name_(name != nullptr ? name : "noname"),
      flags_(flags),
      manager_(manager),
      handle_(this) {
    region_.pageSize = kMemoryPageSize;
    region_.pageMask = kMemoryPageSize - 1;
    region_.largeBlockThreshold = 4 * kMemoryPageSize;
    tiny_.Initialize(&region_);
}

MemoryAllocatorAny::~MemoryAllocatorAny() = default;

bool MemoryAllocatorAny::AssignRegion(uint64_t size) {
    const bool assigned = manager_->AssignRegion(this, size, &region_);
    tiny_.Initialize(&region_);
    return assigned;
}

bool MemoryAllocatorAny::IsLargeBlock(const void* block) const {
    return region_.Contains(block) && IsLargePageState(region_.pageStates[region_.PageIndexOf(block)]);
}

void* MemoryAllocatorAny::AllocLarge(uint64_t size, uint32_t alignment) {
    if (size > region_.size) {
        return nullptr;
    }
    const uint64_t pages = RoundUp(size, region_.pageSize) / region_.pageSize;
    const uint64_t alignPages = alignment > region_.pageSize
                                    ? RoundUp(alignment, region_.pageSize) / region_.pageSize
                                    : 1;
    const uint64_t alignBytes = alignPages * region_.pageSize;
    const uint32_t floor = tiny_.GetFirstPageAboveArea();
    if (pages == 0 || pages > region_.pageCount) {
        return nullptr;
    }
    uint64_t runTop = region_.pageCount;  // one past the highest free page of the current run
    for (uint64_t page = region_.pageCount; page-- > floor;) {
        const uint8_t state = region_.pageStates[page];
        if (state == kPageTiny) {
            break;
        }
        if (state != kPageFree) {
            runTop = page;
            continue;
        }
        const auto address = reinterpret_cast<uintptr_t>(region_.PageAddress(
            static_cast<uint32_t>(page)));
        if (runTop - page >= pages && address % alignBytes == 0) {
            const auto first = static_cast<uint32_t>(page);
            const auto count = static_cast<uint32_t>(pages);
            if (!region_.CommitPages(first, count, kPageLarge)) {
                return nullptr;
            }
            region_.pageStates[first] |= kPageLargeFirst;
            region_.pageStates[first + count - 1] |= kPageLargeLast;
            ++largeBlockCount_;
            largePageCount_ += pages;
            return region_.PageAddress(first);
        }
    }
    return nullptr;
}

uint64_t MemoryAllocatorAny::LargeBlockPages(uint32_t firstPage) const {
    uint64_t page = firstPage;
    while (page < region_.pageCount && (region_.pageStates[page] & kPageLargeLast) == 0) {
        ++page;
    }
    return page - firstPage + 1;
}

void MemoryAllocatorAny::FreeLarge(void* block) {
    const uint32_t first = region_.PageIndexOf(block);
    const bool isFirst = (region_.pageStates[first] & kPageLargeFirst) != 0 &&
                         region_.PageAddress(first) == block;
    WOLM_CHECK_AS(isFirst, "pheadernext", kAnyFunction);
    if (!isFirst) {
        return;
    }
    const uint64_t pages = LargeBlockPages(first);
    region_.DecommitPages(first, static_cast<uint32_t>(pages));
    --largeBlockCount_;
    largePageCount_ -= pages;
}

void* MemoryAllocatorAny::Alloc(uint64_t size, uint32_t alignment) {
    if (alignment <= 16) {
        if (void* cached = cache_.Take(size); cached != nullptr) {
            return cached;
        }
    }
    SectionLock lock(&section_);
    if (size != 0 && (size >= region_.largeBlockThreshold || size % region_.pageSize == 0)) {
        if (void* block = AllocLarge(size, alignment); block != nullptr) {
            return block;
        }
    }
    if (size == 0) {
        return reinterpret_cast<void*>(kZeroSizeBlock);
    }
    return tiny_.Alloc(size, alignment);
}

void MemoryAllocatorAny::Free(void* block) {
    if (block == nullptr || reinterpret_cast<uint64_t>(block) == kZeroSizeBlock) {
        return;
    }
    if (!region_.Contains(block)) {
        // A block of another allocator of the same range goes back to its owner.
        WolmAllocatorInterface* owner = manager_->FindOwner(block);
        WOLM_CHECK_AS(owner != nullptr && owner != this, "pheadernext", kAnyFunction);
        if (owner != nullptr && owner != this) {
            owner->Free(block);
        }
        return;
    }
    if (IsLargeBlock(block)) {
        SectionLock lock(&section_);
        FreeLarge(block);
        return;
    }
    if ((reinterpret_cast<uintptr_t>(block) & 0xF) == 0 && tiny_.HoldsPointer(block) &&
        cache_.Put(block, tiny_.UsableSize(block))) {
        return;
    }
    SectionLock lock(&section_);
    tiny_.Free(block);
}

uint64_t MemoryAllocatorAny::Size(const void* block) {
    if (block == nullptr || reinterpret_cast<uint64_t>(block) == kZeroSizeBlock) {
        return 0;
    }
    if (!region_.Contains(block)) {
        WolmAllocatorInterface* owner = manager_->FindOwner(block);
        return owner != nullptr && owner != this ? owner->Size(block) : 0;
    }
    SectionLock lock(&section_);
    if (IsLargeBlock(block)) {
        return LargeBlockPages(region_.PageIndexOf(block)) * region_.pageSize;
    }
    return tiny_.HoldsPointer(block) ? tiny_.UsableSize(block) : 0;
}

void* MemoryAllocatorAny::Realloc(void* block, uint64_t size, uint32_t alignment) {
    void* moved = Alloc(size, alignment);
    if (moved == nullptr) {
        return nullptr;
    }
    if (block != nullptr && reinterpret_cast<uint64_t>(block) != kZeroSizeBlock &&
        reinterpret_cast<uint64_t>(moved) != kZeroSizeBlock) {
        const uint64_t old = Size(block);
        std::memcpy(moved, block, old < size ? old : size);
    }
    Free(block);
    return moved;
}

bool MemoryAllocatorAny::NextUsedBlock(WolmHeapWalk* walk) {
    uint64_t page = 0;
    if (walk->pointer == nullptr || tiny_.HoldsPointer(walk->pointer)) {
        uint64_t size = 0;
        if (void* next = tiny_.NextUsed(walk->pointer, &size); next != nullptr) {
            walk->pointer = next;
            walk->size = size;
            return true;
        }
        page = tiny_.GetFirstPageAboveArea();
    } else if (IsLargeBlock(walk->pointer)) {
        const uint32_t first = region_.PageIndexOf(walk->pointer);
        page = first + LargeBlockPages(first);
    } else {
        return false;
    }
    for (; page < region_.pageCount; ++page) {
        const uint8_t state = region_.pageStates[page];
        if (IsLargePageState(state) && (state & kPageLargeFirst) != 0) {
            walk->pointer = region_.PageAddress(static_cast<uint32_t>(page));
            walk->size = LargeBlockPages(static_cast<uint32_t>(page)) * region_.pageSize;
            return true;
        }
    }
    return false;
}

void MemoryAllocatorAny::CollectMemoryInfo(WolmMemoryInfo* info, bool walk) {
    std::memset(info, 0, sizeof(*info));
    info->name = name_;
    info->regionBase = reinterpret_cast<uint64_t>(region_.base);
    info->regionSize = region_.size;
    const uint64_t largeBytes = largePageCount_ * region_.pageSize;
    if (walk) {
        tiny_.CollectInfo(info);
        for (uint64_t page = 0; page < region_.pageCount; ++page) {
            const uint8_t state = region_.pageStates[page];
            if (IsLargePageState(state) && (state & kPageLargeFirst) != 0) {
                const uint64_t bytes = LargeBlockPages(static_cast<uint32_t>(page)) *
                                       region_.pageSize;
                if (bytes > info->largestUsedBlock) {
                    info->largestUsedBlock = bytes;
                }
            }
        }
    } else {
        info->usedBytes = tiny_.GetByteCount();
        info->blockCount = tiny_.GetBlockCount();
    }
    info->usedBytes += largeBytes;
    info->blockCount += largeBlockCount_;
}

void MemoryAllocatorAny::Reset() {
    cache_.Flush([](void*) {});
    region_.DecommitPages(0, region_.pageCount);
    tiny_.Reset();
    largeBlockCount_ = 0;
    largePageCount_ = 0;
}

uint64_t MemoryAllocatorAny::Control(uint32_t command, void* record, uint64_t a, uint64_t b) {
    switch (command) {
        case kControlLock:
            WolmEnterCriticalSection(&section_);
            return 1;
        case kControlUnlock:
            WolmLeaveCriticalSection(&section_);
            return 1;
        case kControlNextBlock: {
            SectionLock lock(&section_);
            return NextUsedBlock(static_cast<WolmHeapWalk*>(record)) ? 1 : 0;
        }
        case kControlBlockSize: {
            auto* walk = static_cast<WolmHeapWalk*>(record);
            walk->size = Size(walk->pointer);
            return 1;
        }
        case kControlIsSmallBlock:
            return IsLargeBlock(record) ? 0 : 1;
        case kControlReset: {
            SectionLock lock(&section_);
            Reset();
            return 1;
        }
        case kControlSetCache:
            cache_.Configure(a, b);
            return 1;
        case kControlMemoryInfo: {
            SectionLock lock(&section_);
            CollectMemoryInfo(static_cast<WolmMemoryInfo*>(record), a != 0);
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace rk::wolm
