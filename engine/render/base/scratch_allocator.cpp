#include "engine/render/base/scratch_allocator.h"

#include <atomic>
#include <cstring>

#include "engine/render/base/render_allocator.h"
#include "platform/os/slist.h"

namespace rk::vadrel {
namespace {

namespace os = platform::os;

enum PageKind : uint32_t { kHeapPage = 1, kHeapBlock = 2, kSmallPoolPage = 3, kLargePoolPage = 4 };

struct PageHeader {
    uint8_t* next;
    uint64_t unused;
    uint32_t kind;
    uint32_t padding;
    uint64_t padding2;
};
static_assert(sizeof(PageHeader) == ScratchAllocator::kPageHeader);

struct Pool {
    os::SListHeader list{};
    std::atomic<uint32_t> count{0};
};

struct Pools {
    Pool small;
    Pool large;
    std::atomic<uint32_t> liveHeapPages{0};
    std::atomic<uint32_t> peakHeapPages{0};
    std::atomic<uint32_t> liveHeapBlocks{0};
    std::atomic<uint32_t> peakHeapBlocks{0};
};

Pools& ThePools() {
    static Pools pools;
    return pools;
}

// A live count and its peak: the peak grows by one when the count before the increment
// already exceeded it.
void CountMade(std::atomic<uint32_t>& live, std::atomic<uint32_t>& peak) {
    const uint32_t before = live.fetch_add(1, std::memory_order_relaxed);
    if (before > peak.load(std::memory_order_relaxed)) peak.fetch_add(1, std::memory_order_relaxed);
}

uint32_t Reserve(Pool& pool, uint32_t count, uint64_t bytes) {
    if (pool.count.load(std::memory_order_acquire) == 0) os::InitializeSListHead(&pool.list);
    for (uint32_t i = 0; i < count; ++i) {
        void* page = AllocateAligned(bytes, 16);
        if (page == nullptr) return i;
        os::InterlockedPushEntrySList(&pool.list, static_cast<os::SListEntry*>(page));
        pool.count.fetch_add(1, std::memory_order_acq_rel);
    }
    return count;
}

uint32_t FreePages(Pool& pool, uint32_t count) {
    for (uint32_t i = 0; i < count && pool.count.load(std::memory_order_acquire) != 0; ++i) {
        os::SListEntry* page = os::InterlockedPopEntrySList(&pool.list);
        if (page == nullptr) break;
        Free(page);
        pool.count.fetch_sub(1, std::memory_order_acq_rel);
    }
    return count;
}

void* Pop(Pool& pool) {
    if (pool.count.load(std::memory_order_acquire) == 0) return nullptr;
    return os::InterlockedPopEntrySList(&pool.list);
}

void Push(Pool& pool, void* page) {
    if (page != nullptr) os::InterlockedPushEntrySList(&pool.list, static_cast<os::SListEntry*>(page));
}

PageHeader& HeaderOf(uint8_t* page) { return *reinterpret_cast<PageHeader*>(page); }

void GiveBack(uint8_t* page) {
    Pools& pools = ThePools();
    switch (HeaderOf(page).kind) {
    case kHeapPage:
        pools.liveHeapPages.fetch_sub(1, std::memory_order_relaxed);
        Free(page);
        break;
    case kHeapBlock:
        pools.liveHeapBlocks.fetch_sub(1, std::memory_order_relaxed);
        Free(page);
        break;
    case kSmallPoolPage:
        Push(pools.small, page);
        break;
    default:
        Push(pools.large, page);
        break;
    }
}

}  // namespace

uint32_t ScratchPagePool::ReserveSmallPages(uint32_t count) { return Reserve(ThePools().small, count, kSmallPageBytes); }
uint32_t ScratchPagePool::ReserveLargePages(uint32_t count) { return Reserve(ThePools().large, count, kLargePageBytes); }
uint32_t ScratchPagePool::FreeSmallPages(uint32_t count) { return FreePages(ThePools().small, count); }
uint32_t ScratchPagePool::FreeLargePages(uint32_t count) { return FreePages(ThePools().large, count); }
void* ScratchPagePool::PopSmallPage() { return Pop(ThePools().small); }
void ScratchPagePool::PushSmallPage(void* page) { Push(ThePools().small, page); }
void* ScratchPagePool::PopLargePage() { return Pop(ThePools().large); }
void ScratchPagePool::PushLargePage(void* page) { Push(ThePools().large, page); }
uint32_t ScratchPagePool::GetSmallPageCount() { return ThePools().small.count.load(std::memory_order_acquire); }
uint32_t ScratchPagePool::GetLargePageCount() { return ThePools().large.count.load(std::memory_order_acquire); }
uint64_t ScratchPagePool::GetPeakSmallPageBytes() {
    return uint64_t{ThePools().peakHeapPages.load(std::memory_order_relaxed)} * kSmallPageBytes;
}
uint32_t ScratchPagePool::GetLiveHeapPages() { return ThePools().liveHeapPages.load(std::memory_order_relaxed); }
uint32_t ScratchPagePool::GetLiveHeapBlocks() { return ThePools().liveHeapBlocks.load(std::memory_order_relaxed); }

ScratchAllocator::ScratchAllocator(bool startEmpty) {
    if (startEmpty) return;
    initialBlock_ = Allocate(kInitialBlock);
    if (initialBlock_ != nullptr) static_cast<uint8_t*>(initialBlock_)[0] = 0;
}

ScratchAllocator::ScratchAllocator(ScratchAllocator& parent, bool nested)
    : head_(parent.head_),
      used_(parent.used_),
      capacity_(parent.capacity_),
      parent_(&parent),
      initialBlock_(parent.initialBlock_),
      handedOn_(parent.handedOn_),
      flags_(nested || parent.IsNested() ? kNested : 0) {
    parent.flags_ |= kScopeOpen;
}

ScratchAllocator::~ScratchAllocator() {
    Reset();
    if (parent_ != nullptr) parent_->flags_ &= ~kScopeOpen;
}

uint32_t ScratchAllocator::GetHeadPageKind() const { return head_ != nullptr ? HeaderOf(head_).kind : 0; }

void ScratchAllocator::GiveBackPagesDownTo(uint8_t* stop) {
    while (head_ != nullptr && head_ != stop) {
        uint8_t* next = HeaderOf(head_).next;
        GiveBack(head_);
        head_ = next;
    }
}

void ScratchAllocator::Reset() {
    if (parent_ == nullptr) {
        GiveBackPagesDownTo(nullptr);
    } else {
        GiveBackPagesDownTo(parent_->head_);
    }
    head_ = parent_ != nullptr ? parent_->head_ : nullptr;
    used_ = parent_ != nullptr ? parent_->used_ : 0;
    capacity_ = parent_ != nullptr ? parent_->capacity_ : 0;
}

bool ScratchAllocator::AddPage(uint64_t size) {
    Pools& pools = ThePools();
    uint8_t* page = nullptr;
    uint32_t kind = 0;
    uint64_t capacity = 0;
    if (size <= ScratchPagePool::kSmallPageBytes - kPageHeader) {
        page = static_cast<uint8_t*>(Pop(pools.small));
        kind = kSmallPoolPage;
        if (page == nullptr) {
            page = static_cast<uint8_t*>(AllocateAligned(ScratchPagePool::kSmallPageBytes, 128));
            if (page == nullptr) return false;
            kind = kHeapPage;
            CountMade(pools.liveHeapPages, pools.peakHeapPages);
        }
        capacity = ScratchPagePool::kSmallPageBytes;
    } else if (size <= ScratchPagePool::kLargePageBytes - kPageHeader &&
               (page = static_cast<uint8_t*>(Pop(pools.large))) != nullptr) {
        kind = kLargePoolPage;
        capacity = ScratchPagePool::kLargePageBytes;
    } else {
        // A request too large for any page gets a block of its own; one that cannot be
        // sized is refused.
        if (size > UINT64_MAX - kPageHeader) return false;
        page = static_cast<uint8_t*>(AllocateAligned(size + kPageHeader, 128));
        if (page == nullptr) return false;
        kind = kHeapBlock;
        CountMade(pools.liveHeapBlocks, pools.peakHeapBlocks);
        capacity = size + kPageHeader;
    }
    std::memset(page, 0, kPageHeader);
    HeaderOf(page).next = head_;
    HeaderOf(page).kind = kind;
    head_ = page;
    used_ = kPageHeader;
    capacity_ = capacity;
    return true;
}

void* ScratchAllocator::Allocate(uint64_t size) {
    if (head_ == nullptr || capacity_ - used_ < size) {
        if (!AddPage(size)) return nullptr;
    }
    void* result = head_ + used_;
    used_ += size;
    return result;
}

}  // namespace rk::vadrel
