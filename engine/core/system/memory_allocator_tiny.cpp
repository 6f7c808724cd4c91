#include "engine/core/system/memory_allocator_tiny.h"

#include <bit>

#include "engine/core/system/wolm_debug.h"

namespace rk::wolm {

namespace {

constexpr const char* kTinyFunction = "rk::wolm::MemoryAllocatorTiny";
constexpr uint64_t kHeaderSize = sizeof(MemoryAllocatorTiny::BlockHeader);

uint8_t* Bytes(const void* pointer) {
    return static_cast<uint8_t*>(const_cast<void*>(pointer));
}

uint64_t MemoryAllocatorTinyRoundUp(uint64_t value, uint64_t granule) {
    return (value + granule - 1) / granule * granule;
}

int32_t DistanceInUnits(const void* to, const void* from) {
    return static_cast<int32_t>((Bytes(to) - Bytes(from)) / 16);
}

}  // namespace

void MemoryAllocatorTiny::Initialize(MemoryRegion* region) {
    region_ = region;
    Reset();
}

void MemoryAllocatorTiny::Reset() {
    for (auto& set : heads_) {
        for (BlockHeader*& head : set) {
            head = nullptr;
        }
    }
    blockCount_ = 0;
    byteCount_ = 0;
    lowest_ = nullptr;
    highest_ = nullptr;
    SetAreaEnd(region_ != nullptr ? region_->base : nullptr);
}

uint32_t MemoryAllocatorTiny::SizeClassOf(uint64_t blockSize) {
    if (blockSize < 16) {
        return 0;
    }
    const uint32_t top = 63u - static_cast<uint32_t>(std::countl_zero(blockSize));
    const uint64_t sizeClass = 4ull * (top - 4) + ((blockSize >> (top - 2)) & 3u);
    return sizeClass < kClassCount ? static_cast<uint32_t>(sizeClass) : kClassCount - 1;
}

void MemoryAllocatorTiny::SetSize(BlockHeader* h, uint64_t size) {
    WOLM_CHECK_AS((size & 0xF) == 0, "(in_value & 0xf) == 0", kTinyFunction);
    WOLM_CHECK_AS(kSizeManageMax > size, "SIZE_MANAGE_MAX > ofsvalue", kTinyFunction);
    h->word1 = static_cast<uint32_t>((size / 16) << 1) | (h->word1 & 1u);
}

void MemoryAllocatorTiny::SetPrevDistance(BlockHeader* h, uint64_t distance) {
    WOLM_CHECK_AS((distance & 0xF) == 0, "(in_value & 0xf) == 0", kTinyFunction);
    WOLM_CHECK_AS(kSizeManageMax > distance, "SIZE_MANAGE_MAX > ofsvalue", kTinyFunction);
    h->word0 = static_cast<uint32_t>((distance / 16) << 1) | (h->word0 & kFlagUse);
}

void MemoryAllocatorTiny::MakeFreeHeader(BlockHeader* h, uint64_t prevDistance, uint64_t size) {
    h->word0 = 0;
    h->word1 = 1;  // this tier commits the memory of every block it makes
    h->prevFree = 0;
    h->nextFree = 0;
    SetPrevDistance(h, prevDistance);
    SetSize(h, size);
}

uint8_t* MemoryAllocatorTiny::UserPointerOf(const BlockHeader* h) {
    const uint64_t guard = *reinterpret_cast<const uint64_t*>(Bytes(h) + 8);
    const uint64_t expected = ~static_cast<uint64_t>(reinterpret_cast<uintptr_t>(Bytes(h) + 8));
    return guard == expected ? Bytes(h) + 16 : Bytes(h) + 8;
}

MemoryAllocatorTiny::BlockHeader* MemoryAllocatorTiny::HeaderOf(const void* pointer) {
    const auto address = reinterpret_cast<uintptr_t>(pointer);
    return reinterpret_cast<BlockHeader*>(Bytes(pointer) - ((address & 0xF) == 8 ? 8 : 16));
}

MemoryAllocatorTiny::BlockHeader* MemoryAllocatorTiny::Next(const BlockHeader* h) const {
    uint8_t* next = Bytes(h) + SizeOf(h);
    return next < areaEnd_ ? reinterpret_cast<BlockHeader*>(next) : nullptr;
}

MemoryAllocatorTiny::BlockHeader* MemoryAllocatorTiny::Prev(const BlockHeader* h) const {
    const uint64_t distance = PrevDistanceOf(h);
    return distance != 0 ? reinterpret_cast<BlockHeader*>(Bytes(h) - distance) : nullptr;
}

void MemoryAllocatorTiny::LinkFree(BlockHeader* h) {
    BlockHeader*& head = ListHead(h);
    h->prevFree = 0;
    h->nextFree = head != nullptr ? DistanceInUnits(head, h) : 0;
    if (head != nullptr) {
        head->prevFree = DistanceInUnits(h, head);
    }
    head = h;
}

void MemoryAllocatorTiny::UnlinkFree(BlockHeader* h) {
    auto* prev = h->prevFree != 0
                     ? reinterpret_cast<BlockHeader*>(Bytes(h) + int64_t{h->prevFree} * 16)
                     : nullptr;
    auto* next = h->nextFree != 0
                     ? reinterpret_cast<BlockHeader*>(Bytes(h) + int64_t{h->nextFree} * 16)
                     : nullptr;
    WOLM_CHECK_AS(prev != nullptr || ListHead(h) == h, "prev", kTinyFunction);
    if (prev != nullptr) {
        prev->nextFree = next != nullptr ? DistanceInUnits(next, prev) : 0;
    } else {
        ListHead(h) = next;
    }
    if (next != nullptr) {
        next->prevFree = prev != nullptr ? DistanceInUnits(prev, next) : 0;
    }
    h->prevFree = 0;
    h->nextFree = 0;
}

MemoryAllocatorTiny::BlockHeader* MemoryAllocatorTiny::FindInClass(uint32_t set,
                                                                   uint32_t sizeClass,
                                                                   uint64_t size) const {
    for (BlockHeader* h = heads_[set][sizeClass]; h != nullptr;
         h = h->nextFree != 0
                 ? reinterpret_cast<BlockHeader*>(Bytes(h) + int64_t{h->nextFree} * 16)
                 : nullptr) {
        if (SizeOf(h) >= size) {
            return h;
        }
    }
    return nullptr;
}

uint32_t MemoryAllocatorTiny::GetFirstPageAboveArea() const {
    return static_cast<uint32_t>(MemoryAllocatorTinyRoundUp(static_cast<uint64_t>(areaEnd_ - region_->base),
                                         region_->pageSize) /
                                 region_->pageSize);
}

MemoryAllocatorTiny::BlockHeader* MemoryAllocatorTiny::ExtendArea(uint64_t size) {
    BlockHeader* last = highest_;
    const bool lastFree = last != nullptr && !IsUsed(last);
    const uint64_t have = lastFree ? SizeOf(last) : 0;
    if (have >= size) {
        return last;
    }
    const uint32_t firstPage = GetFirstPageAboveArea();
    uint8_t* committedEnd = region_->PageAddress(firstPage);
    const uint64_t available = have + static_cast<uint64_t>(committedEnd - areaEnd_);
    uint64_t pages = 0;
    if (available < size) {
        pages = MemoryAllocatorTinyRoundUp(size - available, region_->pageSize) / region_->pageSize;
    }
    if (firstPage + pages > region_->pageCount) {
        return nullptr;
    }
    const uint64_t grown = have + static_cast<uint64_t>(committedEnd - areaEnd_) +
                           pages * region_->pageSize;
    if (grown >= kSizeManageMax) {
        return nullptr;
    }
    for (uint64_t page = firstPage; page < firstPage + pages; ++page) {
        if (region_->pageStates[page] != kPageFree) {
            return nullptr;  // a large block lies right above the area
        }
    }
    if (!region_->CommitPages(firstPage, static_cast<uint32_t>(pages), kPageTiny)) {
        return nullptr;
    }
    uint8_t* newEnd = committedEnd + pages * region_->pageSize;
    if (lastFree) {
        UnlinkFree(last);
        SetSize(last, SizeOf(last) + static_cast<uint64_t>(newEnd - areaEnd_));
        SetAreaEnd(newEnd);
        LinkFree(last);
        return last;
    }
    auto* h = reinterpret_cast<BlockHeader*>(areaEnd_);
    MakeFreeHeader(h, last != nullptr ? static_cast<uint64_t>(areaEnd_ - Bytes(last)) : 0,
                   static_cast<uint64_t>(newEnd - areaEnd_));
    SetAreaEnd(newEnd);
    LinkFree(h);
    if (lowest_ == nullptr) {
        lowest_ = h;
    }
    highest_ = h;
    return h;
}

MemoryAllocatorTiny::BlockHeader* MemoryAllocatorTiny::TakeFreeBlock(uint64_t size) {
    const uint32_t sizeClass = SizeClassOf(size);
    for (uint32_t set = 0; set < 2; ++set) {
        if (BlockHeader* h = FindInClass(set, sizeClass, size); h != nullptr) {
            return h;
        }
    }
    if (BlockHeader* h = ExtendArea(size); h != nullptr) {
        return h;
    }
    for (uint32_t set = 0; set < 2; ++set) {
        for (uint32_t c = sizeClass; c < kClassCount; ++c) {
            if (BlockHeader* h = FindInClass(set, c, size); h != nullptr) {
                return h;
            }
        }
    }
    return nullptr;
}

bool MemoryAllocatorTiny::CommitForUse(uint8_t* from, uint8_t* to) {
    const uint32_t first = region_->PageIndexOf(from);
    const uint32_t last = region_->PageIndexOf(to - 1);
    uint32_t page = first;
    while (page <= last) {
        if (region_->pageStates[page] != kPageFree) {
            ++page;
            continue;
        }
        uint32_t runEnd = page;
        while (runEnd <= last && region_->pageStates[runEnd] == kPageFree) {
            ++runEnd;
        }
        if (!region_->CommitPages(page, runEnd - page, kPageTiny)) {
            return false;
        }
        page = runEnd;
    }
    return true;
}

void MemoryAllocatorTiny::DecommitInside(uint8_t* from, uint8_t* to) {
    const uint64_t firstOffset = MemoryAllocatorTinyRoundUp(static_cast<uint64_t>(from - region_->base),
                                         region_->pageSize);
    const uint64_t endOffset =
        static_cast<uint64_t>(to - region_->base) / region_->pageSize * region_->pageSize;
    if (firstOffset < endOffset) {
        region_->DecommitPages(static_cast<uint32_t>(firstOffset / region_->pageSize),
                               static_cast<uint32_t>((endOffset - firstOffset) /
                                                     region_->pageSize));
    }
}

void* MemoryAllocatorTiny::Alloc(uint64_t size, uint32_t alignment) {
    if (size == 0 || size > kSizeManageMax || region_ == nullptr || region_->base == nullptr) {
        return nullptr;
    }
    if (alignment == 0) {
        alignment = 16;
    }
    // A small request that needs no more than 8-byte alignment starts 8 bytes into its
    // header and so saves 16 bytes whenever its size is at most 8 past a multiple of 16.
    const bool offsetLayout = alignment <= 8 && (size % 16) <= 8;
    const uint64_t request = offsetLayout ? ((size + 7) & ~uint64_t{7}) - 8 : size;
    const uint64_t align = offsetLayout || alignment < 16 ? 16 : alignment;
    const uint64_t needed = MemoryAllocatorTinyRoundUp(request, 16) + kHeaderSize;
    const uint64_t search = needed + (align > 16 ? MemoryAllocatorTinyRoundUp(align, 16) : 0);
    if (search >= kSizeManageMax) {
        return nullptr;
    }

    BlockHeader* block = TakeFreeBlock(search);
    if (block == nullptr) {
        return nullptr;
    }
    uint8_t* start = Bytes(block);
    uint8_t* placed = start;
    if (align > 16) {
        const auto user = reinterpret_cast<uintptr_t>(start + kHeaderSize);
        placed = Bytes(reinterpret_cast<void*>(MemoryAllocatorTinyRoundUp(user, align))) - kHeaderSize;
    }
    const uint64_t front = static_cast<uint64_t>(placed - start);
    const uint64_t blockSize = SizeOf(block);
    const uint64_t back = blockSize - front - needed;
    if (!CommitForUse(placed, placed + needed + (back > 0 ? kHeaderSize : 0))) {
        return nullptr;
    }

    UnlinkFree(block);
    BlockHeader* next = Next(block);
    uint64_t prevDistance = PrevDistanceOf(block);
    if (front > 0) {
        MakeFreeHeader(block, prevDistance, front);
        LinkFree(block);
        prevDistance = front;
    }
    auto* used = reinterpret_cast<BlockHeader*>(placed);
    MakeFreeHeader(used, prevDistance, needed);
    WOLM_CHECK_AS(!IsUsed(used), "!TestFlag(pmyheader, FLAG_USE)", kTinyFunction);
    used->word0 |= kFlagUse;
    BlockHeader* tail = used;
    if (back > 0) {
        tail = reinterpret_cast<BlockHeader*>(placed + needed);
        MakeFreeHeader(tail, needed, back);
        LinkFree(tail);
    }
    if (next != nullptr) {
        SetPrevDistance(next, SizeOf(tail));
    } else {
        highest_ = tail;
    }
    ++blockCount_;
    byteCount_ += needed;

    if (offsetLayout) {
        return placed + 8;
    }
    *reinterpret_cast<uint64_t*>(placed + 8) =
        ~static_cast<uint64_t>(reinterpret_cast<uintptr_t>(placed + 8));
    return placed + kHeaderSize;
}

bool MemoryAllocatorTiny::HoldsPointer(const void* pointer) const {
    if (region_ == nullptr || region_->base == nullptr) {
        return false;
    }
    const uint8_t* at = Bytes(pointer);
    const auto low = reinterpret_cast<uintptr_t>(pointer) & 0xF;
    return at >= region_->base + 8 && at < publishedAreaEnd_.load(std::memory_order_relaxed) &&
           (low == 0 || low == 8);
}

uint64_t MemoryAllocatorTiny::UsableSize(const void* pointer) const {
    const BlockHeader* h = HeaderOf(pointer);
    const uint64_t front = Bytes(pointer) - Bytes(h);
    return SizeOf(h) - front;
}

void MemoryAllocatorTiny::Free(void* pointer) {
    WOLM_CHECK_AS(HoldsPointer(pointer), "pheadernext", kTinyFunction);
    if (!HoldsPointer(pointer)) {
        return;
    }
    BlockHeader* h = HeaderOf(pointer);
    WOLM_CHECK_AS(IsUsed(h), "TestFlag(pmyheader, FLAG_USE)", kTinyFunction);
    if (!IsUsed(h)) {
        return;  // freed twice: the block is already on a list
    }
    --blockCount_;
    byteCount_ -= SizeOf(h);
    h->word0 &= ~kFlagUse;
    h->prevFree = 0;
    h->nextFree = 0;

    if (BlockHeader* prev = Prev(h); prev != nullptr && !IsUsed(prev)) {
        UnlinkFree(prev);
        SetSize(prev, SizeOf(prev) + SizeOf(h));
        h = prev;
    }
    if (BlockHeader* next = Next(h); next != nullptr && !IsUsed(next)) {
        UnlinkFree(next);
        SetSize(h, SizeOf(h) + SizeOf(next));
    }

    if (BlockHeader* next = Next(h); next != nullptr) {
        SetPrevDistance(next, SizeOf(h));
        LinkFree(h);
        DecommitInside(Bytes(h) + kHeaderSize, Bytes(h) + SizeOf(h));
        return;
    }

    // The last block of the area: the area ends before it and its pages go back.
    const uint32_t oldPageEnd = GetFirstPageAboveArea();
    BlockHeader* before = Prev(h);
    SetAreaEnd(Bytes(h));
    highest_ = before;
    if (before == nullptr) {
        lowest_ = nullptr;
    }
    const uint32_t newPageEnd = GetFirstPageAboveArea();
    if (newPageEnd < oldPageEnd) {
        region_->DecommitPages(newPageEnd, oldPageEnd - newPageEnd);
    }
}

void* MemoryAllocatorTiny::NextUsed(const void* pointer, uint64_t* size) const {
    BlockHeader* h = nullptr;
    if (pointer == nullptr) {
        h = lowest_;
    } else if (HoldsPointer(pointer)) {
        h = Next(HeaderOf(pointer));
    }
    for (; h != nullptr; h = Next(h)) {
        if (IsUsed(h)) {
            uint8_t* user = UserPointerOf(h);
            *size = UsableSize(user);
            return user;
        }
    }
    return nullptr;
}

void MemoryAllocatorTiny::CollectInfo(WolmMemoryInfo* info) const {
    for (const BlockHeader* h = highest_; h != nullptr; h = Prev(h)) {
        const uint64_t size = SizeOf(h);
        if (IsUsed(h)) {
            ++info->blockCount;
            info->usedBytes += size;
            if (size > info->largestUsedBlock) {
                info->largestUsedBlock = size;
            }
        } else {
            info->freeBytes += size;
            if (size > info->largestFreeBlock) {
                info->largestFreeBlock = size;
            }
        }
    }
}

}  // namespace rk::wolm
