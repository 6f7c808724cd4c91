#include "src/game/gumo/obj/recycled_block_pool.h"

#include <atomic>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GUMO_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GUMO_POOL_ASAN 1
#endif
#endif
#if defined(GUMO_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace Gumo {
namespace Obj {

namespace {

constexpr std::size_t kBuckets = RecycledBlockPool::kLargestBlock / RecycledBlockPool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// Blocks are carved from runs that the system heap hands out whole, so that a field's
// reservation costs one heap call per size class instead of one per cell. A block may end
// on another thread's lists than the one whose run it came from, so no thread frees a run
// by itself: each block carries its run in the granule before it, a thread's exit retires
// the blocks on its lists into their runs, and the last retired block frees its run.
struct BlockRun {
    std::atomic<std::size_t> unretired;
};

constexpr std::size_t kRunHeaderBytes = RecycledBlockPool::kGranule;
constexpr std::size_t kBlockPrefixBytes = RecycledBlockPool::kGranule;
static_assert(sizeof(BlockRun) <= kRunHeaderBytes && sizeof(BlockRun*) <= kBlockPrefixBytes);
static_assert(alignof(std::max_align_t) <= RecycledBlockPool::kGranule);

// A block waiting on a list stays poisoned, so a use after the object was deleted is still
// caught by the address checker; so do the prefixes, so that a write past a block's end is.
void Poison(void* block, std::size_t bytes) {
#if defined(GUMO_POOL_ASAN)
    ASAN_POISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void Unpoison(void* block, std::size_t bytes) {
#if defined(GUMO_POOL_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

BlockRun** PrefixOf(void* block) {
    return reinterpret_cast<BlockRun**>(static_cast<unsigned char*>(block) - kBlockPrefixBytes);
}

void Retire(void* block) {
    BlockRun** prefix = PrefixOf(block);
    Unpoison(prefix, kBlockPrefixBytes);
    BlockRun* run = *prefix;
    if (run->unretired.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        run->~BlockRun();
        ::operator delete(run);
    }
}

std::size_t BucketOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / RecycledBlockPool::kGranule; }

std::size_t BucketBytes(std::size_t bucket) { return (bucket + 1) * RecycledBlockPool::kGranule; }

struct FreeLists {
    FreeBlock* heads[kBuckets] = {};
    // Per size class, the blocks this thread's pool made (in use or waiting) and the blocks
    // its reservations ask it to hold.
    std::size_t made[kBuckets] = {};
    std::size_t reserved[kBuckets] = {};

    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists() {
        for (std::size_t b = 0; b < kBuckets; ++b) {
            while (FreeBlock* block = heads[b]) {
                Unpoison(block, BucketBytes(b));
                heads[b] = block->next;
                Retire(block);
            }
        }
    }
};

thread_local FreeLists t_lists;

// The size classes of the pooled sizes, each once.
uint64_t BucketsOf(std::span<const std::size_t> sizes) {
    static_assert(kBuckets <= 64);
    uint64_t buckets = 0;
    for (std::size_t size : sizes) {
        if (size <= RecycledBlockPool::kLargestBlock) buckets |= uint64_t{1} << BucketOf(size);
    }
    return buckets;
}

// One heap call for `count` blocks of the class; returns the first, the others go on the
// class's list, lowest address first.
FreeBlock* MakeRun(std::size_t bucket, std::size_t count) {
    const std::size_t stride = kBlockPrefixBytes + BucketBytes(bucket);
    unsigned char* memory = static_cast<unsigned char*>(::operator new(kRunHeaderBytes + count * stride));
    auto* run = new (memory) BlockRun{count};
    unsigned char* const first = memory + kRunHeaderBytes + kBlockPrefixBytes;
    FreeBlock* head = t_lists.heads[bucket];
    for (std::size_t i = count; i-- > 1;) {
        auto* block = reinterpret_cast<FreeBlock*>(first + i * stride);
        *PrefixOf(block) = run;
        Poison(PrefixOf(block), kBlockPrefixBytes);
        block->next = head;
        head = block;
        Poison(block, BucketBytes(bucket));
    }
    t_lists.heads[bucket] = head;
    t_lists.made[bucket] += count;
    auto* block = reinterpret_cast<FreeBlock*>(first);
    *PrefixOf(block) = run;
    Poison(PrefixOf(block), kBlockPrefixBytes);
    return block;
}

}  // namespace

void* RecycledBlockPool::Take(std::size_t size) {
    if (size > kLargestBlock) return ::operator new(size);
    const std::size_t bucket = BucketOf(size);
    const std::size_t bytes = BucketBytes(bucket);
    if (FreeBlock* block = t_lists.heads[bucket]) {
        Unpoison(block, bytes);
        t_lists.heads[bucket] = block->next;
        return block;
    }
    return MakeRun(bucket, 1);
}

void RecycledBlockPool::Give(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t bucket = BucketOf(size);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = t_lists.heads[bucket];
    t_lists.heads[bucket] = free;
    Poison(block, BucketBytes(bucket));
}

void RecycledBlockPool::Reserve(std::span<const std::size_t> sizes, std::size_t count) {
    const uint64_t buckets = BucketsOf(sizes);
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        if ((buckets >> bucket & 1u) == 0) continue;
        t_lists.reserved[bucket] += count;
        if (t_lists.made[bucket] >= t_lists.reserved[bucket]) continue;
        Give(MakeRun(bucket, t_lists.reserved[bucket] - t_lists.made[bucket]), BucketBytes(bucket));
    }
}

void RecycledBlockPool::Release(std::span<const std::size_t> sizes, std::size_t count) noexcept {
    const uint64_t buckets = BucketsOf(sizes);
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        if ((buckets >> bucket & 1u) == 0) continue;
        std::size_t& reserved = t_lists.reserved[bucket];
        // A field released on another thread than the one that made it finds less reserved.
        reserved -= reserved < count ? reserved : count;
    }
}

}  // namespace Obj
}  // namespace Gumo
